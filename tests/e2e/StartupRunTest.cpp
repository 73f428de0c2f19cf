// Orbicast.exe's process start against what other programs hold.
#include "RunFolder.h"

TEST_F(OrbicastRun, AMutexThatCannotBeMadeForAnotherReasonDoesNotStopTheStart) {
    // Objects of another kind under the instance mutexes' names: their
    // creation fails, but no such mutex exists.
    std::vector<HANDLE> events;
    for (const char* name : {"Orbicast.exe.zemholt", "Orbi Cast.exe.zemholt", "KOV Orbi Cast.exe.bexolt"}) {
        events.push_back(::CreateEventA(nullptr, TRUE, FALSE, name));
        ASSERT_NE(nullptr, events.back()) << name;
        HANDLE m = ::CreateMutexA(nullptr, FALSE, name);
        EXPECT_EQ(nullptr, m) << name;
        EXPECT_NE((DWORD)ERROR_ALREADY_EXISTS, ::GetLastError()) << name;
        if (m) ::CloseHandle(m);
    }
    PROCESS_INFORMATION p = Start();
    HWND w = WaitForWindow(p.dwProcessId);
    EXPECT_NE(nullptr, w) << "the start goes on without the handles";
    if (w) EXPECT_TRUE(CloseAndWait(p, w));
    for (HANDLE e : events) ::CloseHandle(e);
}
