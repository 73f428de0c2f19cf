// netsh stand-in: appends its arguments, one line per run, to netsh-log.txt
// beside itself, after a short pause so a caller that does not wait shows
// (a long one, 2 s, for a line holding the text of netsh-slow.txt beside it);
// exits 0, or 1 for a line holding the text of netsh-fail.txt beside it.
#include <windows.h>
#include <cstring>
#include <string>

namespace {
// Whether line holds the (non-empty) text of the rule file at path.
bool Matches(const std::string& path, const std::string& line) {
    HANDLE rules = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (rules == INVALID_HANDLE_VALUE) return false;
    char text[512] = {0};
    DWORD got = 0;
    ::ReadFile(rules, text, sizeof(text) - 1, &got, nullptr);
    ::CloseHandle(rules);
    std::string pattern(text, got);
    while (!pattern.empty() && (pattern.back() == '\n' || pattern.back() == '\r')) pattern.pop_back();
    return !pattern.empty() && line.find(pattern) != std::string::npos;
}
}  // namespace

int main() {
    char path[MAX_PATH];
    DWORD n = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, n);
    folder = folder.substr(0, folder.find_last_of('\\') + 1);
    std::string log = folder + "netsh-log.txt";
    std::string line = ::GetCommandLineA();
    size_t at = line.find("netsh");
    line = (at == std::string::npos ? line : line.substr(at)) + "\r\n";
    ::Sleep(Matches(folder + "netsh-slow.txt", line) ? 2000 : 150);
    HANDLE f = ::CreateFileA(log.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    if (f != INVALID_HANDLE_VALUE) {
        ::WriteFile(f, line.data(), (DWORD)line.size(), &written, nullptr);
        ::CloseHandle(f);
    }
    return Matches(folder + "netsh-fail.txt", line) ? 1 : 0;
}
