#pragma once
#include "../framework/WinHeaders.h"

// Ends every process whose file name is exactly exeName: the one with id
// startedId, and others of that name only in this process's session.
void EndProcessesNamed(const char* exeName, DWORD startedId);
