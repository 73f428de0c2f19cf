#pragma once
#include "../framework/WinHeaders.h"
#include <functional>
#include <string>

// Log line rules, apart from the file system.
bool LogLevelPasses(int enabled, int configuredLevel, int level);
// "%04d%02d%02d.log", relative for an administrator, else under
// "<appData>\Beamsuite\Orbicast\".
std::string LogFileName(const SYSTEMTIME& now, bool admin, const std::string& appData);
// "YYYY/MM/DD HH:MM:SS(tick),text\r\n"; the tick prints as a signed 32-bit number.
std::string FormatLogLine(const SYSTEMTIME& now, DWORD tick, const char* text);
// Calls `open` until it gives a handle or fails for another reason than a
// sharing violation: `tries` times at most, `pauseMs` apart.
HANDLE OpenRetryingWhileShared(const std::function<HANDLE()>& open, int tries, DWORD pauseMs);
// Appends one line: one exclusive open, write and close. Writers of this
// process take turns, so no line is lost to another thread's open file; a
// file another process holds is tried ten times, 10 ms apart, before the
// line is dropped.
bool AppendLogLine(const std::string& path, const std::string& line);
