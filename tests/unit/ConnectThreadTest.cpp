#include "ExitChecks.h"
#include "ProjectorSimFixture.h"
#include "app/DottedAddress.h"
#include "app/Messages.h"
#include "app/Orbicast5App.h"
#include "link/ConnectThread.h"
#include <gtest/gtest.h>
#include <functional>
#include "app/MessageCatalog.h"
#include <commctrl.h>
#include <iphlpapi.h>
#include <cstring>

typedef std::vector<std::string> Strings;

namespace {
// Address calls answered in-process: an added address shows in the table.
class AddressPlatform : public FakePlatform {
public:
    // A call is recorded before it is judged, so the context counts calls and not accepted rows.
    // With refuseFirst = 1 the first call fails and the second, making added.size() 2, returns
    // context 0x102; with refuseFirst = 0 the first context is 0x101.
    DWORD AddIPAddress(DWORD address, DWORD mask, DWORD index, ULONG* context, ULONG* instance) override {
        added.push_back(FormatDottedAddress(address));
        if ((int)added.size() <= refuseFirst) return ERROR_INVALID_PARAMETER;
        // Kept in the byte order the call passes, so GetIpAddrTable can hand the same value back
        // unchanged.
        rows.push_back({address, index, mask});
        *context = 0x100 + (ULONG)added.size();
        *instance = 0;
        return NO_ERROR;
    }
    // Only notes the context: the row stays in rows, so the table goes on listing the address
    // after its deletion.
    DWORD DeleteIPAddress(ULONG context) override {
        deleted.push_back(context);
        return NO_ERROR;
    }
    // Fails until call number arpAnswerAt: 1 answers at once, 3 fails twice and then answers. The
    // MAC and its length are written only on success.
    DWORD SendARP(DWORD, DWORD, void* mac, ULONG* length) override {
        ++arps;
        if (arps < arpAnswerAt) return ERROR_BAD_NET_NAME;
        std::memset(mac, 0x11, 6);
        *length = 6;
        return NO_ERROR;
    }
    DWORD GetIpAddrTable(void* table, ULONG* size, BOOL) override {
        // Asks for one row more than it fills. With no rows that is 4 + 24 = 28 bytes, the size of
        // MIB_IPADDRTABLE with its one built-in row. A smaller buffer gets only the needed size
        // back and no data.
        ULONG need = sizeof(DWORD) + (ULONG)(rows.size() + 1) * sizeof(MIB_IPADDRROW);
        if (*size < need) {
            *size = need;
            return ERROR_INSUFFICIENT_BUFFER;
        }
        MIB_IPADDRTABLE* t = (MIB_IPADDRTABLE*)table;
        t->dwNumEntries = (DWORD)rows.size();
        for (size_t i = 0; i < rows.size(); ++i) {
            MIB_IPADDRROW row{};
            row.dwAddr = rows[i].address;
            row.dwIndex = rows[i].index;
            row.dwMask = rows[i].mask;
            t->table[i] = row;
        }
        return NO_ERROR;
    }
    void GetLocalTime(SYSTEMTIME* now) override {
        ::GetSystemTime(now);
        // The date and hour stay real, but minute and second are pinned, so an address planned
        // from the clock comes out the same on every run. The tests below rely on this when they
        // expect fixed candidates such as 10.211.0.61.
        now->wMinute = 20;
        now->wSecond = 30;
        // Called after the time is filled in and on the asking thread, so the hook has to be set
        // before the attempt starts.
        if (onClock) onClock();
    }
    std::function<void()> onClock;  // runs on the connect thread as it plans its address
    struct Row { DWORD address, index, mask; };
    // Starts empty: an adapter's real address does not show up here, only those accepted by
    // AddIPAddress.
    std::vector<Row> rows;
    Strings added;
    std::vector<ULONG> deleted;
    int refuseFirst = 0;
    int arps = 0, arpAnswerAt = 1;
};

// Starts at the link wait (the join itself lies outside these tests), as if
// the wait had begun startedAgo ms before.
class LinkWaitThread : public CConnectThread {
public:
    // Read once in InitInstance, so it must be set while the thread is still suspended.
    DWORD m_dwStartedAgo = 0;
    BOOL InitInstance() override {
        // Tick counts are unsigned and wrap around, so the subtraction stays well defined even
        // shortly after the system started.
        m_dwLinkWaitStart = ::GetTickCount() - m_dwStartedAgo;
        // Posted and not called directly, so the step is handled by the thread's message loop,
        // which runs only after InitInstance has returned TRUE.
        PostThreadMessage(kStepLinkWait, 0, 0);
        return TRUE;
    }
};

// Sets up one dialog with a one-entry adapter table and runs attempts on it. The member order
// matters: window refers to dlg and is declared after it, so it is destroyed first, and the folder
// goes last, after the dialog that may still log into it.
class ConnectFixture {
public:
    ConnectFixture() {
        WSADATA wsa;
        ::WSAStartup(MAKEWORD(2, 2), &wsa);
        // Many tests assert on log text, so logging has to be on. A test that looks for function
        // traces raises the level itself.
        dlg.m_bLogEnabled = 1;
        dlg.m_nLogLevel = 2;
        dlg.m_nAdapterCount = 1;
        // A key made up for the tests, in the table's only entry. ConnectNs overwrites it with the
        // key of a real adapter.
        std::strcpy(dlg.m_AdapterInfo[0].szKey, "{00000000-0000-0000-0000-0000000000EE}");
        std::strcpy(dlg.m_AdapterInfo[0].szConnectionName, "Local Area Connection");
    }
    void AddTarget(const char* projector, const char* mask = "255.255.255.0") {
        // Zeroed first, which leaves nAdapterIndex at 0, so the target belongs to the first entry
        // of the adapter table.
        stConnectIpData t{};
        ParseDottedAddress(projector, &t.dwProjectorAddress);
        ParseDottedAddress(mask, &t.dwProjectorSubnetMask);
        t.nNetworkType = -1;
        t.nSecurity = -1;
        dlg.m_arrConnectTarget.Add(t);
    }
    // Runs ConnectFunction and the thread to its end report.
    bool Connect(int wireless, int mode) {
        // A second connect thread is refused while the last one still runs:
        // it clears its flag just after its end report.
        window.PumpUntil([&] { return ConnectThreadGone(); }, 5000);
        // May fail before any thread exists, for example without a target; the slot is then empty
        // and Connect returns false without waiting.
        dlg.ConnectFunction(wireless, mode);
        if (!dlg.m_pConnectThread) return false;
        // True means that an end report was recorded, not that the attempt succeeded; Result tells
        // that. Old records count too, so a test that connects twice must clear window.records in
        // between, or this wait is over at once. The 60 s leave room for the 30 s an attempt may
        // wait for an address.
        return window.PumpUntil([&] { return !window.Of(WM_CONNECTTHREAD_END).empty(); }, 60000);
    }
    ~ConnectFixture() {
        // Threads of the attempt end before the dialog goes.
        for (int i = 0; i < 12; ++i) dlg.StopModelCheck(i);
        // The threads work on dlg, so the destructor pumps until every slot is empty before the
        // members are destroyed. It runs after the test body and TearDown, when objects local to
        // the test are already gone.
        window.PumpUntil([&] { return NoWorkerLeft(); }, 20000);
        ::WSACleanup();
    }
    // The thread clears its flag after it posted its end, and its slot as it is deleted.
    bool ConnectThreadGone() {
        // The connect thread empties this slot from its own side, so the pointer is read under the
        // lock. Both conditions are needed, because an empty slot or a cleared flag alone does not
        // show that the thread is through.
        std::lock_guard<std::mutex> hold(dlg.m_threadSlotLock);
        return !dlg.m_pConnectThread && !theOrbicastApp()->m_bConnectThreadRunning;
    }
    // Looks at the slots only, not at the running flag: the 12 model checks and the connect thread
    // must all have left.
    bool NoWorkerLeft() {
        std::lock_guard<std::mutex> hold(dlg.m_threadSlotLock);
        for (int i = 0; i < 12; ++i)
            if (dlg.m_pModelCheckThread[i]) return false;
        return !dlg.m_pConnectThread;
    }
    bool Result() const { return theOrbicastApp()->m_bConnectThredResult != 0; }
    std::string Log() const { return TodaysLog(dir); }
    ScopedTempDir dir;
    COrbicast5Dlg dlg;
    MainWindowRecorder window{dlg};
};

}  // namespace

// GoogleTest builds a new object for each test, so dialog, folder and recorder start fresh, while
// the application object's flags carry over between tests of one process.
class ConnectThread : public ::testing::Test, public ConnectFixture {};

TEST_F(ConnectThread, NothingToDoSucceedsAtOnceAndTimer12StartsTheChecks) {
    AddTarget("127.0.0.101");
    ASSERT_TRUE(Connect(0, 1));
    EXPECT_TRUE(Result());
    EXPECT_TRUE(window.Of(WM_PJT_CONNECT_MESSAGE).empty());
    ASSERT_TRUE(window.PumpUntil([&] { return ConnectThreadGone(); }, 5000)) << "the thread's flag and slot are cleared";
    // Stands in for the timer. It is called only once the flag and slot are clear, so the poll
    // finds a finished thread and goes on to the target checks, announced by exactly one
    // WM_CONFIRM_TARGETKIND.
    dlg.ConnectThreadPoll();
    window.PumpUntil([&] { return !window.Of(WM_CONFIRM_TARGETKIND).empty(); }, 2000);
    EXPECT_EQ(1u, window.Of(WM_CONFIRM_TARGETKIND).size());
    std::string log = Log();
    EXPECT_NE(std::string::npos, log.find("CConnectThread::InitInstance, nFlag=2"));
    EXPECT_NE(std::string::npos, log.find("m_bConnectThredResult:TRUE"));
    EXPECT_EQ(std::string::npos, log.find("PreTranslateMessage")) << "no step message";
}

TEST_F(ConnectThread, NoTargetOrAnAdapterOutsideTheTableFailsBeforeAnyThread) {
    // First failure: the target list is still empty. It accounts for one of the two page messages
    // expected below.
    dlg.ConnectFunction(0, 0);
    AddTarget("127.0.0.101");
    AddTarget("127.0.0.102");
    stConnectIpData t = dlg.m_arrConnectTarget[0];
    // The table has one entry, so index 40 lies outside it. The element is a copy and has to be
    // written back with SetAt to take effect.
    t.nAdapterIndex = 40;
    dlg.m_arrConnectTarget.SetAt(0, t);
    dlg.ConnectFunction(0, 0);
    EXPECT_EQ(nullptr, dlg.m_pConnectThread);
    window.PumpUntil([&] { return window.Of(WM_PJT_CONNECT_MESSAGE).size() == 2; }, 2000);
    EXPECT_EQ(2u, window.Of(WM_PJT_CONNECT_MESSAGE).size());
    EXPECT_EQ(9, dlg.m_nMessageID);
    // Only the first target has the bad index, yet both are listed as timed out: the attempt fails
    // as a whole.
    EXPECT_EQ((Strings{"127.0.0.101", "127.0.0.102"}), dlg.m_arrTimeoutAddress);
    EXPECT_NE(std::string::npos, Log().find("Connect Fail(Code=10005)"));
}

TEST_F(ConnectThread, AnAdapterWithoutAnAddressFailsAfter30sWithEveryTargetTimedOut) {
    AddTarget("127.0.0.101");
    AddTarget("127.0.0.102");
    DWORD start = ::GetTickCount();
    ASSERT_TRUE(Connect(0, 0));
    DWORD took = ::GetTickCount() - start;
    // The lower bound shows that the full 30 s were waited, the upper one that little was added on
    // top. This makes the test run for half a minute.
    EXPECT_GE(took, 30000u);
    EXPECT_LT(took, 33000u);
    EXPECT_FALSE(Result());
    window.PumpUntil([&] { return !window.Of(WM_PJT_CONNECT_MESSAGE).empty(); }, 2000);
    EXPECT_EQ(1u, window.Of(WM_PJT_CONNECT_MESSAGE).size());
    EXPECT_EQ(9, dlg.m_nMessageID);
    EXPECT_EQ(0xFF, dlg.m_nMessageDetail);
    EXPECT_EQ((Strings{"127.0.0.101", "127.0.0.102"}), dlg.m_arrTimeoutAddress);
}

// The link wait against the test double of OC_NwAdapter (loaded first, so
// the thread's load by name finds it), whose adapter "{LINK}" reports the
// status the test scripts.
class ConnectLinkWait : public ConnectThread {
protected:
    void SetUp() override {
        // Written before the library is loaded and the thread starts, so the first poll already
        // finds an adapter, and finds it unlinked.
        Status(0);
        nwadapter = ::LoadLibraryA((ProgramFolder() + "doubles\\OC_NwAdapter.dll").c_str());
        ASSERT_NE(nullptr, nwadapter);
        AddTarget("127.0.0.101");
    }
    void TearDown() override {
        // The thread calls into the library, so it must have ended before the test's own reference
        // is released. The fixture's destructor would wait too late for that, as it runs after
        // TearDown.
        window.PumpUntil([&] { return NoWorkerLeft(); }, 20000);
        if (nwadapter) ::FreeLibrary(nwadapter);
    }
    // Rewrites the whole file, and may be called while the thread polls: this is how a test lets
    // the link come up in the middle of the wait.
    void Status(int linked) {
        WriteFileText(dir.file("OC_NwAdapter.ini"),
                      "[Cards]\nCount=1\n[Card0]\nServiceName={LINK}\nStatus=" + std::to_string(linked) + "\n");
    }
    // Counts the status calls for this adapter in the double's call record. The record is read
    // afresh each time, so the number grows while the thread runs.
    int Polls() const {
        std::string calls = ReadFileText(dir.file("OC_NwAdapter.calls"));
        int n = 0;
        for (size_t at = calls.find("OC_GetAdapterStatus({LINK})"); at != std::string::npos;
             at = calls.find("OC_GetAdapterStatus({LINK})", at + 1))
            ++n;
        return n;
    }
    void Start(DWORD startedAgo = 0) {
        // Created suspended, because InitInstance reads these fields as soon as the thread runs.
        LinkWaitThread* t = AfxBeginThread<LinkWaitThread>(THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
        ASSERT_NE(nullptr, t);
        t->m_pMainDlg = &dlg;
        t->m_strAdapterKey = "{LINK}";
        t->m_dwStartedAgo = startedAgo;
        // Set before the thread is resumed. Set later, it could overwrite the clearing done by a
        // thread that had already ended, and ConnectThreadGone would never come true.
        theOrbicastApp()->m_bConnectThreadRunning = 1;
        {
            // Kept as ConnectFunction keeps it, so the fixture waits for the thread's own end.
            std::lock_guard<std::mutex> hold(dlg.m_threadSlotLock);
            dlg.m_pConnectThread = t;
        }
        t->ResumeThread();
    }
    bool Ended() const { return !window.Of(WM_CONNECTTHREAD_END).empty(); }
    HMODULE nwadapter = nullptr;
};

TEST_F(ConnectLinkWait, CancelInTheLinkWaitEndsWithoutAPage) {
    Start();
    // Waits for a first poll, so the cancel meets the thread inside the link wait and not before
    // it.
    ASSERT_TRUE(window.PumpUntil([&] { return Polls() >= 1; }, 5000));
    dlg.CancelConnectThread();
    ASSERT_TRUE(window.PumpUntil([&] { return Ended(); }, 5000));
    EXPECT_FALSE(Result());
    EXPECT_TRUE(window.PumpUntil([&] { return ConnectThreadGone(); }, 5000)) << "the thread's flag is cleared";
    // The condition is never true, so this just pumps for 200 ms and gives a late page message the
    // chance to show up before its absence is checked.
    window.PumpUntil([] { return false; }, 200);
    EXPECT_TRUE(window.Of(WM_PJT_CONNECT_MESSAGE).empty());
    EXPECT_NE(std::string::npos, Log().find("m_bConnectThredResult:FALSE(Connect Cancel)"));
}

TEST_F(ConnectLinkWait, TheAdapterIsPolledUntilItIsLinkedThenTheAddressStepFollows) {
    Start();
    // Three polls with no end show that an unlinked status is repeated and not taken as a failure.
    ASSERT_TRUE(window.PumpUntil([&] { return Polls() >= 3; }, 5000));
    EXPECT_FALSE(Ended()) << "not linked: it goes on polling";
    EXPECT_EQ(0, dlg.m_bWirelessConnected);
    Status(1);
    ASSERT_TRUE(window.PumpUntil([&] { return dlg.m_bWirelessConnected == 1; }, 5000));
    EXPECT_NE(std::string::npos, Log().find("m_bConnectThredResult:FALSE(Code=10020)"));
    // The address step finds no address on this made-up adapter: it is cancelled there.
    dlg.CancelConnectThread();
    ASSERT_TRUE(window.PumpUntil([&] { return Ended(); }, 5000));
    // ConnectFail(11) is the link wait's time-out, so its absence shows that the wait ended by the
    // link and the later end came from the cancel.
    EXPECT_EQ(std::string::npos, Log().find("ConnectFail(11)"));
}

TEST_F(ConnectLinkWait, AnAdapterThatNeverLinksEndsTheAttempt30sAfterTheWaitBegan) {
    // The wait began 28.5 s ago: its limit is 1.5 s away.
    DWORD start = ::GetTickCount();
    // 30000 - 28500 leaves 1500 ms. At one poll every 100 ms that is about 15 polls, so the floor
    // of 5 below tolerates a slow machine, as do the bounds of 1000 and 5000 ms on the time taken.
    Start(28500);
    ASSERT_TRUE(window.PumpUntil([&] { return Ended(); }, 10000));
    DWORD took = ::GetTickCount() - start;
    EXPECT_GE(took, 1000u);
    EXPECT_LT(took, 5000u);
    EXPECT_GE(Polls(), 5) << "polled every 100 ms meanwhile";
    EXPECT_FALSE(Result());
    EXPECT_NE(std::string::npos, Log().find("ConnectFail(11)"));
    ASSERT_TRUE(window.PumpUntil([&] { return !window.Of(WM_PJT_CONNECT_MESSAGE).empty(); }, 2000));
    EXPECT_EQ(9, dlg.m_nMessageID);
    EXPECT_EQ(Strings{"127.0.0.101"}, dlg.m_arrTimeoutAddress);
}

TEST_F(ConnectThread, TheEndingThreadClearsItsSlotBeforeTheEndMessageIsHandled) {
    AddTarget("127.0.0.101");
    // Connect is not used here, since it pumps messages, and a handled end message could hide who
    // emptied the slot.
    dlg.ConnectFunction(0, 1);
    // No message handled: only the thread itself can clear the slot.
    bool cleared = false;
    // The lock is taken anew in each round and released before the Sleep in the loop header, so
    // the ending thread can get it to empty the slot.
    for (DWORD start = ::GetTickCount(); !cleared && ::GetTickCount() - start < 5000; ::Sleep(10)) {
        std::lock_guard<std::mutex> hold(dlg.m_threadSlotLock);
        cleared = dlg.m_pConnectThread == nullptr;
    }
    EXPECT_TRUE(cleared);
    dlg.CancelConnectThread();  // must not reach the freed thread
    // The end message was posted but left in the queue all this time; only now is it handled.
    ASSERT_TRUE(window.PumpUntil([&] { return !window.Of(WM_CONNECTTHREAD_END).empty(); }, 5000));
    EXPECT_TRUE(Result());
}

namespace {
// Stands in for the connecting panel: a window with the two-column list 1072.
class ConnectingPanel : public CWnd {
public:
    ConnectingPanel() {
        INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_LISTVIEW_CLASSES};
        ::InitCommonControlsEx(&icc);
        // Created without WS_VISIBLE, so the panel starts hidden, and its list counts as hidden
        // with it. That is the state in which an attempt fills the rows.
        Attach(::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr));
        list = ::CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 300, 200, m_hWnd,
                                 (HMENU)1072, nullptr, nullptr);
        LVCOLUMNA column{};
        column.mask = LVCF_WIDTH;
        column.cx = 120;
        ListView_InsertColumn(list, 0, &column);
        ListView_InsertColumn(list, 1, &column);
    }
    // Detached first, so that the CWnd base no longer owns the handle and does not destroy it a
    // second time. The list is a child window and goes with the panel.
    ~ConnectingPanel() override { ::DestroyWindow(Detach()); }
    // Reads one column from top to bottom; text beyond 255 characters is cut.
    Strings Rows(int column) const {
        Strings out;
        for (int r = 0; r < ListView_GetItemCount(list); ++r) {
            char text[256] = {0};
            ListView_GetItemText(list, r, column, text, sizeof(text));
            out.push_back(text);
        }
        return out;
    }
    HWND list = nullptr;
};
}  // namespace

TEST_F(ConnectThread, AHiddenConnectingPanelGetsARowPerTargetAVisibleOneKeepsItsRows) {
    ConnectingPanel panel;
    dlg.m_pConnection508 = &panel;
    // A row left from before: it must be gone after the first attempt, which shows that filling
    // the list replaces its contents and does not append.
    LVITEMA stale{};
    stale.mask = LVIF_TEXT;
    stale.pszText = const_cast<char*>("10.9.9.9");
    ::SendMessageA(panel.list, LVM_INSERTITEMA, 0, (LPARAM)&stale);
    for (const char* a : {"127.0.0.101", "127.0.0.102", "127.0.0.103"}) AddTarget(a);
    ASSERT_TRUE(Connect(0, 1));
    EXPECT_TRUE(panel.IsWindowVisible());
    EXPECT_EQ((Strings{"127.0.0.101", "127.0.0.102", "127.0.0.103"}), panel.Rows(0));
    char connecting[256];
    GetMessageText(1, 320, sizeof(connecting), connecting);
    // Guards the next check: if the text were empty, three rows with a blank second column would
    // pass as well.
    EXPECT_NE("", std::string(connecting));
    EXPECT_EQ(Strings(3, connecting), panel.Rows(1));

    // Without this the end report of the first attempt would satisfy the second Connect at once.
    window.records.clear();
    dlg.m_arrConnectTarget.RemoveAll();
    AddTarget("127.0.0.104");
    ASSERT_TRUE(Connect(0, 1));
    EXPECT_EQ((Strings{"127.0.0.101", "127.0.0.102", "127.0.0.103"}), panel.Rows(0));
    // The panel is local and is destroyed before the dialog, which must not keep a pointer to it.
    dlg.m_pConnection508 = nullptr;
}

TEST_F(ConnectThread, FixedSettingsSurviveASecondAttemptAndAreRestoredInOrder) {
    OwnNetshPlatform platform(dir.path());
    const char* key = dlg.m_AdapterInfo[0].szKey;
    FixedSettingsKey settings(key);

    // These threads are never started: they are plain objects whose switch step runs on the test's
    // own thread.
    CConnectThread first, second;
    for (CConnectThread* t : {&first, &second}) {
        t->m_pMainDlg = &dlg;
        t->m_strAdapterKey = key;
        t->m_nNetworkType = 2;
    }
    // The second argument tells whether DHCP is already on. With false the fixed addresses are
    // saved and netsh is started; with true there is nothing to switch, and the saved list must
    // stay as it is.
    first.SwitchToDhcpIfStatic(true, false);
    EXPECT_EQ(1, dlg.m_bSwitchedToDhcp);
    // The next attempt finds DHCP on and must keep what the first one saved.
    second.SwitchToDhcpIfStatic(true, true);
    // The switch does not wait for netsh: its line is awaited before the restore's.
    const std::string dhcp = "netsh interface ip set address \"Local Area Connection\" dhcp\r\n";
    // Compares the whole log, so it also shows that the second call added no line. On a time-out
    // the loop just ends, and the comparison after the restore fails instead.
    for (DWORD start = ::GetTickCount(); platform.NetshLog() != dhcp && ::GetTickCount() - start < 10000;)
        ::Sleep(20);
    EXPECT_EQ((Strings{"10.0.0.5", "172.16.0.5"}), dlg.m_arrSavedIPAddress);

    EXPECT_TRUE(dlg.RestoreStaticAddresses(key));
    EXPECT_EQ(FixedSettingsKey::SwitchAndRestoreLines("Local Area Connection"), platform.NetshLog());
    std::string log = Log();
    EXPECT_NE(std::string::npos, log.find("static 10.0.0.5 255.0.0.0 : exit code 0")) << log;
    EXPECT_NE(std::string::npos, log.find("gwmetric=0 : exit code 0"));
    EXPECT_EQ(0, dlg.m_bSwitchedToDhcp);
    // A complete restore forgets the saved settings, so the next switch saves new ones.
    EXPECT_TRUE(dlg.m_arrSavedIPAddress.empty());
}

TEST_F(ConnectThread, ARestoreStopsAtAFailedLineAndKeepsTheSavedSettingsOneAdapterIsSwitchedAtATime) {
    OwnNetshPlatform platform(dir.path());
    auto logged = [&](const std::string& line) {
        return window.PumpUntil([&] { return platform.NetshLog().find(line) != std::string::npos; }, 5000);
    };
    const char* key = dlg.m_AdapterInfo[0].szKey;
    const char* otherKey = "{00000000-0000-0000-0000-0000000000FF}";
    std::strcpy(dlg.m_AdapterInfo[1].szKey, otherKey);
    std::strcpy(dlg.m_AdapterInfo[1].szConnectionName, "Wireless Network Connection");
    dlg.m_nAdapterCount = 2;
    FixedSettingsKey settings(key), otherSettings(otherKey);
    CConnectThread first, second;
    for (CConnectThread* t : {&first, &second}) {
        t->m_pMainDlg = &dlg;
        t->m_nNetworkType = 2;
    }
    first.m_strAdapterKey = key;
    second.m_strAdapterKey = otherKey;
    first.SwitchToDhcpIfStatic(true, false);
    // The switch's own line must be through before lines are made to fail, so that only the
    // restore is affected.
    ASSERT_TRUE(logged("\"Local Area Connection\" dhcp"));

    platform.FailLinesWith(" static ");
    EXPECT_FALSE(dlg.RestoreStaticAddresses(key));
    EXPECT_EQ(std::string::npos, platform.NetshLog().find("add address")) << "nothing is added after a failed line";
    EXPECT_NE(std::string::npos, Log().find("static 10.0.0.5 255.0.0.0 : exit code 1"));
    EXPECT_EQ(1, dlg.m_bSwitchedToDhcp);
    EXPECT_EQ((Strings{"10.0.0.5", "172.16.0.5"}), dlg.m_arrSavedIPAddress) << "kept for another try";

    // Another adapter's switch first puts this one back; while that fails, it is not switched.
    second.SwitchToDhcpIfStatic(true, false);
    EXPECT_EQ(key, dlg.m_strSwitchedAdapterKey);
    EXPECT_NE(std::string::npos, Log().find(std::string("CheckAdapterDhcp : ") + key + " is still switched"));
    platform.FailLinesWith("");
    // The same call now does two things in order: it puts the first adapter back, then saves and
    // switches its own. The saved addresses read the same for both adapters, so it is the key that
    // shows whose they are.
    second.SwitchToDhcpIfStatic(true, false);
    EXPECT_EQ(otherKey, dlg.m_strSwitchedAdapterKey);
    EXPECT_EQ((Strings{"10.0.0.5", "172.16.0.5"}), dlg.m_arrSavedIPAddress) << "the second adapter's own";
    ASSERT_TRUE(logged("\"Wireless Network Connection\" dhcp"));
    std::string lines = platform.NetshLog();
    std::string restored = FixedSettingsKey::RestoreLines("Local Area Connection");
    EXPECT_NE(std::string::npos, lines.find(restored));
    // find returns npos, the largest value, for text that is missing, so this comparison alone
    // would pass without the second switch. The wait for that line above rules this out.
    EXPECT_LT(lines.find(restored), lines.find("\"Wireless Network Connection\" dhcp"));
}

namespace {
// The switch step of the connect thread numbered serial, on adapter key.
void SwitchAs(COrbicast5Dlg& dlg, const char* key, unsigned serial, bool dhcpEnabled) {
    CConnectThread t;
    t.m_pMainDlg = &dlg;
    t.m_strAdapterKey = key;
    t.m_nNetworkType = 2;
    // Gives thread and dialog the same serial, so the step counts as that of the dialog's latest
    // connect thread. The thread object is gone when the function returns, perhaps while netsh
    // still runs, so a later restore can build only on what the dialog keeps.
    t.m_nSerial = dlg.m_nConnectThreadSerial = serial;
    t.SwitchToDhcpIfStatic(true, dhcpEnabled);
}
}  // namespace

TEST_F(ConnectThread, ARestoreRightAfterTheSwitchStartedWaitsForItAndKeepsTheSettings) {
    OwnNetshPlatform platform(dir.path());
    platform.SlowLinesWith(" dhcp");
    // Registry keys of its own: tests at once share the prefix's registry.
    const char* key = "{00000000-0000-0000-0000-0000000000E1}";
    std::strcpy(dlg.m_AdapterInfo[0].szKey, key);
    FixedSettingsKey settings(key);
    // Returns while the slowed netsh line is still running, which is the overlap this test needs.
    SwitchAs(dlg, key, 7, false);
    // Cancelled at once: its end puts the switch back while netsh still switches.
    theOrbicastApp()->m_bConnectThredResult = 0;
    dlg.ConnectThreadPoll();
    // The log is read without waiting: the poll has to return only after the switch and then the
    // restore are complete, in that order.
    EXPECT_EQ(FixedSettingsKey::SwitchAndRestoreLines("Local Area Connection"), platform.NetshLog())
        << "the restore ran beside the switch";
    EXPECT_EQ(0, dlg.m_bSwitchedToDhcp);
}

TEST_F(ConnectThread, AFailedAddedAttemptLeavesTheSwitchAConnectedSessionUsesUntilThatSessionEnds) {
    OwnNetshPlatform platform(dir.path());
    const char* key = "{00000000-0000-0000-0000-0000000000E2}";
    const char* otherKey = "{00000000-0000-0000-0000-0000000000F2}";
    std::strcpy(dlg.m_AdapterInfo[0].szKey, key);
    std::strcpy(dlg.m_AdapterInfo[1].szKey, otherKey);
    std::strcpy(dlg.m_AdapterInfo[1].szConnectionName, "Wireless Network Connection");
    dlg.m_nAdapterCount = 2;
    FixedSettingsKey settings(key), otherSettings(otherKey);
    COrbicast5App* app = theOrbicastApp();
    // Attempt A switches the adapter and connects.
    SwitchAs(dlg, key, 1, false);
    // No thread ran, so the result the poll goes by is set by hand; 1 marks the attempt as
    // connected and the switch as in use.
    app->m_bConnectThredResult = 1;
    dlg.ConnectThreadPoll();
    const std::string restore = "static 10.0.0.5";
    // Added attempts fail: one on the same adapter (which finds DHCP on), one on another that needs a switch.
    for (const char* added : {key, otherKey}) {
        SCOPED_TRACE(added);
        // The serials run 2 and 3. The comparison is of pointers, which works because the list
        // holds the very same two: DHCP counts as on for key and as off for otherKey.
        SwitchAs(dlg, added, dlg.m_nConnectThreadSerial + 1, added == key);
        app->m_bConnectThredResult = 0;
        dlg.ConnectThreadPoll();
        EXPECT_EQ(1, dlg.m_bSwitchedToDhcp);
        EXPECT_EQ(key, dlg.m_strSwitchedAdapterKey);
        EXPECT_EQ(std::string::npos, platform.NetshLog().find(restore)) << "the live session's adapter was put back";
    }
    // The second adapter needed a switch but did not get one, since only one adapter is switched
    // at a time and the first is in use.
    EXPECT_EQ(std::string::npos, platform.NetshLog().find("Wireless Network Connection"));
    // Its session ends: now it is put back.
    dlg.DisconnectAll();
    EXPECT_NE(std::string::npos, platform.NetshLog().find(restore));
    EXPECT_EQ(0, dlg.m_bSwitchedToDhcp);
}

// The thread connected the network, but no target came to a session (the engine
// refused them all): the end of the attempt puts the switch back. With a session,
// or a target of the attempt on its way to one, the switch stays until the last
// session is gone.
TEST_F(ConnectThread, ASwitchThatNoSessionCameToUseIsPutBackAtTheAttemptsEndOrWithTheLastSession) {
    OwnNetshPlatform platform(dir.path());
    const char* key = "{00000000-0000-0000-0000-0000000000E3}";
    std::strcpy(dlg.m_AdapterInfo[0].szKey, key);
    FixedSettingsKey settings(key);
    COrbicast5App* app = theOrbicastApp();
    const std::string restore = "static 10.0.0.5";
    // Plays a whole attempt up to the point where the network is connected and the switch is
    // marked as in use, but leaves it to the test to end the attempt.
    auto switchAndConnect = [&](unsigned serial) {
        dlg.BeginAttempt();
        SwitchAs(dlg, key, serial, false);
        app->m_bConnectThredResult = 1;
        dlg.ConnectThreadPoll();
        ASSERT_EQ(1, dlg.m_bSwitchInUse);
    };
    // Four ends of the same attempt follow. A session, a target that reached its stage and a
    // running thread each hold the restore back in turn; the last call finds none of them and
    // restores.
    switchAndConnect(1);
    stSessionInfo other{};
    std::strcpy(other.szAddress, "10.0.0.9");
    dlg.m_arrSessionInfo.push_back(other);
    dlg.EndAttempt();
    EXPECT_EQ(std::string::npos, platform.NetshLog().find(restore)) << "another session uses the adapter";
    dlg.m_arrSessionInfo.clear();
    // Not reset by the test afterwards, so the final EndAttempt restores only if this stage no
    // longer counts by then.
    dlg.m_nTargetStage[0] = COrbicast5Dlg::kStageConnectedAt;
    dlg.EndAttempt();
    EXPECT_EQ(std::string::npos, platform.NetshLog().find(restore)) << "a target came to its session";
    app->m_bConnectThreadRunning = 1;
    dlg.EndAttempt();
    app->m_bConnectThreadRunning = 0;
    EXPECT_EQ(std::string::npos, platform.NetshLog().find(restore)) << "a connect thread still runs";
    dlg.EndAttempt();
    EXPECT_NE(std::string::npos, platform.NetshLog().find(restore));
    EXPECT_EQ(0, dlg.m_bSwitchedToDhcp);
    // Switched and connected again: the last session's end puts it back, not while an attempt connects.
    auto restores = [&] {
        std::string log = platform.NetshLog();
        size_t n = 0;
        for (size_t at = log.find(restore); at != std::string::npos; at = log.find(restore, at + 1)) ++n;
        return n;
    };
    switchAndConnect(2);
    // No session is left, but an attempt is connecting and may need the switch, so the first
    // disconnect report must leave the count at 1. The same report with the flag cleared raises it
    // to 2.
    dlg.m_bConnecting = 1;
    dlg.OnEngineReport(WM_NOTIFY_VOQDISCONNECT, 0, 0);
    EXPECT_EQ(1u, restores());
    dlg.m_bConnecting = 0;
    dlg.OnEngineReport(WM_NOTIFY_VOQDISCONNECT, 0, 0);
    EXPECT_EQ(2u, restores());
    EXPECT_EQ(0, dlg.m_bSwitchedToDhcp);
    // A thread that connects the network after its attempt was cancelled leaves nothing switched.
    dlg.BeginAttempt();
    SwitchAs(dlg, key, 3, false);
    app->m_bConnectThreadRunning = 1;
    // The thread still runs, so this end cannot put the switch back; that falls to the poll after
    // the thread has finished.
    dlg.EndAttempt();
    app->m_bConnectThreadRunning = 0;
    app->m_bConnectThredResult = 1;
    window.PumpUntil([] { return true; }, 0);
    // Earlier connected polls may have recorded WM_CONFIRM_TARGETKIND, so the records are emptied
    // before the poll under test.
    window.records.clear();
    dlg.ConnectThreadPoll();
    window.PumpUntil([] { return true; }, 0);
    // Although the thread reports success, its attempt is over: no target check starts, and the
    // third restore is made.
    EXPECT_TRUE(window.Of(WM_CONFIRM_TARGETKIND).empty());
    EXPECT_EQ(3u, restores());
    EXPECT_EQ(0, dlg.m_bSwitchedToDhcp);
}

// Inside a namespace whose only adapter holds 10.210.0.1/24.
class ConnectNs : public ::testing::Test, public ConnectFixture {
protected:
    void SetUp() override {
        // Also keeps the adapter's index, to check later that a temporary address was added to
        // this adapter. If none is found, the fatal failure in SetUp keeps the test body from
        // running.
        std::string key = AdapterOf("10.210.0.1", &index);
        ASSERT_FALSE(key.empty()) << "no adapter with 10.210.0.1";
        std::strcpy(dlg.m_AdapterInfo[0].szKey, key.c_str());
    }
    // Starts a wired attempt (kind 1) that adds a temporary address at once for a projector outside the subnet.
    void StartAddingAtOnce(const char* projector) {
        CConnectThread* thread = AfxBeginThread<CConnectThread>(THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
        ASSERT_NE(nullptr, thread);
        // Done while the thread is suspended, as are the slot and the flag below: a thread that
        // ended quickly would otherwise clear them before they were set.
        dlg.KeepWorkerHandle(thread);
        thread->m_pMainDlg = &dlg;
        thread->m_strAdapterKey = dlg.m_AdapterInfo[0].szKey;
        thread->m_strProjectorAddress = projector;
        thread->m_strProjectorMask = "255.255.255.0";
        thread->m_nConnectKind = 1;
        thread->m_bAddAddressWithoutAsking = 1;
        {
            std::lock_guard<std::mutex> hold(dlg.m_threadSlotLock);
            dlg.m_pConnectThread = thread;
        }
        theOrbicastApp()->m_bConnectThreadRunning = 1;
        thread->ResumeThread();
    }
    DWORD index = 0;
};

TEST_F(ConnectNs, AWiredProjectorThatAnswersGivesTheAdaptersAddress) {
    SimProjector projector("127.0.0.2", "", dir.path());
    ASSERT_TRUE(projector.Ready());
    AddTarget("127.0.0.2", "255.0.0.0");
    ASSERT_TRUE(Connect(0, 0));
    EXPECT_TRUE(Result()) << Log();
    // The projector answers on loopback, but the address handed on is that of the adapter chosen
    // in the dialog, with the adapter's own mask and not the target's 255.0.0.0.
    EXPECT_EQ("10.210.0.1", dlg.m_strPCAddress);
    EXPECT_EQ("255.255.255.0", dlg.m_strPCSubnetMask);
    EXPECT_TRUE(window.Of(WM_PJT_CONNECT_MESSAGE).empty());
}

// The address handed on is read after the probe, not the one awaited before it.
TEST_F(ConnectNs, AReachableProjectorTakesTheAddressReadAgainAfterTheProbe) {
    SimProjector projector("127.0.0.2", "", dir.path());
    ASSERT_TRUE(projector.Ready());
    // The reads are counted by their function trace lines, which need this higher log level.
    dlg.m_nLogLevel = 255;
    AddTarget("127.0.0.2", "255.0.0.0");
    ASSERT_TRUE(Connect(0, 0));
    EXPECT_TRUE(Result());
    std::string log = Log();
    size_t at = log.find("CConnectThread::InitInstance");
    ASSERT_NE(std::string::npos, at) << log;
    size_t end = log.find("m_bConnectThredResult:TRUE", at);
    ASSERT_NE(std::string::npos, end) << log;
    int reads = 0;
    const std::string call = "Function : COrbicast5Dlg::GetCurrentAddress(" + std::string(dlg.m_AdapterInfo[0].szKey) + ")";
    // Counts only calls logged between the thread's start and its result, so reads made by the
    // dialog before or after do not add to the two.
    for (size_t p = log.find(call, at); p != std::string::npos && p < end; p = log.find(call, p + 1)) ++reads;
    EXPECT_EQ(2, reads) << "the wait's one read, then one after the probe";
    EXPECT_EQ("10.210.0.1", dlg.m_strPCAddress);
}

TEST_F(ConnectNs, ASilentProjectorInTheSubnetIsAwaitedByArp) {
    AddressPlatform platform;
    platform.arpAnswerAt = 3;
    AddTarget("10.210.0.77");
    ASSERT_TRUE(Connect(0, 0));
    EXPECT_TRUE(Result());
    // Calls one and two fail and the third answers, so exactly three show that the wait repeats
    // the request and stops at the first answer.
    EXPECT_EQ(3, platform.arps);
    EXPECT_TRUE(platform.added.empty());
    EXPECT_EQ("10.210.0.1", dlg.m_strPCAddress);
}

TEST_F(ConnectNs, OutsideTheSubnetATemporaryAddressIsAddedFromTheCandidates) {
    AddressPlatform platform;
    platform.refuseFirst = 1;
    AddTarget("10.211.0.10");
    dlg.ConnectFunction(0, 0);
    // Options panel absent: the thread asks first. Switch to adding at once.
    ASSERT_TRUE(window.PumpUntil([&] { return !window.Of(WM_CONNECTTHREAD_END).empty(); }, 60000));
    EXPECT_EQ(1u, window.Of(WM_PJT_CONNECT_506).size());
    // The dialog holds the given address in host byte order, while FormatDottedAddress takes
    // network order as in AddIPAddress, hence the htonl.
    EXPECT_EQ("10.211.0.61", FormatDottedAddress(htonl(dlg.m_dwGivenPCAddress)));
    EXPECT_EQ("255.255.255.0", FormatDottedAddress(htonl(dlg.m_dwGivenPCMask)));
    EXPECT_NE(std::string::npos, Log().find("m_bConnectThredResult:FALSE(Code=10025)"));

    // Page 506 agreed: the given address (mode 2). Refused, the attempt ends with ConnectFail(15).
    ASSERT_TRUE(platform.added.empty());
    window.records.clear();
    ASSERT_TRUE(Connect(0, 2));
    EXPECT_FALSE(Result());
    EXPECT_EQ((Strings{"10.211.0.61"}), platform.added) << "the given address only, no other candidate";
    EXPECT_NE(std::string::npos, Log().find("ConnectFail(15)"));
    ASSERT_TRUE(window.PumpUntil([&] { return !window.Of(WM_PJT_CONNECT_MESSAGE).empty(); }, 2000));
    EXPECT_EQ(9, dlg.m_nMessageID);
    EXPECT_EQ(0u, dlg.m_dwNteContext);

    // Accepted the next time, it is added.
    window.records.clear();
    ASSERT_TRUE(Connect(0, 2));
    EXPECT_TRUE(Result());
    // The refused call and the accepted one name the same address. This is the second call, so its
    // context is 0x100 + 2 = 0x102.
    EXPECT_EQ((Strings{"10.211.0.61", "10.211.0.61"}), platform.added);
    EXPECT_EQ("10.211.0.61", dlg.m_strPCAddress);
    EXPECT_EQ(0x102u, dlg.m_dwNteContext);
    EXPECT_EQ(index, platform.rows.at(0).index);

    // A further attempt needing another address stops with kind 15.
    window.records.clear();
    ASSERT_TRUE(Connect(0, 0));
    EXPECT_FALSE(Result());
    window.PumpUntil([&] { return !window.Of(WM_PJT_CONNECT_MESSAGE).empty(); }, 2000);
    EXPECT_EQ(15, dlg.m_nMessageID);
    dlg.DeleteTemporaryAddress();
    // Only the accepted address has a context to delete; the refused one never got any.
    EXPECT_EQ((std::vector<ULONG>{0x102}), platform.deleted);
    EXPECT_EQ(0u, dlg.m_dwNteContext);
}

// The thread looks at its cancel flag between its steps: a Cancel while it
// plans the temporary address asks for none (no page 506).
TEST_F(ConnectNs, ACancelWhileTheThreadPlansItsAddressAsksForNone) {
    AddressPlatform platform;
    // Runs on the connect thread itself, in the middle of its planning, so the cancel falls
    // between two steps without any timing in the test.
    platform.onClock = [&] { dlg.CancelConnectThread(); };
    AddTarget("10.211.0.11");
    dlg.ConnectFunction(0, 0);
    ASSERT_TRUE(window.PumpUntil([&] { return !window.Of(WM_CONNECTTHREAD_END).empty(); }, 60000));
    window.Drain();
    EXPECT_TRUE(window.Of(WM_PJT_CONNECT_506).empty());
    EXPECT_NE(std::string::npos, Log().find("m_bConnectThredResult:FALSE(Connect Cancel)"));
    EXPECT_EQ(std::string::npos, Log().find("(Code=10025)"));
}

TEST_F(ConnectNs, AddedAtOnceTheNextCandidateIsTriedWhenOneIsRefused) {
    AddressPlatform platform;
    platform.refuseFirst = 1;
    AddTarget("10.211.0.10");
    stConnectIpData t = dlg.m_arrConnectTarget[0];
    dlg.m_arrConnectTarget.SetAt(0, t);
    StartAddingAtOnce("10.211.0.10");
    ASSERT_TRUE(window.PumpUntil([&] { return !window.Of(WM_CONNECTTHREAD_END).empty(); }, 60000));
    EXPECT_TRUE(Result());
    // The first candidate, .61, is refused, and .62 follows in the same attempt. With the given
    // address of mode 2, a refusal ends the attempt instead.
    EXPECT_EQ((Strings{"10.211.0.61", "10.211.0.62"}), platform.added);
    EXPECT_EQ("10.211.0.62", dlg.m_strPCAddress);
}

TEST_F(ConnectNs, TheAddressOfTheProjectorsSubnetIsFoundOnTheNamedAdapterOnly) {
    DWORD projector = 0, mask = 0, address = 1, outMask = 1;
    ParseDottedAddress("10.210.0.77", &projector);
    ParseDottedAddress("255.255.255.0", &mask);
    ASSERT_TRUE(dlg.GetCurrentAddress2(dlg.m_AdapterInfo[0].szKey, projector, mask, &address, &outMask));
    EXPECT_EQ("10.210.0.1", FormatDottedAddress(address));
    EXPECT_EQ("255.255.255.0", FormatDottedAddress(outMask));
    ParseDottedAddress("10.211.0.77", &projector);
    EXPECT_FALSE(dlg.GetCurrentAddress2(dlg.m_AdapterInfo[0].szKey, projector, mask, &address, &outMask));
    EXPECT_EQ(0u, address);
    EXPECT_EQ(0u, outMask);
    ParseDottedAddress("10.210.0.77", &projector);
    EXPECT_FALSE(dlg.GetCurrentAddress2("{00000000-0000-0000-0000-000000000000}", projector, mask, &address, &outMask));
}

TEST_F(ConnectNs, ATemporaryAddressAddedJustBeforeTheCloseIsDeletedByTheExit) {
    AddressPlatform platform;
    platform.arpAnswerAt = 1 << 30;  // the projector never answers
    AddTarget("10.211.0.10");
    StartAddingAtOnce("10.211.0.10");
    // No message is handled: the address's report is still queued when the exit runs.
    for (DWORD start = ::GetTickCount(); platform.arps == 0 && ::GetTickCount() - start < 30000;) ::Sleep(20);
    ASSERT_GT(platform.arps, 0) << "the address was added and the ARP wait runs";
    // Still 0, because the report was not handled. The exit therefore cannot go by this field
    // alone and must still find context 0x101, the first that the platform gives.
    EXPECT_EQ(0u, dlg.m_dwNteContext);

    dlg.AppExit();
    EXPECT_EQ((std::vector<ULONG>{0x101}), platform.deleted);
    EXPECT_TRUE(dlg.m_arrNteContext.empty());
    EXPECT_NE(std::string::npos, Log().find("m_bConnectThredResult:FALSE(Connect Cancel)"));
}

TEST_F(ConnectNs, AModelCheckInItsPingEndsInsideTheExit) {
    FakePlatform platform;
    // On the adapter's subnet, where nothing answers: every echo waits out its time-out.
    AddTarget("10.210.0.77");
    dlg.StartModelCheck(0, "10.210.0.77");
    // The thread's own log line shows that it is running, so the exit meets a check in progress
    // and not one still about to start.
    ASSERT_TRUE(window.PumpUntil([&] { return Log().find("ModelCheckThread(0) : 10.210.0.77") != std::string::npos; },
                                 5000));
    ExpectTheExitEndsModelCheck0(dlg, window, dir);
}
