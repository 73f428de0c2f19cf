// netsh stand-in: appends its arguments, one line per run, to netsh-log.txt
// beside itself, after a short pause so a caller that does not wait shows;
// exits 0, or 1 for a line holding the text of netsh-fail.txt beside it.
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
    // A line holding a text of netsh-fail.txt (beside it) fails with exit code 1.
    std::string failing = log.substr(0, log.size() - std::string("netsh-log.txt").size()) + "netsh-fail.txt";
    HANDLE rules = ::CreateFileA(failing.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (rules == INVALID_HANDLE_VALUE) return 0;
    char text[512] = {0};
    DWORD got = 0;
    ::ReadFile(rules, text, sizeof(text) - 1, &got, nullptr);
    ::CloseHandle(rules);
    std::string pattern(text, got);
    while (!pattern.empty() && (pattern.back() == '\n' || pattern.back() == '\r')) pattern.pop_back();
    return !pattern.empty() && line.find(pattern) != std::string::npos ? 1 : 0;
}
