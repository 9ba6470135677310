// Which address the update requests use: MORVELA_UPDATE_URL and the stored Server take the
// settings command's addresses only, a refused one stops the requests with a reason that names
// where it came from and holds no password, and basic authentication over http is warned of.
#include "update/server_settings.h"
#include "update/http_client.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/ini_file.h"
#include "test_support.h"

namespace morvela {
namespace {

// Sets MORVELA_UPDATE_URL (or unsets it for nullptr) for the object's lifetime.
class UpdateUrlVariable {
 public:
  explicit UpdateUrlVariable(const char* value) {
    if (const char* old = std::getenv("MORVELA_UPDATE_URL")) old_ = old;
    if (value)
      ::setenv("MORVELA_UPDATE_URL", value, 1);
    else
      ::unsetenv("MORVELA_UPDATE_URL");
  }
  ~UpdateUrlVariable() {
    if (old_)
      ::setenv("MORVELA_UPDATE_URL", old_->c_str(), 1);
    else
      ::unsetenv("MORVELA_UPDATE_URL");
  }

 private:
  std::optional<std::string> old_;
};

TEST(ServerSettingsTest, ARefusedAddressStopsTheRequestsAndSaysWhere) {
  test::TempDir dir;
  const std::filesystem::path ini = dir.Path() / "Nastavenie.ini";
  const struct {
    const char* stored;    // Server as the file holds it (written by hand or an older version)
    const char* variable;  // MORVELA_UPDATE_URL; nullptr: unset
    std::string base_url;
    std::string error;  // the start of the reason; empty: requests may go
  } cases[] = {
      {"https://example.org/pkg", nullptr, "https://example.org/pkg/", ""},
      {"https://example.org/pkg/", "http://127.0.0.1:8080/m", "http://127.0.0.1:8080/m/", ""},
      {"https://example.org/", "file:///etc/passwd", kDefaultUpdateServer,
       "MORVELA_UPDATE_URL: \"file:///etc/passwd\" is refused"},
      {"https://example.org/", "http://tipper:s3cret@example.org/", kDefaultUpdateServer,
       "MORVELA_UPDATE_URL: \"http://tipper:***@example.org/\" is refused"},
      {"http://tipper:s3cret@example.org/", nullptr, kDefaultUpdateServer,
       "Server in the section Update of Nastavenie.ini: \"http://tipper:***@example.org/\" is "
       "refused"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.stored) + " / " + (c.variable ? c.variable : "unset"));
    ASSERT_TRUE(WriteUpdateServerSettings(ini, {c.stored, "tipper", "pw"}));
    UpdateUrlVariable variable(c.variable);
    const UpdateServer s = ReadUpdateServer(ini);
    EXPECT_EQ(s.base_url, c.base_url);
    EXPECT_EQ(s.error.rfind(c.error, 0), 0u) << s.error;
    EXPECT_EQ(s.error.empty(), c.error.empty()) << s.error;
    EXPECT_EQ(s.error.find("s3cret"), std::string::npos);
    // Refused: no credentials go anywhere, and the requests say why they were not made.
    EXPECT_EQ(s.user, c.error.empty() ? "tipper" : "");
    if (!c.error.empty()) {
      HttpClient http;
      http.SetServer(s);
      std::string body;
      EXPECT_EQ(http.GetText(JoinUrl(s.base_url, kDateCheckPath), body).error, s.error);
    }
  }
}

TEST(ServerSettingsTest, WarnsOfAPasswordOverPlainHttpOnly) {
  const struct {
    const char* url;
    const char* user;
    bool warned;
  } cases[] = {
      {"http://example.org/", "tipper", true},
      {"HTTP://example.org/", "tipper", true},
      {"https://example.org/", "tipper", false},
      {"http://example.org/", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.url) + " " + c.user);
    EXPECT_EQ(PlainHttpPasswordWarning(c.url, c.user).empty(), !c.warned);
  }
}

}  // namespace
}  // namespace morvela
