#pragma once
#include <string>

// The texts the stores hold, read apart from the platform's types.

// Reads an INI integer as the store does: strtoul in base 0 taken as signed.
int ParseIniInt(const char* text);

// "YYYYMMDDhhmmss": year, month, day, hour, minute and second; false for
// anything else or an impossible date (years before 1601 included).
bool ParseStoreTimeFields(const std::string& text, unsigned short fields[6]);

// "a.b.c.d" with four decimal parts of 0 to 255 and nothing else, first part
// first.
bool ParseDottedOctets(const std::string& text, unsigned char octets[4]);
