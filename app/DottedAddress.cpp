/*
 * Converts IPv4 addresses between dotted text and a DWORD whose bytes in memory are the four parts
 * in order.
 */
#include "DottedAddress.h"
#include "StoreText.h"
#include <cstdio>
#include <cstring>

bool ParseDottedAddress(const std::string& text, DWORD* networkOrder) {
    unsigned char parts[4];
    if (!ParseDottedOctets(text, parts)) return false;
    DWORD value;
    std::memcpy(&value, parts, 4);
    // A null pointer is allowed, for callers that only test the text.
    if (networkOrder) *networkOrder = value;
    return true;
}

std::string FormatDottedAddress(DWORD networkOrder) {
    const unsigned char* b = reinterpret_cast<const unsigned char*>(&networkOrder);
    char text[16];
    std::snprintf(text, sizeof(text), "%d.%d.%d.%d", b[0], b[1], b[2], b[3]);
    return text;
}
