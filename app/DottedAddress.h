#pragma once
#include <windows.h>
#include <string>

// "a.b.c.d" with four decimal parts of 0 to 255 and nothing else; the value in
// network byte order. Anything else does not parse.
bool ParseDottedAddress(const std::string& text, DWORD* networkOrder);
// "%d.%d.%d.%d" of a value in network byte order.
std::string FormatDottedAddress(DWORD networkOrder);
