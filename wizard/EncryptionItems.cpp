#include "EncryptionItems.h"

namespace {
const char* const kTexts[7] = {"OFF", "WEP64bit", "WEP128bit", "WPA-PSK(TKIP)", "WPA-PSK(AES)", "WPA2-PSK(AES)",
                               "WPA2-PSK(TKIP)"};
}

const char* EncryptionText(int code) { return code >= 0 && code <= 6 ? kTexts[code] : nullptr; }

int EncryptionCode(const std::string& text) {
    for (int code = 0; code <= 6; ++code)
        if (text == kTexts[code]) return code;
    return -1;
}

bool KeyLengthFits(int code, size_t length) {
    switch (code) {
    case 0: return true;
    // A WEP key is given as characters or as twice as many hex digits: 5 or 10 for 64 bit, 13 or
    // 26 for 128 bit.
    case 1: return length == 5 || length == 10;
    case 2: return length == 13 || length == 26;
    // The passphrase range of WPA; a raw key of 64 hex digits is refused.
    case 3: case 4: case 5: case 6: return length >= 8 && length <= 63;
    default: return false;
    }
}

bool KeyTextFits(int code, const std::string& key) {
    if (!KeyLengthFits(code, key.size())) return false;
    for (char c : key) {
        unsigned char u = (unsigned char)c;
        bool hex = (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
        if ((code == 1 || code == 2) && (key.size() == 10 || key.size() == 26) && !hex) return false;
        if (code >= 3 && code <= 6 && (u < 0x20 || u > 0x7E)) return false;
    }
    return true;
}

// Each limit from code 1 to 6 is the longest length KeyLengthFits accepts, so the two must change
// together.
int KeyLimit(int code) {
    switch (code) {
    case 1: return 10;
    case 2: return 26;
    case 3: case 4: case 5: case 6: return 63;
    default: return 0;
    }
}

std::vector<int> SettingsPageCodes(bool networkMode, int networkType) {
    // Network mode wins: networkType is not looked at here.
    if (networkMode) return {0, 1, 2, 3, 4, 6, 5};
    switch (networkType) {
    case 0: return {1, 2};
    case 1: return {1, 2, 3, 4, 6, 5};
    case 2: return {3, 4, 6, 5};
    default: return {};
    }
}

std::vector<int> ManualPageCodes(int mode) {
    switch (mode) {
    case 0: return {0, 1, 2};
    case 1: return {0, 1, 2, 3, 4, 6, 5};
    case 2: return {0, 3, 4, 6, 5};
    default: return {};
    }
}
