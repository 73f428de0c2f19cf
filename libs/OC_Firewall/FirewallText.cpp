#include "FirewallText.h"
#include <cstring>
#include <cwchar>

bool WidenBounded(const char* text, wchar_t* out, size_t capacity, UINT codePage) {
    if (!text || !out || capacity == 0) return false;
    if (std::strlen(text) >= capacity) return false;
    int n = ::MultiByteToWideChar(codePage, 0, text, -1, out, (int)capacity);
    return n > 0;
}

std::wstring Widen(const char* text, UINT codePage) {
    if (!text || !*text) return std::wstring();
    int n = ::MultiByteToWideChar(codePage, 0, text, -1, nullptr, 0);
    if (n <= 0) return std::wstring();
    std::wstring out(n, L'\0');
    ::MultiByteToWideChar(codePage, 0, text, -1, &out[0], n);
    out.resize(n - 1);
    return out;
}

bool IsNtSixOrLater(const OSVERSIONINFOA& version) {
    return version.dwPlatformId == VER_PLATFORM_WIN32_NT && version.dwMajorVersion > 5;
}

bool RuleMatches(const wchar_t* ruleName, const wchar_t* ruleApp, const wchar_t* name, const wchar_t* app) {
    if (!ruleName || !ruleApp || !name || !app) return false;
    return std::wcscmp(ruleName, name) == 0 && std::wcscmp(ruleApp, app) == 0;
}
