// The update server's address as a user gives it (the settings command's Server=, the
// MORVELA_UPDATE_URL variable): which addresses are taken, and how an address is shown without
// giving away a password written into it.
#pragma once

#include <string>
#include <string_view>

namespace morvela {

struct ServerAddressCheck {
  std::string address;  // the address with a final "/"; empty when refused
  std::string error;    // why it was refused, never holding a password; empty when taken
};

// Takes an http:// or https:// address with a host and without blanks or control characters; a
// missing final "/" is added, the empty text gives the default server. An address with a user
// name or password in it ("http://user:pw@host/") is refused: credentials belong in the
// enciphered User and Password keys, not in a plain-text address that is printed and logged.
ServerAddressCheck CheckServerAddress(std::string_view text);

// `url` with the password of "scheme://user:password@host" shown as "***"; other addresses as
// they are.
std::string MaskedAddress(std::string_view url);

}  // namespace morvela
