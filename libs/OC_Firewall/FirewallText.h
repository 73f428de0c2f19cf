#pragma once
#include <windows.h>
#include <cstddef>
#include <string>

// Widens text with the code page into out (capacity characters, NUL included);
// false when the text does not fit or cannot be converted.
bool WidenBounded(const char* text, wchar_t* out, size_t capacity, UINT codePage);

// Widens text of any length; empty for NULL.
std::wstring Widen(const char* text, UINT codePage);

// Windows NT 6.0 and later: the NT platform with a major version above 5.
bool IsNtSixOrLater(const OSVERSIONINFOA& version);

// A rule is the program's when both its name and its program match exactly, case included.
bool RuleMatches(const wchar_t* ruleName, const wchar_t* ruleApp, const wchar_t* name, const wchar_t* app);
