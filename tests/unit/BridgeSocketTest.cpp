// The thread class and the blocking control-port socket with its cut-off.
#include "framework/WinApp.h"
#include "framework/WinThread.h"
#include "link/BridgeSocket.h"
#include "link/ControlPortFrames.h"
#include <gtest/gtest.h>
#include <atomic>

namespace {
// Listens on address:port; the backlog completes connects nobody accepts.
struct SilentProjector {
    SOCKET s = INVALID_SOCKET;
    SilentProjector(const char* address, unsigned port) {
        // Winsock has to be started before the first socket call, and a test may build its
        // projector before the code under test runs.
        AfxSocketInit();
        s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons((u_short)port);
        a.sin_addr.s_addr = ::inet_addr(address);
        // A constructor cannot use the fatal ASSERT macros, so a failed bind or listen is recorded
        // here and the tests look at HasFailure right after building the projector.
        EXPECT_EQ(0, ::bind(s, (sockaddr*)&a, sizeof(a))) << address << ":" << port << " " << ::WSAGetLastError();
        EXPECT_EQ(0, ::listen(s, 5)) << address << ":" << port << " " << ::WSAGetLastError();
    }
    ~SilentProjector() { ::closesocket(s); }
};

unsigned char g_request[kControlRequestSize];

class ProbeThread : public CWinThread {
public:
    BOOL InitInstance() override {
        started = 1;
        return TRUE;
    }
    BOOL PreTranslateMessage(MSG* msg) override {
        // A thread message has no window to be dispatched to, so it is handled in this hook; the
        // test posts 3 in wParam and expects seen to become 3.
        if (msg->message == WM_USER + 7) {
            seen += (int)msg->wParam;
            ::PostQuitMessage(0);
            return TRUE;
        }
        return FALSE;
    }
    int ExitInstance() override {
        exited = 1;
        return 5;
    }
    ~ProbeThread() override { deleted = 1; }
    static std::atomic<int> started, seen, exited, deleted;
};
// Static because the thread object is gone when the test reads them, atomic because the new thread
// writes them while the test thread reads.
std::atomic<int> ProbeThread::started{0}, ProbeThread::seen{0}, ProbeThread::exited{0}, ProbeThread::deleted{0};
}  // namespace

TEST(WinThread, StartsSuspendedRunsItsLoopAndDeletesItself) {
    ProbeThread* t = AfxBeginThread<ProbeThread>(THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(nullptr, t);
    t->m_bAutoDelete = TRUE;
    // The test needs a handle of its own: the thread object deletes itself, while the wait and the
    // exit code come after that.
    HANDLE h = nullptr;
    ::DuplicateHandle(::GetCurrentProcess(), t->m_hThread, ::GetCurrentProcess(), &h, 0, FALSE,
                      DUPLICATE_SAME_ACCESS);
    // Suspended now (the count SuspendThread finds is 1) and its start has not run.
    EXPECT_EQ(1u, ::SuspendThread(h)) << "suspended until resumed";
    ::ResumeThread(h);
    EXPECT_EQ(0, ProbeThread::started.load()) << "InitInstance waits for the resume";
    // Copied while t is still valid; once resumed, the thread may delete the object at any moment.
    DWORD id = t->m_nThreadID;
    t->ResumeThread();
    // Posting fails until the new thread has a message queue, so it is tried up to 100 times, 10
    // ms apart.
    for (int n = 0; n < 100 && !::PostThreadMessageA(id, WM_USER + 7, 3, 0); ++n) ::Sleep(10);
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(h, 5000));
    DWORD code = 0;
    ::GetExitCodeThread(h, &code);
    ::CloseHandle(h);
    EXPECT_EQ(1, ProbeThread::started.load());
    EXPECT_EQ(3, ProbeThread::seen.load()) << "the message went to PreTranslateMessage";
    EXPECT_EQ(1, ProbeThread::exited.load());
    EXPECT_EQ(5u, code) << "the loop's end returns ExitInstance's code";
    EXPECT_EQ(1, ProbeThread::deleted.load());
}

TEST(BridgeSocket, ASilentProjectorEndsTheExchangeAfterTheCutOff) {
    ASSERT_TRUE(BuildControlRequest(kItemModel, kActionGet, 0, g_request));
    const char* at = "127.0.0.91";  // tests/support/TestAddresses.h
    SilentProjector projector(at, 9720);
    ASSERT_FALSE(::testing::Test::HasFailure());
    // A window timer of the calling thread (as the main window has) must not
    // hide the cut-off's tick.
    HWND window = ::CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ::SetTimer(window, 21, 50, nullptr);
    DWORD start = ::GetTickCount();
    // The backlog completes the connect but nothing is sent back, so the exchange waits in its
    // receive until the cut-off ends it.
    BridgeExchange ex = RunBridgeExchange(at, 9720, g_request, sizeof(g_request), true);
    DWORD took = ::GetTickCount() - start;
    ::KillTimer(window, 21);
    ::DestroyWindow(window);
    EXPECT_EQ(BridgeExchange::kReceiveFailed, ex.result);
    EXPECT_GE(took, 2900u);
    EXPECT_LT(took, 6000u);
}

TEST(BridgeSocket, ARefusedConnectAndAStopFlagEndTheExchange) {
    ASSERT_TRUE(BuildControlRequest(kItemModel, kActionGet, 0, g_request));
    const char* at = "127.0.0.92";  // tests/support/TestAddresses.h
    // Nothing in this test listens on port 9721, so the connect fails before any request can be
    // sent.
    BridgeExchange ex = RunBridgeExchange(at, 9721, g_request, sizeof(g_request), true);
    EXPECT_EQ(BridgeExchange::kConnectFailed, ex.result);
    // Raised before the call, so the exchange has to notice a stop that was already requested,
    // although this projector would let it connect.
    volatile int stop = 1;
    SilentProjector projector(at, 9720);
    ASSERT_FALSE(::testing::Test::HasFailure());
    ex = RunBridgeExchange(at, 9720, g_request, sizeof(g_request), true, &stop);
    EXPECT_EQ(BridgeExchange::kStopped, ex.result);
}
