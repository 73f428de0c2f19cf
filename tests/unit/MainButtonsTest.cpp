// The main buttons in-process: a loopback peer plays the engine, stand-in
// projectors answer the Start button's control-port checks, and a
// message-only window records what the actions post and send.
#include "EngineTranscript.h"
#include "ProjectorSimFixture.h"
#include "app/DottedAddress.h"
#include "app/MainButtonRules.h"
#include "app/MessageCatalog.h"
#include "app/Messages.h"
#include <gtest/gtest.h>
#include <cstring>

namespace {
using Strings = std::vector<std::string>;

// All fields start at zero and only these four are filled. The parse result is not checked, so
// pass well-formed addresses. The default model 0x2001 is one whose Moderator button can be
// enabled; the button-state test passes 0x409 for one where it stays greyed.
stConnectIpData Target(const char* address, int switcher = 0, int model = 0x2001) {
    stConnectIpData t{};
    ParseDottedAddress(address, &t.dwProjectorAddress);
    t.bSwitcher = switcher;
    t.nModelType = model;
    return t;
}

// Each test sets the dialog's fields directly, runs a button action through Click, then reads the
// outcome from three places: the commands that reached the peer, the messages the window recorded
// and the dialog's own fields. Nothing plays the engine's replies by itself, so a test that needs
// one hands the matching message to WindowProc.
class MainButtons : public ::testing::Test {
protected:
    void SetUp() override {
        LoadMessageCatalog();
        dlg.m_bLogEnabled = 1;
        dlg.m_nLogLevel = 255;
        dlg.m_hSessionListMutex = ::CreateMutexA(nullptr, FALSE, nullptr);
        UINT port = StartTestListener(dlg);
        ASSERT_NE(0u, port);
        ASSERT_TRUE(engine.Connect(port));
        // The connection is taken up while messages are pumped, so the test must pump here rather
        // than just wait. Three seconds is the limit.
        ASSERT_TRUE(window.PumpUntil([&] { return dlg.m_pEngineSocket != nullptr; }, 3000));
        // A condition that is never true pumps for the whole 100 ms. What still follows from the
        // connection arrives now and is dropped by the clear below, so it cannot count as a result
        // of a click.
        window.PumpUntil([] { return false; }, 100);
        window.records.clear();
        // Stand-in handles, so that the pictures a button is given can be told apart.
        for (UINT id = 1; id < COrbicast5Dlg::kSkinBitmapSlots; ++id) dlg.m_hSkinBitmap[id] = (HBITMAP)(UINT_PTR)id;
        // Runs after the picture slots are filled, because the tests recognise a picture by the
        // slot number stored as its handle.
        dlg.SetupMainButtons();
        // This is a global and outlives the fixture, so a count left by an earlier test would
        // otherwise decide whether this one sees a change from no session.
        g_nLastSessionCount = 0;
        EngineTexts();  // the options sent when the engine connected
    }
    void TearDown() override {
        // The slots hold plain numbers, not GDI objects. They are emptied first so that nothing
        // later in the teardown can take them for real bitmaps.
        for (HBITMAP& b : dlg.m_hSkinBitmap) b = nullptr;
        // The link ends while the session mutex and the message catalog still exist, the reverse
        // of the order in SetUp.
        EndTestLink(dlg);
        ::CloseHandle(dlg.m_hSessionListMutex);
        // The dialog is a fixture member and is destroyed only after TearDown returns, so it must
        // not keep the closed handle.
        dlg.m_hSessionListMutex = nullptr;
        FreeMessageCatalog();
    }
    void Sessions(std::initializer_list<std::pair<const char*, int>> sessions) { SetSessions(dlg, sessions); }
    // Every command the engine got since the last call.
    Strings EngineTexts() { return ReceivedEngineCommands(dlg, engine.s, m_bytes); }
    // Pumps for 20 ms so that posted messages reach the recorder before they are counted. A test
    // that repeats an action clears window.records itself to start a fresh count.
    size_t Posted(UINT msg) {
        window.PumpUntil([] { return false; }, 20);
        return window.Of(msg).size();
    }
    // The actions are static functions that receive the dialog's address as a DWORD. That holds a
    // whole pointer only in a 32-bit build.
    void Click(void (*action)(DWORD)) { action(reinterpret_cast<DWORD>(&dlg)); }
    // Both signs are required, the state and the grey text colour, so a button that was only half
    // changed counts as not greyed.
    static bool Greyed(const CBitmapBtn& b) { return b.m_nState == 3 && b.m_crText == 0xDCDCDC; }
    // Turns the handle back into the slot number given in SetUp: 108 means the button shows
    // m_hSkinBitmap[108].
    static UINT Normal(const CBitmapBtn& b) { return (UINT)(UINT_PTR)b.m_hBmpNormal; }

    // Declaration order matters. The recorder takes a reference to the dialog and so follows it,
    // and the platform and the folder come before the dialog so that they outlive it on
    // destruction.
    FakePlatform platform;
    ScopedTempDir dir;
    COrbicast5Dlg dlg;
    MainWindowRecorder window{dlg};
    Peer engine;
    std::string m_bytes;
};
}  // namespace

TEST_F(MainButtons, StartClicksWithinSevenHundredFiftyMillisecondsOfTheLastAreIgnored) {
    SimProjector projector("127.0.0.31", "input|11\n", dir.path());
    ASSERT_TRUE(projector.Ready());
    Sessions({{"127.0.0.31", 0}});
    Click(&COrbicast5Dlg::OnButtonStartClicked);
    EXPECT_EQ((Strings{"Play\t127.0.0.31\t1"}), EngineTexts());
    // A single session gets all three checks in this order, with the input at 2000 last. The input
    // already reads 11, so no set follows.
    EXPECT_EQ((Strings{"9720 2884 get", "9720 285A get", "9720 2000 get"}), projector.Requests());

    // The clock moves on by moving the last click's tick back.
    dlg.m_dwLastStartClick -= 500;
    Click(&COrbicast5Dlg::OnButtonStartClicked);
    EXPECT_TRUE(EngineTexts().empty()) << "500 ms after the first";
    // The ignored click must have stored its own tick. Had the first click's tick stayed, the
    // distance would now be 1000 ms, above the limit of 750, and this click would play.
    dlg.m_dwLastStartClick -= 500;
    Click(&COrbicast5Dlg::OnButtonStartClicked);
    EXPECT_TRUE(EngineTexts().empty()) << "500 ms after the ignored second, 1 s after the first: ignored too";
    // 760 is just over the limit, and the real time that passes between the clicks only adds to
    // it.
    dlg.m_dwLastStartClick -= 760;
    Click(&COrbicast5Dlg::OnButtonStartClicked);
    EXPECT_EQ((Strings{"Play\t127.0.0.31\t1"}), EngineTexts());
}

TEST_F(MainButtons, StartWithThreeSessionsPlaysTheJoinedListWholeAndSwitchesEachInputToLan) {
    SimProjector onLan("127.0.0.32", "input|11\n", dir.path());
    // Starts on another input and follows the first set, so its second get ends the exchange.
    SimProjector switched("127.0.0.33", "input|3\n", dir.path());
    // Stays off the LAN input even after a set, which uses up every round.
    SimProjector slow("127.0.0.34", "input|after-set|5\n", dir.path());
    ASSERT_TRUE(onLan.Ready() && switched.Ready() && slow.Ready());
    Sessions({{"127.0.0.32", 0}, {"127.0.0.33", 0}, {"127.0.0.34", 0}});
    // Mode 4 with position 2 has display code 5, so the 1 in the Play command below shows that the
    // request was overridden.
    dlg.m_nDisplayMode = 4;
    dlg.m_nDisplayPosition = 2;
    Click(&COrbicast5Dlg::OnButtonStartClicked);
    // One command carries all addresses, joined by semicolons. The third projector never reached
    // its LAN input, yet it stays in the list and does not hold up the other two.
    EXPECT_EQ((Strings{"Play\t127.0.0.32;127.0.0.33;127.0.0.34\t1"}), EngineTexts());
    EXPECT_EQ(1, dlg.m_nDisplayMode) << "the requested split becomes the whole image";
    EXPECT_EQ((Strings{"9720 2000 get"}), onLan.Requests()) << "no presenter or slideshow checks for several";
    EXPECT_EQ((Strings{"9720 2000 get", "9720 2000 set", "9720 2000 get"}), switched.Requests());
    // Each round is a get followed by a set, so three rounds make six requests. The last set is
    // not read back.
    EXPECT_EQ((Strings{"9720 2000 get", "9720 2000 set", "9720 2000 get", "9720 2000 set", "9720 2000 get",
                       "9720 2000 set"}),
              slow.Requests())
        << "three rounds at most";
    EXPECT_NE(std::string::npos, TodaysLog(dir).find("Send : Play(127.0.0.32;127.0.0.33;127.0.0.34, 1)"));
}

TEST_F(MainButtons, StartRefusesAProjectorInPresenterModeSlideshowOrAnotherInput) {
    struct Case {
        const char* address;
        const char* script;
        int state, switcher;
        // Whether the projector is also put in the list of connected targets, with the switcher
        // value of its row.
        bool connectedTarget;
        // The expected message kind. 0 marks a row where nothing is refused and Play must go out.
        int kind;
        BYTE detail;
    } cases[] = {
        {"127.0.0.35", "item|9720|0x2884|get|value|1\n", 0, 1, true, 8, 1},
        {"127.0.0.36", "item|9720|0x2884|get|value|1\ninput|11\n", 1, 0, true, 0, 0},  // shows this PC already
        {"127.0.0.37", "slideshow|running\ninput|11\n", 0, 0, false, 16, 0xFF},
        {"127.0.0.38", "input|3\n", 0, 0, true, 17, 0},
    };
    for (const Case& c : cases) {
        SimProjector projector(c.address, c.script, dir.path());
        ASSERT_TRUE(projector.Ready());
        Sessions({{c.address, c.state}});
        // The list is rebuilt for each row; a target left from the row before would otherwise
        // still be there for a row that wants none.
        dlg.m_arrConnectedTarget.RemoveAll();
        if (c.connectedTarget) dlg.m_arrConnectedTarget.Add(Target(c.address, c.switcher));
        // The rows follow each other within 750 ms. Without this reset each click after the first
        // would be ignored and its row would test nothing.
        dlg.m_dwLastStartClick = 0;
        // Cleared so that the kind left by the row before cannot satisfy this one.
        dlg.m_nMessageID = 0;
        window.records.clear();
        Click(&COrbicast5Dlg::OnButtonStartClicked);
        Strings sent = EngineTexts();
        if (c.kind == 0) {
            EXPECT_EQ((Strings{std::string("Play\t") + c.address + "\t1"}), sent);
            EXPECT_EQ(0u, Posted(WM_PJT_CONNECT_MESSAGE));
            // The kind and detail checks below belong to refusals only.
            continue;
        }
        EXPECT_TRUE(sent.empty()) << c.address;
        EXPECT_EQ(1u, Posted(WM_PJT_CONNECT_MESSAGE)) << c.address;
        EXPECT_EQ(c.kind, dlg.m_nMessageID) << c.address;
        EXPECT_EQ(c.detail, dlg.m_nMessageDetail) << c.address;
        EXPECT_EQ(c.address, dlg.m_strMessageAddress);
    }
}

TEST_F(MainButtons, StartWhileSendingStopsOrChangesTheSplit) {
    Sessions({{"10.0.0.1", 0x81}, {"10.0.0.2", 0x81}});
    dlg.m_nPlayState = 2;
    Click(&COrbicast5Dlg::OnButtonStartClicked);
    // The order of the two commands is part of the check: Pause with 0 lifts the pause, and only
    // then does Stop go to both addresses.
    EXPECT_EQ((Strings{"Pause\t0", "Stop\t10.0.0.1;10.0.0.2"}), EngineTexts()) << "paused: resume first";

    dlg.m_nPlayState = 1;
    dlg.m_dwLastStartClick = 0;
    // Position 3 of mode 4 has display code 6, which differs from the split being shown. That
    // difference makes the click a change of split instead of a stop, and the sessions keep
    // playing.
    dlg.m_nDisplayMode = 4;
    dlg.m_nDisplayPosition = 3;
    Click(&COrbicast5Dlg::OnButtonStartClicked);
    EXPECT_EQ((Strings{"Play\t10.0.0.1;10.0.0.2\t6"}), EngineTexts()) << "no override while sending";
    EXPECT_EQ(4, dlg.m_nDisplayMode);
}

TEST_F(MainButtons, AnotherModeratorRefusesStartPauseConnectAndWebButDisconnectStillSends) {
    // No simulated projector is started at this address, so the refusal of Start does not rest on
    // an answer from one.
    Sessions({{"127.0.0.39", 1}});
    dlg.m_nPlayState = 1;
    dlg.m_bModeratorPresent = 1;
    // Present but not self is how the dialog tells another PC's moderator from its own.
    dlg.m_bModeratorIsSelf = 0;
    for (auto action : {&COrbicast5Dlg::OnButtonStartClicked, &COrbicast5Dlg::OnButtonPauseClicked,
                        &COrbicast5Dlg::OnButtonConnectClicked, &COrbicast5Dlg::OnButtonWebClicked})
        Click(action);
    // One message for each of the four clicks. Start and Pause run back to back here, so neither
    // may drop the other's message.
    EXPECT_EQ(4u, Posted(WM_PJT_CONNECT_MESSAGE));
    EXPECT_EQ(21, dlg.m_nMessageID);
    // Nothing of the refused actions may have begun: the play state is unchanged, the wizard is
    // closed, no page was opened and no command went out.
    EXPECT_EQ(1, dlg.m_nPlayState);
    EXPECT_EQ(0, dlg.m_bWizardActive);
    EXPECT_EQ(0u, Posted(WM_PJT_CONNECT_501));
    EXPECT_TRUE(platform.opened.empty());
    EXPECT_TRUE(EngineTexts().empty());

    // The moderator flags are still set, so this click meets the same conditions that stopped the
    // other four.
    Click(&COrbicast5Dlg::OnButtonDisconnectClicked);
    EXPECT_EQ(1u, Posted(WM_DISCONNECT_ALL));
    EXPECT_EQ((Strings{"Disconnect\t127.0.0.39"}), EngineTexts());
}

TEST_F(MainButtons, PauseTogglesWithItsPressedPicture) {
    Sessions({{"10.0.0.1", 1}});
    dlg.m_nPlayState = 1;
    Click(&COrbicast5Dlg::OnButtonPauseClicked);
    EXPECT_EQ(2, dlg.m_nPlayState);
    EXPECT_EQ(114u, Normal(dlg.m_btnPause));
    // The hover picture must change as well, or the button would look unpressed as soon as the
    // pointer is over it.
    EXPECT_EQ(114u, (UINT)(UINT_PTR)dlg.m_btnPause.m_hBmpHover);
    Click(&COrbicast5Dlg::OnButtonPauseClicked);
    EXPECT_EQ(1, dlg.m_nPlayState);
    EXPECT_EQ(112u, Normal(dlg.m_btnPause));
    EXPECT_EQ((Strings{"Pause\t1", "Pause\t0"}), EngineTexts());
}

TEST_F(MainButtons, DisconnectAsTheOnlyProjectorsModeratorEndsModeratorModeFirst) {
    Sessions({{"10.0.0.1", 1}});
    dlg.m_bModeratorPresent = dlg.m_bModeratorIsSelf = dlg.m_bModerator = 1;
    Click(&COrbicast5Dlg::OnButtonDisconnectClicked);
    EXPECT_EQ((Strings{"SetModerator\t10.0.0.1\t0"}), EngineTexts());
    EXPECT_EQ(0u, Posted(WM_DISCONNECT_ALL));
    // The disconnect is only put off. This flag carries the user's wish until the moderator-off
    // command is answered, and the session list still holds the projector meanwhile.
    EXPECT_EQ(1, dlg.m_bDisconnectAfterModeratorOff);
    EXPECT_EQ(0, dlg.m_bModerator);

    EndTestLink(dlg);  // the command cannot go out: disconnect at once
    Click(&COrbicast5Dlg::OnButtonDisconnectClicked);
    EXPECT_EQ(1u, Posted(WM_DISCONNECT_ALL));
}

TEST_F(MainButtons, WebOpensTheRootPageOfADottedAddressOnly) {
    struct Case {
        const char* address;
        const char* url;
    } cases[] = {{"10.0.0.1", "http://10.0.0.1/"}, {"", nullptr}, {"10.0.0.1/evil", nullptr},
                 {"host.example", nullptr}, {"10.0.0.256", nullptr}};
    for (const Case& c : cases) {
        platform.opened.clear();
        Sessions({{c.address, 1}});
        Click(&COrbicast5Dlg::OnButtonWebClicked);
        EXPECT_EQ(c.url ? Strings{c.url} : Strings{}, platform.opened) << c.address;
    }
}

TEST_F(MainButtons, ConnectGreysItsButtonsEmptiesTheAttemptAndOpensTheWizard) {
    // All three lists are filled beforehand with leftovers of an earlier attempt, because empty
    // lists would pass the checks below without being cleared.
    dlg.m_arrConnectTarget.Add(Target("10.0.0.1"));
    dlg.m_arrFailedAddress = {"10.0.0.1"};
    dlg.m_arrPasswordInvalidAddress = {"10.0.0.2"};
    Click(&COrbicast5Dlg::OnButtonConnectClicked);
    EXPECT_EQ(1, dlg.m_bWizardActive);
    EXPECT_TRUE(Greyed(dlg.m_btnConnect) && Greyed(dlg.m_btnOption) && Greyed(dlg.m_btnWeb));
    // The three values are joined with a bitwise and, so one that lacks any of the low eight bits
    // makes the check fail.
    EXPECT_EQ(0xFF, dlg.m_nButtonLook[3] & dlg.m_nButtonLook[4] & dlg.m_nButtonLook[5]);
    EXPECT_TRUE(dlg.m_arrConnectTarget.empty());
    EXPECT_TRUE(dlg.m_arrFailedAddress.empty() && dlg.m_arrPasswordInvalidAddress.empty());
    EXPECT_EQ(1u, Posted(WM_PJT_CONNECT_501));
}

TEST_F(MainButtons, ButtonStatesFollowPlayStateSessionsAndModerator) {
    Sessions({{"10.0.0.1", 0x81}});
    dlg.m_arrConnectedTarget = {Target("10.0.0.1")};  // a model with moderator mode
    dlg.m_nPlayState = 2;
    dlg.m_strProjectorName = "PJ-A";
    dlg.m_strProjectorAddress = "10.0.0.1";
    dlg.m_bModeratorPresent = 1;
    dlg.m_strModeratorAddress = "10.0.0.9";
    dlg.m_strModeratorUser = "bob";
    dlg.UpdateButtonStates();
    EXPECT_EQ(108u, Normal(dlg.m_btnStart));
    EXPECT_EQ(MessageText(1, 215), dlg.m_btnStart.m_strToolTip);
    EXPECT_EQ(114u, Normal(dlg.m_btnPause));
    EXPECT_EQ(115u, (UINT)(UINT_PTR)dlg.m_btnPause.m_hBmpDisabled);
    EXPECT_FALSE(Greyed(dlg.m_btnStart) || Greyed(dlg.m_btnPause) || Greyed(dlg.m_btnWeb));
    EXPECT_TRUE(Greyed(dlg.m_btnModerator)) << "another PC rules the projector";
    EXPECT_EQ(2, dlg.m_nIndicatorState);
    EXPECT_EQ(199u, Normal(dlg.m_btnIndicator));
    // The tip is made of label and value lines. Label 207 is the one for a single target without a
    // switcher, as IndicatorNameLabel chooses it, and the last line names the moderator with its
    // address in brackets.
    EXPECT_EQ(MessageText(1, 207) + "PJ-A\r\n" + MessageText(1, 209) + "10.0.0.1\r\n" + MessageText(1, 210) +
                  MessageText(1, 212) + "\r\n" + MessageText(1, 213) + "bob (10.0.0.9)",
              dlg.m_btnIndicator.m_strToolTip);

    // No moderator: a model without moderator mode keeps the button greyed;
    // another model enables it and switches sound on once.
    dlg.m_bModeratorPresent = 0;
    dlg.m_bSoundOn = 1;
    dlg.m_arrConnectedTarget = {Target("10.0.0.1", 0, 0x409)};
    dlg.UpdateButtonStates();
    EXPECT_TRUE(Greyed(dlg.m_btnModerator));
    dlg.m_arrConnectedTarget = {Target("10.0.0.1", 0, 0x2001)};
    // Sound is sent on the step from no session to some. The updates above have already moved the
    // count on, so the step is staged again.
    g_nLastSessionCount = 0;  // coming from no session
    dlg.UpdateButtonStates();
    dlg.UpdateButtonStates();
    EXPECT_FALSE(Greyed(dlg.m_btnModerator));
    // This is the first read in this test, so it also shows that the earlier updates sent nothing.
    // Of the two updates just above, the first moves the count to 1 and the second finds no
    // change.
    EXPECT_EQ((Strings{"Audio\t1"}), EngineTexts());
    EXPECT_EQ(1, dlg.m_bSoundSent);
    EXPECT_EQ(1, g_nLastSessionCount);

    // This PC moderates its only projector: Start, Pause, Mode and Connect are greyed.
    dlg.m_bModeratorPresent = dlg.m_bModeratorIsSelf = 1;
    dlg.UpdateButtonStates();
    EXPECT_TRUE(Greyed(dlg.m_btnStart) && Greyed(dlg.m_btnPause) && Greyed(dlg.m_btnMode) &&
                Greyed(dlg.m_btnConnect));

    // Several projectors: the multi-projector look, greyed while paused, an empty indicator tip.
    Sessions({{"10.0.0.1", 0x81}, {"10.0.0.2", 0}});
    // Both targets have switcher value 1. The play state is still 2 from the top of the test,
    // which is why the Mode button comes out greyed.
    dlg.m_arrConnectedTarget = {Target("10.0.0.1", 1), Target("10.0.0.2", 1)};
    dlg.UpdateButtonStates();
    EXPECT_EQ(293u, Normal(dlg.m_btnMode));
    EXPECT_TRUE(Greyed(dlg.m_btnMode));
    EXPECT_EQ(MessageText(1, 309), dlg.m_btnMode.m_strToolTip);
    EXPECT_EQ("", dlg.m_btnIndicator.m_strToolTip);

    dlg.m_nPlayState = 0;
    // Two sessions are still listed, so the buttons grey because of the connect and play states
    // and not because the list is empty.
    dlg.m_nConnectState = 0;
    dlg.UpdateButtonStates();
    EXPECT_TRUE(Greyed(dlg.m_btnStart) && Greyed(dlg.m_btnPause) && Greyed(dlg.m_btnWeb) &&
                Greyed(dlg.m_btnDisconnect) && Greyed(dlg.m_btnModerator));
    EXPECT_EQ(104u, Normal(dlg.m_btnStart));
    EXPECT_EQ(1, dlg.m_nIndicatorState);
}

TEST_F(MainButtons, TheDisconnectedLookTellsTheUserOnlyWhenTheDisconnectWasNotTheirOwn) {
    for (int own = 1; own >= 0; --own) {
        window.records.clear();
        // The two rounds start from different stored looks, 0 and 0xFF, and must end in the same
        // greyed buttons.
        dlg.m_nButtonLook[0] = dlg.m_nButtonLook[4] = dlg.m_nButtonLook[5] = own ? 0 : 0xFF;
        dlg.m_bOwnDisconnect = own;
        dlg.m_nConnectState = 1;
        dlg.SetDisconnectedState();
        EXPECT_EQ(2, dlg.m_nConnectState);
        EXPECT_EQ(4, dlg.m_nIndicatorState);
        EXPECT_EQ(201u, Normal(dlg.m_btnIndicator));
        EXPECT_TRUE(Greyed(dlg.m_btnStart) && Greyed(dlg.m_btnWeb));
        EXPECT_FALSE(Greyed(dlg.m_btnOption));
        // The flag is used up by one disconnect. If it stayed set, a later loss that the user did
        // not cause would go unreported.
        EXPECT_EQ(0, dlg.m_bOwnDisconnect);
        EXPECT_EQ(own ? 0u : 1u, Posted(WM_DISPLAY_DISCONNECT)) << own;
    }
}

TEST(MainButtonRules, DisplayCodesSwitcherMixesAndTheJoinedList) {
    struct Code {
        int mode, position, code;
    } codes[] = {{1, 1, 1}, {1, 3, 1}, {4, 1, 4}, {4, 4, 7}, {4, 0, 0}, {4, 5, 0}, {2, 1, 0}};
    // Mode 1 ignores the position. Mode 4 gives 3 plus the position for 1 to 4, so position 4
    // gives 7. Positions 0 and 5, and mode 2, have no code and give 0.
    for (const Code& c : codes) EXPECT_EQ(c.code, DisplayCodeOf(c.mode, c.position)) << c.mode << "/" << c.position;

    EXPECT_EQ(kNoTarget, SwitcherMixOf({}));
    EXPECT_EQ(kAllPlain, SwitcherMixOf({Target("1.1.1.1", 0), Target("1.1.1.2", 0)}));
    EXPECT_EQ(kAllSwitcher, SwitcherMixOf({Target("1.1.1.1", 1)}));
    EXPECT_EQ(kMixedSwitcher, SwitcherMixOf({Target("1.1.1.1", 1), Target("1.1.1.2", 0)}));
    // A switcher value other than 0 or 1 counts as mixed even when it is the only target.
    EXPECT_EQ(kMixedSwitcher, SwitcherMixOf({Target("1.1.1.1", 2)}));
    // The label depends on the count first: 206 for several targets, and for a single one 207
    // without a switcher or 208 with one.
    EXPECT_EQ(207u, IndicatorNameLabel({Target("1.1.1.1", 0)}));
    EXPECT_EQ(208u, IndicatorNameLabel({Target("1.1.1.1", 1)}));
    EXPECT_EQ(206u, IndicatorNameLabel({Target("1.1.1.1", 0), Target("1.1.1.2", 0)}));

    // Each address has 15 characters, so sixteen of them with fifteen semicolons fill exactly 255.
    // The seventeenth no longer fits, and the list must end with the sixteenth, 100 + 15 = 115.
    std::vector<stSessionInfo> sessions(17);
    for (size_t i = 0; i < sessions.size(); ++i)
        std::snprintf(sessions[i].szAddress, sizeof(sessions[i].szAddress), "192.168.100.%u", (unsigned)(100 + i));
    std::string list = JoinedSessionAddresses(sessions);
    EXPECT_LE(list.size(), 255u);
    EXPECT_EQ("192.168.100.115", list.substr(list.rfind(';') + 1)) << "only whole addresses";
}

TEST_F(MainButtons, WebBuildsTheAddressOfTheUrlFromItsValue) {
    // Leading zeros would make a browser read an octet as octal.
    struct Case {
        const char* address;
        const char* url;
    } cases[] = {{"010.0.0.1", "http://10.0.0.1/"}, {"192.168.001.010", "http://192.168.1.10/"}};
    for (const Case& c : cases) {
        platform.opened.clear();
        Sessions({{c.address, 1}});
        Click(&COrbicast5Dlg::OnButtonWebClicked);
        // The octets are written out again from the parsed value. Read as octal, 010 would be 8
        // and lead to a different host; here it stays 10.
        EXPECT_EQ(Strings{c.url}, platform.opened) << c.address;
    }
}

TEST_F(MainButtons, ARefusedChangeOfSplitReturnsToTheShownOneSoStartStops) {
    Sessions({{"10.0.0.1", 1}});
    dlg.m_arrConnectedTarget = {Target("10.0.0.1")};
    dlg.m_nPlayState = 1;
    for (UINT refusal : {(UINT)WM_NOTIFY_VOQDISPCHANGE_FAIL, (UINT)WM_NOTIFY_VOQDISPCHANGE_FAIL2,
                         (UINT)WM_NOTIFY_VOQDISPCHANGE_PSWDINVALID}) {
        SCOPED_TRACE(refusal);
        // The whole image is shown; quadrant 2 is picked on the screen-mode bar.
        dlg.m_nDisplayMode = 4;
        dlg.m_nDisplayPosition = 2;
        // Draws the picked quadrant on the Mode button first, so that the check for picture 116
        // after the refusal proves a real change back.
        dlg.ShowModeButtonLook();
        dlg.m_dwLastStartClick = 0;
        Click(&COrbicast5Dlg::OnButtonStartClicked);
        EXPECT_EQ((Strings{"Play\t10.0.0.1\t5"}), EngineTexts());
        // The request goes back to mode 1, position 1. If it stayed at quadrant 2, the next click
        // would send Play with code 5 again and the user could not stop.
        dlg.WindowProc(refusal, 0, 0);
        EXPECT_EQ(1, dlg.m_nDisplayMode);
        EXPECT_EQ(1, dlg.m_nDisplayPosition);
        EXPECT_EQ(116u, Normal(dlg.m_btnMode)) << "the whole image's picture";
        dlg.m_dwLastStartClick = 0;
        Click(&COrbicast5Dlg::OnButtonStartClicked);
        EXPECT_EQ((Strings{"Stop\t10.0.0.1"}), EngineTexts());
    }
}

TEST_F(MainButtons, AnEngineDisconnectOfOneOfTwoProjectorsLeavesTheButtonsToTheOther) {
    // A first loss gives the disconnected look.
    dlg.m_nConnectState = 1;
    dlg.WindowProc(WM_NOTIFY_VOQDISCONNECT, 0, 0);
    EXPECT_EQ(2, dlg.m_nConnectState);

    Sessions({{"10.0.0.1", 1}, {"10.0.0.2", 1}});
    dlg.m_arrConnectedTarget = {Target("10.0.0.1"), Target("10.0.0.2")};
    dlg.m_nPlayState = 1;
    dlg.UpdateButtonStates();
    // The engine drops the second: its list first, then its Disconnect.
    Sessions({{"10.0.0.1", 1}});
    dlg.m_arrConnectedTarget = {Target("10.0.0.1")};
    dlg.m_bEngineDisconnect = 1;
    dlg.WindowProc(WM_NOTIFY_VOQDISCONNECT, 0, 0);
    // The first loss had left this at 2. With a session still listed the dialog counts as
    // connected again, although the message just handled was a disconnect.
    EXPECT_EQ(1, dlg.m_nConnectState);
    EXPECT_EQ(1, dlg.m_nPlayState);
    EXPECT_EQ(0, dlg.m_bEngineDisconnect) << "a later loss is reported again";
    EXPECT_FALSE(Greyed(dlg.m_btnStart) || Greyed(dlg.m_btnPause) || Greyed(dlg.m_btnMode) || Greyed(dlg.m_btnWeb));
    EXPECT_EQ(108u, Normal(dlg.m_btnStart));
    EXPECT_EQ(116u, Normal(dlg.m_btnMode)) << "one session: the split's picture";

    // The last one goes: the disconnected look once more, from the sending look.
    dlg.m_arrSessionInfo.clear();
    // No session is left, so the same message now gives the full disconnected look.
    dlg.WindowProc(WM_NOTIFY_VOQDISCONNECT, 0, 0);
    EXPECT_EQ(2, dlg.m_nConnectState);
    EXPECT_TRUE(Greyed(dlg.m_btnStart) && Greyed(dlg.m_btnPause) && Greyed(dlg.m_btnMode) && Greyed(dlg.m_btnWeb));
    EXPECT_EQ(104u, Normal(dlg.m_btnStart));
    EXPECT_EQ(MessageText(1, 214), dlg.m_btnStart.m_strToolTip);
}

TEST_F(MainButtons, ARefusedModeratorOffStillDisconnectsAndTheWaitEndsWithTheLastSession) {
    Sessions({{"10.0.0.1", 1}});
    dlg.m_bModeratorPresent = dlg.m_bModeratorIsSelf = dlg.m_bModerator = 1;
    Click(&COrbicast5Dlg::OnButtonDisconnectClicked);
    EXPECT_EQ((Strings{"SetModerator\t10.0.0.1\t0"}), EngineTexts());
    // The user asked for a disconnect, so a refusal of the first step must not cancel the second.
    dlg.WindowProc(WM_SETMODERATOR_FAILED, 0, 0);
    EXPECT_EQ((Strings{"Disconnect\t10.0.0.1"}), EngineTexts());
    EXPECT_EQ(0, dlg.m_bDisconnectAfterModeratorOff);

    // The session drops before the engine confirms: a later moderator-off is no disconnect.
    Sessions({{"10.0.0.1", 1}});
    dlg.m_bModeratorPresent = dlg.m_bModeratorIsSelf = dlg.m_bModerator = 1;
    Click(&COrbicast5Dlg::OnButtonDisconnectClicked);
    EXPECT_EQ((Strings{"SetModerator\t10.0.0.1\t0"}), EngineTexts());
    // A start and an end with no address between them deliver an empty list, which is how the
    // dialog learns that the last session is gone.
    dlg.OnUpdateSessionListStart();
    dlg.OnUpdateSessionListEnd();
    EXPECT_EQ(0, dlg.m_bDisconnectAfterModeratorOff);
    Sessions({{"10.0.0.3", 1}});
    dlg.WindowProc(WM_SETCONFCTRL_OFF, 0, 0);
    EXPECT_TRUE(EngineTexts().empty()) << "the new session stays";
}

TEST_F(MainButtons, BecomingModeratorAgainEndsTheWaitOfAnEarlierRelease) {
    Sessions({{"10.0.0.1", 1}});
    dlg.m_bModerator = 0;
    // Stands for a release whose wait has not ended. Asking to be moderator again must clear it
    // along with sending the command.
    dlg.m_bModeratorReleased = 1;
    Click(&COrbicast5Dlg::OnButtonModeratorClicked);
    EXPECT_EQ((Strings{"SetModerator\t10.0.0.1\t1"}), EngineTexts());
    EXPECT_EQ(0, dlg.m_bModeratorReleased);
}
