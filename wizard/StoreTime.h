#pragma once
#include <windows.h>
#include <cstdio>
#include <string>

// A date and time read from a store, with its validity.
struct stStoreTime {
    SYSTEMTIME time;
    int bValid;
};

// Local time as the stores write it: "%04d%02d%02d%02d%02d%02d".
inline std::string FormatStoreTime(const SYSTEMTIME& t) {
    char text[32];
    std::snprintf(text, sizeof(text), "%04d%02d%02d%02d%02d%02d", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                  t.wSecond);
    return text;
}

// The 14-digit form back; anything else, or an impossible date, is invalid.
inline stStoreTime ParseStoreTime(const std::string& text) {
    stStoreTime result{};
    if (text.size() != 14 || text.find_first_not_of("0123456789") != std::string::npos) return result;
    auto part = [&](std::size_t at, std::size_t len) { return static_cast<WORD>(std::stoi(text.substr(at, len))); };
    SYSTEMTIME& t = result.time;
    t.wYear = part(0, 4);
    t.wMonth = part(4, 2);
    t.wDay = part(6, 2);
    t.wHour = part(8, 2);
    t.wMinute = part(10, 2);
    t.wSecond = part(12, 2);
    static const WORD days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (t.wYear % 4 == 0 && t.wYear % 100 != 0) || t.wYear % 400 == 0;
    if (t.wYear < 1601 || t.wMonth < 1 || t.wMonth > 12 || t.wDay < 1 ||
        t.wDay > days[t.wMonth - 1] + (t.wMonth == 2 && leap ? 1 : 0) || t.wHour > 23 || t.wMinute > 59 ||
        t.wSecond > 59)
        return result;
    result.bValid = 1;
    return result;
}
