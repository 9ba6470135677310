// The update server's credentials on the command line: the settings file is private, the
// password comes from standard input (or a terminal) and is never printed, credentials written
// into an address are refused by settings and update alike, and a password over plain http is
// warned of.
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "cli_test_support.h"
#include "core/ini_file.h"
#include "program/settings.h"

namespace morvela::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSecret = "s3cret";

unsigned ModeOf(const std::string& path) {
  return static_cast<unsigned>(fs::status(path).permissions() & fs::perms::all);
}

void ExpectNoSecret(const CliResult& r) {
  EXPECT_EQ((r.out + r.err).find(kSecret), std::string::npos) << r.out << r.err;
}

// Runs `settings --password` on a terminal of its own, types `typed` and Enter once the prompt
// is there, and returns everything the terminal showed, with the exit status.
CliResult TypeAtPasswordPrompt(const std::string& folder, const std::string& typed) {
  CliResult r;
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return r;
  const std::string terminal = ::ptsname(master);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setsid();  // the terminal opened next becomes the controlling one
    const int t = ::open(terminal.c_str(), O_RDWR);
    if (t < 0) ::_exit(126);
    for (int fd : {0, 1, 2}) ::dup2(t, fd);
    std::string home = "HOME=" + folder;
    char* envp[] = {home.data(), nullptr};
    ::execle(MORVELA_CLI_PATH, MORVELA_CLI_PATH, "--home", folder.c_str(), "settings", "--password",
             nullptr, envp);
    ::_exit(127);
  }
  // What the terminal shows until the program ends (EIO) or stays silent for ten seconds.
  auto read_until = [&](const std::string& wanted) {
    char buffer[256];
    pollfd p{master, POLLIN, 0};
    while ((wanted.empty() || r.out.find(wanted) == std::string::npos) &&
           ::poll(&p, 1, 10000) > 0) {
      const ssize_t n = ::read(master, buffer, sizeof buffer);
      if (n <= 0) break;
      r.out.append(buffer, static_cast<size_t>(n));
    }
  };
  read_until("Password: ");
  const std::string line = typed + "\n";
  EXPECT_EQ(::write(master, line.data(), line.size()), static_cast<ssize_t>(line.size()));
  read_until("");
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::close(master);
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(CliSecrets, SettingsTakeThePasswordFromStandardInputAndNeverPrintIt) {
  DemoHome home(false);
  const std::string ini = home.Folder() + "Nastavenie.ini";
  const CliResult set =
      home.Run({"settings", "User=tipper", "Server=https://example.org/", "--password-stdin"},
               CliInput{.stdin_text = std::string(kSecret) + "\r\n"});
  ASSERT_EQ(set.exit_code, 0) << set.err;
  ExpectNoSecret(set);
  EXPECT_EQ(set.err, "") << "https: no warning";
  EXPECT_EQ(ReadUpdateServerSettings(ini).password, kSecret);
  EXPECT_EQ(ModeOf(ini), 0600u);
  const std::string written = ReadBytes(ini);

  const struct {
    std::vector<std::string> args;
    std::string input;
    std::string why;
  } refused[] = {
      {{"settings", "--password-stdin", "--password"}, "x\n", "not both"},
      {{"settings", "Password=x", "--password-stdin"}, "x\n", "give it once"},
      {{"settings", "--password"}, std::string(kSecret) + "\n", "asks on a terminal"},
      {{"settings", "--password-stdin"}, std::string(kSecret) + "\x01\n", "control characters"},
      {{"settings", "Server=http://tipper:s3cret@example.org/"}, "", "User and Password"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.why);
    const CliResult r = home.Run(c.args, CliInput{.stdin_text = c.input});
    EXPECT_EQ(r.exit_code, 2) << r.err;
    EXPECT_NE(r.err.find(c.why), std::string::npos) << r.err;
    ExpectNoSecret(r);
    EXPECT_EQ(ReadBytes(ini), written);
  }

  // Typed at the terminal's prompt: stored, and the terminal never shows it.
  const CliResult typed = TypeAtPasswordPrompt(home.Folder(), "typed-s3cret");
  EXPECT_EQ(typed.exit_code, 0) << typed.out;
  EXPECT_NE(typed.out.find("Password: "), std::string::npos) << typed.out;
  ExpectNoSecret(typed);
  EXPECT_EQ(ReadUpdateServerSettings(ini).password, "typed-s3cret");

  // Scripts that give Password= still work, told that others can read it; plain http is warned
  // of when a user is set.
  const CliResult argument =
      home.Run({"settings", "Password=s3cret", "Server=http://example.org/"});
  EXPECT_EQ(argument.exit_code, 0) << argument.err;
  EXPECT_NE(argument.err.find("can be read by other users"), std::string::npos) << argument.err;
  EXPECT_NE(argument.err.find("over plain http"), std::string::npos) << argument.err;
}

TEST(CliSecrets, UpdateRefusesWhatSettingsRefuseBeforeAnyRequest) {
  DemoHome home;
  const std::string ini = home.Folder() + "Nastavenie.ini";
  ASSERT_EQ(home.Run({"settings", "User=tipper", "Password=pw"}).exit_code, 0);
  // An address with credentials as an older version could store it.
  {
    IniFile f(ini);
    f.WriteString("Update", "Server", "http://tipper:s3cret@127.0.0.1:9/");
    ASSERT_TRUE(f.Save());
  }
  const CliResult shown = home.Run({"settings"});
  EXPECT_NE(shown.out.find("Server=http://tipper:***@127.0.0.1:9/"), std::string::npos)
      << shown.out;
  ExpectNoSecret(shown);

  const struct {
    std::vector<std::string> environment;
    std::string error;
  } cases[] = {
      {{}, "Error: Server in the section Update of Nastavenie.ini: \"http://tipper:***@"},
      {{"MORVELA_UPDATE_URL=file:///etc/passwd"}, "Error: MORVELA_UPDATE_URL: \"file:///etc"},
      {{"MORVELA_UPDATE_URL=http://tipper:s3cret@127.0.0.1:9/"},
       "Error: MORVELA_UPDATE_URL: \"http://tipper:***@"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    const CliResult r = home.Run({"update", "--check"}, CliInput{.environment = c.environment});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err.rfind(c.error, 0), 0u) << r.err;
    EXPECT_EQ(r.out.find("Update server:"), std::string::npos) << "no request: " << r.out;
    ExpectNoSecret(r);
  }
  // A good address over plain http with a user: the warning comes before the request.
  const CliResult warned = home.Run(
      {"update", "--check"}, CliInput{.environment = {"MORVELA_UPDATE_URL=http://127.0.0.1:9/"}});
  EXPECT_EQ(warned.err.rfind("Warning: the user name and password go to http://127.0.0.1:9/", 0),
            0u)
      << warned.err;
}

}  // namespace
}  // namespace morvela::test
