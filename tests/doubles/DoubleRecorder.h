#pragma once
// Shared by the test doubles of the helper libraries: each call is appended
// as one line to "<library>.calls" in the current directory, and scripted
// answers are read from "<library>.ini" there.
#include <windows.h>
#include <string>

void RecordCall(const char* library, const char* format, ...);
int ScriptInt(const char* library, const char* section, const char* key, int defaultValue);
std::string ScriptText(const char* library, const char* section, const char* key, const char* defaultText);
