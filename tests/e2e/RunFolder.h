#pragma once
// Orbicast.exe started from a run folder of its own, and what the tests look at.
#include <winsock2.h>
#include <windows.h>
#include <gtest/gtest.h>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace oc_e2e {
inline std::string ProgramFolder() {
    char path[MAX_PATH] = {0};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s = path;
    return s.substr(0, s.rfind('\\') + 1);
}

// The name of the day's log file in the run folder.
inline std::string TodaysLogName() {
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    char name[32];
    std::snprintf(name, sizeof(name), "%04d%02d%02d.log", now.wYear, now.wMonth, now.wDay);
    return name;
}

struct FindData {
    DWORD pid;
    std::vector<HWND> found;
};

inline BOOL CALLBACK Collect(HWND h, LPARAM lp) {
    FindData* d = reinterpret_cast<FindData*>(lp);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(h, &pid);
    char title[64] = {0};
    ::GetWindowTextA(h, title, sizeof(title));
    if ((d->pid == 0 || pid == d->pid) && ::IsWindowVisible(h) && std::string(title) == "Orbicast")
        d->found.push_back(h);
    return TRUE;
}

namespace detail {
struct WindowFind {
    DWORD pid;
    const char* cls;
    HWND except;
    HWND found;
};
inline BOOL CALLBACK FindWindowOf(HWND h, LPARAM lp) {
    WindowFind* f = reinterpret_cast<WindowFind*>(lp);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(h, &pid);
    char cls[64] = {0};
    ::GetClassNameA(h, cls, sizeof(cls));
    if (pid == f->pid && h != f->except && ::IsWindowVisible(h) && (!f->cls || std::string(cls) == f->cls))
        f->found = h;
    return f->found == nullptr;
}
}  // namespace detail

// Waits up to ms for a visible top-level window of the process whose class is
// cls (any class when cls is null), other than except.
inline HWND WaitForProcessWindow(DWORD pid, const char* cls, DWORD ms, HWND except = nullptr) {
    for (DWORD start = ::GetTickCount();; ::Sleep(50)) {
        detail::WindowFind f{pid, cls, except, nullptr};
        ::EnumWindows(detail::FindWindowOf, reinterpret_cast<LPARAM>(&f));
        if (f.found || ::GetTickCount() - start >= ms) return f.found;
    }
}

// A real click through the input queue: the cursor moves, the button goes down and up.
inline void RealClick(int x, int y) {
    ::SetCursorPos(x, y);
    ::Sleep(100);
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(1, &in[0], sizeof(INPUT));
    ::Sleep(100);
    ::SendInput(1, &in[1], sizeof(INPUT));
}

// The wizard's start page, which opens once the main window is up: a visible
// top-level window of the process with the My Connection radio (1026).
inline HWND WaitForStartPage(DWORD pid, DWORD ms = 15000) {
    for (DWORD start = ::GetTickCount();; ::Sleep(50)) {
        detail::WindowFind f{pid, "#32770", nullptr, nullptr};
        struct Look {
            static BOOL CALLBACK Each(HWND h, LPARAM lp) {
                detail::WindowFind* f = reinterpret_cast<detail::WindowFind*>(lp);
                DWORD owner = 0;
                ::GetWindowThreadProcessId(h, &owner);
                if (owner == f->pid && ::IsWindowVisible(h) && ::GetDlgItem(h, 1026) && ::GetDlgItem(h, 1028))
                    f->found = h;
                return f->found == nullptr;
            }
        };
        ::EnumWindows(Look::Each, reinterpret_cast<LPARAM>(&f));
        if (f.found || ::GetTickCount() - start >= ms) return f.found;
    }
}

// Leaves the start page with its Exit button, as a user does before using the
// main window; true when the page went.
inline bool LeaveStartPage(DWORD pid) {
    HWND page = WaitForStartPage(pid);
    if (!page) return false;
    ::PostMessageA(page, WM_COMMAND, MAKEWPARAM(1028, BN_CLICKED), (LPARAM)::GetDlgItem(page, 1028));
    for (DWORD start = ::GetTickCount(); ::GetTickCount() - start < 10000; ::Sleep(50))
        if (!::IsWindow(page)) return true;
    return false;
}

inline BOOL CALLBACK PostCloseToProcess(HWND h, LPARAM pid) {
    DWORD owner = 0;
    ::GetWindowThreadProcessId(h, &owner);
    char title[64] = {0};
    ::GetWindowTextA(h, title, sizeof(title));
    if (owner == (DWORD)pid && std::string(title) == "Orbicast") ::PostMessageA(h, WM_CLOSE, 0, 0);
    return TRUE;
}

inline std::vector<HWND> MainWindows(DWORD pid) {
    FindData d{pid, {}};
    ::EnumWindows(Collect, reinterpret_cast<LPARAM>(&d));
    return d.found;
}

class OrbicastRun : public ::testing::Test {
protected:
    void SetUp() override {
        char temp[MAX_PATH], name[MAX_PATH];
        ::GetTempPathA(MAX_PATH, temp);
        std::snprintf(name, sizeof(name), "%socrun_%lu_%lu", temp, ::GetCurrentProcessId(), ::GetTickCount());
        folder = name;
        ::CreateDirectoryA(folder.c_str(), nullptr);
        for (const char* f : {"Orbicast.exe", "OC_mcdll.dll", "OC_mcschn.dll", "OC_Resdll.dll", "OC_Display.dll", "OC_Hook.dll"})
            CopyBeside(f);
    }
    void TearDown() override {
        // A stand-in engine left running is asked to end.
        for (int i = 0; i < 50; ++i) {
            HWND engine = ::FindWindowA("CQMDialogforOC", nullptr);
            if (!engine) break;
            ::PostMessageA(engine, WM_CLOSE, 0, 0);
            ::Sleep(100);
        }
        for (PROCESS_INFORMATION& p : started) {
            if (::WaitForSingleObject(p.hProcess, 0) == WAIT_TIMEOUT) {
                // Closed as a user would, so that it removes its mouse hook.
                ::EnumWindows(PostCloseToProcess, (LPARAM)p.dwProcessId);
                if (::WaitForSingleObject(p.hProcess, 5000) != WAIT_OBJECT_0) {
                    ::TerminateProcess(p.hProcess, 1);
                    ::WaitForSingleObject(p.hProcess, 5000);  // gone before the next test
                }
            }
            ::CloseHandle(p.hProcess);
            ::CloseHandle(p.hThread);
        }
        WIN32_FIND_DATAA fd;
        HANDLE h = ::FindFirstFileA((folder + "\\*").c_str(), &fd);
        if (h != INVALID_HANDLE_VALUE) {
            do ::DeleteFileA((folder + "\\" + fd.cFileName).c_str());
            while (::FindNextFileA(h, &fd));
            ::FindClose(h);
        }
        ::RemoveDirectoryA(folder.c_str());
    }
    // Copies a file from the build folder into the run folder.
    void CopyBeside(const char* name) {
        ASSERT_TRUE(::CopyFileA((ProgramFolder() + name).c_str(), (folder + "\\" + name).c_str(), FALSE)) << name;
    }
    // Starts a program of the run folder, with the folder as its current directory.
    PROCESS_INFORMATION Start(const char* program = "Orbicast.exe", DWORD flags = 0) {
        STARTUPINFOA si{};
        si.cb = sizeof(si);
        PROCESS_INFORMATION pi{};
        std::string exe = folder + "\\" + program;
        std::string cmd = "\"" + exe + "\"";
        EXPECT_TRUE(
            ::CreateProcessA(exe.c_str(), &cmd[0], nullptr, nullptr, FALSE, flags, nullptr, folder.c_str(), &si, &pi));
        started.push_back(pi);
        return pi;
    }
    HWND WaitForWindow(DWORD pid, DWORD ms = 30000) {
        DWORD start = ::GetTickCount();
        while (::GetTickCount() - start < ms) {
            std::vector<HWND> w = MainWindows(pid);
            if (!w.empty()) return w[0];
            ::Sleep(100);
        }
        return nullptr;
    }
    // Test doubles of the helper libraries, beside the program under their own names.
    void CopyDoubles(std::initializer_list<const char*> names) {
        for (const char* f : names)
            ASSERT_TRUE(::CopyFileA((ProgramFolder() + "doubles\\" + f).c_str(), (folder + "\\" + f).c_str(), FALSE))
                << f;
    }
    std::string ReadFile(const char* name) {
        std::string text;
        if (FILE* f = std::fopen((folder + "\\" + name).c_str(), "rb")) {
            char buf[4096];
            size_t n;
            while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0) text.append(buf, n);
            std::fclose(f);
        }
        return text;
    }
    void WriteFile(const char* name, const std::string& text) {
        if (FILE* f = std::fopen((folder + "\\" + name).c_str(), "wb")) {
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        }
    }
    // Closes the main window and waits for the process to end.
    bool CloseAndWait(const PROCESS_INFORMATION& p, HWND w, DWORD ms = 15000) {
        ::PostMessageA(w, WM_CLOSE, 0, 0);
        return ::WaitForSingleObject(p.hProcess, ms) == WAIT_OBJECT_0;
    }
    std::string folder;
    std::vector<PROCESS_INFORMATION> started;
};
}  // namespace oc_e2e
using namespace oc_e2e;
