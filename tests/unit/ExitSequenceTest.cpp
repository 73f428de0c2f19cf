// The exit sequence while the program's own work still runs: a message box
// whose loop dispatched the close, a model check waiting on its projector.
#include "ExitChecks.h"
#include "ProjectorSimFixture.h"
#include "app/Messages.h"
#include "app/Orbicast5App.h"
#include "link/ProjectorThreads.h"
#include <gtest/gtest.h>

namespace {
// A timer callback gets no pointer of the caller's, so the dialog to close and the outcome pass
// through these two globals. The test sets both before it starts the timers.
COrbicast5Dlg* g_closing = nullptr;
bool g_rescued = false;

// The close, as WM_CLOSE or the tray's Exit reach it from inside the box's loop.
void CALLBACK CloseFromTheBox(HWND, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(nullptr, id);
    // The box's own message loop dispatches this timer, so the close runs nested inside
    // OnSoundStop, on the same thread.
    g_closing->OnClose();
}

// Ends a box the exit left open, so that the test itself ends.
BOOL CALLBACK AnswerBox(HWND window, LPARAM) {
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    char name[16] = {0};
    ::GetClassNameA(window, name, sizeof(name));
    // "#32770" is the window class of dialogs, message boxes included. The process check keeps the
    // boxes of other programs out of it.
    if (process == ::GetCurrentProcessId() && std::string(name) == "#32770") {
        g_rescued = true;
        ::PostMessageA(window, WM_COMMAND, IDOK, 0);
    }
    // Goes on to the next window, so that each open box of this process is answered.
    return TRUE;
}
void CALLBACK Rescue(HWND, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(nullptr, id);
    ::EnumWindows(AnswerBox, 0);
}
}  // namespace

class ExitSequence : public ::testing::Test {
protected:
    // The tests read the log to see how the exit went, so logging is switched on first.
    void SetUp() override {
        dlg.m_bLogEnabled = 1;
        dlg.m_nLogLevel = 255;
    }
    std::string Log() const { return TodaysLog(dir); }
    ScopedTempDir dir;
    FakePlatform platform;
    COrbicast5Dlg dlg;
    MainWindowRecorder window{dlg};
};

TEST_F(ExitSequence, AClosingFromInsideTheSoundNoticeEndsTheBox) {
    g_closing = &dlg;
    g_rescued = false;
    ::SetTimer(nullptr, 0, 300, CloseFromTheBox);
    UINT_PTR rescue = ::SetTimer(nullptr, 0, 8000, Rescue);
    DWORD start = ::GetTickCount();
    dlg.OnSoundStop();
    EXPECT_EQ(0, dlg.m_bExitRan) << "the exit waits until the box has unwound";
    // Then it runs from the main window's own loop.
    EXPECT_TRUE(window.PumpUntil([&] { return dlg.m_bExitRan != 0; }, 8000));
    ::KillTimer(nullptr, rescue);
    EXPECT_FALSE(g_rescued) << "the box outlived the exit";
    EXPECT_LT(::GetTickCount() - start, 8000u);
    EXPECT_EQ(0, dlg.m_bSoundNoticeOpen);
    EXPECT_NE(std::string::npos, Log().find("Function : COrbicast5Dlg::AppExit"));
}

TEST_F(ExitSequence, AModelCheckWaitingOnASilentProjectorEndsInsideTheExit) {
    WSADATA wsa;
    ::WSAStartup(MAKEWORD(2, 2), &wsa);
    // Accepts (the system completes the connect) and never answers.
    SOCKET silent = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    // StartModelCheck gets only an address, so the listener has to sit on the port that the check
    // connects to.
    at.sin_port = htons(9720);
    at.sin_addr.s_addr = ::inet_addr("127.0.101.1");
    ASSERT_EQ(0, ::bind(silent, (sockaddr*)&at, sizeof(at)));
    ASSERT_EQ(0, ::listen(silent, 4));
    stConnectIpData t{};
    t.dwProjectorAddress = at.sin_addr.s_addr;
    dlg.m_arrConnectTarget.Add(t);
    dlg.StartModelCheck(0, "127.0.101.1");
    fd_set pending;
    FD_ZERO(&pending);
    FD_SET(silent, &pending);
    timeval wait{5, 0};
    // A listening socket turns readable once a connection waits. Exiting sooner could end the
    // check before it ever reached the projector.
    ASSERT_EQ(1, ::select(0, &pending, nullptr, nullptr, &wait)) << "the check connected";

    ExpectTheExitEndsModelCheck0(dlg, window, dir);
    ::closesocket(silent);
    ::WSACleanup();
}

namespace {
// A worker that sees none of the exit's flags.
class StubbornWorker : public CWinThread {
public:
    // Must be set before the thread runs, hence the suspended start below.
    HANDLE m_hRelease = nullptr;
    BOOL InitInstance() override {
        ::WaitForSingleObject(m_hRelease, 30000);
        // FALSE ends the thread without entering a message loop.
        return FALSE;
    }
};

// The dialog as the application object runs it, on the heap; says when it is freed.
class WatchedDlg : public COrbicast5Dlg {
public:
    explicit WatchedDlg(bool* freed) : m_freed(freed) {}
    ~WatchedDlg() override { *m_freed = true; }
    bool* m_freed;
};
}  // namespace

TEST(ExitSequenceRelease, ADialogWithoutWorkersLeftIsFreed) {
    bool freed = false;
    COrbicast5App::ReleaseMainDialog(new WatchedDlg(&freed));
    EXPECT_TRUE(freed);
}

TEST_F(ExitSequence, AWorkerThatDoesNotStopIsWaitedForOnlyUpToTheBoundAndKeepsTheDialog) {
    HANDLE release = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    StubbornWorker* t = AfxBeginThread<StubbornWorker>(THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(nullptr, t);
    t->m_hRelease = release;
    HANDLE watch = nullptr;
    ::DuplicateHandle(::GetCurrentProcess(), t->m_hThread, ::GetCurrentProcess(), &watch, SYNCHRONIZE, FALSE, 0);
    dlg.KeepWorkerHandle(t);
    t->ResumeThread();
    DWORD start = ::GetTickCount();
    dlg.AppExit();
    DWORD took = ::GetTickCount() - start;
    EXPECT_GE(took, COrbicast5Dlg::kWorkerStopBoundMs);
    EXPECT_LT(took, 500 + COrbicast5Dlg::kWorkerStopBoundMs + 1500);
    EXPECT_EQ(1, dlg.m_bWorkersLeft) << "the dialog is not freed under it";
    // What the application object does with a dialog so left.
    bool freed = false;
    WatchedDlg* ran = new WatchedDlg(&freed);
    ran->m_bWorkersLeft = dlg.m_bWorkersLeft;
    COrbicast5App::ReleaseMainDialog(ran);
    EXPECT_FALSE(freed) << "the application object freed a dialog a worker still uses";
    if (!freed) delete ran;
    EXPECT_NE(std::string::npos, Log().find("StopWorkerThreads : 1 thread(s) still running"));
    ::SetEvent(release);
    EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(watch, 5000));
    ::CloseHandle(watch);
    ::CloseHandle(release);
}
