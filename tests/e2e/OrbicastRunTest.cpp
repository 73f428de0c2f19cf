// Orbicast.exe started from a run folder of its own, driven through its window.
#include "RunFolder.h"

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
