#include "HiddenCommand.h"
#include "../app/PlatformCalls.h"
#include <vector>

namespace {
BOOL StartHidden(const char* application, const std::string& line, DWORD* exitCode, DWORD waitMs, HANDLE* process) {
    STARTUPINFOA si{};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION pi{};
    std::vector<char> buffer(line.begin(), line.end());
    buffer.push_back('\0');
    if (!::CreateProcessA(application, buffer.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr, nullptr,
                          &si, &pi))
        return FALSE;
    if (exitCode) {
        *exitCode = STILL_ACTIVE;
        if (::WaitForSingleObject(pi.hProcess, waitMs) == WAIT_OBJECT_0) ::GetExitCodeProcess(pi.hProcess, exitCode);
    }
    ::CloseHandle(pi.hThread);
    if (process && !exitCode)
        *process = pi.hProcess;
    else
        ::CloseHandle(pi.hProcess);
    return TRUE;
}
}  // namespace

BOOL StartNetshCommand(const std::string& line, DWORD* exitCode, DWORD waitMs, HANDLE* process) {
    std::string program = Platform().NetshPath();
    if (program.empty()) return FALSE;
    return StartHidden(program.c_str(), line, exitCode, waitMs, process);
}
