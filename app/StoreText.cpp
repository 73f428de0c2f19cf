/*
 * Parses integers, timestamps and dotted addresses held as text. The two bool parsers work on
 * local copies and fill the caller's array only on success.
 */
#include "StoreText.h"
#include <cstdlib>

int ParseIniInt(const char* text) {
    // Base 0 lets the prefix choose: "0x10" reads 16, "010" reads 8, and text without a leading
    // number reads 0. "-1" wraps around and comes back as -1.
    return static_cast<int>(std::strtoul(text ? text : "", nullptr, 0));
}

bool ParseStoreTimeFields(const std::string& text, unsigned short fields[6]) {
    if (text.size() != 14 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    static const std::size_t at[6] = {0, 4, 6, 8, 10, 12};
    unsigned short f[6];
    for (int i = 0; i < 6; ++i) {
        std::size_t end = i == 5 ? 14 : at[i + 1];
        unsigned value = 0;
        for (std::size_t k = at[i]; k < end; ++k) value = value * 10 + static_cast<unsigned>(text[k] - '0');
        f[i] = static_cast<unsigned short>(value);
    }
    static const unsigned short days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const unsigned short year = f[0], month = f[1], day = f[2];
    // Thus 29 February passes for 2000 and 2024 but fails for 2100.
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (year < 1601 || month < 1 || month > 12 || day < 1 || day > days[month - 1] + (month == 2 && leap ? 1 : 0) ||
        f[3] > 23 || f[4] > 59 || f[5] > 59)
        return false;
    for (int i = 0; i < 6; ++i) fields[i] = f[i];
    return true;
}

bool ParseDottedOctets(const std::string& text, unsigned char octets[4]) {
    unsigned char parts[4];
    std::size_t at = 0;
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            if (at >= text.size() || text[at] != '.') return false;
            ++at;
        }
        unsigned value = 0;
        std::size_t digits = 0;
        // Up to four digits are taken so that "1234" fails the length test below, and value cannot
        // overflow. Leading zeros stay decimal: "010" is 10.
        while (at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 4) {
            value = value * 10 + static_cast<unsigned>(text[at] - '0');
            ++at;
            ++digits;
        }
        if (digits == 0 || digits > 3 || value > 255) return false;
        parts[i] = static_cast<unsigned char>(value);
    }
    // Trailing text, even a space, makes the address invalid.
    if (at != text.size()) return false;
    for (int i = 0; i < 4; ++i) octets[i] = parts[i];
    return true;
}
