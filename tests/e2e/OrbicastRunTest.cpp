// Orbicast.exe started from a run folder of its own, driven through its window.
#include <windows.h>
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>

namespace {
std::string ProgramFolder() {
    char path[MAX_PATH] = {0};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s = path;
    return s.substr(0, s.rfind('\\') + 1);
}

struct FindData {
    DWORD pid;
    std::vector<HWND> found;
};

BOOL CALLBACK Collect(HWND h, LPARAM lp) {
    FindData* d = reinterpret_cast<FindData*>(lp);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(h, &pid);
    char title[64] = {0};
    ::GetWindowTextA(h, title, sizeof(title));
    if ((d->pid == 0 || pid == d->pid) && ::IsWindowVisible(h) && std::string(title) == "Orbicast")
        d->found.push_back(h);
    return TRUE;
}

std::vector<HWND> MainWindows(DWORD pid) {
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
        for (const char* f : {"Orbicast.exe", "OC_mcdll.dll", "OC_mcschn.dll", "OC_Resdll.dll", "OC_Display.dll",
                              "OC_Hook.dll"})
            ASSERT_TRUE(::CopyFileA((ProgramFolder() + f).c_str(), (folder + "\\" + f).c_str(), FALSE)) << f;
    }
    void TearDown() override {
        for (PROCESS_INFORMATION& p : started) {
            if (::WaitForSingleObject(p.hProcess, 0) == WAIT_TIMEOUT) ::TerminateProcess(p.hProcess, 1);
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
    PROCESS_INFORMATION Start() {
        STARTUPINFOA si{};
        si.cb = sizeof(si);
        PROCESS_INFORMATION pi{};
        std::string exe = folder + "\\Orbicast.exe";
        std::string cmd = "\"" + exe + "\"";
        EXPECT_TRUE(::CreateProcessA(exe.c_str(), &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si, &pi));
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
    std::string folder;
    std::vector<PROCESS_INFORMATION> started;
};
}  // namespace

TEST_F(OrbicastRun, SecondStartEndsAtOnceWithoutAWindow) {
    PROCESS_INFORMATION first = Start();
    ASSERT_NE(nullptr, WaitForWindow(first.dwProcessId));
    PROCESS_INFORMATION second = Start();
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(second.hProcess, 10000)) << "the second copy must end by itself";
    EXPECT_EQ(1u, MainWindows(0).size()) << "only the first copy shows a window";
    EXPECT_EQ(WAIT_TIMEOUT, ::WaitForSingleObject(first.hProcess, 0)) << "the first copy runs on";
}

TEST_F(OrbicastRun, EnterAndEscapeDoNotCloseTheWindow) {
    PROCESS_INFORMATION p = Start();
    HWND w = WaitForWindow(p.dwProcessId);
    ASSERT_NE(nullptr, w);
    for (WPARAM key : {VK_RETURN, VK_ESCAPE}) {
        ::PostMessageA(w, WM_KEYDOWN, key, 1);
        ::PostMessageA(w, WM_KEYUP, key, 0xC0000001);
    }
    ::PostMessageA(w, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    ::PostMessageA(w, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_EQ(WAIT_TIMEOUT, ::WaitForSingleObject(p.hProcess, 1500));
    EXPECT_TRUE(::IsWindowVisible(w));
}

TEST_F(OrbicastRun, ClosingTheWindowEndsTheProcessCleanly) {
    PROCESS_INFORMATION p = Start();
    HWND w = WaitForWindow(p.dwProcessId);
    ASSERT_NE(nullptr, w);
    ::PostMessageA(w, WM_CLOSE, 0, 0);
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(p.hProcess, 15000));
    DWORD code = 1;
    ::GetExitCodeProcess(p.hProcess, &code);
    EXPECT_EQ(0u, code);
    // The instance mutex went with it: a new start shows its window again.
    PROCESS_INFORMATION again = Start();
    EXPECT_NE(nullptr, WaitForWindow(again.dwProcessId));
}
