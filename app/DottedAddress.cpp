#include "DottedAddress.h"
#include <cstdio>

bool ParseDottedAddress(const std::string& text, DWORD* networkOrder) {
    unsigned char parts[4];
    std::size_t at = 0;
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            if (at >= text.size() || text[at] != '.') return false;
            ++at;
        }
        unsigned value = 0;
        std::size_t digits = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 4) {
            value = value * 10 + static_cast<unsigned>(text[at] - '0');
            ++at;
            ++digits;
        }
        if (digits == 0 || digits > 3 || value > 255) return false;
        parts[i] = static_cast<unsigned char>(value);
    }
    if (at != text.size()) return false;
    DWORD value;
    memcpy(&value, parts, 4);
    if (networkOrder) *networkOrder = value;
    return true;
}

std::string FormatDottedAddress(DWORD networkOrder) {
    const unsigned char* b = reinterpret_cast<const unsigned char*>(&networkOrder);
    char text[16];
    std::snprintf(text, sizeof(text), "%d.%d.%d.%d", b[0], b[1], b[2], b[3]);
    return text;
}
