#pragma once
#include <windows.h>
#include <string>

// Starts a command line hidden. With exitCode, waits up to waitMs for it and
// gives its exit code (STILL_ACTIVE when it did not end in time).
BOOL StartHiddenCommand(const std::string& line, DWORD* exitCode, DWORD waitMs = 0);
