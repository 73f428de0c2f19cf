// The wizard's step driver and message step, without pages: what each page
// result and each answer leads to, the way out of the wizard, the work
// before page 509 and the display hand-over.
#include "ProjectorSimFixture.h"
#include "StoreFixture.h"
#include "app/DottedAddress.h"
#include "app/Messages.h"
#include <gtest/gtest.h>
#include <cstring>

namespace {
// Timer id of the dialog's connection watchdog. Tests kill it beforehand, so that finding it
// running proves the tested call armed it.
const UINT kWatchdog = 500;

// Calls the dialog's result handlers directly and reads what they posted, instead of letting the
// messages open pages. Adapter 0 is wired and adapter 1 wireless; both are present and enabled.
class WizardSteps : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        dlg.m_nAdapterCount = 2;
        std::strcpy(dlg.m_AdapterInfo[0].szKey, "{00000000-0000-0000-0000-0000000000E0}");
        std::strcpy(dlg.m_AdapterInfo[1].szKey, "{00000000-0000-0000-0000-0000000000E1}");
        dlg.m_AdapterInfo[0].bExist = dlg.m_AdapterInfo[1].bExist = 1;
        dlg.m_AdapterInfo[0].bEnable = dlg.m_AdapterInfo[1].bEnable = 1;
        dlg.m_AdapterInfo[1].bWireless = 1;
        dlg.m_nCurrentAdapter = 0;
        dlg.m_bWizardActive = 1;
    }
    void TearDown() override {
        // The order matters: step messages are dropped before pumping, which would otherwise
        // dispatch them and open pages, and the workers get up to 20 seconds to finish while the
        // dialog they belong to still exists.
        Posted();  // no page runs here
        window.PumpUntil([&] { return NoWorkerLeft(); }, 20000);
        dlg.KillTimer(kWatchdog);
        StoreFixture::TearDown();
    }
    bool NoWorkerLeft() {
        // The slots are read under their lock because worker threads may still be running. Twelve
        // slots of each kind and the one connection thread must be empty.
        std::lock_guard<std::mutex> hold(dlg.m_threadSlotLock);
        for (int i = 0; i < 12; ++i)
            if (dlg.m_pStatusCheckThread[i] || dlg.m_pShowDisplayThread[i]) return false;
        return !dlg.m_pConnectThread;
    }
    // The default adapter index 99 lies outside the two-row table, so a connection attempt for
    // such a target ends at once, without using a real adapter.
    void AddTarget(const char* address, int adapter = 99) {
        stConnectIpData t{};
        ParseDottedAddress(address, &t.dwProjectorAddress);
        ParseDottedAddress("255.0.0.0", &t.dwProjectorSubnetMask);
        t.nAdapterIndex = adapter;
        t.nNetworkType = -1;
        t.nSecurity = -1;
        dlg.m_arrConnectTarget.Add(t);
    }
    void AddSession(const char* address, int state, int index = 0) {
        stSessionInfo s{};
        std::strcpy(s.szAddress, address);
        s.nState = state;
        s.nIndex = index;
        dlg.m_arrSessionInfo.push_back(s);
    }
    // The step messages posted to the main window (taken off its queue).
    std::vector<UINT> Posted() {
        std::vector<UINT> out;
        MSG m;
        // The filter takes the messages numbered from WM_PJT_CONNECT_501 to
        // WM_PJT_CONNECT_MESSAGE, in posting order, and leaves other window messages queued.
        // Reading also empties the list for the next check.
        while (::PeekMessageA(&m, dlg.m_hWnd, WM_PJT_CONNECT_501, WM_PJT_CONNECT_MESSAGE, PM_REMOVE))
            out.push_back(m.message);
        return out;
    }
    bool WatchdogRunning() { return ConnectWatchdogRunning(dlg); }
    COrbicast5Dlg dlg;
    // Declared after dlg because it is built on it; members are destroyed in reverse order, so the
    // recorder goes first.
    MainWindowRecorder window{dlg};
};

using Steps = std::vector<UINT>;
const UINT S501 = WM_PJT_CONNECT_501, S504 = WM_PJT_CONNECT_504, S505 = WM_PJT_CONNECT_505,
           S506 = WM_PJT_CONNECT_506, S507 = WM_PJT_CONNECT_507, SMSG = WM_PJT_CONNECT_MESSAGE;
}  // namespace

TEST_F(WizardSteps, PageResultsLeadToTheirNextStepOrOutOfTheWizard) {
    // The posted field is the exact list of next steps; an empty list with active 0 means that the
    // wizard ended. The message field is the kind expected in m_nMessageID, where -1 means none
    // was asked for.
    struct Case {
        const char* name;
        std::function<void()> act;
        Steps posted;
        int active, reenter, message;
    };
    const Case cases[] = {
        {"501 exit", [&] { dlg.OnPage501Result(0); }, {}, 0, 0, -1},
        {"502 back", [&] { dlg.OnPage502Result(5, TRUE); }, {S501}, 1, 1, -1},
        {"502 connect, no target", [&] { dlg.OnPage502Result(7, TRUE); }, {}, 0, 0, -1},
        {"502 close", [&] { dlg.OnPage502Result(0, TRUE); }, {}, 0, 0, -1},
        {"503 connect, no target, a session",
         [&] {
             // With a session open, connecting without a target asks with kind 14; the earlier row
             // without a session ends the wizard. This row passes FALSE as the second argument,
             // the other calls of OnPage502Result pass TRUE.
             AddSession("127.0.0.40", 0);
             dlg.OnPage502Result(7, FALSE);
         },
         {SMSG}, 1, 0, 14},
        {"504 next", [&] { dlg.OnPage504Result(4); }, {S505}, 1, 0, -1},
        {"504 back", [&] { dlg.OnPage504Result(5); }, {S501}, 1, 1, -1},
        {"504 close", [&] { dlg.OnPage504Result(0); }, {}, 0, 0, -1},
        {"505 back, wired", [&] { dlg.OnPage505Result(5); }, {S501}, 1, 1, -1},
        {"505 back, wireless",
         [&] {
             dlg.m_nCurrentAdapter = 1;
             dlg.OnPage505Result(5);
         },
         {S504}, 1, 1, -1},
        {"505 connect, 13 targets",
         [&] {
             for (int i = 0; i < 13; ++i) AddTarget(("127.0.1." + std::to_string(i + 1)).c_str());
             dlg.OnPage505Result(7);
         },
         {SMSG}, 1, 0, 15},
        {"506 no on the manual route",
         [&] {
             // No on page 506 returns to 505 for route 5505; with another route, 3000 in the next
             // row, it ends the wizard.
             dlg.m_nConnectRoute = 5505;
             dlg.OnPage506Result(2);
         },
         {S505}, 1, 1, -1},
        {"506 no elsewhere",
         [&] {
             dlg.m_nConnectRoute = 3000;
             dlg.OnPage506Result(2);
         },
         {}, 0, 0, -1},
        {"506 change", [&] { dlg.OnPage506Result(10); }, {S507}, 1, 0, -1},
        {"507 cancel", [&] { dlg.OnPage507Result(9); }, {S506}, 1, 0, -1},
        {"507 other subnet", [&] { dlg.OnPage507Result(11); }, {SMSG}, 1, 0, 13},
        {"507 the projector's address", [&] { dlg.OnPage507Result(12); }, {SMSG}, 1, 0, 6},
        {"507 other", [&] { dlg.OnPage507Result(0); }, {}, 0, 0, -1},
        {"502 connect under another PC's moderator",
         [&] {
             AddTarget("127.0.0.41");
             dlg.m_bModeratorPresent = 1;
             dlg.OnPage502Result(7, TRUE);
         },
         {SMSG}, 1, 0, 21},
    };
    for (const Case& c : cases) {
        // These fields start the same for each row, whatever the last one left behind.
        // m_nConnectRoute is not reset here, so the rows for No on page 506 set it themselves.
        dlg.m_bWizardActive = 1;
        dlg.m_bWizardReenter = 0;
        dlg.m_nMessageID = -1;
        dlg.m_nCurrentAdapter = 0;
        dlg.m_bModeratorPresent = 0;
        dlg.m_arrConnectTarget.RemoveAll();
        dlg.m_arrSessionInfo.clear();
        c.act();
        EXPECT_EQ(c.posted, Posted()) << c.name;
        EXPECT_EQ(c.active, dlg.m_bWizardActive) << c.name;
        EXPECT_EQ(c.reenter, dlg.m_bWizardReenter) << c.name;
        EXPECT_EQ(c.message, dlg.m_nMessageID) << c.name;
    }
}

TEST_F(WizardSteps, Page505WithASessionOpenAsksKind14AndKeepsTheManualRoute) {
    // The route must survive the question: it is what sends a later No on page 506 back to 505.
    dlg.m_nConnectRoute = 5505;
    AddTarget("127.0.0.42");
    AddSession("127.0.0.43", 0);
    dlg.OnPage505Result(7);
    EXPECT_EQ(Steps{SMSG}, Posted());
    EXPECT_EQ(14, dlg.m_nMessageID);
    EXPECT_EQ(5505, dlg.m_nConnectRoute);
}

TEST_F(WizardSteps, EveryEndingOfAMessageLeavesTheWizardOrGoesOnToAStep) {
    enum { kClose = 0, kYes = 1, kNo = 2, kOK = 3 };
    // In the answers tested, kinds 1, 2, 4, 5 and 7 lead back to the start page and kinds 6 and 13
    // to page 507, both with the re-enter flag. The last three rows neither post a step nor leave
    // the wizard.
    struct Case {
        int kind, answer;
        Steps posted;
        int active, reenter;
    };
    // Close boxes of OK-only pages answer OK; kind 4 closed answers No; kinds
    // 20 and 21 end the wizard.
    const Case cases[] = {
        {1, kNo, {S501}, 1, 1},   {1, kClose, {S501}, 1, 1}, {2, kOK, {S501}, 1, 1},  {2, kClose, {S501}, 1, 1},
        {5, kClose, {S501}, 1, 1}, {7, kClose, {S501}, 1, 1}, {3, kOK, {}, 0, 0},      {3, kClose, {}, 0, 0},
        {4, kNo, {S501}, 1, 1},   {4, kClose, {S501}, 1, 1}, {6, kOK, {S507}, 1, 1},  {6, kClose, {S507}, 1, 1},
        {13, kClose, {S507}, 1, 1}, {9, kOK, {}, 0, 0},      {9, kClose, {}, 0, 0},    {10, kClose, {}, 0, 0},
        {14, kOK, {}, 0, 0},      {14, kClose, {}, 0, 0},    {15, kNo, {}, 0, 0},      {15, kClose, {}, 0, 0},
        {20, kOK, {}, 0, 0},      {20, kClose, {}, 0, 0},    {21, kOK, {}, 0, 0},      {21, kClose, {}, 0, 0},
        {11, kOK, {}, 1, 0},      {16, kYes, {}, 1, 0},      {24, kOK, {}, 1, 0},
    };
    AddSession("127.0.0.44", 0);
    AddSession("127.0.0.45", 0);  // kind 16 with two sessions does nothing
    for (const Case& c : cases) {
        dlg.m_bWizardActive = 1;
        dlg.m_bWizardReenter = 0;
        dlg.m_bMaxConnectionError = 1;
        dlg.OnMessageAnswer(c.kind, c.answer);
        EXPECT_EQ(c.posted, Posted()) << "kind " << c.kind << " answer " << c.answer;
        EXPECT_EQ(c.active, dlg.m_bWizardActive) << "kind " << c.kind << " answer " << c.answer;
        EXPECT_EQ(c.reenter, dlg.m_bWizardReenter) << "kind " << c.kind << " answer " << c.answer;
        if (c.kind == 10) EXPECT_EQ(0, dlg.m_bMaxConnectionError);
    }
}

TEST_F(WizardSteps, TheWatchdogIsRestartedByKind0KilledByKind2AndLeftByKind8) {
    dlg.KillTimer(kWatchdog);
    dlg.OnMessageAnswer(0, 2);
    EXPECT_TRUE(WatchdogRunning());
    dlg.OnMessageAnswer(8, 3);
    EXPECT_TRUE(WatchdogRunning()) << "kind 8 leaves it";
    dlg.OnMessageAnswer(2, 3);
    EXPECT_FALSE(WatchdogRunning());
}

TEST_F(WizardSteps, Kind14NoAddsOneTargetButEndsForSeveralOrOneAlreadyConnected) {
    AddTarget("127.0.0.46");
    AddTarget("127.0.0.47");
    // Answer 2 is No: keep the open connections and add the new target. Two targets are too many
    // for that.
    dlg.OnMessageAnswer(14, 2);
    EXPECT_EQ(0, dlg.m_bWizardActive) << "several targets: the wizard ends";
    EXPECT_TRUE(Posted().empty());

    dlg.m_bWizardActive = 1;
    dlg.m_arrConnectTarget.RemoveAt(1);
    dlg.m_arrConnectedTarget.Add(dlg.m_arrConnectTarget[0]);
    dlg.OnMessageAnswer(14, 2);
    EXPECT_EQ(0, dlg.m_bWizardActive) << "already connected";

    // A connected projector on the same wireless adapter in an ad hoc network.
    dlg.m_bWizardActive = 1;
    stConnectIpData adhoc = dlg.m_arrConnectTarget[0];
    ParseDottedAddress("127.0.0.48", &adhoc.dwProjectorAddress);
    // Network type 0 is the ad hoc one. With the new target moved to adapter 1 as well, both need
    // the same wireless adapter, and kind 15 is asked instead of starting an attempt.
    adhoc.nAdapterIndex = 1;
    adhoc.nNetworkType = 0;
    dlg.m_arrConnectedTarget = {adhoc};
    stConnectIpData mine = dlg.m_arrConnectTarget[0];
    mine.nAdapterIndex = 1;
    dlg.m_arrConnectTarget.SetAt(0, mine);
    dlg.OnMessageAnswer(14, 2);
    EXPECT_EQ(Steps{SMSG}, Posted());
    EXPECT_EQ(15, dlg.m_nMessageID);

    // One new target beside a projector connected through the wired adapter: the attempt starts.
    // Its adapter index lies outside the table, so the connection start ends it at once.
    dlg.m_nMessageID = 0;
    dlg.m_arrConnectTarget.RemoveAll();
    AddTarget("127.0.0.49");
    // The connected entry now sits on the wired adapter 0, so it no longer stands in the way.
    adhoc.nAdapterIndex = 0;
    dlg.m_arrConnectedTarget = {adhoc};
    dlg.KillTimer(kWatchdog);
    dlg.OnMessageAnswer(14, 2);
    EXPECT_TRUE(WatchdogRunning()) << "armed for the added target's attempt";
    // The attempt fails at once: the address lands in the timeout list and kind 9 is posted, but
    // the wizard stays active to show it.
    EXPECT_EQ(std::vector<std::string>{"127.0.0.49"}, dlg.m_arrTimeoutAddress);
    EXPECT_EQ(9, dlg.m_nMessageID);
    EXPECT_EQ(Steps{SMSG}, Posted());
    EXPECT_EQ(1, dlg.m_bWizardActive);
}

TEST_F(WizardSteps, Kind15YesStartsAtMostTwelveTargets) {
    for (int i = 0; i < 13; ++i) AddTarget(("127.0.2." + std::to_string(i + 1)).c_str());
    // Answer 1 is Yes: the list shrinks from 13 to 12 and the attempt goes on with those, so all
    // twelve end up in the timeout list.
    dlg.OnMessageAnswer(15, 1);
    EXPECT_EQ(12u, dlg.m_arrConnectTarget.size());
    // The adapter index 99 is outside the table: the connection start ends at once.
    EXPECT_EQ(12u, dlg.m_arrTimeoutAddress.size());
    EXPECT_EQ(9, dlg.m_nMessageID);
}

TEST_F(WizardSteps, Kind9WithOneOfThreeConnectedChecksItsStatusAndGoesToPage509) {
    for (const char* a : {"127.0.0.51", "127.0.0.52", "127.0.0.53"}) AddTarget(a);
    dlg.m_arrFailedAddress = {"127.0.0.51", "127.0.0.52"};
    dlg.m_arrConnectedTarget = {dlg.m_arrConnectTarget[2]};
    dlg.m_bConnectFailed = 1;
    dlg.OnMessageAnswer(9, 3);
    EXPECT_EQ(Steps{WM_PJT_CONNECT_509}, Posted());
    EXPECT_EQ(1, dlg.m_bWizardActive);
    // The check runs on a worker thread that reports by message, so the queue is pumped for up to
    // 10 seconds. This is asserted because the next check reads the first record.
    ASSERT_TRUE(window.PumpUntil([&] { return !window.Of(WM_STATUSCHECK_ENDED).empty(); }, 10000))
        << "one status check ran";
    EXPECT_EQ(2u, window.Of(WM_STATUSCHECK_ENDED)[0].wParam) << "for target 2";

    dlg.m_arrConnectedTarget.RemoveAll();
    dlg.OnMessageAnswer(9, 3);
    EXPECT_TRUE(Posted().empty());
    EXPECT_EQ(0, dlg.m_bWizardActive) << "none connected: the wizard ends";
}

TEST_F(WizardSteps, TheCurrentConnectionIsTheOneTargetInNoListAndNotMarkedNoConnect) {
    for (const char* a : {"127.0.0.61", "127.0.0.62", "127.0.0.63"}) AddTarget(a, 0);
    dlg.m_strProjectorAddress = "unchanged";
    // The same address failed and was cancelled: two targets are left.
    dlg.m_arrFailedAddress = {"127.0.0.61"};
    dlg.m_arrCancelledAddress = {"127.0.0.61"};
    dlg.BeforePage509();
    EXPECT_EQ("unchanged", dlg.m_strProjectorAddress);

    stConnectIpData t = dlg.m_arrConnectTarget[1];
    t.bNoConnect = 1;
    dlg.m_arrConnectTarget.SetAt(1, t);
    dlg.BeforePage509();
    EXPECT_EQ("127.0.0.63", dlg.m_strProjectorAddress);
    EXPECT_EQ("255.0.0.0", dlg.m_strProjectorSubnetMask);
    EXPECT_EQ(0, dlg.m_nCurrentAdapter);
    EXPECT_EQ(-1, dlg.m_nEncryption) << "wired: no wireless settings";
    EXPECT_EQ(0, dlg.m_bConnecting);
}

TEST_F(WizardSteps, DisplayTurnsQuadrantsToOnePCAndStartsOneShowDisplayThreadPerChosenTarget) {
    SimProjector projector("127.0.0.71", "input|11\n", dir.path()), unreached("127.0.0.73", "", dir.path());
    ASSERT_TRUE(projector.Ready());
    ASSERT_TRUE(unreached.Ready());
    AddSession("127.0.0.71", 5, 3);
    AddSession("127.0.0.72", 0, 4);
    for (const char* a : {"127.0.0.71", "127.0.0.72", "127.0.0.73"}) AddTarget(a);
    for (size_t i : {0u, 2u}) {
        stConnectIpData t = dlg.m_arrConnectTarget[i];
        t.byDisplay = 1;
        dlg.m_arrConnectTarget.SetAt(i, t);
    }
    dlg.m_arrTimeoutAddress = {"127.0.0.73"};
    dlg.m_nDisplayMode = 4;
    dlg.StartDisplay();
    std::vector<WindowRecord> toOne = window.Of(WM_MULTIPROJECTOR_4PC_TO_1PC);
    ASSERT_EQ(1u, toOne.size());
    EXPECT_TRUE(toOne[0].sent);
    EXPECT_EQ(3u, toOne[0].wParam);
    DWORD address = 0;
    ParseDottedAddress("127.0.0.71", &address);
    EXPECT_EQ((LPARAM)address, toOne[0].lParam);
    EXPECT_EQ(1, dlg.m_nDisplayMode);
    EXPECT_EQ(1, dlg.m_nDisplayPosition);
    EXPECT_EQ(1, dlg.m_bPlayFromPanel) << "one projector of two sessions";
    // The requests are made by worker threads, so the slots must be empty before the projectors'
    // logs are read.
    ASSERT_TRUE(window.PumpUntil([&] { return NoWorkerLeft(); }, 15000));
    EXPECT_EQ((std::vector<std::string>{"9720 285A get", "9720 2000 get"}), projector.Requests());
    EXPECT_TRUE(unreached.Requests().empty()) << "the timed-out target is not displayed";
}

TEST_F(WizardSteps, LeavingEnablesConnectAndOptionAndWebOnlyWhenConnected) {
    CBitmapBtn* buttons[] = {&dlg.m_btnConnect, &dlg.m_btnOption, &dlg.m_btnWeb};
    // Children of a hidden window of the test's own.
    HWND parent = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, parent);
    // The buttons start disabled with state 3 and grey text, so that the enabled state, and
    // Option's state 0 and black text, can only come from LeaveWizard.
    for (CBitmapBtn* b : buttons) {
        HWND h = ::CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_DISABLED, 0, 0, 10, 10, parent, nullptr, nullptr,
                                   nullptr);
        ASSERT_NE(nullptr, h);
        b->m_hWnd = h;
        b->m_nState = 3;
        b->m_crText = 0x808080;
    }
    dlg.m_nConnectState = 0;
    dlg.m_nIndicatorState = 3;
    dlg.LeaveWizard();
    EXPECT_EQ(0, dlg.m_bWizardActive);
    EXPECT_TRUE(::IsWindowEnabled(dlg.m_btnConnect.m_hWnd));
    EXPECT_TRUE(::IsWindowEnabled(dlg.m_btnOption.m_hWnd));
    EXPECT_EQ(0, dlg.m_btnOption.m_nState);
    EXPECT_EQ(0u, dlg.m_btnOption.m_crText);
    EXPECT_FALSE(::IsWindowEnabled(dlg.m_btnWeb.m_hWnd)) << "not connected";
    EXPECT_EQ(1, dlg.m_nIndicatorState);

    dlg.m_nConnectState = 1;
    dlg.LeaveWizard();
    EXPECT_TRUE(::IsWindowEnabled(dlg.m_btnWeb.m_hWnd));
    // The handles were put in by hand, so they are taken out before the parent destroys its
    // children; the button objects live on in dlg.
    for (CBitmapBtn* b : buttons) b->m_hWnd = nullptr;
    ::DestroyWindow(parent);
}

TEST_F(WizardSteps, APageEndedWithTheDialogBelowItCountsAsItsCloseBox) {
    // DoModal gives -1 to the pages opened on top of a dialog that ends.
    struct Case {
        int kind;
        Steps posted;
        int active, reenter;
    } cases[] = {
        {9, {}, 0, 0}, {10, {}, 0, 0}, {1, {S501}, 1, 1}, {4, {S501}, 1, 1}, {6, {S507}, 1, 1}, {14, {}, 0, 0},
    };
    for (const Case& c : cases) {
        dlg.m_bWizardActive = 1;
        dlg.m_bWizardReenter = 0;
        // -1 must behave as answer 0 does for the same kinds in the table of message endings
        // above.
        dlg.OnMessageAnswer(c.kind, -1);
        EXPECT_EQ(c.posted, Posted()) << "kind " << c.kind;
        EXPECT_EQ(c.active, dlg.m_bWizardActive) << "kind " << c.kind;
        EXPECT_EQ(c.reenter, dlg.m_bWizardReenter) << "kind " << c.kind;
    }

    // Page 509: the buttons and the indicator are brought up to date.
    dlg.m_bWizardActive = 1;
    // Connect state 2 gives indicator 4, so starting from 1 shows that the page's end refreshed
    // it.
    dlg.m_nConnectState = 2;
    dlg.m_nIndicatorState = 1;
    dlg.OnPage509Result(-1);
    EXPECT_EQ(4, dlg.m_nIndicatorState);
    EXPECT_EQ(0, dlg.m_bWizardActive);
}
