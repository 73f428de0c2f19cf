#include "StoredValue.h"

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The pair as a hex number, read as far as its characters are hex digits.
unsigned ReadHexPair(char high, char low) {
    int h = HexDigit(high);
    if (h < 0) return 0;
    int l = HexDigit(low);
    return l < 0 ? static_cast<unsigned>(h) : static_cast<unsigned>(h * 16 + l);
}
}  // namespace

std::string EncodeStoredValue(const std::string& plain) {
    if (plain.empty()) return std::string();
    static const char digits[] = "0123456789abcdef";
    std::size_t count = plain.size() < kStoredValueMaxBytes ? plain.size() : kStoredValueMaxBytes;
    std::string text;
    text.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        // "A" is 0x41, and 256 - 65 = 191 = 0xBF gives "bf", stored as "fb" after the rotation.
        unsigned b = (256u - static_cast<unsigned char>(plain[i])) & 0xFFu;
        text += digits[b >> 4];
        text += digits[b & 0xF];
    }
    return text.substr(1) + text[0];
}

std::string DecodeStoredValue(const std::string& stored) {
    if (stored.empty()) return std::string();
    std::string text = stored.back() + stored.substr(0, stored.size() - 1);
    std::string plain;
    for (std::size_t i = 0; i + 1 < text.size() && plain.size() < kStoredValueMaxBytes; i += 2) {
        unsigned b = (256u - ReadHexPair(text[i], text[i + 1])) & 0xFFu;
        // A "00" pair or one that starts with no hex digit gives zero, and either ends the text.
        if (b == 0) break;
        plain += static_cast<char>(b);
    }
    return plain;
}

void CopyBounded(char* field, std::size_t size, const std::string& text) {
    if (!field || size == 0) return;
    // A text that does not fit is not cut (a cut password or name is a wrong one).
    std::size_t n = text.size() < size ? text.size() : 0;
    text.copy(field, n);
    field[n] = '\0';
}
