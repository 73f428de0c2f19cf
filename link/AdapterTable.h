#pragma once
#include <cstddef>

// The GUID text inside a key's braces, as the adapter table keeps it:
// empty unless the key holds both braces and is longer than 2 characters.
void GuidTextFromKey(const char* key, char* out, size_t size);
