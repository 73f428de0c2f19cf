// The exit when the close arrives inside a nested loop (a page, the password
// prompt, a box, a worker's sent message): what the loops' callers do after
// it starts nothing, and the exit runs once, after they have unwound.
#include "ProjectorSimFixture.h"
#include "WizardFixture.h"
#include "app/DottedAddress.h"
#include "app/Messages.h"
#include "app/ProfileFile.h"
#include "link/ProjectorThreads.h"
#include "res/resource.h"
#include <commctrl.h>
#include <gtest/gtest.h>
#include <cstring>

namespace {
const char* kKey0 = "{00000000-0000-0000-0000-0000000000A0}";

// A plain listener on the projectors' control port.
class ControlPort {
public:
    explicit ControlPort(const char* address) {
        WSADATA wsa;
        ::WSAStartup(MAKEWORD(2, 2), &wsa);
        s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_port = htons(9720);
        at.sin_addr.s_addr = ::inet_addr(address);
        ready = ::bind(s, (sockaddr*)&at, sizeof(at)) == 0 && ::listen(s, 8) == 0;
    }
    ~ControlPort() {
        ::closesocket(s);
        ::WSACleanup();
    }
    bool Reached() const {
        fd_set pending;
        FD_ZERO(&pending);
        FD_SET(s, &pending);
        timeval now{0, 0};
        return ::select(0, &pending, nullptr, nullptr, &now) == 1;
    }
    SOCKET s;
    bool ready = false;
};

// A visible box of this process (a system message box).
HWND OpenMessageBox() {
    struct Find {
        static BOOL CALLBACK One(HWND h, LPARAM lp) {
            char cls[16] = {0};
            ::GetClassNameA(h, cls, sizeof(cls));
            if (std::string(cls) != "#32770" || !::IsWindowVisible(h) || !::GetDlgItem(h, 0xFFFF)) return TRUE;
            *reinterpret_cast<HWND*>(lp) = h;
            return FALSE;
        }
    };
    HWND found = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), &Find::One, reinterpret_cast<LPARAM>(&found));
    return found;
}

// Counts the dialogs this thread creates while it is alive.
class DialogsMade {
public:
    DialogsMade() {
        s_count = 0;
        m_hook = ::SetWindowsHookExA(WH_CBT, &DialogsMade::Hook, nullptr, ::GetCurrentThreadId());
    }
    ~DialogsMade() { ::UnhookWindowsHookEx(m_hook); }
    int count() const { return s_count; }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HCBT_CREATEWND) {
            const char* cls = reinterpret_cast<CBT_CREATEWNDA*>(lParam)->lpcs->lpszClass;
            bool dialog = IS_INTRESOURCE(cls) ? (ULONG_PTR)cls == 32770 : std::string(cls) == "#32770";
            if (dialog) ++s_count;
        }
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static inline int s_count = 0;
    HHOOK m_hook = nullptr;
};

// A worker that sends the main window a message, as a model check sends its report.
class SendingWorker : public CWinThread {
public:
    HWND m_hTo = nullptr;
    UINT m_nMsg = 0;
    WPARAM m_wParam = 0;
    LPARAM m_lParam = 0;
    volatile int* m_pGo = nullptr;  // sends once it is set, when given
    BOOL InitInstance() override {
        for (DWORD start = ::GetTickCount(); m_pGo && !*m_pGo && ::GetTickCount() - start < 10000;) ::Sleep(5);
        ::SendMessageA(m_hTo, m_nMsg, m_wParam, m_lParam);
        return FALSE;
    }
};

class ExitFromInside : public WizardPageTest {
protected:
    void SetUp() override {
        WizardPageTest::SetUp();
        dlg.m_bLogEnabled = 1;
        dlg.m_nLogLevel = 255;
        dlg.m_bVistaOrLater = 0;
        dlg.m_nAdapterCount = 1;
        std::strcpy(dlg.m_AdapterInfo[0].szKey, kKey0);
        dlg.m_AdapterInfo[0].bExist = 1;
    }
    void TearDown() override {
        // Whatever the test left, no exit of a later fixture is refused its pages.
        CDialog::RefuseNewModals(false);
        WizardPageTest::TearDown();
    }
    stConnectIpData AddTarget(const char* address) {
        stConnectIpData t{};
        ParseDottedAddress(address, &t.dwProjectorAddress);
        std::strcpy(t.szName, address);
        t.nResolutionCode = -1;
        dlg.m_arrConnectTarget.Add(t);
        return t;
    }
    // The close, as another program posts it to the main window.
    void PostClose() {
        dlg.m_bConfirmClose = 0;
        dlg.PostMessage(WM_CLOSE, 0, 0);
    }
    size_t ExitRuns() {
        std::string log = TodaysLog(dir), line = "Function : COrbicast5Dlg::AppExit";
        size_t n = 0;
        for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++n;
        return n;
    }
    template <class T>
    bool AnySlot(T* const (&slots)[12]) {
        std::lock_guard<std::mutex> hold(dlg.m_threadSlotLock);
        for (T* t : slots)
            if (t) return true;
        return false;
    }
    FakePlatform platform;
};
}  // namespace

TEST_F(ExitFromInside, TheKind9PageOfAPartialFailureStartsNoStatusCheckAndNoConnection) {
    ControlPort projector("127.0.132.1");
    ASSERT_TRUE(projector.ready);
    stConnectIpData connected = AddTarget("127.0.132.1");
    AddTarget("127.0.132.2");
    dlg.m_arrFailedAddress = {"127.0.132.2"};
    dlg.m_arrConnectedTarget = {connected};
    dlg.m_bConnectFailed = 1;
    dlg.m_bWizardActive = 1;
    dlg.m_nMessageID = 9;
    dlg.m_nMessageDetail = 0xFF;
    int attempt = dlg.m_nAttempt;
    PageDriver driver({[&] {
        if (dlg.m_nMessagePageKind != 9 || !FindPage(IDC_MSG_OK)) return false;
        PostClose();
        // A step queued behind the close reaches the window while the page unwinds.
        dlg.PostMessage(WM_CONFIRM_TARGETKIND, 0, 0);
        return true;
    }});
    dlg.OnPjtConnectMessage(0, 0);
    EXPECT_FALSE(driver.TimedOut()) << "the exit did not end the page";
    EXPECT_EQ(0, dlg.m_bExitRan) << "the exit waits until the page has unwound";
    ASSERT_TRUE(PumpUntil([&] { return dlg.m_bExitRan != 0; }, 10000));
    EXPECT_FALSE(AnySlot(dlg.m_pStatusCheckThread)) << "a status check started";
    EXPECT_FALSE(projector.Reached()) << "the projector's control port was reached after the close";
    EXPECT_EQ(attempt, dlg.m_nAttempt) << "a queued step began a round of checks";
    EXPECT_EQ(1u, ExitRuns());
}

TEST_F(ExitFromInside, ThePasswordPromptOfTwoTargetsEndsWithNoSecondPromptAndNoStall) {
    for (const char* a : {"127.0.132.3", "127.0.132.4"}) {
        stConnectIpData t = AddTarget(a);
        t.wAuthentication = 1;
        t.bReachable = 1;
        dlg.m_arrConnectTarget.SetAt(dlg.m_arrConnectTarget.size() - 1, t);
    }
    dlg.BeginAttempt();
    dlg.m_bModelChecked[1] = 1;
    // Target 0's check reports from its own thread and waits on the main window.
    SendingWorker* check = AfxBeginThread<SendingWorker>(THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(nullptr, check);
    check->m_hTo = dlg.m_hWnd;
    check->m_nMsg = WM_NOTIFY_CONNECT_SUCCESS;
    check->m_lParam = (LPARAM)dlg.m_nAttempt;
    dlg.KeepWorkerHandle(check);
    DialogsMade prompts;
    DWORD closedAt = 0;
    PageDriver driver({[&] {
        if (!FindPage(IDC_PWD_EDIT)) return false;
        closedAt = ::GetTickCount();
        PostClose();
        return true;
    }});
    check->ResumeThread();
    ASSERT_TRUE(PumpUntil([&] { return dlg.m_bExitRan != 0; }, 12000));
    EXPECT_EQ(1, prompts.count()) << "a second prompt opened";
    EXPECT_LT(::GetTickCount() - closedAt, COrbicast5Dlg::kWorkerStopBoundMs) << "the exit waited on its own report";
    EXPECT_EQ(0, dlg.m_bWorkersLeft);
    EXPECT_EQ(0, dlg.m_bConnecting) << "the attempt went on";
    std::string log = TodaysLog(dir);
    EXPECT_EQ(std::string::npos, log.find("still running")) << log;
    EXPECT_EQ(std::string::npos, log.find("Connect Fail")) << log;
    EXPECT_EQ(1u, ExitRuns());
}

TEST_F(ExitFromInside, ACloseASessionEndAndAnExitRequestDuringTheWorkerWaitRunNoSecondExit) {
    for (UINT msg : {(UINT)WM_CLOSE, (UINT)WM_QUERYENDSESSION, (UINT)WM_EXIT_REQUESTED}) {
        SendingWorker* t = AfxBeginThread<SendingWorker>(THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
        ASSERT_NE(nullptr, t);
        t->m_hTo = dlg.m_hWnd;
        t->m_nMsg = msg;
        t->m_pGo = &dlg.m_bExitRan;  // they send once the exit waits for them
        dlg.KeepWorkerHandle(t);
        t->ResumeThread();
    }
    PostClose();
    ASSERT_TRUE(PumpUntil([&] { return dlg.m_bExitRan != 0; }, 12000));
    EXPECT_EQ(0, dlg.m_bWorkersLeft) << "both sends were answered inside the wait";
    PumpUntil([] { return true; }, 0);  // what the sends left queued
    EXPECT_EQ(1u, ExitRuns());
    EXPECT_EQ(0, dlg.m_bSessionEnding) << "the exit under way keeps its order";
}

TEST_F(ExitFromInside, TheMyConnectionBoxOfPage509EndsWithNoShowDisplay) {
    ControlPort projector("127.0.132.5");
    ASSERT_TRUE(projector.ready);
    CProfileFile store;
    store.WriteString("General", "MyConnection", (std::string(kKey0) + "_001").c_str());
    AddTarget("127.0.132.5");
    dlg.m_bWizardActive = 1;
    PageDriver driver({
        [&] {
            HWND page = FindPage(IDC_PAGE_DISPLAY);
            if (!page) return false;
            ListView_SetCheckState(::GetDlgItem(page, IDC_PAGE_LIST), 0, TRUE);
            ::CheckDlgButton(page, IDC_PAGE_SAVE, BST_CHECKED);
            ::PostMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_PAGE_DISPLAY, BN_CLICKED),
                           (LPARAM)::GetDlgItem(page, IDC_PAGE_DISPLAY));
            return true;
        },
        [&] {
            if (!OpenMessageBox()) return false;
            PostClose();
            return true;
        },
    });
    dlg.OnPjtConnect509(0, 0);
    EXPECT_TRUE(driver.Done()) << "the box did not open";
    EXPECT_FALSE(driver.TimedOut());
    ASSERT_TRUE(PumpUntil([&] { return dlg.m_bExitRan != 0; }, 10000));
    EXPECT_FALSE(AnySlot(dlg.m_pShowDisplayThread)) << "a show-display thread started";
    EXPECT_FALSE(projector.Reached());
    EXPECT_EQ(1u, ExitRuns());
}

namespace {
struct DisableWatch {
    std::string calls;
    HANDLE engine;
};
// Stands in for the engine's process: it ends once the adapter is disabled again (or at its bound).
DWORD WINAPI EndEngineOnceDisabled(void* p) {
    DisableWatch* w = static_cast<DisableWatch*>(p);
    for (DWORD start = ::GetTickCount(); ::GetTickCount() - start < 15000; ::Sleep(20))
        if (ReadFileText(w->calls).find("OC_DisableAdapter({E0})") != std::string::npos) break;
    ::SetEvent(w->engine);
    return 0;
}
}  // namespace

TEST_F(ExitFromInside, AtTheSessionEndThePCIsPutBackBeforeTheEnginesWait) {
    HMODULE adapters = ::LoadLibraryA((ProgramFolder() + "doubles\\OC_NwAdapter.dll").c_str());
    ASSERT_NE(nullptr, adapters);
    dlg.m_arrEnabledAdapter = {"{E0}"};
    DisableWatch watch{dir.file("OC_NwAdapter.calls"), ::CreateEventA(nullptr, TRUE, FALSE, nullptr)};
    dlg.m_hEngineProcess = watch.engine;
    HANDLE watcher = ::CreateThread(nullptr, 0, EndEngineOnceDisabled, &watch, 0, nullptr);
    DWORD start = ::GetTickCount();
    EXPECT_TRUE(::SendMessageA(dlg.m_hWnd, WM_QUERYENDSESSION, 0, 0));
    EXPECT_EQ(1, dlg.m_bExitRan);
    EXPECT_LT(::GetTickCount() - start, 5000u) << "the PC was put back only after the engine's wait";
    ::WaitForSingleObject(watcher, 20000);
    ::CloseHandle(watcher);
    dlg.m_hEngineProcess = nullptr;
    ::CloseHandle(watch.engine);
    ::FreeLibrary(adapters);
}
