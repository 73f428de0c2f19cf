#include "../app/Orbicast5Dlg.h"
#include "EngineProcess.h"
#include <cstdio>
#include <cstring>
#include <tlhelp32.h>

namespace {
const char kEngineFile[] = "Vudorevid.exe";
}  // namespace

int COrbicast5Dlg::qmPresenterExecute(int port) {
    if (m_bLogEnabled) {
        char line[96];
        std::snprintf(line, sizeof(line), "Function : COrbicast5Dlg::qmPresenterExecute(%d)", port);
        WriteLog(line, 255, this);
    }
    STARTUPINFOA si{};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_SHOW;
    // By full path from the program's own folder, never through the search path.
    std::string exe = AfxOwnFolder() + kEngineFile;
    char commandLine[MAX_PATH + 3] = {0};
    std::snprintf(commandLine, sizeof(commandLine), "\"%s\"", exe.c_str());
    PROCESS_INFORMATION pi{};
    if (!::CreateProcessA(exe.c_str(), commandLine, nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si,
                          &pi)) {
        m_hEngineProcess = nullptr;
        m_hEngineThread = nullptr;
        return 0;
    }
    m_hEngineProcess = pi.hProcess;
    m_hEngineThread = pi.hThread;
    return 1;
}

bool ShouldEndProcess(const char* exeFile, const char* exeName, DWORD processId, DWORD startedId, bool sameSession) {
    if (std::strcmp(exeFile, exeName) != 0) return false;
    // Copies of other users on the same PC are left alone.
    return (startedId != 0 && processId == startedId) || sameSession;
}

void EndProcessesNamed(const char* exeName, DWORD startedId) {
    DWORD ownSession = 0;
    BOOL haveSession = ::ProcessIdToSessionId(::GetCurrentProcessId(), &ownSession);
    HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return;
    PROCESSENTRY32 entry{};
    // Process32First fails unless dwSize is set beforehand.
    entry.dwSize = sizeof(entry);
    for (BOOL more = ::Process32First(snapshot, &entry); more; more = ::Process32Next(snapshot, &entry)) {
        DWORD session = 0;
        // If either session lookup fails this is false, and then only the process with startedId
        // can match.
        bool sameSession = haveSession && ::ProcessIdToSessionId(entry.th32ProcessID, &session) && session == ownSession;
        if (!ShouldEndProcess(entry.szExeFile, exeName, entry.th32ProcessID, startedId, sameSession)) continue;
        HANDLE process = ::OpenProcess(PROCESS_ALL_ACCESS, FALSE, entry.th32ProcessID);
        if (!process) continue;
        ::TerminateProcess(process, 0);
        ::CloseHandle(process);
    }
    ::CloseHandle(snapshot);
}
