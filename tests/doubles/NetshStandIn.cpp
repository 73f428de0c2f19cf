// netsh stand-in: appends its arguments, one line per run, to netsh-log.txt
// beside itself, after a short pause so a caller that does not wait shows.
#include <windows.h>
#include <cstring>
#include <string>

int main() {
    ::Sleep(150);
    char path[MAX_PATH];
    DWORD n = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string log(path, n);
    log = log.substr(0, log.find_last_of('\\') + 1) + "netsh-log.txt";
    std::string line = ::GetCommandLineA();
    size_t at = line.find("netsh");
    line = (at == std::string::npos ? line : line.substr(at)) + "\r\n";
    HANDLE f = ::CreateFileA(log.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    if (f != INVALID_HANDLE_VALUE) {
        ::WriteFile(f, line.data(), (DWORD)line.size(), &written, nullptr);
        ::CloseHandle(f);
    }
    return line.find(" static ") != std::string::npos ? 0 : 1;
}
