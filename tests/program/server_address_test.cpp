// The update server's address as a user gives it: what is taken, what is refused and why, and
// that no refusal or display repeats a password.
#include "program/server_address.h"

#include <gtest/gtest.h>

#include "program/setting_arguments.h"

namespace morvela {
namespace {

constexpr const char* kSecret = "s3cret";

TEST(ServerAddressTest, TakesWebAddressesAndRefusesCredentialsWithoutRepeatingThem) {
  const struct {
    std::string given;
    std::string address;  // empty: refused
    std::string why;      // the start of the reason when refused
  } cases[] = {
      {"http://example.org/morvela", "http://example.org/morvela/", ""},
      {"HTTPS://example.org:8443/", "HTTPS://example.org:8443/", ""},
      {"http://example.org/a@b", "http://example.org/a@b/", ""},  // "@" in the path is no user
      {"", "http://updates.morvela.invalid/", ""},
      {"file:///etc/passwd", "", "an http:// or https:// address"},
      {"ftp://example.org/", "", "an http:// or https:// address"},
      {"http://", "", "an http:// or https:// address"},
      {"http:///path", "", "an http:// or https:// address"},
      {"http://a b/", "", "an http:// or https:// address"},
      {"http://tipper:s3cret@example.org/", "", "an address without a user name or password"},
      {"https://tipper:s3cret@example.org:8443/x?y", "", "an address without a user name"},
      {"http://tipper@example.org/", "", "an address without a user name or password"},
      {"http://tipper:p@s3cret@example.org/", "", "an address without a user name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    const ServerAddressCheck r = CheckServerAddress(c.given);
    EXPECT_EQ(r.address, c.address);
    EXPECT_EQ(r.error.rfind(c.why, 0), 0u) << r.error;
    EXPECT_EQ(r.error.empty(), c.why.empty());
    // The settings command's refusal names the key and shows the address masked.
    const SettingChanges changes = ParseSettingArguments({"Server=" + c.given});
    EXPECT_EQ(changes.error.find(kSecret), std::string::npos) << changes.error;
    EXPECT_EQ(changes.error.empty(), c.why.empty()) << changes.error;
  }
}

TEST(ServerAddressTest, MasksOnlyThePassword) {
  const struct {
    std::string url, shown;
  } cases[] = {
      {"http://tipper:s3cret@example.org/", "http://tipper:***@example.org/"},
      {"https://tipper:p@ss@example.org:8443/x", "https://tipper:***@example.org:8443/x"},
      {"http://tipper@example.org/", "http://tipper@example.org/"},
      {"http://example.org/a:b@c", "http://example.org/a:b@c"},
      {"not an address", "not an address"},
  };
  for (const auto& c : cases) EXPECT_EQ(MaskedAddress(c.url), c.shown);
}

}  // namespace
}  // namespace morvela
