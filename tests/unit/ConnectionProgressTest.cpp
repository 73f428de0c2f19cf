// A connection from the connection start through the model check, the
// progress handlers and the engine's stages, with the stand-in projector on
// loopback and the test playing the engine; the timers of the attempt.
#include "ProjectorSimFixture.h"
#include "WizardFixture.h"
#include "app/DottedAddress.h"
#include "app/Messages.h"
#include "app/Orbicast5App.h"
#include "res/resource.h"
#include "wizard/PageLayout.h"
#include <commctrl.h>
#include <thread>
#include <gtest/gtest.h>
#include <cstring>

// Runs connection attempts against simulated projectors on loopback addresses while the test
// itself answers as the engine over a socket. Each test adds targets, starts the attempt by
// ConnectFunction or by a window message, then alternates EngineGot and EngineSays so that every
// reply follows the request it answers. Outcomes are read from the dialog's fields, the messages
// recorded by the window, the simulator's request list and the day's log. Message pumping drives
// it all: the dialog's handlers and timers run only while a test pumps or sends. StatusCheckText
// is declared here so that the last table test can call it directly.
std::string StatusCheckText(const stConnectIpData& t, const std::string& presenterText, const std::string& slideText);

namespace {
using Strings = std::vector<std::string>;

class ConnectionProgress : public ::testing::Test {
protected:
    void SetUp() override {
        // Logging is turned on in full because several tests assert on lines of the log, both on
        // those that must be there and on a password that must not.
        dlg.m_bLogEnabled = 1;
        dlg.m_nLogLevel = 255;
        dlg.m_nAdapterCount = 1;
        std::strcpy(dlg.m_AdapterInfo[0].szKey, "{00000000-0000-0000-0000-0000000000EE}");
        ASSERT_TRUE(LinkTestEngine(dlg, window, engine));
        window.forwardTimers = true;
    }
    void TearDown() override {
        // Threads of the attempt end before the dialog goes.
        window.PumpUntil([&] { return NoWorkerLeft(); }, 20000);
        // Timers 21 and 500 are the status poll and the watchdog that the tests start. KillTimer
        // does not remove WM_TIMER messages already in the queue, so forwarding is turned off as
        // well before the engine is unlinked.
        for (UINT id : {2u, 12u, 17u, 18u, 19u, 20u, 21u, 500u, 1990u}) dlg.KillTimer(id);
        window.forwardTimers = false;
        UnlinkTestEngine(dlg);
    }
    bool NoWorkerLeft() {
        // The slots are read under the dialog's own lock because the attempt's threads clear them
        // as they end. A null slot therefore stands for a finished thread, and all twelve pairs
        // must be null as well as the connect thread.
        std::lock_guard<std::mutex> hold(dlg.m_threadSlotLock);
        for (int i = 0; i < 12; ++i)
            if (dlg.m_pModelCheckThread[i] || dlg.m_pStatusCheckThread[i]) return false;
        return !dlg.m_pConnectThread;
    }
    void AddTarget(const char* address, const char* password = "") {
        // Fields not set here stay zero, bReachable among them. The test of unreachable targets
        // depends on that: it reports its targets as checked without ever marking them reachable.
        stConnectIpData t{};
        ParseDottedAddress(address, &t.dwProjectorAddress);
        ParseDottedAddress("255.0.0.0", &t.dwProjectorSubnetMask);
        t.nModelType = -1;
        t.nResolutionCode = -1;
        t.nNetworkType = -1;
        t.nSecurity = -1;
        std::strcpy(t.szConnectPassword, password);
        dlg.m_arrConnectTarget.Add(t);
    }
    // Pumps the dialog's messages until the engine has read this message.
    bool EngineGot(const std::string& text, DWORD ms = 15000) {
        std::string want = Utf16Message(text);
        return window.PumpUntil(
            [&] {
                // The loop leaves only when recv returns zero or an error, so it relies on a
                // socket that does not block when empty. The bytes are collected in a member
                // because a message may arrive in pieces over several calls.
                char buf[1024];
                int r;
                while ((r = ::recv(engine.s, buf, sizeof(buf), 0)) > 0) m_engineBytes.append(buf, r);
                size_t at = m_engineBytes.find(want);
                if (at == std::string::npos) return false;
                m_seen.push_back(text);
                // Everything up to the end of the match is dropped, including messages before it
                // that nobody waited for. Tests must therefore wait for texts in the order they
                // are sent, and waiting twice for "Status1" needs two separate messages.
                m_engineBytes.erase(0, at + want.size());
                return true;
            },
            ms);
    }
    // What the engine read so far, as texts (the commands are ASCII here).
    Strings EngineTexts() {
        char buf[1024];
        int r;
        while ((r = ::recv(engine.s, buf, sizeof(buf), 0)) > 0) m_engineBytes.append(buf, r);
        Strings out;
        std::string cur;
        // Takes two bytes at a time and keeps the low one, which is enough for ASCII in
        // little-endian UTF-16. A zero pair ends a text: 4E 00 61 00 6D 00 65 00 00 00 gives
        // "Name". An unfinished text at the end is left out, and the buffer is not consumed, so a
        // second call returns the same texts again.
        for (size_t i = 0; i + 1 < m_engineBytes.size(); i += 2) {
            if (m_engineBytes[i] == 0 && m_engineBytes[i + 1] == 0) {
                out.push_back(cur);
                cur.clear();
            } else {
                cur += m_engineBytes[i];
            }
        }
        return out;
    }
    void EngineSays(const std::string& text) { engine.Send(Utf16Message(text)); }
    // The engine's GetModerator and PresenterMode messages carry the address as a decimal number,
    // whereas the other messages use the dotted form.
    std::string Num(const char* dotted) {
        DWORD v = 0;
        ParseDottedAddress(dotted, &v);
        return std::to_string(v);
    }
    std::string m_engineBytes;
    Strings m_seen;
    // Members are destroyed in reverse order, so the engine's peer and the recorder, which is
    // bound to dlg, go before the dialog, and the temporary folder outlives them all.
    ScopedTempDir dir;
    COrbicast5Dlg dlg;
    MainWindowRecorder window{dlg};
    Peer engine;
};
}  // namespace

TEST_F(ConnectionProgress, AConnectionRunsFromTheConnectionStartToPage509AndTheStatusPoll) {
    SimProjector projector("127.0.0.12", "", dir.path());
    ASSERT_TRUE(projector.Ready());
    AddTarget("127.0.0.12", "s3cret");
    dlg.ConnectFunction(0, 1);
    // The password follows the "#" in the last field; a target without one sends a bare "#". The
    // log line checked below has the same fields but stops before the password.
    ASSERT_TRUE(EngineGot("Connect\t127.0.0.12\tFFFF\t0\t0\t\t#s3cret"));
    EXPECT_EQ(3, dlg.m_nConnectState);
    EXPECT_EQ(1, dlg.m_bConnecting);
    std::string log = TodaysLog(dir);
    EXPECT_NE(std::string::npos, log.find("Send : Connect(127.0.0.12, FFFF, 0, 0, )"));
    EXPECT_EQ(std::string::npos, log.find("s3cret")) << "the password never reaches the log";
    // An exact comparison of the whole list: by the time Connect is sent, the check has asked for
    // these seven items, in this order and once each.
    EXPECT_EQ((Strings{"9720 1005 get", "9720 1006 get", "9720 2114 get", "9720 211A get", "9720 1007 get",
                       "9720 2892 get", "9720 2893 get"}),
              projector.Requests());

    // Taken before ConnectAt is sent, so the measured time can only be longer than the dialog's
    // real wait. The limit of 2900 rather than 3000 leaves room for the coarse steps of
    // GetTickCount.
    DWORD connectAt = ::GetTickCount();
    EngineSays("ConnectAt\t127.0.0.12");
    ASSERT_TRUE(EngineGot("GetModerator\t127.0.0.12"));
    EXPECT_GE(::GetTickCount() - connectAt, 2900u) << "the moderator query waits 3 s after ConnectAt";
    EngineSays("GetModerator\t" + Num("127.0.0.12") + "\t0\t0\t");
    ASSERT_TRUE(EngineGot("Name\t127.0.0.12"));
    EngineSays("Name\tPJ-12\t127.0.0.12");
    ASSERT_TRUE(window.PumpUntil([&] { return !window.Of(WM_PJT_CONNECT_509).empty(); }, 5000));
    ASSERT_EQ(1u, dlg.m_arrConnectedTarget.size());
    EXPECT_STREQ("PJ-12", dlg.m_arrConnectedTarget[0].szName);
    EXPECT_EQ(1, dlg.m_bTargetDone[0]);
    // The status check of the connected projector: its three items, then the status text.
    ASSERT_TRUE(window.PumpUntil([&] { return !window.Of(WM_NOTIFY_UPDATE_STATUSCHECK).empty(); }, 10000));
    EXPECT_STREQ("Video", dlg.m_arrConnectTarget[0].szStatusText);

    // One session, no attempt running: the status poll cycles through its four requests.
    EngineSays("UpdateSessionList_Start");
    EngineSays("UpdateSessionList\tPJ-12\t1\t127.0.0.12\t1\t0");
    EngineSays("UpdateSessionList_End");
    ASSERT_TRUE(window.PumpUntil([&] { return dlg.m_nConnectState == 1; }, 3000));
    dlg.m_bConnecting = 0;  // as page 509 leaves it
    // A short period keeps the poll quick. Each request is answered before the next is awaited:
    // Status1 by Status1, Status2 by PresenterMode, Status3 by Name and GetModerator by
    // GetModerator. The second Status1 shows that the cycle has closed.
    dlg.SetTimer(21, 100);
    ASSERT_TRUE(EngineGot("Status1\t127.0.0.12"));
    EngineSays("Status1\t127.0.0.12\t1\t0\t0\t0\t0\t0\t0\t0\t0\t0");
    ASSERT_TRUE(EngineGot("Status2\t127.0.0.12"));
    EngineSays("PresenterMode\t0\t" + Num("127.0.0.12"));
    ASSERT_TRUE(EngineGot("Status3\t127.0.0.12"));
    EngineSays("Name\tPJ-12\t127.0.0.12");
    ASSERT_TRUE(EngineGot("GetModerator\t127.0.0.12"));
    EngineSays("GetModerator\t" + Num("127.0.0.12") + "\t0\t0\t");
    ASSERT_TRUE(EngineGot("Status1\t127.0.0.12"));
}

TEST_F(ConnectionProgress, AModelWithoutAModeratorIsNeverAskedForOne) {
    // Only the answer to item 0x1005 differs from the first test, and that is what makes the
    // dialog treat this projector as having no moderator.
    SimProjector projector("127.0.0.13", "item|*|0x1005|get|value|0x409\n", dir.path());
    ASSERT_TRUE(projector.Ready());
    AddTarget("127.0.0.13");
    dlg.ConnectFunction(0, 1);
    ASSERT_TRUE(EngineGot("Connect\t127.0.0.13\tFFFF\t0\t0\t\t#"));
    EngineSays("ConnectAt\t127.0.0.13");
    ASSERT_TRUE(EngineGot("Name\t127.0.0.13", 6000)) << "straight to the name query";
    EngineSays("Name\tPJ-13\t127.0.0.13");
    ASSERT_TRUE(window.PumpUntil([&] { return !window.Of(WM_PJT_CONNECT_509).empty(); }, 5000));
    EngineSays("UpdateSessionList_Start");
    EngineSays("UpdateSessionList\tPJ-13\t1\t127.0.0.13\t1\t0");
    EngineSays("UpdateSessionList_End");
    ASSERT_TRUE(window.PumpUntil([&] { return dlg.m_nConnectState == 1; }, 3000));
    dlg.m_bConnecting = 0;
    dlg.SetTimer(21, 100);
    ASSERT_TRUE(EngineGot("Status1\t127.0.0.13"));
    EngineSays("Status1\t127.0.0.13\t1\t0\t0\t0\t0\t0\t0\t0\t0\t0");
    ASSERT_TRUE(EngineGot("Status2\t127.0.0.13"));
    EngineSays("PresenterMode\t0\t" + Num("127.0.0.13"));
    ASSERT_TRUE(EngineGot("Status3\t127.0.0.13"));
    EngineSays("Name\tPJ-13\t127.0.0.13");
    // After the Name reply the poll returns straight to Status1, so the cycle has three requests
    // here instead of four.
    ASSERT_TRUE(EngineGot("Status1\t127.0.0.13"));
    for (const std::string& text : m_seen) EXPECT_EQ(std::string::npos, text.find("GetModerator")) << text;
    for (const std::string& text : EngineTexts()) EXPECT_EQ(std::string::npos, text.find("GetModerator")) << text;
}

TEST_F(ConnectionProgress, UnreachableTargetsEndWithFailure10001AndShapesThatDifferWithKind20) {
    AddTarget("127.0.0.14");
    dlg.m_arrConnectTarget.Add(dlg.m_arrConnectTarget[0]);
    dlg.m_bModelChecked[0] = dlg.m_bModelChecked[1] = 0;  // as the start of the checks leaves them
    dlg.SendMessage(WM_NOTIFY_CONNECT_SUCCESS, 0, 0);
    window.PumpUntil([] { return false; }, 150);
    EXPECT_TRUE(window.Of(WM_PJT_CONNECT_MESSAGE).empty()) << "target 1 has not reported";
    dlg.SendMessage(WM_NOTIFY_CONNECT_SUCCESS, 1, 0);
    window.PumpUntil([] { return false; }, 50);
    EXPECT_EQ(1u, window.Of(WM_PJT_CONNECT_MESSAGE).size());
    EXPECT_EQ(9, dlg.m_nMessageID);
    EXPECT_EQ(2u, dlg.m_arrFailedAddress.size());
    EXPECT_NE(std::string::npos, TodaysLog(dir).find("Connect Fail(Code=10001)"));
    EXPECT_TRUE(EngineTexts().empty() || EngineTexts().back().find("Connect\t") != 0) << "no Connect sent";

    // Two reachable targets, 4:3 and 16:10.
    window.records.clear();
    stConnectIpData a = dlg.m_arrConnectTarget[0], b = a;
    a.bReachable = b.bReachable = 1;
    a.nResolutionCode = 1;
    b.nResolutionCode = 4;
    b.bSwitcher = 1;
    dlg.m_arrConnectTarget = {a, b};
    dlg.BeginAttempt();
    dlg.m_bModelChecked[0] = 1;
    dlg.SendMessage(WM_NOTIFY_CONNECT_SUCCESS, 1, 0);
    window.PumpUntil([] { return false; }, 50);
    EXPECT_EQ(1u, window.Of(WM_PJT_CONNECT_MESSAGE).size());
    EXPECT_EQ(20, dlg.m_nMessageID);
    EXPECT_EQ(1, dlg.m_nMessageDetail) << "the tested target's switcher flag";
}

TEST_F(ConnectionProgress, ReportsOutsideTheTargetsAreRefused) {
    AddTarget("127.0.0.15");
    // With one target only index 0 is valid. The value 1 is just past the targets and 12 just past
    // the twelve slots, while -1 and -7 become huge as WPARAM and turn negative again when read as
    // an int.
    for (WPARAM bad : {(WPARAM)-1, (WPARAM)1, (WPARAM)12, (WPARAM)-7}) {
        dlg.SendMessage(WM_NOTIFY_VOQCONNECT_SUCCESS_1, bad, 0);
        // The second message is not tried with -1. It gets 5 instead, an index that fits the
        // twelve slots but has no target.
        dlg.SendMessage(WM_NOTIFY_VOQCONNECT_SUCCESS_2, bad == (WPARAM)-1 ? 5 : bad, 0);
    }
    EXPECT_TRUE(dlg.m_arrConnectedTarget.empty());
    EXPECT_TRUE(EngineTexts().empty() || EngineTexts().back().find("Name") != 0);
    EXPECT_EQ(0, dlg.m_bNamePending[0]);
}

TEST_F(ConnectionProgress, TheWatchdogStopsAStuckCheckAndReportsKind9) {
    // Every control-port item goes unanswered: the check is still running at the watchdog.
    SimProjector projector("127.0.0.16",
                           "item|*|0x1005|get|silent\nitem|*|0x1006|get|silent\n", dir.path());
    ASSERT_TRUE(projector.Ready());
    AddTarget("127.0.0.16");
    dlg.SendMessage(WM_CONFIRM_TARGETKIND, 0, 0);
    // Waiting for the first request makes sure the check thread is really running, held up by an
    // unanswered item, before the watchdog strikes.
    ASSERT_TRUE(window.PumpUntil([&] { return !projector.Requests().empty(); }, 5000));
    // Calls the handler directly instead of waiting out the minute; the next test lets the real
    // timer expire.
    dlg.OnTimer(500);
    EXPECT_EQ(Strings{"127.0.0.16"}, dlg.m_arrTimeoutAddress);
    EXPECT_EQ(9, dlg.m_nMessageID);
    EXPECT_EQ(1, dlg.m_bConnectFailed);
    ASSERT_TRUE(window.PumpUntil([&] { return !window.Of(WM_PJT_CONNECT_MESSAGE).empty(); }, 1000));
    // Its slot is cleared as it ends, so a later watchdog has no freed object to write to.
    ASSERT_TRUE(window.PumpUntil([&] { return NoWorkerLeft(); }, 10000)) << "the stop flag ends the check";
    // Checked only after the thread has ended, when it can no longer send a report.
    EXPECT_TRUE(window.Of(WM_NOTIFY_CONNECT_SUCCESS).empty());
    std::string log = TodaysLog(dir);
    EXPECT_NE(std::string::npos, log.find("Connect Fail(Code=10004)"));
    EXPECT_NE(std::string::npos, log.find("ModelCheckThread(0) : Thread End"));
}

TEST_F(ConnectionProgress, AfterSixtySecondsTheWatchdogEndsAnAttemptWhoseCheckNeverReported) {
    // An unsupported OEM code: the check ends without a report.
    SimProjector projector("127.0.0.17", "item|*|0x1007|get|value|0x00E1\n", dir.path());
    ASSERT_TRUE(projector.Ready());
    AddTarget("127.0.0.17");
    // The attempt is started by message and not through ConnectFunction, so the test arms the
    // watchdog itself. The message must then come no sooner than about 60 s and within 70 s, which
    // makes this test take a full minute.
    dlg.SetTimer(500, 60000);
    DWORD start = ::GetTickCount();
    dlg.SendMessage(WM_CONFIRM_TARGETKIND, 0, 0);
    ASSERT_TRUE(window.PumpUntil([&] { return !window.Of(WM_PJT_CONNECT_MESSAGE).empty(); }, 70000));
    EXPECT_GE(::GetTickCount() - start, 59000u);
    EXPECT_EQ(9, dlg.m_nMessageID);
    EXPECT_NE(std::string::npos, TodaysLog(dir).find("Connect Fail(Code=10004)"));
}

namespace {
// Types into the next password prompt and ends it with OK, or with Esc when text is null.
void AnswerPrompt(const char* text) {
    // Runs on a second thread, because the test's own thread is inside the prompt's message loop
    // at that time. With no prompt it records a failure and returns, so the caller's join still
    // completes.
    HWND h = WaitForOwnWindowWith(IDC_PWD_EDIT, 20000);
    if (!h) {
        ADD_FAILURE() << "no password prompt";
        return;
    }
    HWND edit = ::GetDlgItem(h, IDC_PWD_EDIT);
    if (!text) {
        ::PostMessageA(edit, WM_KEYDOWN, VK_ESCAPE, 0);
    } else {
        // SendMessage waits for each character to be handled, so the whole text is in the box
        // before OK is posted. The cast to unsigned char keeps a character above 127 from being
        // sign-extended into a huge WPARAM.
        for (const char* c = text; *c; ++c) ::SendMessageA(edit, WM_CHAR, (WPARAM)(unsigned char)*c, 0);
        ::PostMessageA(h, WM_COMMAND, IDOK, 0);
    }
    // Waits up to 250 x 20 ms = 5 s for this prompt to go away. Without it, the next AnswerPrompt
    // could find the same window again and type into it.
    for (int i = 0; i < 250 && ::IsWindow(h) && ::IsWindowVisible(h); ++i) ::Sleep(20);
}
}  // namespace

TEST_F(ConnectionProgress, PasswordPromptsComeBeforeTheFirstConnectAndEscMeansNoConnect) {
    // Item 0x2893 answering 1 is what brings up the password prompt; simulators without this line
    // connect with an empty password and no question.
    SimProjector first("127.0.0.18", "item|*|0x2893|get|value|1\n", dir.path());
    SimProjector second("127.0.0.19", "item|*|0x2893|get|value|1\n", dir.path());
    ASSERT_TRUE(first.Ready() && second.Ready());
    AddTarget("127.0.0.18");
    AddTarget("127.0.0.19");
    std::thread user([] {
        AnswerPrompt("pw1");
        AnswerPrompt(nullptr);
    });
    dlg.SendMessage(WM_CONFIRM_TARGETKIND, 0, 0);
    // The result is kept and asserted only after the join. A failed ASSERT returns from the test,
    // and destroying a thread that is still joinable would end the whole process.
    bool sent = EngineGot("Connect\t127.0.0.18\tFFFF\t0\t0\t\t#pw1", 30000);
    user.join();
    ASSERT_TRUE(sent);
    EXPECT_EQ(1, dlg.m_arrConnectTarget[1].bNoConnect);
    EXPECT_EQ(std::string::npos, TodaysLog(dir).find("pw1"));
    EngineSays("ConnectAt\t127.0.0.18");
    EXPECT_TRUE(window.PumpUntil([&] { return dlg.m_bTargetDone[1] == 1; }, 5000))
        << "the cancelled target is finished at once";
    for (const std::string& text : EngineTexts()) EXPECT_NE(0u, text.find("Connect\t127.0.0.19")) << text;
}

TEST_F(ConnectionProgress, TheWatchdogIsHeldWhileAPasswordPromptIsOpen) {
    SimProjector projector("127.0.0.20", "item|*|0x2893|get|value|1\n", dir.path());
    ASSERT_TRUE(projector.Ready());
    AddTarget("127.0.0.20");
    HWND main = dlg.m_hWnd;
    std::thread user([main] {
        // Once the prompt is found, a posted WM_TIMER with id 500 looks to the dialog like the
        // watchdog running out. The prompt's message loop gets 300 ms to deliver it before the
        // password is typed and OK is sent.
        HWND h = WaitForOwnWindowWith(IDC_PWD_EDIT, 20000);
        ::PostMessageA(main, WM_TIMER, 500, 0);  // the watchdog's end while the user types
        ::Sleep(300);
        if (h) ::SendMessageA(::GetDlgItem(h, IDC_PWD_EDIT), WM_CHAR, 'x', 0);
        if (h) ::PostMessageA(h, WM_COMMAND, IDOK, 0);
    });
    dlg.SendMessage(WM_CONFIRM_TARGETKIND, 0, 0);
    bool sent = EngineGot("Connect\t127.0.0.20\tFFFF\t0\t0\t\t#x", 30000);
    user.join();
    EXPECT_TRUE(sent) << "the attempt goes on after the prompt";
    EXPECT_EQ(0, dlg.m_nMessageID);
    EXPECT_TRUE(dlg.m_arrTimeoutAddress.empty());
    EXPECT_TRUE(window.Of(WM_PJT_CONNECT_MESSAGE).empty());
    // KillTimer succeeds only for a timer that exists, and this test never sets one, so the dialog
    // must have armed it.
    EXPECT_TRUE(dlg.KillTimer(500)) << "armed again for the rest of the attempt";
}

TEST(StatusCheckText, InputNamesAndTheStatusWords) {
    // Input 18 appears twice because its name depends on the model as well. Input 7 adds no name
    // of its own, so with presenter mode on the text is just "PM" with no comma in front.
    // Otherwise the parts are joined by commas in the order input, presenter mode, slideshow: 3
    // with both gives "HDMI/HDMI 1/MHL, PM, SS".
    struct Case {
        int input, model, presenter, slide;
        const char* want;
    } cases[] = {
        {1, 0x2001, 0, 0, "Video"},
        {11, 0x2001, 0, 0, "LAN"},
        {18, 0x8123, 0, 0, "SDI/DIGITAL 1"},
        {18, 0x1234, 0, 0, "SDI"},
        {7, 0x2001, 1, 0, "PM"},
        {3, 0x2001, 1, 1, "HDMI/HDMI 1/MHL, PM, SS"},
        {19, 0x2001, 0, 1, "DisplayPort, SS"},
    };
    for (const Case& c : cases) {
        stConnectIpData t{};
        t.byInputSource = (BYTE)c.input;
        t.nModelType = c.model;
        t.byPresenterModeEnable = (BYTE)c.presenter;
        t.bySlideshowState = (BYTE)c.slide;
        EXPECT_EQ(c.want, StatusCheckText(t, "PM", "SS")) << c.input;
    }
    stConnectIpData kept{};
    std::strcpy(kept.szStatusText, "earlier");
    kept.byInputSource = 8;
    EXPECT_EQ("earlier", StatusCheckText(kept, "PM", "SS")) << "an unknown code leaves the text";
}

// The wizard's end of a connection: page 509 opens, Display starts the
// show-display exchange with the projector and its "Play" reaches the engine.
TEST_F(ConnectionProgress, AConnectionEndsOnPage509WhoseDisplaySendsPlayAfterTheShowDisplayExchange) {
    SimProjector projector("127.0.0.15", "", dir.path());
    ASSERT_TRUE(projector.Ready());
    AddTarget("127.0.0.15");
    // The other tests only look for WM_PJT_CONNECT_509 in the records; here the step is forwarded
    // so that the page really opens.
    window.forwardWizardSteps = true;
    dlg.m_bWizardActive = 1;
    dlg.ConnectFunction(0, 1);
    ASSERT_TRUE(EngineGot("Connect\t127.0.0.15\tFFFF\t0\t0\t\t#"));
    EngineSays("ConnectAt\t127.0.0.15");
    ASSERT_TRUE(EngineGot("GetModerator\t127.0.0.15"));
    EngineSays("GetModerator\t" + Num("127.0.0.15") + "\t0\t0\t");
    ASSERT_TRUE(EngineGot("Name\t127.0.0.15"));
    EngineSays("UpdateSessionList_Start");
    EngineSays("UpdateSessionList\tPJ-15\t1\t127.0.0.15\t0\t0");
    EngineSays("UpdateSessionList_End");
    // The session list must be in place before the Name reply, since that reply completes the
    // connection and the SetConfCtrl expected next depends on there being one session.
    ASSERT_TRUE(window.PumpUntil([&] { return dlg.m_arrSessionInfo.size() == 1; }, 3000));
    size_t requestsBefore = 0;
    std::vector<std::string> rows;
    // The driver is ready before the Name reply that leads to the page. Its step returns false
    // until the page exists and Display is enabled, and it reads the rows before the click because
    // the page closes afterwards.
    PageDriver driver({
        [&] {
            HWND page = FindPage(IDC_PAGE_DISPLAY);
            if (!page || !::IsWindowEnabled(::GetDlgItem(page, IDC_PAGE_DISPLAY))) return false;
            HWND list = ::GetDlgItem(page, IDC_PAGE_LIST);
            for (int r = 0; r < ListView_GetItemCount(list); ++r) rows.push_back(ListItemText(list, r, 0));
            // Counted just before the click, so this number is also the index of the first request
            // made after Display.
            requestsBefore = projector.Requests().size();
            ClickControl(page, IDC_PAGE_DISPLAY);
            return true;
        },
    });
    EngineSays("Name\tPJ-15\t127.0.0.15");
    ASSERT_TRUE(EngineGot("SetConfCtrl\t0\t127.0.0.15", 10000)) << "one session: before the page";
    ASSERT_TRUE(EngineGot("Play\t127.0.0.15\t1", 20000));
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(std::vector<std::string>{"127.0.0.15"}, rows);
    std::vector<std::string> requests = projector.Requests();
    // Fatal on purpose: the two reads below index past requestsBefore and would run off the end of
    // a shorter list.
    ASSERT_GE(requests.size(), requestsBefore + 2);
    EXPECT_EQ("9720 285A get", requests[requestsBefore]) << "the slideshow asked after Display";
    EXPECT_EQ("9720 2000 get", requests[requestsBefore + 1]) << "then the input";
    EXPECT_EQ(0, dlg.m_bWizardActive);
    EXPECT_EQ(0, dlg.m_bConnecting);
    EXPECT_EQ("127.0.0.15", dlg.m_strProjectorAddress) << "the one target is the current connection";
    EXPECT_EQ(nullptr, dlg.m_pConnection509);
}
