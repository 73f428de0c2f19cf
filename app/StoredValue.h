#pragma once
#include <cstddef>
#include <string>

// The keyless scramble of stored keys and passwords: each byte negated mod 256
// as two lowercase hex digits, the text then rotated left by one character.
const std::size_t kStoredValueMaxBytes = 63;

std::string EncodeStoredValue(const std::string& plain);
std::string DecodeStoredValue(const std::string& stored);

// Copies text into a fixed field, always terminated; a text that does not
// fit gives an empty field.
void CopyBounded(char* field, std::size_t size, const std::string& text);
