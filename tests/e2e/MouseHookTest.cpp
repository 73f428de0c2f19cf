// The mouse hook library: a click in another process reaches the window titled
// "Orbicast" as WM_NOTIFY_MOUSEHOOK, until the hook is removed.
#include "RunFolder.h"
#include <tlhelp32.h>
#include <string>
#include <vector>

namespace {
// Has to equal the message number the hook library sends, or ProbeProc would pass the reports on
// to DefWindowProc and none would be recorded.
const UINT kMouseHook = WM_USER + 999;

struct Report {
    WPARAM message;
    int x, y;
};
std::vector<Report> g_reports;

LRESULT CALLBACK ProbeProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == kMouseHook) {
        // The casts to short keep the sign, so a point left of or above the primary screen stays
        // negative: 0xFFF6 becomes -10.
        g_reports.push_back({wp, (short)LOWORD(lp), (short)HIWORD(lp)});
        return 0;
    }
    return ::DefWindowProcA(h, msg, wp, lp);
}


// Reports reach ProbeProc only while this thread handles messages, so every wait for them has to
// go through here. With stopAtPress it returns once a button press is recorded; otherwise it runs
// for the whole time.
void Pump(DWORD ms, bool stopAtPress) {
    for (DWORD start = ::GetTickCount(); ::GetTickCount() - start < ms;) {
        MSG m;
        while (::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&m);
        if (stopAtPress)
            for (const Report& r : g_reports)
                if (r.message == WM_LBUTTONDOWN) return;
        ::Sleep(20);
    }
}

// Waits until no program of an earlier test is left with a hook of its own.
void WaitForNoOtherOrbicast(DWORD ms) {
    for (DWORD start = ::GetTickCount(); ::GetTickCount() - start < ms; ::Sleep(200)) {
        // The title is checked as well as the process name, because the library finds its receiver
        // by that title and another such window could get the reports instead of the probe.
        bool found = ::FindWindowA(nullptr, "Orbicast") != nullptr;
        HANDLE snap = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
        PROCESSENTRY32 pe{};
        pe.dwSize = sizeof(pe);
        for (BOOL ok = ::Process32First(snap, &pe); ok && !found; ok = ::Process32Next(snap, &pe))
            found = lstrcmpiA(pe.szExeFile, "Orbicast.exe") == 0;
        ::CloseHandle(snap);
        if (!found) break;
    }
    ::Sleep(1000);
}

typedef HHOOK(WINAPI* SetHookFn)();
typedef BOOL(WINAPI* FreeHookFn)();
}  // namespace

TEST(MouseHook, ClickInAnotherProcessIsReportedUntilTheHookIsFreed) {
    WaitForNoOtherOrbicast(15000);
    WNDCLASSA wc{};
    wc.lpfnWndProc = ProbeProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "HookProbe";
    ::RegisterClassA(&wc);
    // The title makes this window the receiver. It covers 700,600 to 740,640, clear of the other
    // process's window and of both click points.
    HWND probe = ::CreateWindowExA(0, "HookProbe", "Orbicast", WS_POPUP | WS_VISIBLE, 700, 600, 40, 40, nullptr,
                                   nullptr, wc.hInstance, nullptr);
    ASSERT_NE(nullptr, probe);

    // As the program does it: install and free the library at once.
    std::string dll = ProgramFolder() + "OC_Hook.dll";
    HMODULE hook = ::LoadLibraryA(dll.c_str());
    ASSERT_NE(nullptr, hook);
    SetHookFn set = reinterpret_cast<SetHookFn>(::GetProcAddress(hook, "OC_SetHook"));
    ASSERT_NE(nullptr, set);
    ASSERT_NE(nullptr, set());
    ::FreeLibrary(hook);

    STARTUPINFOA si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    char cmd[] = "notepad.exe";
    ASSERT_TRUE(::CreateProcessA(nullptr, cmd, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    HWND other = WaitForProcessWindow(pi.dwProcessId, nullptr, 10000);
    ASSERT_NE(nullptr, other) << "the other process's window";
    ::SetWindowPos(other, HWND_TOP, 100, 100, 400, 300, SWP_SHOWWINDOW);
    ::SetForegroundWindow(other);
    // Lets reports caused by placing the window arrive, so that clearing the list leaves only what
    // the click brings.
    Pump(1000, false);
    g_reports.clear();

    // Lies inside the other window, which covers 100,100 to 500,400, so the click goes to a
    // foreign process.
    RealClick(300, 250);
    Pump(5000, true);
    bool pressed = false;
    for (const Report& r : g_reports) {
        // Moves and the button release are reported too; only the press has to carry the exact
        // position.
        if (r.message != WM_LBUTTONDOWN) continue;
        pressed = true;
        EXPECT_EQ(300, r.x);
        EXPECT_EQ(250, r.y);
    }
    EXPECT_TRUE(pressed) << g_reports.size() << " reports, none a press";

    // At exit: loaded again, the hook is removed; no more reports arrive.
    hook = ::LoadLibraryA(dll.c_str());
    FreeHookFn unhook = reinterpret_cast<FreeHookFn>(::GetProcAddress(hook, "OC_FreeHook"));
    ASSERT_NE(nullptr, unhook);
    EXPECT_TRUE(unhook()) << "the hook handle outlived the first FreeLibrary";
    ::FreeLibrary(hook);
    // Takes in reports that were still queued when the hook was removed, which would otherwise be
    // counted against the second click.
    Pump(300, false);
    g_reports.clear();
    RealClick(320, 260);
    Pump(1500, false);
    EXPECT_TRUE(g_reports.empty()) << g_reports.size() << " reports after OC_FreeHook";

    ::TerminateProcess(pi.hProcess, 0);
    ::CloseHandle(pi.hProcess);
    ::CloseHandle(pi.hThread);
    ::DestroyWindow(probe);
}
