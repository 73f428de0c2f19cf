// Stand-in for the wireless helper program ("Vellmark.exe -i <adapter> -c <file>").
// Appends to "Vellmark.calls" in its current folder its command line, its
// arguments one a line and a digest of the file given after -c (which holds
// a network key: never copied), then runs until it is ended.
#include "../StandInText.h"
#include <windows.h>
#include <cstdlib>
#include <string>

namespace {
void Append(const std::string& text) {
    HANDLE h = ::CreateFileA("Vellmark.calls", FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    ::WriteFile(h, text.data(), (DWORD)text.size(), &written, nullptr);
    ::CloseHandle(h);
}

std::string FileText(const char* path) {
    std::string text;
    HANDLE h = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return "<unreadable>";
    char buf[4096];
    DWORD got = 0;
    while (::ReadFile(h, buf, sizeof(buf), &got, nullptr) && got) text.append(buf, got);
    ::CloseHandle(h);
    return text;
}
}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    std::string record = std::string("command: ") + ::GetCommandLineA() + "\r\n";
    const char* file = nullptr;
    for (int i = 1; i < __argc; ++i) {
        record += std::string("arg: ") + __argv[i] + "\r\n";
        if (std::string(__argv[i]) == "-c" && i + 1 < __argc) file = __argv[i + 1];
    }
    if (file) record += std::string("file digest: ") + standin::Digest(FileText(file)) + "\r\n";
    Append(record);
    for (;;) ::Sleep(INFINITE);
}
