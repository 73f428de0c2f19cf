// The screen-mode bar, the projector list panel, the moderator panel and the
// projector picker in-process: a main dialog window hosts them, a loopback
// peer plays the engine and stand-in projectors answer the input checks.
#include "EngineTranscript.h"
#include "ProjectorSimFixture.h"
#include "TestListener.h"
#include "app/DottedAddress.h"
#include "app/ListControls.h"
#include "app/MessageCatalog.h"
#include "app/Messages.h"
#include "app/ModeSetDlg.h"
#include "app/ModeratorControl.h"
#include "app/MultiProjectorControl.h"
#include "app/OptionNew3Dlg.h"
#include "app/PanelRules.h"
#include "res/resource.h"
#include <gtest/gtest.h>
#include <cstring>

namespace {
using Strings = std::vector<std::string>;

// The result of the parse is not looked at. v starts at 0, so it has a defined value even if the
// parse writes nothing to it.
DWORD Address(const char* dotted) {
    DWORD v = 0;
    ParseDottedAddress(dotted, &v);
    return v;
}

class Panels : public ::testing::Test {
protected:
    void SetUp() override {
        LoadMessageCatalog();
        // The 300 by 200 rectangle only gives the window a place. It is a popup with a bare
        // registered class, so no dialog template is needed.
        RECT rc = {100, 100, 400, 300};
        ASSERT_TRUE(dlg.CreateEx(0, AfxRegisterWndClass(0), "Orbicast main", WS_POPUP, rc, nullptr, 0));
        app = AfxGetApp();
        ASSERT_NE(nullptr, app);
        savedMain = app->m_pMainWnd;
        // The dialog takes the place of the application's main window for the length of one test.
        // The earlier pointer is kept in savedMain because dlg is a member of the fixture and dies
        // with it.
        app->m_pMainWnd = &dlg;
        dlg.m_bLogEnabled = 1;
        // The log has to be on, since several tests look for the "Send : ..." lines in the day's
        // log file.
        dlg.m_nLogLevel = 255;
        dlg.SetupMainButtons();
        ASSERT_TRUE(dlg.CreatePanels());
        UINT port = StartTestListener(dlg);
        ASSERT_NE(0u, port);
        ASSERT_TRUE(engine.Connect(port));
        ASSERT_TRUE(PumpUntil([&] { return dlg.m_pEngineSocket != nullptr; }));
        // Draining here lets the first Received() of a test hold only what that test caused.
        Received();  // what the engine is told when it connects
    }
    // Undoes SetUp from the end: first the link, then the application's main window pointer while
    // dlg still exists, then the window, and last the message catalog.
    void TearDown() override {
        EndTestLink(dlg);
        app->m_pMainWnd = savedMain;
        dlg.DestroyWindow();
        FreeMessageCatalog();
    }
    void Sessions(std::initializer_list<std::pair<const char*, int>> sessions) { SetSessions(dlg, sessions); }
    // Commands are taken as they are returned, so each call gives those since the call before. The
    // bytes member is kept between calls and handed to the reader each time.
    Strings Received() { return ReceivedEngineCommands(dlg, engine.s, bytes); }
    // Posted messages of this kind for the main window, taken off the queue.
    size_t TakePosted(UINT msg) {
        // The message number is passed as both ends of the filter range, so other messages stay
        // queued. PM_REMOVE makes a second call count only newer ones, which is why tests also
        // call this just to empty the queue.
        size_t n = 0;
        MSG m;
        while (::PeekMessageA(&m, dlg.m_hWnd, msg, msg, PM_REMOVE)) ++n;
        return n;
    }

    FakePlatform platform;
    ScopedTempDir dir;
    COrbicast5Dlg dlg;
    CWinApp* app = nullptr;
    CWnd* savedMain = nullptr;
    Peer engine;
    std::string bytes;
};

// Reads the cells from top to bottom, so a comparison checks the row order and the row count
// together with the text.
std::vector<std::string> Column(const CListCtrl& list, int column) {
    std::vector<std::string> out;
    for (int row = 0; row < list.GetItemCount(); ++row) out.push_back(list.GetItemText(row, column));
    return out;
}
}  // namespace

TEST(PanelRules, StateIconPicturesModeBarActionsAndNaturalOrder) {
    // The index is the state read as four bits. With one bit set the pictures are 211, 215, 219
    // and 223 for states 1, 2, 4 and 8. State 3 gives 227, not the next number after state 2, so
    // the whole table is spelled out.
    const UINT pictures[] = {207, 211, 215, 227, 219, 231, 239, 251, 223, 235, 243, 255, 247, 259, 270, 263};
    for (unsigned state = 0; state < 16; ++state) EXPECT_EQ(pictures[state], ModeStatePicture(state)) << state;
    // 16 is the first value past the table. 20 would be state 4 if only its low four bits were
    // used, so 206 instead of 219 shows that nothing is masked off.
    EXPECT_EQ(206u, ModeStatePicture(16));
    EXPECT_EQ(206u, ModeStatePicture(20));

    // The first three numbers are the present play state and the requested mode and position, the
    // last two are what the pressed button stands for. Mode 1 with position 1 is the whole image,
    // mode 4 with position 1 to 4 is a quadrant.
    struct Case {
        int play, mode, position, buttonMode, buttonPosition;
        ModeBarAction action;
    } cases[] = {
        {0, 1, 1, 4, 3, kModeBarChangeAndStart},     // not sending: always the button's split
        {0, 4, 2, 4, 2, kModeBarChangeAndStart},
        {1, 4, 2, 4, 2, kModeBarStart},              // the same quadrant again
        {2, 4, 2, 4, 2, kModeBarStart},
        {1, 1, 1, 4, 3, kModeBarChangeAndStart},
        {2, 1, 1, 4, 3, kModeBarResumeChangeStart},  // paused: Pause first
        {1, 1, 1, 1, 1, kModeBarStart},              // whole image again
        {1, 1, 2, 1, 1, kModeBarNothing},            // whole image with another position
        {1, 4, 4, 1, 1, kModeBarChangeAndStart},
        {2, 4, 1, 1, 1, kModeBarResumeChangeStart},
        {1, 3, 1, 1, 1, kModeBarNothing},            // another requested mode
        {1, 3, 1, 4, 1, kModeBarChangeAndStart},
        {3, 1, 1, 4, 1, kModeBarNothing},            // another play state
    };
    // The failing row is printed as play state, present split and button split, since the loop
    // gives all rows the same source line.
    for (const Case& c : cases)
        EXPECT_EQ(c.action, ModeBarActionOf(c.play, c.mode, c.position, c.buttonMode, c.buttonPosition))
            << c.play << " " << c.mode << "," << c.position << " -> " << c.buttonMode << "," << c.buttonPosition;

    EXPECT_EQ((Strings{"10.0.0.2", "192.168.0.9", "192.168.0.10"}),
              NaturalOrder({"192.168.0.10", "192.168.0.9", "10.0.0.2"}));
    // Equal entries are both kept, so the ordering must not drop duplicates.
    EXPECT_EQ((Strings{"10.0.0.2", "10.0.0.9", "10.0.0.10", "10.0.0.10"}),
              NaturalOrder({"10.0.0.10", "10.0.0.9", "10.0.0.10", "10.0.0.2"}));
}

TEST_F(Panels, ModeBarQuadrantThreeWhilePausedOnTheWholeImageResumesThenPlaysQuadrantThree) {
    CModeSetDlg& bar = *dlg.m_pModeSetDlg;
    Sessions({{"127.0.0.41", 1}});
    // Play state 2 is paused. The request is still the whole image at this point, which makes this
    // the row {2, 1, 1, 4, 3} of the rule table above.
    dlg.m_nPlayState = 2;
    dlg.ShowModeBarAt(POINT{10, 10}, TRUE);
    // The button array counts from 0, so index 2 is quadrant 3.
    bar.m_btnQuad[2].CallClickHandler();
    // The last number of Play is 1 for the whole image and 3 plus the quadrant otherwise, here 3 +
    // 3 = 6. The pause has to be lifted before the new split is asked for, so the order of the two
    // commands matters.
    EXPECT_EQ((Strings{"Pause\t0", "Play\t127.0.0.41\t6"}), Received());
    EXPECT_EQ(4, dlg.m_nDisplayMode);
    EXPECT_EQ(3, dlg.m_nDisplayPosition);
    EXPECT_EQ(1, dlg.m_nActiveDisplayMode) << "the previous request is kept as the active one";
    EXPECT_EQ(1, dlg.m_nActiveDisplayPosition);
    EXPECT_FALSE(bar.IsWindowVisible()) << "the Pause button hides the bar";

    // Playing in quadrant 3: the same button presses Start with the request unchanged (a stop),
    // and the bar stays open.
    dlg.ShowModeBarAt(POINT{10, 10}, TRUE);
    // The state is set by hand to what it would be once the engine plays quadrant 3. The active
    // split now equals the requested one, which is the "same quadrant again" case.
    dlg.m_nPlayState = 1;
    dlg.m_nActiveDisplayMode = 4;
    dlg.m_nActiveDisplayPosition = 3;
    // Both click guards are moved one second back. The first click of this test was just now, and
    // without this the second would be dropped as a repeat.
    bar.m_dwLastClickTick = dlg.m_dwLastStartClick = ::GetTickCount() - 1000;
    bar.m_btnQuad[2].CallClickHandler();
    EXPECT_EQ((Strings{"Stop\t127.0.0.41"}), Received());
    EXPECT_EQ(4, dlg.m_nDisplayMode);
    EXPECT_EQ(3, dlg.m_nDisplayPosition);
    EXPECT_TRUE(bar.IsWindowVisible()) << "a choice leaves the bar open";
    EXPECT_EQ(0, dlg.m_bStartFromModeBar);
}

TEST_F(Panels, ModeBarClicksWithinSevenHundredFiftyMillisecondsActOnceAndAnotherModeratorRefuses) {
    CModeSetDlg& bar = *dlg.m_pModeSetDlg;
    Sessions({{"127.0.0.42", 1}});
    dlg.m_nPlayState = 1;
    bar.m_btnQuad[1].CallClickHandler();
    // Quadrant 2 goes out as 3 + 2 = 5.
    EXPECT_EQ((Strings{"Play\t127.0.0.42\t5"}), Received());
    // A second click on another button 500 ms later (Start's own guard out of the way).
    bar.m_dwLastClickTick = ::GetTickCount() - 500;
    // Start's guard is moved out of reach so that only the bar's own limit can swallow this click.
    // 500 ms is inside the 750 ms limit.
    dlg.m_dwLastStartClick = ::GetTickCount() - 1000;
    bar.m_btnQuad[3].CallClickHandler();
    EXPECT_TRUE(Received().empty());
    EXPECT_EQ(2, dlg.m_nDisplayPosition) << "the ignored click changed nothing";
    // 760 ms lies just past the limit, so the same button that was ignored above must now act and
    // send 3 + 4 = 7.
    bar.m_dwLastClickTick = ::GetTickCount() - 760;
    dlg.m_dwLastStartClick = ::GetTickCount() - 1000;
    bar.m_btnQuad[3].CallClickHandler();
    EXPECT_EQ((Strings{"Play\t127.0.0.42\t7"}), Received());

    // A moderator is present and it is not this PC, which is the one combination this part needs.
    dlg.m_bModeratorPresent = 1;
    dlg.m_bModeratorIsSelf = 0;
    // Takes away notices posted earlier, so that the count of one below belongs to the click.
    TakePosted(WM_PJT_CONNECT_MESSAGE);
    // The whole image button and a quadrant button are both tried, because each choice has to be
    // refused. The guards are reset in each round so that the refusal comes from the moderator and
    // not from a click too soon after the last.
    for (CBitmapBtn* b : {&bar.m_btnWhole, &bar.m_btnQuad[0]}) {
        bar.m_dwLastClickTick = dlg.m_dwLastStartClick = ::GetTickCount() - 1000;
        b->CallClickHandler();
        EXPECT_EQ(21, dlg.m_nMessageID);
        EXPECT_EQ(1u, TakePosted(WM_PJT_CONNECT_MESSAGE));
    }
    EXPECT_TRUE(Received().empty());
}

TEST_F(Panels, ModeBarStateIconLayoutAndMouseHookReports) {
    CModeSetDlg& bar = *dlg.m_pModeSetDlg;
    EXPECT_EQ(bar.Picture(207), bar.m_btnState.m_hBmpNormal) << "picture 207 at start";
    // The states follow the picture table: 5 gives 231 and 8 gives 223, while 20 is out of range
    // and gives 206. 8 comes last to show that a known state is taken up again after the fallback.
    for (auto c : {std::pair<WPARAM, UINT>{5, 231}, {20, 206}, {8, 223}}) {
        dlg.PostModeSetState(c.first, 1);
        // The state is posted, not set directly, so messages must be pumped until it lands. The
        // wait ends after a second, and the checks below then report the failure.
        PumpUntil([&] { return bar.m_nStatePicture == c.second; }, 1000);
        ASSERT_NE(nullptr, bar.Picture(c.second)) << "the skin library has picture " << c.second;
        EXPECT_EQ(bar.Picture(c.second), bar.m_btnState.m_hBmpNormal) << "state " << c.first;
        // The icon uses one picture for both looks, so disabling it must not change what is shown.
        EXPECT_EQ(bar.Picture(c.second), bar.m_btnState.m_hBmpDisabled);
    }

    // Left edge of a button in the bar's own client coordinates. GetWindowRect gives screen
    // coordinates, which would shift with the place of the bar.
    auto x = [&](CWnd& w) {
        RECT rc;
        ::GetWindowRect(w.m_hWnd, &rc);
        POINT p = {rc.left, rc.top};
        ::ScreenToClient(bar.m_hWnd, &p);
        return p.x;
    };
    // This direction puts the whole image button at the right end and the state icon at the left.
    // The buttons are 32 apart, from 163 down to 35, and the icon sits at 1.
    bar.LayoutButtons(0);
    EXPECT_EQ((std::vector<int>{163, 131, 99, 67, 35, 1}),
              (std::vector<int>{x(bar.m_btnWhole), x(bar.m_btnQuad[0]), x(bar.m_btnQuad[1]), x(bar.m_btnQuad[2]),
                                x(bar.m_btnQuad[3]), x(bar.m_btnState)}));
    // Showing the bar lays it out again, here the other way round: the buttons run from 1 to 129
    // in steps of 32 and the icon ends up at 163.
    dlg.ShowModeBarAt(POINT{200, 50}, TRUE);
    EXPECT_EQ((std::vector<int>{1, 33, 65, 97, 129, 163}),
              (std::vector<int>{x(bar.m_btnWhole), x(bar.m_btnQuad[0]), x(bar.m_btnQuad[1]), x(bar.m_btnQuad[2]),
                                x(bar.m_btnQuad[3]), x(bar.m_btnState)}));
    RECT rc;
    ::GetWindowRect(bar.m_hWnd, &rc);
    EXPECT_EQ(200, rc.left);
    EXPECT_EQ(196, rc.right - rc.left) << "sized to its background 269";

    // A move over the bar stamps the activity; a press inside keeps it, one outside hides it.
    dlg.m_dwModeBarTick = 0;
    // The point is given in screen coordinates packed into one value, five pixels inside the
    // corner of the bar. The effect arrives through the message queue, hence the pump after it.
    dlg.OnMouseHook(WM_MOUSEMOVE, MAKELPARAM(rc.left + 5, rc.top + 5));
    PumpUntil([&] { return dlg.m_dwModeBarTick != 0; }, 1000);
    EXPECT_NE(0u, dlg.m_dwModeBarTick);
    dlg.OnMouseHook(WM_LBUTTONDOWN, MAKELPARAM(rc.left + 5, rc.top + 5));
    // The condition is never true, so this pumps for the full 100 ms. A hide that was wrongly set
    // off by the press gets time to happen before the check.
    PumpUntil([] { return false; }, 100);
    EXPECT_TRUE(bar.IsWindowVisible());
    // A right press on a non-client area is used on purpose: the bar must react to presses other
    // than a plain left click in a client area.
    dlg.OnMouseHook(WM_NCRBUTTONDOWN, MAKELPARAM(rc.right + 50, rc.bottom + 50));
    PumpUntil([&] { return !bar.IsWindowVisible(); }, 1000);
    EXPECT_FALSE(bar.IsWindowVisible());
}

TEST_F(Panels, ProjectorListPlayAsksForLanUpToThreeRoundsThenPlays) {
    SimProjector onLan("127.0.0.43", "input|11\n", dir.path());
    SimProjector never("127.0.0.44", "input|3\ninput|after-set|99\n", dir.path());
    ASSERT_TRUE(onLan.Ready() && never.Ready());
    Sessions({{"127.0.0.43", 1}, {"127.0.0.44", 1}});
    HWND panel = dlg.m_pMultiProjectorControl->m_hWnd;
    ::SendMessageA(panel, WM_MULTIPROJECTOR_PLAY, 0, (LPARAM)Address("127.0.0.43"));
    EXPECT_EQ((Strings{"Play\t127.0.0.43\t1"}), Received());
    // The first answer is accepted, so one query is made and no set follows.
    EXPECT_EQ((Strings{"9720 2000 get"}), onLan.Requests());
    EXPECT_EQ(1, dlg.m_bPlayFromPanel);

    // The flag is cleared so that the second Play has to raise it again by itself.
    dlg.m_bPlayFromPanel = 0;
    ::SendMessageA(panel, WM_MULTIPROJECTOR_PLAY, 0, (LPARAM)Address("127.0.0.44"));
    EXPECT_EQ((Strings{"Play\t127.0.0.44\t1"}), Received());
    // Three rounds of get and set, with no get after the last set. Play goes out all the same, so
    // an input that will not switch delays playing but does not prevent it.
    EXPECT_EQ((Strings{"9720 2000 get", "9720 2000 set", "9720 2000 get", "9720 2000 set", "9720 2000 get",
                       "9720 2000 set"}),
              never.Requests());
    EXPECT_EQ(1, dlg.m_bPlayFromPanel);

    ::SendMessageA(panel, WM_MULTIPROJECTOR_STOP, 0, (LPARAM)Address("127.0.0.43"));
    EXPECT_EQ((Strings{"Stop\t127.0.0.43"}), Received());
    EXPECT_EQ((Strings{"9720 2000 get"}), onLan.Requests()) << "Stop checks no input";
    std::string log = TodaysLog(dir);
    EXPECT_NE(std::string::npos, log.find("Send : Play(127.0.0.44, 1)"));
    EXPECT_NE(std::string::npos, log.find("Send : Stop(127.0.0.43)"));
}

TEST_F(Panels, ProjectorListDisconnectIsExpectedBeforeItGoesAndTheRowLeavesWithTheSessionList) {
    dlg.OnUpdateSessionListStart();
    // The field after the address is the session's state and the last one its index in the list.
    dlg.OnUpdateSessionList({"UpdateSessionList", "PJ-0", "1", "10.0.0.5", "0", "0"});
    dlg.OnUpdateSessionList({"UpdateSessionList", "PJ-1", "1", "10.0.0.6", "0", "1"});
    dlg.OnUpdateSessionListEnd();
    ASSERT_EQ((Strings{"10.0.0.5", "10.0.0.6"}), Column(g_ListMultiProjector, 0));

    ::SendMessageA(dlg.m_pMultiProjectorControl->m_hWnd, WM_MULTIPROJECTOR_DISCONNECT, 0,
                   (LPARAM)Address("10.0.0.6"));
    // The address has to be noted as soon as the command goes out. Otherwise the end of the
    // session would look like a lost connection and raise a notice.
    EXPECT_EQ((Strings{"10.0.0.6"}), dlg.m_arrExpectedDisconnect);
    EXPECT_EQ((Strings{"Disconnect\t10.0.0.6"}), Received());
    EXPECT_EQ(2, g_ListMultiProjector.GetItemCount()) << "the row stays until the session list drops it";

    dlg.OnUpdateSessionListStart();
    dlg.OnUpdateSessionList({"UpdateSessionList", "PJ-0", "1", "10.0.0.5", "0", "0"});
    dlg.OnUpdateSessionListEnd();
    EXPECT_EQ((Strings{"10.0.0.5"}), Column(g_ListMultiProjector, 0));
    // The entry is taken off later through the message loop, not inside the list update, so it is
    // waited for.
    PumpUntil([&] { return dlg.m_arrExpectedDisconnect.empty(); }, 2000);
    EXPECT_TRUE(dlg.m_arrExpectedDisconnect.empty()) << "the end was taken as expected: no notice";
}

TEST_F(Panels, ProjectorListSortsByColumnRefreshesNamesWhenShownAndClosesByItsWaysOnly) {
    CMultiProjectorControl& panel = *dlg.m_pMultiProjectorControl;
    // The sort order is static and outlives a panel, so a test must set it or it depends on what
    // ran before. A click flips the stored value and then sorts: 1 makes the first click
    // descending, 0 makes it ascending.
    CMultiProjectorControl::s_nSortOrder[0] = 1;
    CMultiProjectorControl::s_nSortOrder[1] = 0;
    dlg.AddProjectorRow("10.0.0.9", "beta", 0);
    dlg.AddProjectorRow("10.0.0.10", "Alpha", 1);
    dlg.AddProjectorRow("10.0.0.2", "gamma", 0);
    panel.OnColumnClick(0);
    // Addresses sort in natural order too: 10, 9, 2 going down, where plain text would give 9, 2,
    // 10.
    EXPECT_EQ((Strings{"10.0.0.10", "10.0.0.9", "10.0.0.2"}), Column(g_ListMultiProjector, 0)) << "first: descending";
    panel.OnColumnClick(0);
    EXPECT_EQ((Strings{"10.0.0.2", "10.0.0.9", "10.0.0.10"}), Column(g_ListMultiProjector, 0));
    panel.OnColumnClick(1);
    EXPECT_EQ((Strings{"Alpha", "beta", "gamma"}), Column(g_ListMultiProjector, 1)) << "names: ascending first";

    // The connected target carries a newer name than the row that was added as "beta". Showing the
    // panel has to bring the two into line by address.
    stConnectIpData t{};
    t.dwProjectorAddress = Address("10.0.0.9");
    std::strcpy(t.szName, "Beta Room");
    dlg.m_arrConnectedTarget.Add(t);
    ::EnableWindow(dlg.m_hWnd, FALSE);
    // The main window is disabled before the panel is shown, as it would be behind a modal window.
    // Closing the panel must enable it again.
    dlg.ShowProjectorList();
    EXPECT_EQ((Strings{"Alpha", "Beta Room", "gamma"}), Column(g_ListMultiProjector, 1));

    ::SetFocus(g_ListMultiProjector.m_hWnd);
    ::SendMessageA(panel.m_hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    ::SendMessageA(panel.m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_TRUE(panel.IsWindowVisible()) << "Enter on the list and Esc do nothing";
    ::SetFocus(panel.m_btnClose.m_hWnd);
    ::SendMessageA(panel.m_hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_FALSE(panel.IsWindowVisible()) << "Enter on Close closes";
    EXPECT_TRUE(::IsWindowEnabled(dlg.m_hWnd));
}

namespace {
// One engine session list run with these (address, state) entries.
void SessionListRun(COrbicast5Dlg& dlg, std::initializer_list<std::pair<const char*, int>> sessions) {
    // Feeds the dialog the way the engine does: a start, one update for each session and an end.
    // An empty list gives only start and end, which means that no session is left.
    dlg.OnUpdateSessionListStart();
    int index = 0;
    for (const auto& s : sessions) {
        // The two numbers are kept in named strings because the update receives bare pointers into
        // them.
        std::string state = std::to_string(s.second), at = std::to_string(index++);
        dlg.OnUpdateSessionList({"UpdateSessionList", "PJ", "1", s.first, state.c_str(), at.c_str()});
    }
    dlg.OnUpdateSessionListEnd();
}
}  // namespace

TEST_F(Panels, ProjectorListPanelGoesWhenTwoSessionsEndAtOnce) {
    SessionListRun(dlg, {{"10.0.0.5", 0}, {"10.0.0.6", 0}});
    dlg.ShowProjectorList();
    ::EnableWindow(dlg.m_hWnd, FALSE);
    // The count falls from two to none in one run, without passing through the single session
    // case. The panel must still go, or the main window would stay disabled.
    SessionListRun(dlg, {});
    EXPECT_FALSE(dlg.IsProjectorListVisible());
    EXPECT_TRUE(::IsWindowEnabled(dlg.m_hWnd));
}

TEST_F(Panels, SoundTurnedOnIsTurnedOffOnceByAQuadrantAndNotSentTwiceWhenTwoBecomeOne) {
    stConnectIpData t{};
    t.dwProjectorAddress = Address("10.0.0.5");
    // The target must carry the feature and model data before the list run, since the sound
    // decision is taken for the connected projector.
    t.nModelType = 0x2001;
    t.wFeature[2] = 1;  // sound on the whole image
    stConnectIpData u = t;
    u.dwProjectorAddress = Address("10.0.0.6");
    dlg.m_arrConnectedTarget = {t};
    SessionListRun(dlg, {{"10.0.0.5", 0}});
    Received();
    dlg.WindowProc(PM_SOUND_ON, 0, 0);
    EXPECT_EQ((Strings{"Audio\t1"}), Received());
    // 0x85 is 128 + 5: the session is shown, and 5 is the number of quadrant 2, as in the Play
    // command. The feature set above covers the whole image only, so the sound must go off.
    SessionListRun(dlg, {{"10.0.0.5", 0x85}});
    EXPECT_EQ((Strings{"Audio\t0"}), Received()) << "shown in quadrant 2";
    // The same state again is no change, so a repeated list must not send the command a second
    // time.
    SessionListRun(dlg, {{"10.0.0.5", 0x85}});
    EXPECT_TRUE(Received().empty());

    // Two sessions become one shown in a quadrant: sound stays off, nothing goes out.
    dlg.m_arrConnectedTarget = {t, u};
    // With two sessions the sound is off, which gives the step to one session below a known start.
    SessionListRun(dlg, {{"10.0.0.5", 0}, {"10.0.0.6", 0}});
    Received();
    EXPECT_EQ(0, dlg.m_bSoundSent);
    SessionListRun(dlg, {{"10.0.0.5", 0x85}});
    EXPECT_TRUE(Received().empty());
    EXPECT_EQ(0, dlg.m_bSoundSent);
    // State 0 means no quadrant is in use any more. The sound was never turned off by the user, so
    // it comes back without a new PM_SOUND_ON.
    SessionListRun(dlg, {{"10.0.0.5", 0}});
    EXPECT_EQ((Strings{"Audio\t1"}), Received()) << "the whole image again";
}

TEST_F(Panels, PauseAndAReleaseWithoutItsNoticeEndWithTheLastSession) {
    SessionListRun(dlg, {{"10.0.0.5", 1}});
    // The pause is brought in through the engine's success notice. The release flag is set by
    // hand, as if its own notice had not come.
    dlg.WindowProc(WM_NOTIFY_VOQPAUSE_SUCCESS, 0, 0);
    dlg.m_bModeratorReleased = 1;
    SessionListRun(dlg, {});
    // Both flags belong to the sessions that have ended. Left standing, they would carry over to
    // the next session, which starts below.
    EXPECT_EQ(0, dlg.m_bPaused);
    EXPECT_EQ(0, dlg.m_bModeratorReleased);
    SessionListRun(dlg, {{"10.0.0.7", 1}});
    EXPECT_EQ(1, dlg.m_nPlayState) << "the new session plays, not paused";
    Received();
    // Clearing the click time lets the Pause button act at once.
    dlg.m_dwLastStartClick = 0;
    dlg.m_btnPause.CallClickHandler();
    // Pause with 1 pauses, while the 0 sent by the paused mode bar resumes. A leftover pause flag
    // would turn this into a resume.
    EXPECT_EQ((Strings{"Pause\t1"}), Received());
}

namespace {
// The moderator panel with two clients of projector 0 listed.
class ModeratorPanel : public Panels {
protected:
    // Runs the base set-up first, since the panel exists only after CreatePanels. The clients are
    // cleared before the two known ones are put in, and the rows appear with the final list
    // update.
    void SetUp() override {
        Panels::SetUp();
        panel = dlg.m_pModeratorControl;
        // Static like the order of the projector list: with 1 stored for the name column, the
        // first click on it sorts descending.
        CModeratorControl::s_nSortOrder[0] = 1;
        CModeratorControl::s_nSortOrder[1] = 0;
        dlg.SetModeratorSelectedProjector(0);
        dlg.ModeratorClearClients();
        Clients({{"10.1.1.1", 0}, {"10.1.1.2", 0}});
        dlg.m_arrClientUserName.push_back(User("10.1.1.1", "Alice  "));
        dlg.m_arrClientUserName.push_back(User("10.1.1.2", "Bob"));
        dlg.ModeratorClientListUpdated();
    }
    static stClientUserName User(const char* address, const char* name) {
        stClientUserName u{};
        std::strcpy(u.szAddress, address);
        std::strcpy(u.szUserName, name);
        return u;
    }
    // Replaces the stored clients of projector 0 and nothing else. The panel takes note of them
    // only when ModeratorClientListUpdated is called, as Confirm does.
    void Clients(std::initializer_list<std::pair<const char*, int>> clients) {
        dlg.m_arrClientInfo[0].clear();
        for (const auto& c : clients) {
            stClientInfo info{};
            std::strcpy(info.szAddress, c.first);
            std::snprintf(info.szName, sizeof(info.szName), "PC %s", c.first);
            info.nState = c.second;
            dlg.m_arrClientInfo[0].push_back(info);
        }
    }
    // Slot 0 is the whole image and slots 1 to 4 are the quadrants. On the wire slot 0 is 1 and a
    // quadrant is 3 plus its number, so slot 2 is sent as 5.
    CToggleBtn& Slot(int index) { return panel->m_btnSlot[index]; }
    // The engine's client list with these states: confirms what it shows.
    void Confirm(std::initializer_list<std::pair<const char*, int>> clients) {
        Clients(clients);
        dlg.ModeratorClientListUpdated();
    }
    CModeratorControl* panel = nullptr;
};
}  // namespace

TEST_F(ModeratorPanel, ListsTheClientsWithTheirUserNamesAndSortsByHeader) {
    EXPECT_EQ((Strings{"Alice", "Bob"}), Column(g_ModeratorList, 0)) << "trailing blanks removed";
    EXPECT_EQ((Strings{"10.1.1.1", "10.1.1.2"}), Column(g_ModeratorList, 1));
    panel->OnColumnClick(0);
    EXPECT_EQ((Strings{"Bob", "Alice"}), Column(g_ModeratorList, 0)) << "first click on the name: descending";
    panel->OnColumnClick(0);
    EXPECT_EQ((Strings{"Alice", "Bob"}), Column(g_ModeratorList, 0));
    // The change must reach the row that is already there, found by its address, without a new
    // client list.
    dlg.ModeratorSetClientUserName("10.1.1.2", "Robert", FALSE);
    EXPECT_EQ((Strings{"Alice", "Robert"}), Column(g_ModeratorList, 0));
}

TEST_F(ModeratorPanel, QuadrantTwoOnWhileTheWholeImageIsOnSendsItsOffThenTheQuadrantAndOnlyThatWaits) {
    // The dropped text has the form of a list row: the name, a tab and the address.
    ASSERT_TRUE(Slot(0).DropText("Alice\t10.1.1.1"));
    Slot(0).TurnOn();
    EXPECT_EQ((Strings{"ModeratorPlay\t10.1.1.1\t1"}), Received());
    // After a change is sent, the panel waits for a client list that shows it. Until then this
    // flag holds back further changes.
    EXPECT_EQ(1, dlg.m_bConferenceChanging);
    Confirm({{"10.1.1.1", 129}, {"10.1.1.2", 0}});  // 128 + 1: shown on the whole image
    EXPECT_EQ(0, dlg.m_bConferenceChanging);

    // The click handler is a plain callback that gets its panel as a DWORD, so the pointer has to
    // fit into 32 bits.
    panel->OnButton4PCClicked(reinterpret_cast<DWORD>(panel));
    EXPECT_EQ(4, panel->m_nLayout);
    ASSERT_TRUE(Slot(2).DropText("Bob\t10.1.1.2"));
    Slot(2).TurnOn();
    // The last number 0 turns a client off. The whole image must be given up before the quadrant
    // is asked for, so the off comes first.
    EXPECT_EQ((Strings{"ModeratorPlay\t10.1.1.1\t0", "ModeratorPlay\t10.1.1.2\t5"}), Received());
    EXPECT_EQ(0, Slot(0).m_bOn);
    EXPECT_EQ(1, dlg.m_bConferenceChanging);
    // The pending slot is kept as the number sent to the engine, 5, and not as the slot index 2.
    // The turn-off of slot 0 is not waited for.
    EXPECT_EQ(5, dlg.m_nConferencePendingSlot);
    EXPECT_EQ("10.1.1.2", dlg.m_strConferencePendingAddress);
    EXPECT_NE(std::string::npos, TodaysLog(dir).find("Send : ModeratorPlay(10.1.1.2, 5)"));

    // While it waits: another slot, a drop, Clear and Release change nothing.
    ASSERT_FALSE(Slot(1).DropText("Alice\t10.1.1.1"));
    // The slot is given a label so that the pending change, and not an empty slot, has to be what
    // stops the click.
    Slot(0).m_strLabel = "x";
    Slot(0).TurnOn();
    panel->OnButtonClearClicked();
    panel->OnButtonReleaseClicked();
    EXPECT_TRUE(Received().empty());
    EXPECT_EQ(0, Slot(0).m_bOn);
    EXPECT_EQ("10.1.1.2", Slot(2).m_strAddress);
    EXPECT_EQ(0, dlg.m_bModeratorReleased);

    // 133 is 128 + 5, shown in quadrant 2, which matches the pending number and address and so
    // ends the wait.
    Confirm({{"10.1.1.1", 0}, {"10.1.1.2", 133}});
    EXPECT_EQ(0, dlg.m_bConferenceChanging);
    EXPECT_EQ(0, panel->m_bBlinkPhase[2]);
    // The quadrant label has fewer blank lines above the name than the one of the larger whole
    // image slot.
    EXPECT_EQ("\nBob\n\n10.1.1.2", Slot(2).m_strLabel);
}

TEST_F(ModeratorPanel, AClientThatLeavesLosesItsRowAndItsSlotsAndAnOnSlotSendsItsOff) {
    ASSERT_TRUE(Slot(0).DropText("Alice\t10.1.1.1"));
    Slot(0).TurnOn();
    // The turn-on has to be confirmed first, or the pending change would block the drops that
    // follow.
    Confirm({{"10.1.1.1", 129}, {"10.1.1.2", 0}});
    ASSERT_TRUE(Slot(1).DropText("Alice\t10.1.1.1"));  // assigned only
    ASSERT_TRUE(Slot(3).DropText("Bob\t10.1.1.2"));
    Received();

    Confirm({{"10.1.1.2", 0}});
    EXPECT_EQ((Strings{"ModeratorPlay\t10.1.1.1\t0"}), Received()) << "once, from the slot that was on";
    EXPECT_EQ((Strings{"10.1.1.2"}), Column(g_ModeratorList, 1));
    // The stored user name must go as well, or it would remain for an address that is no longer
    // listed.
    ASSERT_EQ(1u, dlg.m_arrClientUserName.size());
    EXPECT_STREQ("10.1.1.2", dlg.m_arrClientUserName[0].szAddress);
    for (int i : {0, 1}) {
        EXPECT_EQ(0, Slot(i).m_bOn);
        EXPECT_TRUE(Slot(i).m_strAddress.empty() && Slot(i).m_strLabel.empty()) << i;
    }
    EXPECT_EQ("10.1.1.2", Slot(3).m_strAddress);
    EXPECT_EQ(0, dlg.m_bConferenceChanging) << "the panel's own turn-off waits for nothing";
}

TEST_F(ModeratorPanel, NothingSentMeansNothingPendingAndAnUnconfirmedChangeIsGivenUp) {
    ASSERT_TRUE(Slot(0).DropText("Alice\t10.1.1.1"));
    ASSERT_TRUE(Slot(1).DropText("Bob\t10.1.1.2"));
    // The engine link is hidden by clearing the pointer only, so the connection itself stays open.
    // It is put back before Received() and TearDown, which work with it.
    CAsynSvSk* link = dlg.m_pEngineSocket;
    dlg.m_pEngineSocket = nullptr;
    Slot(0).TurnOn();
    EXPECT_EQ(0, dlg.m_bConferenceChanging) << "no engine connection: nothing went out";
    // Turning off is tried as well, since both directions could start a wait that nothing would
    // ever end.
    Slot(0).TurnOff();
    EXPECT_EQ(0, dlg.m_bConferenceChanging);
    dlg.m_pEngineSocket = link;
    EXPECT_TRUE(Received().empty());

    // Sent, and the engine never shows it: the wait ends with the slot as it was.
    Slot(0).TurnOn();
    EXPECT_EQ((Strings{"ModeratorPlay\t10.1.1.1\t1"}), Received());
    ASSERT_EQ(1, dlg.m_bConferenceChanging);
    // The time-out handler is called directly, which spares the test the real waiting time.
    panel->OnTimer(CModeratorControl::kPendingTimer);
    EXPECT_EQ(0, dlg.m_bConferenceChanging);
    EXPECT_EQ(0, Slot(0).m_bOn);
    EXPECT_EQ("\n\n\n\nAlice\n\n10.1.1.1", Slot(0).m_strLabel);
    // ... and the slots work again.
    Slot(0).TurnOn();
    // The client is still assigned after the time-out, so turning the slot on sends the same
    // command as the first time.
    EXPECT_EQ((Strings{"ModeratorPlay\t10.1.1.1\t1"}), Received());
    EXPECT_EQ(1, dlg.m_bConferenceChanging);
}

TEST_F(ModeratorPanel, ReleaseHandsModeratorModeBackEmptiesTheSlotsAndGivesTheMainWindowBack) {
    ASSERT_TRUE(Slot(0).DropText("Alice\t10.1.1.1"));
    Slot(0).TurnOn();
    Confirm({{"10.1.1.1", 129}, {"10.1.1.2", 0}});
    Received();
    // The layout is changed to four while slot 0 is on, so that the release has both a picture to
    // turn off and a layout to set back.
    panel->OnButton4PCClicked(reinterpret_cast<DWORD>(panel));
    ::EnableWindow(dlg.m_hWnd, FALSE);
    dlg.ShowModeratorPanel();
    // Empties the queue so that the single message counted below comes from the release.
    TakePosted(WM_SETMODERATOR_OFF);
    panel->OnButtonReleaseClicked();
    EXPECT_EQ(1u, TakePosted(WM_SETMODERATOR_OFF));
    EXPECT_EQ(1, dlg.m_bModeratorReleased);
    EXPECT_EQ((Strings{"ModeratorPlay\t10.1.1.1\t0"}), Received());
    // The off command sent by the release must not start a wait, because after it the panel is
    // hidden and its slots are empty.
    EXPECT_EQ(0, dlg.m_bConferenceChanging);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(Slot(i).m_strAddress.empty()) << i;
    EXPECT_EQ(1, panel->m_nLayout);
    EXPECT_FALSE(panel->IsWindowVisible());
    EXPECT_TRUE(::IsWindowEnabled(dlg.m_hWnd));
}

namespace {
// Runs action on the first visible picker of this process once it is up,
// while the modal loop that shows it runs.
HWND WaitForPicker() { return WaitForOwnWindowWith(IDC_PICK_COMBO, 0); }
// A timer procedure gets no argument of the caller's, so the action and the result pass through
// globals.
std::function<void(HWND)> g_onPicker;
bool g_pickerLeftOpen = false;
UINT_PTR g_forceCloseTimer = 0;
// A picker that the way under test did not end is closed, so the test goes on.
void CALLBACK ForceClosePicker(HWND, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(nullptr, id);
    // Reached when a picker is still up three seconds after the action. The flag tells the test,
    // and the Cancel command ends the modal loop that would otherwise block the whole run.
    if (HWND picker = WaitForPicker()) {
        g_pickerLeftOpen = true;
        ::PostMessageA(picker, WM_COMMAND, MAKEWPARAM(IDC_PICK_CANCEL, BN_CLICKED), 0);
    }
}
// Called every 50 ms until a picker is up. The timer is stopped before the action runs, so
// messages handled during the action cannot start it a second time.
void CALLBACK PickerTimer(HWND, UINT, UINT_PTR id, DWORD) {
    HWND picker = WaitForPicker();
    if (!picker) return;
    ::KillTimer(nullptr, id);
    if (g_onPicker) g_onPicker(picker);
    // Set even when the action has already ended the picker. The modal loop cannot return before
    // this procedure does, so RunPickerWith gets the timer's number and stops it.
    g_forceCloseTimer = ::SetTimer(nullptr, 0, 3000, ForceClosePicker);
}
// Shows the picker through the Web button and runs action on it.
void RunPickerWith(COrbicast5Dlg& dlg, const std::function<void(HWND)>& action) {
    g_onPicker = action;
    g_pickerLeftOpen = false;
    // The timer has to be started before the button handler, which does not return until the
    // picker is closed. It has no window, so the picker's own message loop serves it.
    UINT_PTR wait = ::SetTimer(nullptr, 0, 50, PickerTimer);
    COrbicast5Dlg::OnButtonWebClicked(reinterpret_cast<DWORD>(&dlg));
    ::KillTimer(nullptr, wait);
    ::KillTimer(nullptr, g_forceCloseTimer);
    g_onPicker = nullptr;
}
}  // namespace

TEST_F(Panels, PickerListsTheSessionsInNaturalOrderAndOnlyAChosenDottedAddressIsOpened) {
    // The sessions are given out of order, so the sorted list below cannot come from the order of
    // arrival.
    Sessions({{"10.0.0.10", 1}, {"10.0.0.9", 1}, {"10.0.0.2", 1}});
    Strings listed;
    int selected = -1;
    // One way to end the picker, with the addresses that must then have been opened. An empty list
    // means that nothing may open.
    struct Way {
        const char* name;
        std::function<void(HWND)> end;
        Strings opened;
    } ways[] = {
        {"OK on the second", [](HWND p) {
             ::SendDlgItemMessageA(p, IDC_PICK_COMBO, CB_SETCURSEL, 1, 0);
             ::SendMessageA(p, WM_COMMAND, MAKEWPARAM(IDC_PICK_OK, BN_CLICKED), 0);
         }, {"http://10.0.0.9/"}},
        {"Cancel", [](HWND p) { ::SendMessageA(p, WM_COMMAND, MAKEWPARAM(IDC_PICK_CANCEL, BN_CLICKED), 0); }, {}},
        {"window close", [](HWND p) { ::SendMessageA(p, WM_CLOSE, 0, 0); }, {}},
        {"close box", [](HWND p) {
             // The point is in client coordinates. The hit test takes screen coordinates and the
             // button messages take client ones, so both forms are needed.
             POINT box = {216, 12};
             POINT screen = box;
             ::ClientToScreen(p, &screen);
             ::SendMessageA(p, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
             ::SendMessageA(p, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(box.x, box.y));
             ::SendMessageA(p, WM_LBUTTONUP, 0, MAKELPARAM(box.x, box.y));
         }, {}},
    };
    for (const Way& way : ways) {
        platform.opened.clear();
        listed.clear();
        RunPickerWith(dlg, [&](HWND p) {
            // The list and the selection are read before the way under test runs, since the combo
            // box may be gone afterwards.
            HWND combo = ::GetDlgItem(p, IDC_PICK_COMBO);
            for (int i = 0; i < (int)::SendMessageA(combo, CB_GETCOUNT, 0, 0); ++i) {
                char text[32] = {0};
                ::SendMessageA(combo, CB_GETLBTEXT, i, (LPARAM)text);
                listed.push_back(text);
            }
            selected = (int)::SendMessageA(combo, CB_GETCURSEL, 0, 0);
            way.end(p);
        });
        EXPECT_FALSE(g_pickerLeftOpen) << way.name << " ends the picker";
        EXPECT_EQ((Strings{"10.0.0.2", "10.0.0.9", "10.0.0.10"}), listed) << way.name;
        EXPECT_EQ(0, selected) << way.name;
        EXPECT_EQ(way.opened, platform.opened) << way.name;
        // The chosen address is remembered for OK only. The other three ways have to leave it
        // empty, even though OK ran in an earlier round.
        EXPECT_EQ(way.opened.empty() ? "" : "10.0.0.9", dlg.m_strSelectedProjector) << way.name;
    }

    // A picked text that is no dotted address opens nothing.
    Sessions({{"10.0.0.1/evil", 1}, {"10.0.0.3", 1}});
    platform.opened.clear();
    RunPickerWith(dlg, [](HWND p) { ::SendMessageA(p, WM_COMMAND, MAKEWPARAM(IDC_PICK_OK, BN_CLICKED), 0); });
    EXPECT_EQ("10.0.0.1/evil", dlg.m_strSelectedProjector);
    EXPECT_TRUE(platform.opened.empty());
}

namespace {
// Refuses the creation of the n-th dialog window of this thread.
int g_dialogsToPass = 0;
// Handle of the hook, needed to pass calls on to the next one.
HHOOK g_cbt = nullptr;
// A return value other than 0 for HCBT_CREATEWND makes Windows give up creating that window, so
// the panel's own create call fails.
LRESULT CALLBACK RefuseNthDialog(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
        const CBT_CREATEWNDA* create = reinterpret_cast<const CBT_CREATEWNDA*>(lParam);
        // 32770 is the class atom of dialog boxes. The class may be an atom or a pointer to text,
        // so it is compared as a value and not read. The count goes down for dialogs only: with 2,
        // two pass and the third is refused, after which the count is negative and later ones
        // pass.
        if (create->lpcs->lpszClass == MAKEINTATOM(32770) && g_dialogsToPass-- == 0) return 1;
    }
    return ::CallNextHookEx(g_cbt, code, wParam, lParam);
}
}  // namespace

TEST(PanelStart, APanelThatCannotBeCreatedTakesTheOnesBeforeItAndStaysForTheWindowToDelete) {
    LoadMessageCatalog();
    // Each round lets one more panel through, so each of the five is once the one that fails.
    for (int failing = 0; failing < 5; ++failing) {
        COrbicast5Dlg dlg;
        RECT rc = {100, 100, 400, 300};
        ASSERT_TRUE(dlg.CreateEx(0, AfxRegisterWndClass(0), "Orbicast main", WS_POPUP, rc, nullptr, 0));
        g_dialogsToPass = failing;
        // The hook covers this thread and is taken off right after CreatePanels, so no other
        // window creation is refused.
        g_cbt = ::SetWindowsHookExA(WH_CBT, RefuseNthDialog, nullptr, ::GetCurrentThreadId());
        BOOL made = dlg.CreatePanels();
        ::UnhookWindowsHookEx(g_cbt);
        EXPECT_FALSE(made) << failing;
        // Listed in the order of creation, so the index equals the number of dialogs let through
        // before it.
        const CWnd* panels[5] = {dlg.m_pOptionDlg, dlg.m_pModeSetDlg, dlg.m_pConnection508, dlg.m_pModeratorControl,
                                 dlg.m_pMultiProjectorControl};
        for (int i = 0; i < 5; ++i) {
            // Three cases meet here. Panels made before the failure are deleted and their members
            // cleared, later ones were never made, and the failed object is kept without a window.
            if (i == failing) {
                ASSERT_NE(nullptr, panels[i]) << "the failed panel stays in its member";
                EXPECT_EQ(nullptr, panels[i]->m_hWnd);
            } else {
                EXPECT_EQ(nullptr, panels[i]) << "panel " << i << " when " << failing << " fails";
            }
        }
        dlg.DestroyWindow();  // deletes the failed one
        // The first and the last member stand for the round where the kept panel was at either
        // end. Both must be null once the window has gone.
        EXPECT_EQ(nullptr, dlg.m_pOptionDlg);
        EXPECT_EQ(nullptr, dlg.m_pMultiProjectorControl);
    }
    FreeMessageCatalog();
}

TEST_F(Panels, ModeAndModeratorButtonsOpenTheirPanels) {
    Sessions({{"10.0.0.5", 1}});
    // The button handlers are static and take the dialog as a DWORD, just as the button would pass
    // it.
    COrbicast5Dlg::OnButtonModeClicked(reinterpret_cast<DWORD>(&dlg));
    EXPECT_TRUE(dlg.IsModeBarVisible()) << "one session: the screen-mode bar";
    EXPECT_EQ(196, dlg.ModeBarWidth());
    COrbicast5Dlg::OnButtonModeClicked(reinterpret_cast<DWORD>(&dlg));
    EXPECT_FALSE(dlg.IsModeBarVisible()) << "a second click hides it";

    Sessions({{"10.0.0.5", 0}, {"10.0.0.6", 0}});
    COrbicast5Dlg::OnButtonModeClicked(reinterpret_cast<DWORD>(&dlg));
    EXPECT_TRUE(dlg.IsProjectorListVisible()) << "two sessions: the projector list";
    // The list behaves like a modal window, so the main window is disabled while it is up and must
    // be enabled again by closing it.
    EXPECT_FALSE(::IsWindowEnabled(dlg.m_hWnd));
    ::SendMessageA(dlg.m_pMultiProjectorControl->m_hWnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(dlg.IsProjectorListVisible());
    EXPECT_TRUE(::IsWindowEnabled(dlg.m_hWnd));

    Sessions({{"10.0.0.5", 1}});
    stClientInfo client{};
    std::strcpy(client.szAddress, "10.1.1.7");
    std::strcpy(client.szName, "Carol   ");
    // The client is stored before the button is pressed, because the panel lists the clients it
    // finds for the selected projector.
    dlg.m_arrClientInfo[0] = {client};
    // Drains the link so that the SetModerator request below stands alone.
    Received();
    COrbicast5Dlg::OnButtonModeratorClicked(reinterpret_cast<DWORD>(&dlg));
    EXPECT_EQ((Strings{"SetModerator\t10.0.0.5\t1"}), Received());
    EXPECT_EQ(0, dlg.m_pModeratorControl->m_nSelectedProjector);
    EXPECT_EQ((Strings{"10.1.1.7"}), Column(g_ModeratorList, 1)) << "the first session's clients";
    EXPECT_FALSE(dlg.IsModeratorPanelVisible()) << "shown once this PC is moderator";
    COrbicast5Dlg::OnButtonModeratorClicked(reinterpret_cast<DWORD>(&dlg));
    EXPECT_TRUE(dlg.IsModeratorPanelVisible());
    EXPECT_FALSE(::IsWindowEnabled(dlg.m_hWnd));
    dlg.m_pModeratorControl->OnButtonCloseClicked();
    EXPECT_FALSE(dlg.IsModeratorPanelVisible());
    EXPECT_TRUE(::IsWindowEnabled(dlg.m_hWnd));
}

TEST(PanelStart, TheProjectorListLeavesItsImageListToThePanelThatDeletesIt) {
    LoadMessageCatalog();
    {
        // The inner block makes the dialog go out of scope before the message catalog is freed.
        COrbicast5Dlg dlg;
        RECT rc = {100, 100, 400, 300};
        ASSERT_TRUE(dlg.CreateEx(0, AfxRegisterWndClass(0), "Orbicast main", WS_POPUP, rc, nullptr, 0));
        ASSERT_TRUE(dlg.CreatePanels());
        HWND list = g_ListMultiProjector.m_hWnd;
        ASSERT_NE(nullptr, list);
        HIMAGELIST images = ListView_GetImageList(list, LVSIL_SMALL);
        ASSERT_NE(nullptr, images);
        // The list control uses the same image list that the panel object holds. Only one of the
        // two may delete it, and a list view destroys its image lists with itself unless told that
        // they are shared.
        EXPECT_EQ(g_ListMultiProjector.m_hImageList, images);
        EXPECT_EQ(5, ImageList_GetImageCount(images));
        // The list goes first when its window is destroyed: the panel's image list must outlive it.
        ::DestroyWindow(list);
        // The handle is queried after the list window has gone. Still finding all five pictures
        // shows that the image list was not destroyed with it.
        EXPECT_EQ(5, ImageList_GetImageCount(images)) << "the list destroyed the panel's image list";
        dlg.DestroyWindow();
        EXPECT_EQ(nullptr, g_ListMultiProjector.m_hImageList) << "the panel deletes it";
    }
    FreeMessageCatalog();
}

TEST_F(ModeratorPanel, AClientLeavingDuringAPendingChangeLeavesItsSlotOffAndEmpty) {
    // A pending on: the client leaves before the engine shows it.
    ASSERT_TRUE(Slot(0).DropText("Alice\t10.1.1.1"));
    Slot(0).TurnOn();
    ASSERT_EQ(1, dlg.m_bConferenceChanging);
    // The list shows neither the pending change nor its client, so the slot has to be emptied
    // although no confirmation came.
    Confirm({{"10.1.1.2", 0}});
    EXPECT_EQ(0, Slot(0).m_bOn);
    EXPECT_TRUE(Slot(0).m_strAddress.empty());
    // The time-out puts a slot back as it was before the change. Run after the client has left, it
    // must find nothing to put back.
    panel->OnTimer(CModeratorControl::kPendingTimer);
    EXPECT_EQ(0, Slot(0).m_bOn);
    EXPECT_EQ(0, dlg.m_bConferenceChanging);

    // A pending off: the time-out does not turn the emptied slot back on.
    ASSERT_TRUE(Slot(0).DropText("Bob\t10.1.1.2"));
    Slot(0).TurnOn();
    // 129 is 128 + 1, the whole image, so slot 0 is confirmed as on before the turn-off starts a
    // new wait.
    Confirm({{"10.1.1.2", 129}});
    Slot(0).TurnOff();
    ASSERT_EQ(1, dlg.m_bConferenceChanging);
    // Bob leaves while his turn-off is pending. The state before the change was on, so a time-out
    // that simply restored it would light an empty slot.
    Confirm({});
    EXPECT_TRUE(Slot(0).m_strAddress.empty());
    panel->OnTimer(CModeratorControl::kPendingTimer);
    EXPECT_EQ(0, Slot(0).m_bOn);
}
