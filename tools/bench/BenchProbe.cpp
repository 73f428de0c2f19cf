// Starts a window program and times it: from the start to its visible window,
// and from WM_CLOSE to the end of its process.
// Usage: BenchProbe <program> <window title> <go file>
// Prints "visible pid=<id> start_ms=<ms>" once the window shows, waits until
// <go file> exists, closes the window and prints "ended close_ms=<ms>".
#include <windows.h>
#include <cstdio>
#include <cstring>
#include <string>

namespace {
struct Search {
    DWORD pid;
    const char* title;
    HWND found;
};

BOOL CALLBACK FindVisible(HWND h, LPARAM lp) {
    Search* s = reinterpret_cast<Search*>(lp);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(h, &pid);
    char text[256] = {0};
    if (pid == s->pid && ::IsWindowVisible(h) && ::GetWindowTextA(h, text, sizeof(text)) &&
        std::strcmp(text, s->title) == 0) {
        s->found = h;
        return FALSE;
    }
    return TRUE;
}

double NowMs() {
    LARGE_INTEGER f, t;
    ::QueryPerformanceFrequency(&f);
    ::QueryPerformanceCounter(&t);
    return 1000.0 * (double)t.QuadPart / (double)f.QuadPart;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: BenchProbe <program> <window title> <go file>\n");
        return 2;
    }
    std::string program = argv[1];
    std::string folder = program.substr(0, program.find_last_of("\\/") + 1);
    std::string cmd = "\"" + program + "\"";
    STARTUPINFOA si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    double t0 = NowMs();
    if (!::CreateProcessA(program.c_str(), &cmd[0], nullptr, nullptr, FALSE, 0, nullptr,
                          folder.empty() ? nullptr : folder.c_str(), &si, &pi)) {
        std::fprintf(stderr, "cannot start %s (%lu)\n", program.c_str(), ::GetLastError());
        return 1;
    }
    ::CloseHandle(pi.hThread);
    Search search{pi.dwProcessId, argv[2], nullptr};
    while (NowMs() - t0 < 60000) {
        ::EnumWindows(FindVisible, reinterpret_cast<LPARAM>(&search));
        if (search.found) break;
        if (::WaitForSingleObject(pi.hProcess, 5) == WAIT_OBJECT_0) break;
    }
    if (!search.found) {
        std::fprintf(stderr, "no visible window \"%s\"\n", argv[2]);
        ::TerminateProcess(pi.hProcess, 1);
        return 1;
    }
    std::printf("visible pid=%lu start_ms=%.0f\n", pi.dwProcessId, NowMs() - t0);
    std::fflush(stdout);

    while (::GetFileAttributesA(argv[3]) == INVALID_FILE_ATTRIBUTES) ::Sleep(10);
    double t1 = NowMs();
    ::PostMessageA(search.found, WM_CLOSE, 0, 0);
    if (::WaitForSingleObject(pi.hProcess, 60000) != WAIT_OBJECT_0) {
        std::fprintf(stderr, "still running 60 s after WM_CLOSE\n");
        ::TerminateProcess(pi.hProcess, 1);
        return 1;
    }
    std::printf("ended close_ms=%.0f\n", NowMs() - t1);
    std::fflush(stdout);
    ::CloseHandle(pi.hProcess);
    return 0;
}
