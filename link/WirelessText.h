#pragma once
// Texts of the wireless join: the Native Wi-Fi profile, the key form of the
// older library, and the helper program's network block and command line.
#include <string>

namespace wireless {

// XML character data: & < > " ' escaped.
std::string XmlEscaped(const std::string& text);
// The profile "Orbicast" for a network type (0 ad hoc) and security kind
// 0 to 6, lines ended by CR LF and indented by tabs; empty for another kind.
// The SSID and key are texts of codePage; the profile is UTF-8, as its
// declaration implies. An SSID that is not plain ASCII is named by its bytes
// (hex) too. "" when the key is not a text of codePage.
std::string ProfileXml(int networkType, int security, const std::string& ssid, const std::string& key,
                       unsigned codePage = 0 /* CP_ACP */);
// A WEP key of 5 (kind 1) or 13 (kind 2) characters as "%02X" per character;
// any other key as it is.
std::string LibraryWepKey(int security, const std::string& key);
// The helper's network block as a text-mode write leaves it (CR LF line ends).
std::string NetworkBlock(const std::string& ssid, const std::string& key);
// Whether a text can stand between the block's quotes: no quote, no control
// character (either would end the value or start a line of the helper's own).
bool FitsNetworkBlock(const std::string& text);
// "{" 8-4-4-4-12 hexadecimal digits "}".
bool IsBracedGuid(const std::string& text);
// The wireless helper's file, in the program's own folder.
const char kHelperFile[] = "Vellmark.exe";
// "Vellmark.exe -i "<adapter key>" -c "<path>"".
std::string HelperCommandLine(const std::string& adapterKey, const std::string& path);

}  // namespace wireless
