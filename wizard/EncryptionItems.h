#pragma once
// The encryption items of the wireless pages: the code follows the text.
#include <string>
#include <vector>

// 0 "OFF", 1 "WEP64bit", 2 "WEP128bit", 3 "WPA-PSK(TKIP)", 4 "WPA-PSK(AES)",
// 6 "WPA2-PSK(TKIP)", 5 "WPA2-PSK(AES)"; nullptr for another code.
const char* EncryptionText(int code);
// The code of an item text, -1 for none.
int EncryptionCode(const std::string& text);
// Key lengths the code accepts ("OFF" any).
bool KeyLengthFits(int code, size_t length);
// The length fits, a 10- or 26-character WEP key is hexadecimal and a WPA
// passphrase is printable ASCII.
bool KeyTextFits(int code, const std::string& key);
// The key edit's limit for the code (0: none).
int KeyLimit(int code);
// Items of page 502: all seven in network mode; else by network type.
std::vector<int> SettingsPageCodes(bool networkMode, int networkType);
// Items of page 504 by network mode (0 ad hoc, 1 infrastructure, 2 access point).
std::vector<int> ManualPageCodes(int mode);
