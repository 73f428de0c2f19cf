#pragma once
#include <windows.h>
#include "../app/StoreText.h"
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

// A stored time as written back: the 14 digits, or the same format with -1
// in every place for an invalid time.
inline std::string StoredTimeValue(const stStoreTime& time) {
    if (time.bValid) return FormatStoreTime(time.time);
    char text[40];
    std::snprintf(text, sizeof(text), "%04d%02d%02d%02d%02d%02d", -1, -1, -1, -1, -1, -1);
    return text;
}

// -1, 0 or 1 as a is earlier than, equal to or later than b (to the second).
inline int CompareStoreTimes(const SYSTEMTIME& a, const SYSTEMTIME& b) {
    const WORD x[6] = {a.wYear, a.wMonth, a.wDay, a.wHour, a.wMinute, a.wSecond};
    const WORD y[6] = {b.wYear, b.wMonth, b.wDay, b.wHour, b.wMinute, b.wSecond};
    for (int i = 0; i < 6; ++i)
        if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
    return 0;
}

// The 14-digit form back; anything else, or an impossible date, is invalid.
inline stStoreTime ParseStoreTime(const std::string& text) {
    stStoreTime result{};
    WORD f[6];
    if (!ParseStoreTimeFields(text, f)) return result;
    SYSTEMTIME& t = result.time;
    t.wYear = f[0];
    t.wMonth = f[1];
    t.wDay = f[2];
    t.wHour = f[3];
    t.wMinute = f[4];
    t.wSecond = f[5];
    result.bValid = 1;
    return result;
}
