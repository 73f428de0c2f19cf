#include "ProjectorSimFixture.h"
#include "app/DottedAddress.h"
#include "app/Messages.h"
#include "app/Orbicast5App.h"
#include "link/ConnectThread.h"
#include <gtest/gtest.h>
#include "app/MessageCatalog.h"
#include <commctrl.h>
#include <iphlpapi.h>
#include <cstring>

typedef std::vector<std::string> Strings;

namespace {
// Address calls answered in-process: an added address shows in the table.
class AddressPlatform : public FakePlatform {
public:
    DWORD AddIPAddress(DWORD address, DWORD mask, DWORD index, ULONG* context, ULONG* instance) override {
        added.push_back(FormatDottedAddress(address));
        if ((int)added.size() <= refuseFirst) return ERROR_INVALID_PARAMETER;
        rows.push_back({address, index, mask});
        *context = 0x100 + (ULONG)added.size();
        *instance = 0;
        return NO_ERROR;
    }
    DWORD DeleteIPAddress(ULONG context) override {
        deleted.push_back(context);
        return NO_ERROR;
    }
    DWORD SendARP(DWORD, DWORD, void* mac, ULONG* length) override {
        ++arps;
        if (arps < arpAnswerAt) return ERROR_BAD_NET_NAME;
        std::memset(mac, 0x11, 6);
        *length = 6;
        return NO_ERROR;
    }
    DWORD GetIpAddrTable(void* table, ULONG* size, BOOL) override {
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
        now->wMinute = 20;
        now->wSecond = 30;
    }
    struct Row { DWORD address, index, mask; };
    std::vector<Row> rows;
    Strings added;
    std::vector<ULONG> deleted;
    int refuseFirst = 0;
    int arps = 0, arpAnswerAt = 1;
};

// Starts at the link wait (the join itself lies outside these tests).
class LinkWaitThread : public CConnectThread {
public:
    BOOL InitInstance() override {
        m_dwLinkWaitStart = ::GetTickCount();
        PostThreadMessage(kStepLinkWait, 0, 0);
        return TRUE;
    }
};

class ConnectFixture {
public:
    ConnectFixture() {
        WSADATA wsa;
        ::WSAStartup(MAKEWORD(2, 2), &wsa);
        dlg.m_bLogEnabled = 1;
        dlg.m_nLogLevel = 2;
        dlg.m_nAdapterCount = 1;
        std::strcpy(dlg.m_AdapterInfo[0].szKey, "{00000000-0000-0000-0000-0000000000EE}");
        std::strcpy(dlg.m_AdapterInfo[0].szConnectionName, "Local Area Connection");
    }
    void AddTarget(const char* projector, const char* mask = "255.255.255.0") {
        stConnectIpData t{};
        ParseDottedAddress(projector, &t.dwProjectorAddress);
        ParseDottedAddress(mask, &t.dwProjectorSubnetMask);
        t.nNetworkType = -1;
        t.nSecurity = -1;
        dlg.m_arrConnectTarget.Add(t);
    }
    // Runs ConnectFunction and the thread to its end report.
    bool Connect(int wireless, int mode) {
        dlg.ConnectFunction(wireless, mode);
        if (!dlg.m_pConnectThread) return false;
        return window.PumpUntil([&] { return !window.Of(WM_CONNECTTHREAD_END).empty(); }, 60000);
    }
    ~ConnectFixture() {
        // Threads of the attempt end before the dialog goes.
        for (int i = 0; i < 12; ++i) dlg.StopModelCheck(i);
        window.PumpUntil([&] { return NoWorkerLeft(); }, 20000);
        ::WSACleanup();
    }
    // The thread clears its flag after it posted its end, and its slot as it is deleted.
    bool ConnectThreadGone() {
        std::lock_guard<std::mutex> hold(dlg.m_threadSlotLock);
        return !dlg.m_pConnectThread && !theOrbicastApp()->m_bConnectThreadRunning;
    }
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

class ConnectThread : public ::testing::Test, public ConnectFixture {};

TEST_F(ConnectThread, NothingToDoSucceedsAtOnceAndTimer12StartsTheChecks) {
    AddTarget("127.0.0.101");
    ASSERT_TRUE(Connect(0, 1));
    EXPECT_TRUE(Result());
    EXPECT_TRUE(window.Of(WM_PJT_CONNECT_MESSAGE).empty());
    ASSERT_TRUE(window.PumpUntil([&] { return ConnectThreadGone(); }, 5000)) << "the thread's flag and slot are cleared";
    dlg.ConnectThreadPoll();
    window.PumpUntil([&] { return !window.Of(WM_CONFIRM_TARGETKIND).empty(); }, 2000);
    EXPECT_EQ(1u, window.Of(WM_CONFIRM_TARGETKIND).size());
    std::string log = Log();
    EXPECT_NE(std::string::npos, log.find("CConnectThread::InitInstance, nFlag=2"));
    EXPECT_NE(std::string::npos, log.find("m_bConnectThredResult:TRUE"));
    EXPECT_EQ(std::string::npos, log.find("PreTranslateMessage")) << "no step message";
}

TEST_F(ConnectThread, NoTargetOrAnAdapterOutsideTheTableFailsBeforeAnyThread) {
    dlg.ConnectFunction(0, 0);
    AddTarget("127.0.0.101");
    AddTarget("127.0.0.102");
    stConnectIpData t = dlg.m_arrConnectTarget[0];
    t.nAdapterIndex = 40;
    dlg.m_arrConnectTarget.SetAt(0, t);
    dlg.ConnectFunction(0, 0);
    EXPECT_EQ(nullptr, dlg.m_pConnectThread);
    window.PumpUntil([&] { return window.Of(WM_PJT_CONNECT_MESSAGE).size() == 2; }, 2000);
    EXPECT_EQ(2u, window.Of(WM_PJT_CONNECT_MESSAGE).size());
    EXPECT_EQ(9, dlg.m_nMessageID);
    EXPECT_EQ((Strings{"127.0.0.101", "127.0.0.102"}), dlg.m_arrTimeoutAddress);
    EXPECT_NE(std::string::npos, Log().find("Connect Fail(Code=10005)"));
}

TEST_F(ConnectThread, AnAdapterWithoutAnAddressFailsAfter30sWithEveryTargetTimedOut) {
    AddTarget("127.0.0.101");
    AddTarget("127.0.0.102");
    DWORD start = ::GetTickCount();
    ASSERT_TRUE(Connect(0, 0));
    DWORD took = ::GetTickCount() - start;
    EXPECT_GE(took, 30000u);
    EXPECT_LT(took, 33000u);
    EXPECT_FALSE(Result());
    window.PumpUntil([&] { return !window.Of(WM_PJT_CONNECT_MESSAGE).empty(); }, 2000);
    EXPECT_EQ(1u, window.Of(WM_PJT_CONNECT_MESSAGE).size());
    EXPECT_EQ(9, dlg.m_nMessageID);
    EXPECT_EQ(0xFF, dlg.m_nMessageDetail);
    EXPECT_EQ((Strings{"127.0.0.101", "127.0.0.102"}), dlg.m_arrTimeoutAddress);
}

TEST_F(ConnectThread, CancelInTheLinkWaitEndsWithoutAPage) {
    AddTarget("127.0.0.101");
    LinkWaitThread* t = AfxBeginThread<LinkWaitThread>(THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(nullptr, t);
    t->m_pMainDlg = &dlg;
    t->m_strAdapterKey = "{no-such-adapter}";
    theOrbicastApp()->m_bConnectThreadRunning = 1;
    {
        // Kept as ConnectFunction keeps it, so the fixture waits for the thread's own end.
        std::lock_guard<std::mutex> hold(dlg.m_threadSlotLock);
        dlg.m_pConnectThread = t;
    }
    // Cancelled before its first try: under Wine the real adapter library's
    // status query can crash for an adapter without a device.
    t->m_bCancel = 1;
    t->ResumeThread();
    ASSERT_TRUE(window.PumpUntil([&] { return !window.Of(WM_CONNECTTHREAD_END).empty(); }, 5000));
    EXPECT_FALSE(Result());
    EXPECT_TRUE(window.PumpUntil([&] { return ConnectThreadGone(); }, 5000)) << "the thread's flag is cleared";
    window.PumpUntil([] { return false; }, 200);
    EXPECT_TRUE(window.Of(WM_PJT_CONNECT_MESSAGE).empty());
    EXPECT_NE(std::string::npos, Log().find("m_bConnectThredResult:FALSE(Connect Cancel)"));
}

TEST_F(ConnectThread, TheEndingThreadClearsItsSlotBeforeTheEndMessageIsHandled) {
    AddTarget("127.0.0.101");
    dlg.ConnectFunction(0, 1);
    // No message handled: only the thread itself can clear the slot.
    bool cleared = false;
    for (DWORD start = ::GetTickCount(); !cleared && ::GetTickCount() - start < 5000; ::Sleep(10)) {
        std::lock_guard<std::mutex> hold(dlg.m_threadSlotLock);
        cleared = dlg.m_pConnectThread == nullptr;
    }
    EXPECT_TRUE(cleared);
    dlg.CancelConnectThread();  // must not reach the freed thread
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
        Attach(::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr));
        list = ::CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 300, 200, m_hWnd,
                                 (HMENU)1072, nullptr, nullptr);
        LVCOLUMNA column{};
        column.mask = LVCF_WIDTH;
        column.cx = 120;
        ListView_InsertColumn(list, 0, &column);
        ListView_InsertColumn(list, 1, &column);
    }
    ~ConnectingPanel() override { ::DestroyWindow(Detach()); }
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
    EXPECT_NE("", std::string(connecting));
    EXPECT_EQ(Strings(3, connecting), panel.Rows(1));

    window.records.clear();
    dlg.m_arrConnectTarget.RemoveAll();
    AddTarget("127.0.0.104");
    ASSERT_TRUE(Connect(0, 1));
    EXPECT_EQ((Strings{"127.0.0.101", "127.0.0.102", "127.0.0.103"}), panel.Rows(0));
    dlg.m_pConnection508 = nullptr;
}

TEST_F(ConnectThread, FixedSettingsSurviveASecondAttemptAndAreRestoredInOrder) {
    const char* key = dlg.m_AdapterInfo[0].szKey;
    std::string path = std::string("SYSTEM\\CurrentControlSet\\services\\Tcpip\\Parameters\\Interfaces\\") + key;
    HKEY h = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                               nullptr, &h, nullptr));
    auto multi = [&](const char* name, const char* data, DWORD size) {
        ::RegSetValueExA(h, name, 0, REG_MULTI_SZ, (const BYTE*)data, size);
    };
    multi("IPAddress", "10.0.0.5\0" "172.16.0.5\0", 21);
    multi("SubnetMask", "255.0.0.0\0" "255.255.0.0\0", 23);
    multi("DefaultGateway", "10.0.0.1\0", 10);
    multi("DefaultGatewayMetric", "0\0", 3);
    ::RegCloseKey(h);
    std::string netshLog = ProgramFolder() + "netsh-log.txt";
    ::DeleteFileA(netshLog.c_str());

    CConnectThread first, second;
    for (CConnectThread* t : {&first, &second}) {
        t->m_pMainDlg = &dlg;
        t->m_strAdapterKey = key;
        t->m_nNetworkType = 2;
    }
    first.SwitchToDhcpIfStatic(true, false);
    EXPECT_EQ(1, dlg.m_bSwitchedToDhcp);
    // The next attempt finds DHCP on and must keep what the first one saved.
    second.SwitchToDhcpIfStatic(true, true);
    // The switch does not wait for netsh: its line is awaited before the restore's.
    const std::string dhcp = "netsh interface ip set address \"Local Area Connection\" dhcp\r\n";
    for (DWORD start = ::GetTickCount(); ReadFileText(netshLog) != dhcp && ::GetTickCount() - start < 10000;)
        ::Sleep(20);
    EXPECT_EQ((Strings{"10.0.0.5", "172.16.0.5"}), dlg.m_arrSavedIPAddress);

    dlg.RestoreStaticAddresses(key);
    EXPECT_EQ("netsh interface ip set address \"Local Area Connection\" dhcp\r\n"
              "netsh interface ip set address \"Local Area Connection\" static 10.0.0.5 255.0.0.0\r\n"
              "netsh interface ip add address \"Local Area Connection\" 172.16.0.5 255.255.0.0\r\n"
              "netsh interface ip add address \"Local Area Connection\" gateway=10.0.0.1 gwmetric=0\r\n",
              ReadFileText(netshLog));
    std::string log = Log();
    EXPECT_NE(std::string::npos, log.find("static 10.0.0.5 255.0.0.0 : exit code 0")) << log;
    EXPECT_NE(std::string::npos, log.find("gwmetric=0 : exit code 1"));
    EXPECT_EQ(0, dlg.m_bSwitchedToDhcp);
    EXPECT_TRUE(dlg.m_arrSavedIPAddress.empty());
    ::RegDeleteKeyA(HKEY_LOCAL_MACHINE, path.c_str());
    ::DeleteFileA(netshLog.c_str());
}

// Inside a namespace whose only adapter holds 10.210.0.1/24.
class ConnectNs : public ::testing::Test, public ConnectFixture {
protected:
    void SetUp() override {
        std::string key = AdapterOf("10.210.0.1", &index);
        ASSERT_FALSE(key.empty()) << "no adapter with 10.210.0.1";
        std::strcpy(dlg.m_AdapterInfo[0].szKey, key.c_str());
    }
    DWORD index = 0;
};

TEST_F(ConnectNs, AWiredProjectorThatAnswersGivesTheAdaptersAddress) {
    SimProjector projector("127.0.0.2", "", dir.path());
    ASSERT_TRUE(projector.Ready());
    AddTarget("127.0.0.2", "255.0.0.0");
    ASSERT_TRUE(Connect(0, 0));
    EXPECT_TRUE(Result()) << Log();
    EXPECT_EQ("10.210.0.1", dlg.m_strPCAddress);
    EXPECT_EQ("255.255.255.0", dlg.m_strPCSubnetMask);
    EXPECT_TRUE(window.Of(WM_PJT_CONNECT_MESSAGE).empty());
}

TEST_F(ConnectNs, ASilentProjectorInTheSubnetIsAwaitedByArp) {
    AddressPlatform platform;
    platform.arpAnswerAt = 3;
    AddTarget("10.210.0.77");
    ASSERT_TRUE(Connect(0, 0));
    EXPECT_TRUE(Result());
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
    EXPECT_EQ("10.211.0.61", FormatDottedAddress(htonl(dlg.m_dwGivenPCAddress)));
    EXPECT_EQ("255.255.255.0", FormatDottedAddress(htonl(dlg.m_dwGivenPCMask)));
    EXPECT_NE(std::string::npos, Log().find("m_bConnectThredResult:FALSE(Code=10025)"));

    // Page 506 agreed: the given address (mode 2), refused once and then added.
    window.records.clear();
    platform.refuseFirst = 0;
    ASSERT_TRUE(Connect(0, 2));
    EXPECT_TRUE(Result());
    EXPECT_EQ((Strings{"10.211.0.61"}), platform.added);
    EXPECT_EQ("10.211.0.61", dlg.m_strPCAddress);
    EXPECT_EQ(0x101u, dlg.m_dwNteContext);
    EXPECT_EQ(index, platform.rows.at(0).index);

    // A further attempt needing another address stops with kind 15.
    window.records.clear();
    ASSERT_TRUE(Connect(0, 0));
    EXPECT_FALSE(Result());
    window.PumpUntil([&] { return !window.Of(WM_PJT_CONNECT_MESSAGE).empty(); }, 2000);
    EXPECT_EQ(15, dlg.m_nMessageID);
    dlg.DeleteTemporaryAddress();
    EXPECT_EQ((std::vector<ULONG>{0x101}), platform.deleted);
    EXPECT_EQ(0u, dlg.m_dwNteContext);
}

TEST_F(ConnectNs, AddedAtOnceTheNextCandidateIsTriedWhenOneIsRefused) {
    AddressPlatform platform;
    platform.refuseFirst = 1;
    AddTarget("10.211.0.10");
    stConnectIpData t = dlg.m_arrConnectTarget[0];
    dlg.m_arrConnectTarget.SetAt(0, t);
    CConnectThread* thread = AfxBeginThread<CConnectThread>(THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(nullptr, thread);
    thread->m_pMainDlg = &dlg;
    thread->m_strAdapterKey = dlg.m_AdapterInfo[0].szKey;
    thread->m_strProjectorAddress = "10.211.0.10";
    thread->m_strProjectorMask = "255.255.255.0";
    thread->m_nConnectKind = 1;
    thread->m_bAddAddressWithoutAsking = 1;
    theOrbicastApp()->m_bConnectThreadRunning = 1;
    thread->ResumeThread();
    ASSERT_TRUE(window.PumpUntil([&] { return !window.Of(WM_CONNECTTHREAD_END).empty(); }, 60000));
    EXPECT_TRUE(Result());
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
