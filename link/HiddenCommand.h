#pragma once
#include <windows.h>
#include <string>

// Starts netsh hidden: the system folder's program by its full path (never one
// found beside the program or in the current folder), with the command line as
// given. With exitCode, waits up to waitMs for it and gives its exit code
// (STILL_ACTIVE when it did not end in time). With process (and no exitCode),
// hands back the running process's handle, for the caller to wait on and close.
BOOL StartNetshCommand(const std::string& line, DWORD* exitCode, DWORD waitMs = 0, HANDLE* process = nullptr);
