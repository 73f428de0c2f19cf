#pragma once
#include "../framework/WinHeaders.h"

// Ends every process whose file name is exactly exeName: the one with id
// startedId, and others of that name only in this process's session.
void EndProcessesNamed(const char* exeName, DWORD startedId);

// The rule of EndProcessesNamed for one process of the snapshot: its file
// name matches exactly (case too), and it is the started one or runs in this session.
bool ShouldEndProcess(const char* exeFile, const char* exeName, DWORD processId, DWORD startedId, bool sameSession);
