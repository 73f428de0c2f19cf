#include "WirelessText.h"
#include "../framework/WinHeaders.h"
#include <cctype>
#include <cstdio>

namespace wireless {

std::string XmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        // Each input character is looked at once and the output is not scanned again, so the
        // ampersand of an inserted entity is not escaped a second time.
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

namespace {
struct Security {
    const char* authentication;
    const char* encryption;
    const char* keyType;  // nullptr: no shared key
};
// Indexed by the security kind, so the order is fixed. TKIP and AES change places between the
// pairs: 3 is TKIP and 4 AES for WPAPSK, but 5 is AES and 6 TKIP for WPA2PSK.
const Security kSecurity[7] = {
    {"open", "none", nullptr},           {"open", "WEP", "networkKey"},      {"open", "WEP", "networkKey"},
    {"WPAPSK", "TKIP", "passPhrase"},    {"WPAPSK", "AES", "passPhrase"},    {"WPA2PSK", "AES", "passPhrase"},
    {"WPA2PSK", "TKIP", "passPhrase"},
};

bool IsPlainAscii(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20 || c >= 0x7F) return false;
    return true;
}

bool HasControl(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F) return true;
    return false;
}

std::string HexBytes(const std::string& bytes) {
    std::string hex;
    for (unsigned char c : bytes) {
        char pair[3];
        std::snprintf(pair, sizeof(pair), "%02X", c);
        hex += pair;
    }
    return hex;
}

// A text of codePage as UTF-8; false when it is not a text of that code page.
bool ToUtf8(const std::string& text, unsigned codePage, std::string* out) {
    out->clear();
    if (IsPlainAscii(text)) {
        *out = text;
        return true;
    }
    int n = ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), (int)text.size(), nullptr, 0);
    if (n <= 0) return false;
    std::wstring wide(n, L'\0');
    ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), (int)text.size(), &wide[0], n);
    int m = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), n, nullptr, 0, nullptr, nullptr);
    if (m <= 0) return false;
    out->assign(m, '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), n, &(*out)[0], m, nullptr, nullptr);
    return true;
}

std::string Line(int tabs, const std::string& text) { return std::string(tabs, '\t') + text + "\r\n"; }
// Inserts the text as it is; SSID and key have to be escaped by the caller.
std::string Element(int tabs, const char* name, const std::string& text) {
    return Line(tabs, std::string("<") + name + ">" + text + "</" + name + ">");
}
}  // namespace

std::string ProfileXml(int networkType, int security, const std::string& ssid, const std::string& key,
                       unsigned codePage) {
    if (security < 0 || security > 6) return "";
    const Security& s = kSecurity[security];
    std::string keyText, nameText;
    if (!ToUtf8(key, codePage, &keyText)) return "";
    // A name XML cannot hold (a control character) is left to the hex form.
    bool named = ToUtf8(ssid, codePage, &nameText) && !HasControl(ssid);
    std::string xml = Line(0, "<?xml version=\"1.0\"?>");
    xml += Line(0, "<WLANProfile xmlns=\"http://www.microsoft.com/networking/WLAN/profile/v1\">");
    xml += Element(1, "name", "Orbicast");
    xml += Line(1, "<SSIDConfig>") + Line(2, "<SSID>");
    if (!IsPlainAscii(ssid)) xml += Element(3, "hex", HexBytes(ssid));
    if (named) xml += Element(3, "name", XmlEscaped(nameText));
    xml += Line(2, "</SSID>") + Line(1, "</SSIDConfig>");
    xml += Element(1, "connectionType", networkType == 0 ? "IBSS" : "ESS");
    xml += Line(1, "<MSM>") + Line(2, "<security>") + Line(3, "<authEncryption>");
    xml += Element(4, "authentication", s.authentication) + Element(4, "encryption", s.encryption);
    xml += Element(4, "useOneX", "false") + Line(3, "</authEncryption>");
    if (s.keyType) {
        xml += Line(3, "<sharedKey>") + Element(4, "keyType", s.keyType) + Element(4, "protected", "false") +
               Element(4, "keyMaterial", XmlEscaped(keyText)) + Line(3, "</sharedKey>");
        xml += Element(3, "keyIndex", "0");
    }
    xml += Line(2, "</security>") + Line(1, "</MSM>") + Line(0, "</WLANProfile>");
    return xml;
}

std::string LibraryWepKey(int security, const std::string& key) {
    if (!((security == 1 && key.size() == 5) || (security == 2 && key.size() == 13))) return key;
    return HexBytes(key);
}

bool FitsNetworkBlock(const std::string& text) {
    // Bytes from 0x80 up pass, so UTF-8 text is accepted.
    for (unsigned char c : text)
        if (c == '"' || c < 0x20 || c == 0x7F) return false;
    return true;
}

std::string NetworkBlock(const std::string& ssid, const std::string& key) {
    return "network={\r\n\tssid=\"" + ssid + "\"\r\n\tpsk=\"" + key + "\"\r\n}\r\n";
}

bool IsBracedGuid(const std::string& text) {
    static const char kShape[] = "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}";
    // The pattern has 38 characters; equal length keeps the index inside it in the loop below.
    if (text.size() != sizeof(kShape) - 1) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        // The cast is needed because isxdigit is undefined for negative char values.
        if (kShape[i] == 'X' ? !std::isxdigit((unsigned char)text[i]) : text[i] != kShape[i]) return false;
    }
    return true;
}

std::string HelperCommandLine(const std::string& adapterKey, const std::string& path) {
    return std::string(kHelperFile) + " -i \"" + adapterKey + "\" -c \"" + path + "\"";
}

}  // namespace wireless
