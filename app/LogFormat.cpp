#include "LogFormat.h"
#include <cstdio>
#include <mutex>

// A higher number is more detailed: with configuredLevel 2, levels 0 to 2 pass and 3 does not.
bool LogLevelPasses(int enabled, int configuredLevel, int level) {
    return enabled != 0 && level <= configuredLevel;
}

std::string LogFileName(const SYSTEMTIME& now, bool admin, const std::string& appData) {
    char name[MAX_PATH + 1];
    if (admin)
        std::snprintf(name, sizeof(name), "%04d%02d%02d.log", now.wYear, now.wMonth, now.wDay);
    else
        std::snprintf(name, sizeof(name), "%s\\Beamsuite\\Orbicast\\%04d%02d%02d.log", appData.c_str(), now.wYear,
                      now.wMonth, now.wDay);
    return name;
}

std::string FormatLogLine(const SYSTEMTIME& now, DWORD tick, const char* text) {
    char stamp[32];
    std::snprintf(stamp, sizeof(stamp), "%04d/%02d/%02d %02d:%02d:%02d", now.wYear, now.wMonth, now.wDay, now.wHour,
                  now.wMinute, now.wSecond);
    char head[64];
    // A tick of 4294967295 prints as -1.
    std::snprintf(head, sizeof(head), "%s(%ld),", stamp, (long)(LONG)tick);
    std::string line = head;
    line += text ? text : "";
    line += "\r\n";
    return line;
}

HANDLE OpenRetryingWhileShared(const std::function<HANDLE()>& open, int tries, DWORD pauseMs) {
    for (int i = 1;; ++i) {
        HANDLE f = open();
        if (f != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_SHARING_VIOLATION || i >= tries) return f;
        ::Sleep(pauseMs);
    }
}

bool AppendLogLine(const std::string& path, const std::string& line) {
    static std::mutex writers;
    std::lock_guard<std::mutex> turn(writers);
    HANDLE f = OpenRetryingWhileShared(
        [&] {
            return ::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
        },
        10, 10);
    if (f == INVALID_HANDLE_VALUE) return false;
    ::SetFilePointer(f, 0, nullptr, FILE_END);
    DWORD written = 0;
    BOOL ok = ::WriteFile(f, line.data(), (DWORD)line.size(), &written, nullptr);
    ::CloseHandle(f);
    return ok && written == line.size();
}
