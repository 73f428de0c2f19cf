// How a connect attempt ends when the user cancels or the watchdog fires
// while its workers still run, and what late reports of those workers (or
// messages posted from outside) can still change.
#include "ProjectorSimFixture.h"
#include "WizardFixture.h"
#include "app/DottedAddress.h"
#include "app/Messages.h"
#include "app/Orbicast5App.h"
#include "link/ConnectThread.h"
#include "link/EngineWire.h"
#include "link/ProjectorThreads.h"
#include "res/resource.h"
#include <gtest/gtest.h>
#include <cstring>
#include <thread>

namespace {
using Strings = std::vector<std::string>;

// Holds one dialog, a window that records its messages and a peer that stands for the engine.
// Tests call OnTimer and send messages by hand instead of waiting for real delays, then compare
// the engine's commands, the recorded messages and the log. The order of the members matters:
// window is built on dlg and so must come after it, and C++ destroys them in reverse, so dlg
// outlives window.
class AttemptEnd : public ::testing::Test {
protected:
    void SetUp() override {
        dlg.m_bLogEnabled = 1;
        dlg.m_nLogLevel = 255;
        dlg.m_nAdapterCount = 1;
        // No adapter of the machine has this key: a wired connect thread waits for its address.
        std::strcpy(dlg.m_AdapterInfo[0].szKey, "{00000000-0000-0000-0000-000000000102}");
        // A fatal failure here makes GoogleTest skip the test body but still run TearDown, so
        // TearDown has to cope with a dialog that was never linked to the engine.
        ASSERT_TRUE(LinkTestEngine(dlg, window, engine));
        window.forwardTimers = true;
    }
    // Stops the workers first and then pumps messages until their slots are empty, for at most 20
    // seconds. Timers and the engine link go last, so the reports of workers that are just ending
    // are still handled by a complete dialog. A new kind of worker that can outlive a test needs
    // its stop added before the pump.
    void TearDown() override {
        dlg.CancelConnectThread();
        for (int i = 0; i < 12; ++i) dlg.StopModelCheck(i);
        window.PumpUntil([&] { return NoWorkerLeft(); }, 20000);
        for (UINT id : {12u, 500u}) dlg.KillTimer(id);
        dlg.KillTargetTimers();
        window.forwardTimers = false;
        UnlinkTestEngine(dlg);
    }
    // True once the twelve check slots and the connect thread's slot are empty and the
    // application's running flag is down. The slots are read under m_threadSlotLock because
    // workers run beside the test. The lock is a plain std::mutex, so this must not be called by
    // code that already holds it. Status check slots are not looked at.
    bool NoWorkerLeft() {
        COrbicast5App* app = theOrbicastApp();
        std::lock_guard<std::mutex> hold(dlg.m_threadSlotLock);
        for (int i = 0; i < 12; ++i)
            if (dlg.m_pModelCheckThread[i]) return false;
        return !dlg.m_pConnectThread && !(app && app->m_bConnectThreadRunning);
    }
    // Appends, so the order of the calls gives the index, and the index gives the timer ids: the
    // second target has index 1 and therefore 401 and 601. Fields not set here are zero,
    // bReachable among them. A test that needs another value copies the entry, changes the copy
    // and stores it with SetAt.
    void AddTarget(const char* address) {
        stConnectIpData t{};
        ParseDottedAddress(address, &t.dwProjectorAddress);
        ParseDottedAddress("255.0.0.0", &t.dwProjectorSubnetMask);
        t.nModelType = -1;
        t.nResolutionCode = -1;
        t.nNetworkType = -1;
        t.nSecurity = -1;
        dlg.m_arrConnectTarget.Add(t);
    }
    // Every command the engine has read so far.
    const Strings& EngineTexts() {
        // The loop ends on the first recv that yields nothing, whether no data is waiting, the
        // peer has closed or an error came. It therefore relies on a socket that does not block; a
        // blocking one would hang the pump loops that call this.
        char buf[1024];
        int r;
        while ((r = ::recv(engine.s, buf, sizeof(buf), 0)) > 0) m_bytes.append(buf, r);
        size_t end;
        // Cuts complete messages off the front and leaves an unfinished one in m_bytes for the
        // next call. "Hi" arrives as 48 00 69 00 00 00: NulAt gives 4, the loop takes bytes 0 and
        // 2, and the erase removes 6 bytes, terminator included. Just the low byte of each
        // character is kept, which is enough for ASCII commands.
        while ((end = NulAt()) != std::string::npos) {
            std::string text;
            for (size_t i = 0; i < end; i += 2) text += m_bytes[i];
            m_texts.push_back(text);
            m_bytes.erase(0, end + 2);
        }
        return m_texts;
    }
    // Looks through all commands since the start of the test, so one that was read long ago also
    // satisfies it at once. To wait for a repeated command, compare a count before and after, as
    // ConnectAndAwait does.
    bool EngineGot(const std::string& text, DWORD ms = 15000) {
        return window.PumpUntil(
            [&] {
                for (const std::string& t : EngineTexts())
                    if (t == text) return true;
                return false;
            },
            ms);
    }
    // Everything the program sent before this marker has reached the engine.
    bool EngineCaughtUp() {
        // The counter gives each marker a new text; with a fixed text the second call would find
        // the first marker and return before the engine had caught up. Commands arrive in the
        // order they were sent, so once the marker is in, a count of zero for an earlier command
        // means that it was not sent. Tests call this before they check that something is absent.
        static int n = 0;
        std::string marker = "Name\tmarker-" + std::to_string(++n);
        dlg.SendEngineCommand(EngineCommand{marker, ""});
        return EngineGot(marker);
    }
    int ConnectsTo(const std::string& address) {
        int count = 0;
        for (const std::string& t : EngineTexts()) count += t.compare(0, 9 + address.size(), "Connect\t" + address + "\t") == 0;
        return count;
    }
    // Windows has no plain query for a timer, so the timer is killed and the result tells whether
    // it existed. One that was armed starts again with a full 60 seconds, so after this probe it
    // does not come due in the normal course of a test; later steps call OnTimer themselves.
    bool TimerArmed(UINT id) {
        if (!::KillTimer(dlg.m_hWnd, id)) return false;
        dlg.SetTimer(id, 60000);  // put back as it was armed
        return true;
    }
    std::string Log() { return TodaysLog(dir); }
    static std::string ConnectText(const std::string& address) { return "Connect\t" + address + "\tFFFF\t0\t0\t\t#"; }
    int Count(const std::string& text) {
        int n = 0;
        for (const std::string& t : EngineTexts()) n += t == text;
        return n;
    }
    // Where text first stands among the engine's commands (-1: nowhere); the n-th with n.
    int IndexOf(const std::string& text, int n = 1) {
        // n is counted down at each match, so with the commands A, B, A a search for A gives 0,
        // and with n = 2 it gives 2.
        const Strings& texts = EngineTexts();
        for (size_t i = 0; i < texts.size(); ++i)
            if (texts[i] == text && --n == 0) return (int)i;
        return -1;
    }
    // A connect attempt (no address work) whose first "Connect" the engine has read.
    void ConnectAndAwait(const std::string& address) {
        // Counts before connecting, because the same address may already have had a "Connect" in
        // an earlier attempt of the test; what is awaited is one more than that. The ASSERT leaves
        // just this helper, so after a failure the calling test still runs on.
        int before = ConnectsTo(address);
        dlg.ConnectFunction(0, 1);
        ASSERT_TRUE(window.PumpUntil([&] { return ConnectsTo(address) > before; }, 20000)) << address;
    }
    // The engine's "ConnectAt", once the dialog has handled it.
    void EngineConnectAt(const std::string& address) {
        // Waits for one more success message than before the send. The message is recorded when
        // the window receives it, so the test goes on with the ConnectAt processed and not merely
        // on its way.
        size_t before = window.Of(WM_NOTIFY_VOQCONNECT_SUCCESS).size();
        engine.Send(Utf16Message("ConnectAt\t" + address));
        ASSERT_TRUE(window.PumpUntil([&] { return window.Of(WM_NOTIFY_VOQCONNECT_SUCCESS).size() > before; }, 5000));
    }
    // Target i's stage timers, as if each had come due.
    void StageTimersDue(int i) {
        // Calls OnTimer directly, whether or not the timers are armed. That imitates a timer
        // message that was already in the queue when its timer was killed, so the handler itself
        // has to recognise that the target's chain is over. Drain then delivers what the stages
        // posted.
        for (UINT base : {600u, 800u, 700u}) dlg.OnTimer(base + i);
        window.Drain();
    }
    // Bytes received but not yet cut into commands; it may end in the middle of a message or even
    // of a character.
    std::string m_bytes;
    Strings m_texts;
    ScopedTempDir dir;
    COrbicast5Dlg dlg;
    MainWindowRecorder window{dlg};
    Peer engine;

private:
    // Steps by two to stay on character borders. In 48 00 00 00 the bytes at 1 and 2 are both zero
    // but belong to different characters; the terminator is at 2. The bound i + 1 leaves a lone
    // last byte for the next read.
    size_t NulAt() const {
        for (size_t i = 0; i + 1 < m_bytes.size(); i += 2)
            if (m_bytes[i] == 0 && m_bytes[i + 1] == 0) return i;
        return std::string::npos;
    }
};
}  // namespace

TEST_F(AttemptEnd, AWatchdogWhileTheConnectThreadWaitsEndsWithKind9AndAllItsTargetsTimedOut) {
    AddTarget("127.0.102.1");
    AddTarget("127.0.102.2");
    dlg.SetTimer(500, 60000);
    dlg.ConnectFunction(0, 0);
    ASSERT_NE(nullptr, dlg.m_pConnectThread);
    CConnectThread* running = dlg.m_pConnectThread;

    // A second attempt is refused while the thread runs.
    dlg.ConnectFunction(0, 0);
    EXPECT_EQ(running, dlg.m_pConnectThread);
    EXPECT_NE(std::string::npos, Log().find("Connect Fail(Code=10006)"));
    // The refused attempt opens a page of its own. It is waited for and cleared away, together
    // with m_nMessageID, so that the kind 9 and the single page message checked below can come
    // from the watchdog alone.
    window.PumpUntil([&] { return !window.Of(WM_PJT_CONNECT_MESSAGE).empty(); }, 1000);
    window.records.clear();
    dlg.m_nMessageID = 0;

    // Fires the watchdog by hand; the timer armed above has 60 seconds and would not come due
    // here. Both targets land in the timeout list in list order, since neither had been connected
    // when the attempt ended.
    dlg.OnTimer(500);
    EXPECT_EQ(9, dlg.m_nMessageID);
    EXPECT_EQ(1, dlg.m_bConnectFailed);
    EXPECT_EQ((Strings{"127.0.102.1", "127.0.102.2"}), dlg.m_arrTimeoutAddress);
    EXPECT_NE(std::string::npos, Log().find("Connect Fail(Code=10004)"));
    ASSERT_TRUE(window.PumpUntil([&] { return NoWorkerLeft(); }, 10000)) << "the watchdog cancels the thread";
    EXPECT_EQ(1u, window.Of(WM_PJT_CONNECT_MESSAGE).size());
    EXPECT_NE(std::string::npos, Log().find("m_bConnectThredResult:FALSE(Connect Cancel)"));
    EXPECT_TRUE(window.Of(WM_CONFIRM_TARGETKIND).empty());
    ASSERT_TRUE(EngineCaughtUp());
    EXPECT_EQ(0, ConnectsTo("127.0.102.1") + ConnectsTo("127.0.102.2"));
}

TEST_F(AttemptEnd, TheEndReportOfAnEarlierConnectThreadLeavesTheNextOneAlone) {
    AddTarget("127.0.102.3");
    dlg.ConnectFunction(0, 0);
    // The serial tells one connect thread from the next. It must be read before the second
    // ConnectFunction, which starts a thread with a serial of its own.
    unsigned first = dlg.m_nConnectThreadSerial;
    dlg.CancelConnectThread();
    ASSERT_TRUE(window.PumpUntil([&] { return NoWorkerLeft(); }, 10000));
    dlg.ConnectFunction(0, 0);
    CConnectThread* second = dlg.m_pConnectThread;
    ASSERT_NE(nullptr, second);
    window.records.clear();
    // The first thread's end report, late: a failure that is not this attempt's.
    ConnectThreadReport late;
    late.bFailed = 1;
    late.bHidePanel = 1;
    // Queueing succeeds even for a thread that has gone; the serial is judged when the dialog
    // handles the message. So the test waits for the message itself and drains what might follow,
    // and then checks that the second thread is still in its slot and no page was asked for.
    ASSERT_TRUE(dlg.QueueConnectReport(first, late));
    ASSERT_TRUE(window.PumpUntil([&] { return !window.Of(WM_CONNECTTHREAD_END).empty(); }, 3000));
    window.Drain();
    EXPECT_EQ(second, dlg.m_pConnectThread);
    EXPECT_TRUE(window.Of(WM_PJT_CONNECT_MESSAGE).empty());
    EXPECT_TRUE(dlg.m_arrTimeoutAddress.empty());
}

TEST_F(AttemptEnd, AFailedAttemptKillsTheTimersOfEveryTargetAndSendsNoLaterConnect) {
    // Nothing listens on the control ports: the checks end at once with reachable targets.
    AddTarget("127.0.102.4");
    AddTarget("127.0.102.5");
    dlg.SetTimer(500, 60000);
    dlg.ConnectFunction(0, 1);
    ASSERT_TRUE(EngineGot("Connect\t127.0.102.4\tFFFF\t0\t0\t\t#", 20000));
    ASSERT_TRUE(TimerArmed(400)) << "the first target's ConnectAt wait";
    dlg.SetTimer(600, 60000);  // as a ConnectAt would have armed it
    // The attempt ends between the two targets: the first has its "Connect", the second is still
    // to come. The failure has to take down the first target's wait (400), the stage timer (600)
    // and the pacing timer (1990), or the second "Connect" would go out after the user was told of
    // the failure.
    dlg.OnTimer(500);
    EXPECT_EQ(9, dlg.m_nMessageID);
    EXPECT_NE(std::string::npos, Log().find("Connect Fail(Code=10004)"));
    for (UINT id : {400u, 401u, 600u, 1990u}) EXPECT_FALSE(TimerArmed(id)) << id;
    // The engine reports the first target late: the pacing sends nothing more, no chain starts,
    // and the target kind 9 reported as not connected is disconnected.
    EngineConnectAt("127.0.102.4");
    EngineConnectAt("127.0.102.5");  // one that got no "Connect" at all
    for (UINT id : {600u, 601u, 1990u}) EXPECT_FALSE(TimerArmed(id)) << id << " after the late ConnectAt";
    // Also plays a pacing timer and stage timers that were already due when they were killed. The
    // counts below then prove that the handlers refuse: one "Connect" from before the watchdog,
    // none for the second target, and one "Disconnect" for the session the engine opened late.
    dlg.OnTimer(1990);
    StageTimersDue(0);
    ASSERT_TRUE(EngineCaughtUp());
    EXPECT_EQ(1, ConnectsTo("127.0.102.4"));
    EXPECT_EQ(0, ConnectsTo("127.0.102.5"));
    EXPECT_EQ(1, Count("Disconnect\t127.0.102.4"));
    EXPECT_EQ(0, Count("GetModerator\t127.0.102.4") + Count("Name\t127.0.102.4"));
    EXPECT_TRUE(window.Of(WM_PJT_CONNECT_509).empty());
}

TEST_F(AttemptEnd, TheNoTargetAndNoEngineEndsLeaveNoWatchdog) {
    // With the engine linked but the target unreachable the attempt ends with 10001; with a
    // reachable target and no engine socket it ends with 10002. Both ends come at once, while the
    // watchdog armed below still has a minute to run.
    struct Case {
        int reachable;
        bool engine;
        const char* code;
    } cases[] = {{0, true, "10001"}, {1, false, "10002"}};
    for (const Case& c : cases) {
        dlg.m_arrConnectTarget.RemoveAll();
        dlg.m_nMessageID = 0;
        AddTarget("127.0.102.6");
        stConnectIpData t = dlg.m_arrConnectTarget[0];
        t.bReachable = c.reachable;
        dlg.m_arrConnectTarget.SetAt(0, t);
        dlg.BeginAttempt();
        CAsynSvSk* link = dlg.m_pEngineSocket;
        // The socket pointer is taken out just for the message. SendMessage returns after the
        // handler has finished, so the link can be put back right behind it, and the next step and
        // TearDown find it again.
        if (!c.engine) dlg.m_pEngineSocket = nullptr;
        dlg.SetTimer(500, 60000);
        // The attempt's number goes along as lParam, so that the message counts as a report of the
        // attempt BeginAttempt has just opened.
        dlg.SendMessage(WM_NOTIFY_CONNECT_SUCCESS, 0, (LPARAM)dlg.m_nAttempt);
        dlg.m_pEngineSocket = link;
        EXPECT_NE(std::string::npos, Log().find(std::string("Connect Fail(Code=") + c.code + ")")) << c.code;
        EXPECT_EQ(9, dlg.m_nMessageID) << c.code;
        EXPECT_FALSE(TimerArmed(500)) << c.code << ": no second kind-9 page a minute later";
        EXPECT_EQ(0, dlg.m_bConnecting) << c.code;
    }
}

TEST_F(AttemptEnd, ACancelWhileThePasswordPromptIsOpenSendsNoConnectAndLeavesTheWizard) {
    SimProjector projector("127.0.102.7", "item|*|0x2893|get|value|1\n", dir.path());
    ASSERT_TRUE(projector.Ready());
    AddTarget("127.0.102.7");
    dlg.m_bWizardActive = 1;
    HWND main = dlg.m_hWnd;
    bool prompted = false;
    // The main thread is busy pumping and serving the prompt, so a second thread plays the user.
    // SendMessageA across threads returns after the window has handled the message: the cancel is
    // complete before the character is typed and OK is posted. The OK therefore always meets an
    // attempt that has already been cancelled.
    std::thread user([&] {
        HWND h = WaitForOwnWindowWith(IDC_PWD_EDIT, 20000);
        prompted = h != nullptr;
        if (!h) return;
        // The connecting panel's Cancel, while the prompt is open.
        ::SendMessageA(main, WM_CONNECT_CANCEL, 0, 0);
        ::SendMessageA(::GetDlgItem(h, IDC_PWD_EDIT), WM_CHAR, 'x', 0);
        ::PostMessageA(h, WM_COMMAND, IDOK, 0);
    });
    dlg.ConnectFunction(0, 1);
    bool ended = window.PumpUntil([&] { return NoWorkerLeft() && !window.Of(WM_CONNECT_CANCEL).empty(); }, 30000);
    // Joined before the first ASSERT that follows. A fatal assertion returns from the test, and
    // destroying a std::thread that is still joinable ends the whole process. The join also makes
    // it valid to read prompted here.
    user.join();
    ASSERT_TRUE(prompted);
    ASSERT_TRUE(ended);
    EXPECT_EQ(0, dlg.m_bWizardActive) << "the cancel ends the attempt";
    EXPECT_EQ(Strings{"127.0.102.7"}, dlg.m_arrCancelledAddress);
    ASSERT_TRUE(EngineCaughtUp());
    EXPECT_EQ(0, ConnectsTo("127.0.102.7"));
    EXPECT_TRUE(window.Of(WM_PJT_CONNECT_509).empty());
    EXPECT_FALSE(TimerArmed(500));
}

TEST_F(AttemptEnd, ACancelDuringTheOnlyCheckEndsTheAttemptOnceTheCheckHasEnded) {
    SimProjector projector("127.0.102.8", "item|*|0x1005|get|silent\nitem|*|0x1006|get|silent\n", dir.path());
    ASSERT_TRUE(projector.Ready());
    AddTarget("127.0.102.8");
    dlg.m_bWizardActive = 1;
    dlg.ConnectFunction(0, 1);
    // A recorded request proves that the check has reached the projector. Its script stays silent
    // on both items, so the check is still waiting when the cancel comes, and the wizard may not
    // be left until that wait is over.
    ASSERT_TRUE(window.PumpUntil([&] { return !projector.Requests().empty(); }, 10000));
    dlg.SendMessage(WM_CONNECT_CANCEL, 0, 0);
    EXPECT_EQ(1, dlg.m_bWizardActive) << "its check still runs";
    ASSERT_TRUE(window.PumpUntil([&] { return dlg.m_bWizardActive == 0; }, 10000));
    EXPECT_TRUE(NoWorkerLeft());
    EXPECT_NE(std::string::npos, Log().find("ModelCheckThread(0) : Thread End"));
    EXPECT_TRUE(window.Of(WM_NOTIFY_CONNECT_SUCCESS).empty());
    ASSERT_TRUE(EngineCaughtUp());
    EXPECT_EQ(0, ConnectsTo("127.0.102.8"));
}

TEST_F(AttemptEnd, AStoppedCheckChangesNothingInTheNextAttempt) {
    SimProjector old("127.0.102.9", "item|*|0x1005|get|silent\nitem|*|0x1006|get|silent\n", dir.path());
    ASSERT_TRUE(old.Ready());
    AddTarget("127.0.102.9");
    dlg.SendMessage(WM_CONFIRM_TARGETKIND, 0, 0);
    ASSERT_TRUE(window.PumpUntil([&] { return !old.Requests().empty(); }, 10000));
    dlg.OnTimer(500);
    ASSERT_EQ(Strings{"127.0.102.9"}, dlg.m_arrTimeoutAddress);
    // Ending the attempt does not raise m_nAttempt: this value, read after the watchdog, is also
    // the one the check's end message carries further down. The report sent next thus bears the
    // current number and still has to be refused, because the attempt is over.
    const int stopped = dlg.m_nAttempt;
    // A report of the stopped check is refused.
    dlg.SendMessage(WM_NOTIFY_CONNECT_SUCCESS, 0, (LPARAM)stopped);
    EXPECT_EQ(0, dlg.m_bModelChecked[0]);

    // The next attempt, another projector at index 0, while the stopped check still waits for its answer.
    dlg.m_arrConnectTarget.RemoveAll();
    AddTarget("127.0.102.10");
    dlg.ConnectFunction(0, 1);
    ASSERT_TRUE(EngineGot("Connect\t127.0.102.10\tFFFF\t0\t0\t\t#", 20000));
    // The stopped check's own end (its log line can be lost to another thread's write).
    ASSERT_TRUE(window.PumpUntil(
        [&] {
            // Both the index and the attempt number are compared, since the new attempt runs a
            // check at index 0 as well and its end message would otherwise be taken for the old
            // one.
            for (const WindowRecord& r : window.Of(WM_MODELCHECK_ENDED))
                if (r.wParam == 0 && (int)r.lParam == stopped) return true;
            return false;
        },
        15000));
    window.PumpUntil([&] { return NoWorkerLeft(); }, 5000);
    ASSERT_EQ(1u, dlg.m_arrConnectTarget.size());
    EXPECT_EQ("127.0.102.10", FormatDottedAddress(dlg.m_arrConnectTarget[0].dwProjectorAddress))
        << "the stopped check's write-back does not land in the new attempt";
    ASSERT_TRUE(EngineCaughtUp());
    EXPECT_EQ(0, ConnectsTo("127.0.102.9"));
}

TEST_F(AttemptEnd, ThreadReportMessagesPostedFromOutsideChangeNothing) {
    // What a forged message could point at: a failure report and a command for the engine.
    ConnectThreadReport* report = new ConnectThreadReport;
    report->bFailed = 1;
    EngineCommand* command = new EngineCommand{"Connect\t127.0.102.11\tFFFF\t0\t0\t\t#", ""};
    dlg.m_nMessageID = 0;
    ::PostMessageA(dlg.m_hWnd, WM_USER + 553, 0, (LPARAM)report);
    ::PostMessageA(dlg.m_hWnd, WM_USER + 562, 0, (LPARAM)command);
    ::PostMessageA(dlg.m_hWnd, WM_USER + 553, 0, (LPARAM)0x5A5A5A5A);
    ::PostMessageA(dlg.m_hWnd, WM_USER + 562, 0, (LPARAM)0x5A5A5A5A);
    // Each of the two numbers was posted twice, so two WM_SHOWDISPLAY_PLAY records show that the
    // posts have come through as ordinary messages. Had a handler taken lParam for a pointer, the
    // first pair would have shown up as a failure page or a "Connect", and the second pair points
    // to no object of this test.
    ASSERT_TRUE(window.PumpUntil([&] { return window.Of(WM_SHOWDISPLAY_PLAY).size() == 2; }, 3000));
    window.Drain();
    EXPECT_EQ(0, dlg.m_nMessageID);
    EXPECT_TRUE(window.Of(WM_PJT_CONNECT_MESSAGE).empty());
    EXPECT_TRUE(dlg.m_arrTimeoutAddress.empty());
    ASSERT_TRUE(EngineCaughtUp());
    EXPECT_EQ(0, ConnectsTo("127.0.102.11"));
    // An address context the connect thread never handed over is not taken (the exit would delete it).
    window.records.clear();
    ::PostMessageA(dlg.m_hWnd, WM_NOTIFY_NTECONTEXT, 0, 0x77);
    ASSERT_TRUE(window.PumpUntil([&] { return !window.Of(WM_NOTIFY_NTECONTEXT).empty(); }, 3000));
    EXPECT_EQ(0u, dlg.m_dwNteContext);
    // The same message is now accepted, because the value was registered first. Afterwards both
    // the field and the registration are cleared, so that the made-up number 0x78 is not treated
    // as a real address context when the dialog goes.
    dlg.KeepNteContext(0x78);
    ::PostMessageA(dlg.m_hWnd, WM_NOTIFY_NTECONTEXT, 0, 0x78);
    ASSERT_TRUE(window.PumpUntil([&] { return dlg.m_dwNteContext == 0x78; }, 3000));
    dlg.m_dwNteContext = 0;
    dlg.ForgetNteContext(0x78);
    // Nothing took them: they are the test's.
    delete report;
    delete command;
}

TEST(StatusCheckSocket, ASocketThatCannotBeMadeEndsTheCheckWithReason1) {
    ScopedTempDir dir;
    COrbicast5Dlg dlg;
    MainWindowRecorder window{dlg};
    window.forwardToDialog = false;
    ASSERT_TRUE(AfxSocketInit());
    // Windows Sockets ended under the framework's feet: no socket can be made.
    int ended = 0;
    while (ended < 100 && ::WSACleanup() == 0) ++ended;
    bool ran = RunWorker<CStatusCheckThread>(dlg, window, "127.0.102.12", 2, 10000);
    for (int i = 0; i < ended; ++i) {
        WSADATA data;
        ::WSAStartup(MAKEWORD(2, 2), &data);
    }
    // Checked after the startups are restored: an earlier ASSERT would leave the tests that follow
    // in this process without sockets. The end message with reason 1 must come before the update
    // message.
    ASSERT_TRUE(ran) << "the check ends, its socket freed once";
    ASSERT_EQ(2u, window.records.size());
    EXPECT_EQ((UINT)WM_STATUSCHECK_ENDED, window.records[0].msg);
    EXPECT_EQ(1, window.records[0].lParam);
    EXPECT_EQ((UINT)WM_NOTIFY_UPDATE_STATUSCHECK, window.records[1].msg);
}

TEST_F(AttemptEnd, ACancelAfterConnectAtDisconnectsAtOnceAndANewAttemptToTheSameProjectorIsWhole) {
    const std::string p = "127.0.102.13";
    AddTarget(p.c_str());
    ConnectAndAwait(p);
    EngineConnectAt(p);
    dlg.SendMessage(WM_CONNECT_CANCEL, 0, 0);
    ASSERT_TRUE(EngineCaughtUp());
    EXPECT_EQ(1, Count("Disconnect\t" + p)) << "the cancelled session, at once";
    for (UINT id : {400u, 600u, 700u, 800u, 1990u, 500u}) EXPECT_FALSE(TimerArmed(id)) << id;
    StageTimersDue(0);  // stage timers of the old chain that were already due

    // Connect again for the same projector, within a few seconds.
    window.records.clear();
    ConnectAndAwait(p);
    // The order matters as much as the counts: a "Disconnect" sent after the second "Connect"
    // would hit the new session to the same address.
    EXPECT_LT(IndexOf("Disconnect\t" + p), IndexOf(ConnectText(p), 2));
    // The new attempt reuses index 0 and with it the timer ids of the old chain. Stages that come
    // due before the new ConnectAt belong to the cancelled session and must send nothing.
    StageTimersDue(0);  // the old chain's timers before the new ConnectAt
    ASSERT_TRUE(EngineCaughtUp());
    EXPECT_EQ(0, Count("GetModerator\t" + p) + Count("Name\t" + p)) << "nothing of the old chain";
    EXPECT_TRUE(window.Of(WM_PJT_CONNECT_509).empty());
    EXPECT_EQ(0, dlg.m_bTargetDone[0]);

    EngineConnectAt(p);
    StageTimersDue(0);
    ASSERT_TRUE(window.PumpUntil([&] { return !window.Of(WM_PJT_CONNECT_509).empty(); }, 3000));
    window.Drain();
    ASSERT_TRUE(EngineCaughtUp());
    EXPECT_EQ(1u, window.Of(WM_PJT_CONNECT_509).size());
    // The counts span both attempts. One "GetModerator" and one "Name" therefore mean that just
    // the second chain ran, and the two "Connect" and one "Disconnect" are the first attempt, its
    // cancel and the retry.
    EXPECT_EQ(1, Count("GetModerator\t" + p));
    EXPECT_EQ(1, Count("Name\t" + p));
    EXPECT_EQ(1, Count("Disconnect\t" + p));
    EXPECT_EQ(2, ConnectsTo(p));
    // A second ConnectAt for the finished target starts no chain again.
    EngineConnectAt(p);
    EXPECT_FALSE(TimerArmed(600));
}

TEST_F(AttemptEnd, ACancelBeforeConnectAtOwesADisconnectThatTheLateConnectAtSendsInTheNextAttempt) {
    const std::string p = "127.0.102.14", q = "127.0.102.15";
    AddTarget(p.c_str());
    ConnectAndAwait(p);
    // The engine has the "Connect" but has not reported a session, so the cancel can only note the
    // address in m_arrOwedDisconnect. The debt has to outlive the target list, which is emptied
    // below before the ConnectAt for it arrives.
    dlg.SendMessage(WM_CONNECT_CANCEL, 0, 0);
    ASSERT_TRUE(EngineCaughtUp());
    EXPECT_EQ(0, Count("Disconnect\t" + p)) << "nothing to disconnect yet";
    EXPECT_FALSE(TimerArmed(400));

    dlg.m_arrConnectTarget.RemoveAll();
    AddTarget(q.c_str());
    ConnectAndAwait(q);
    // This report is for p while q waits at index 0. It must pay the debt and leave q alone: had
    // it been taken for q's, timer 400 would be gone and 600 would be running.
    EngineConnectAt(p);
    ASSERT_TRUE(EngineCaughtUp());
    EXPECT_EQ(1, Count("Disconnect\t" + p));
    EXPECT_NE(std::string::npos, Log().find("Send : Disconnect(" + p + ")"));
    EXPECT_TRUE(dlg.m_arrOwedDisconnect.empty());
    EXPECT_TRUE(TimerArmed(400)) << "the new attempt still waits for its own ConnectAt";
    EXPECT_FALSE(TimerArmed(600));
    EXPECT_EQ(0, dlg.m_bTargetDone[0]);
}

TEST_F(AttemptEnd, AMaxConnectionRefusalOfAnEarlierAttemptLeavesTheNextAttemptsFailureItsKind9) {
    const std::string a = "127.0.102.16", b = "127.0.102.17";
    AddTarget(a.c_str());
    AddTarget(b.c_str());
    engine.Send(Utf16Message("Err0122:(4)"));
    ASSERT_TRUE(window.PumpUntil([&] { return !window.Of(WM_CONNECTERROR_MAXCONNECTION).empty(); }, 5000));
    EXPECT_EQ(1, dlg.m_bMaxConnectionError) << "no kind 10 for two targets: nothing clears it";

    // The next two-target attempt: the second target drops, the first connects.
    window.records.clear();
    ConnectAndAwait(a);
    EngineConnectAt(a);
    ASSERT_TRUE(EngineGot(ConnectText(b)));
    // The second target fails by its address, passed in the network byte order inet_addr gives.
    // The first then runs through its stages, so both targets have an outcome and the attempt ends
    // with 10003. The flag left from the refusal must not turn that into another kind.
    dlg.SendMessage(WM_NOTIFY_VOQCONNECT_ERROR, 0, (LPARAM)::inet_addr(b.c_str()));
    StageTimersDue(0);
    ASSERT_TRUE(window.PumpUntil([&] { return !window.Of(WM_PJT_CONNECT_MESSAGE).empty(); }, 3000));
    EXPECT_EQ(9, dlg.m_nMessageID);
    EXPECT_NE(std::string::npos, Log().find("Connect Fail(Code=10003)"));
    EXPECT_EQ(0, dlg.m_bConnecting);
}

TEST_F(AttemptEnd, AFailureWithoutPage509LeavesTheStatusPollAndTheDisconnectNotice) {
    // Connected to one projector; an added one is off (10001).
    auto sessions = [&](const Strings& lines) {
        for (const std::string& line : lines) engine.Send(Utf16Message(line));
    };
    sessions({"UpdateSessionList_Start", "UpdateSessionList\tPJ-18\t1\t127.0.102.18\t0\t0",
              "UpdateSessionList_End"});
    ASSERT_TRUE(window.PumpUntil([&] { return dlg.m_arrSessionInfo.size() == 1; }, 3000));
    dlg.m_nConnectState = 1;
    AddTarget("127.0.102.19");
    stConnectIpData off = dlg.m_arrConnectTarget[0];
    off.bReachable = 0;
    dlg.m_arrConnectTarget.SetAt(0, off);
    dlg.m_bConnecting = 1;  // as an earlier attempt's stage left it
    dlg.BeginAttempt();
    dlg.SendMessage(WM_NOTIFY_CONNECT_SUCCESS, 0, (LPARAM)dlg.m_nAttempt);
    ASSERT_NE(std::string::npos, Log().find("Connect Fail(Code=10001)"));
    EXPECT_EQ(0, dlg.m_bConnecting);
    // Sets the last poll five seconds back so that the poll counts as due without a wait. The
    // unsigned subtraction stays right even when the tick count is below 5000.
    dlg.m_dwStatusTick = ::GetTickCount() - 5000;
    dlg.OnTimer(21);
    ASSERT_TRUE(EngineCaughtUp());
    EXPECT_EQ(1, Count("Status1\t127.0.102.18")) << "the shown projector is polled again";
    dlg.KillTimer(17);

    // The projector drops: a disconnect notice, not a connect error.
    window.forwardToDialog = false;
    window.records.clear();
    // A start and an end with no line between them form an empty list, which is how the loss of
    // the one session shows.
    sessions({"UpdateSessionList_Start", "UpdateSessionList_End"});
    ASSERT_TRUE(window.PumpUntil([&] { return !window.Of(WM_DISCONNECT_PROJECTOR).empty(); }, 3000));
    EXPECT_TRUE(window.Of(WM_NOTIFY_VOQCONNECT_ERROR).empty());
    window.forwardToDialog = true;
}

TEST_F(AttemptEnd, TheReportOfACancelledConnectThreadOpensNoPage) {
    AddTarget("127.0.102.20");
    dlg.m_bWizardActive = 1;
    dlg.ConnectFunction(0, 0);
    ASSERT_NE(nullptr, dlg.m_pConnectThread);
    dlg.SendMessage(WM_CONNECT_CANCEL, 0, 0);
    // What the thread may have reported as the cancel came: a failure, then an address to ask for.
    ConnectThreadReport failed;
    failed.bFailed = 1;
    ConnectThreadReport ask;
    ask.bAskAddress = 1;
    // Unlike a report of an earlier thread, these carry the current serial, so the serial cannot
    // turn them away; the cancel has to. At least two end messages are awaited, as the thread's
    // own end may add another.
    ASSERT_TRUE(dlg.QueueConnectReport(dlg.m_nConnectThreadSerial, failed));
    ASSERT_TRUE(dlg.QueueConnectReport(dlg.m_nConnectThreadSerial, ask));
    ASSERT_TRUE(window.PumpUntil([&] { return window.Of(WM_CONNECTTHREAD_END).size() >= 2; }, 3000));
    ASSERT_TRUE(window.PumpUntil([&] { return NoWorkerLeft(); }, 10000));
    window.Drain();
    EXPECT_TRUE(window.Of(WM_PJT_CONNECT_506).empty());
    EXPECT_TRUE(window.Of(WM_PJT_CONNECT_MESSAGE).empty());
    EXPECT_TRUE(dlg.m_arrTimeoutAddress.empty());
    EXPECT_EQ(0, dlg.m_bWizardActive) << "the cancel leaves the wizard";
}

TEST_F(AttemptEnd, AStatusCheckOfAnEarlierAttemptChangesNothing) {
    AddTarget("127.0.102.21");
    dlg.m_nAttempt = 7;
    struct Case {
        int attempt;
        BYTE input;
        const char* text;
    } cases[] = {{6, 0, "old"}, {7, 11, "LAN"}};
    for (const Case& c : cases) {
        stConnectIpData t = dlg.m_arrConnectTarget[0];
        t.byInputSource = 0;
        std::strcpy(t.szStatusText, "old");
        dlg.m_arrConnectTarget.SetAt(0, t);
        dlg.SendMessage(WM_STATUSCHECK_INPUTSOURCE, 0, StatusCheckParam(c.attempt, 11));
        dlg.SendMessage(WM_NOTIFY_UPDATE_STATUSCHECK, 0, StatusCheckParam(c.attempt, 0));
        EXPECT_EQ(c.input, dlg.m_arrConnectTarget[0].byInputSource) << c.attempt;
        EXPECT_STREQ(c.text, dlg.m_arrConnectTarget[0].szStatusText) << c.attempt;
    }
}

TEST_F(AttemptEnd, AStatusCheckTakesAFreeSlotAndReportsItsAttempt) {
    // Slot 0 holds a check that still runs (never touched through this pointer).
    static char stillRunning;
    CStatusCheckThread* held = reinterpret_cast<CStatusCheckThread*>(&stillRunning);
    dlg.m_pStatusCheckThread[0] = held;
    dlg.m_nAttempt = 9;
    ASSERT_TRUE(dlg.StartStatusCheck(0, "127.0.102.22"));
    {
        // The lock is confined to this block. The wait below takes the same mutex in its
        // condition, and locking a std::mutex twice on one thread is not allowed.
        std::lock_guard<std::mutex> hold(dlg.m_threadSlotLock);
        EXPECT_EQ(held, dlg.m_pStatusCheckThread[0]) << "the running check stays stoppable";
        EXPECT_NE(nullptr, dlg.m_pStatusCheckThread[1]);
    }
    ASSERT_TRUE(window.PumpUntil([&] { return !window.Of(WM_NOTIFY_UPDATE_STATUSCHECK).empty(); }, 15000));
    EXPECT_TRUE(StatusCheckOfAttempt(window.Of(WM_NOTIFY_UPDATE_STATUSCHECK)[0].lParam, 9));
    EXPECT_TRUE(window.PumpUntil(
        [&] {
            std::lock_guard<std::mutex> hold(dlg.m_threadSlotLock);
            return dlg.m_pStatusCheckThread[1] == nullptr;
        },
        5000));
    std::lock_guard<std::mutex> hold(dlg.m_threadSlotLock);
    // Takes the made-up pointer out before TearDown and the dialog's destructor, so that neither
    // finds a check there that does not exist.
    dlg.m_pStatusCheckThread[0] = nullptr;
}

TEST_F(AttemptEnd, TheWatchdogStopsWhenAKind15PageOpensAndItsYesStillActs) {
    AddTarget("127.0.102.23");
    window.forwardWizardSteps = true;
    dlg.SetTimer(500, 60000);
    dlg.m_nMessageID = 15;
    dlg.m_nMessageDetail = 0;
    // Starts as true so that a step that never ran would fail the check below. The step returns
    // false until the page is found and is then tried again; it reads the watchdog before it
    // clicks, because Yes starts a new attempt that arms it anew.
    bool armedUnderPage = true;
    PageDriver driver({[&] {
        HWND page = FindPage(IDC_MSG_YES);
        if (!page) return false;
        armedUnderPage = ConnectWatchdogRunning(dlg);
        ClickControl(page, IDC_MSG_YES);
        return true;
    }});
    // Posted rather than sent, so the page opens inside the PumpUntil below and not inside this
    // call.
    dlg.PostMessage(WM_PJT_CONNECT_MESSAGE, 0, 0);
    ASSERT_TRUE(window.PumpUntil([&] { return driver.Done(); }, 20000));
    ASSERT_FALSE(driver.TimedOut());
    EXPECT_FALSE(armedUnderPage) << "no kind 9 can come over the page";
    EXPECT_NE(std::string::npos, Log().find("Function : COrbicast5Dlg::ConnectFunction(0, 0)")) << "Yes connects again";
    EXPECT_TRUE(ConnectWatchdogRunning(dlg)) << "for the new attempt";
}

// Each of the two guards of a stopped check's write-back alone: a new round
// on the unchanged list (the attempt number), and a list replaced before a
// new round starts (the list's layout).
TEST_F(AttemptEnd, AStoppedChecksWriteBackIsRefusedByEitherGuardAlone) {
    struct Case {
        const char* name;
        const char* address;
        bool newRound, replaceList;
    } cases[] = {{"a retry on the unchanged list", "127.0.102.24", true, false},
                 {"the list replaced, no new round yet", "127.0.102.25", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimProjector old(c.address, "item|*|0x1005|get|silent\nitem|*|0x1006|get|silent\n", dir.path());
        ASSERT_TRUE(old.Ready());
        dlg.m_arrConnectTarget.RemoveAll();
        AddTarget(c.address);
        window.records.clear();
        dlg.BeginAttempt();
        dlg.SendMessage(WM_CONFIRM_TARGETKIND, 0, 0);
        ASSERT_TRUE(window.PumpUntil([&] { return !old.Requests().empty(); }, 10000));
        dlg.OnTimer(500);
        const int stopped = dlg.m_nAttempt;
        if (c.replaceList) {
            dlg.m_arrConnectTarget.RemoveAll();
            AddTarget("127.0.102.26");
        }
        // Raises the number while the stopped check is still waiting, with the list untouched. In
        // the other case the list is replaced and the number stays, so in each case one guard
        // alone has to stop the write-back.
        if (c.newRound) {
            std::lock_guard<std::mutex> hold(dlg.m_threadSlotLock);
            ++dlg.m_nAttempt;  // as the retry's checks start
        }
        stConnectIpData mine = dlg.m_arrConnectTarget[0];
        // The name serves as a mark: a write-back of the stopped check would replace the whole
        // entry or part of it. It is set before the check's end is awaited, so such a write would
        // come after it and show.
        std::strcpy(mine.szName, "this round's");
        dlg.m_arrConnectTarget.SetAt(0, mine);
        ASSERT_TRUE(window.PumpUntil(
            [&] {
                for (const WindowRecord& r : window.Of(WM_MODELCHECK_ENDED))
                    if ((int)r.lParam == stopped) return true;
                return false;
            },
            15000));
        ASSERT_TRUE(window.PumpUntil([&] { return NoWorkerLeft(); }, 5000));
        EXPECT_STREQ("this round's", dlg.m_arrConnectTarget[0].szName);
        EXPECT_EQ(c.replaceList ? "127.0.102.26" : c.address,
                  FormatDottedAddress(dlg.m_arrConnectTarget[0].dwProjectorAddress));
    }
}

TEST_F(AttemptEnd, TheSearchRouteRefusesWhileAConnectThreadRunsAndAnEarlierThreadsReportIsNotItsOwn) {
    AddTarget("127.0.102.27");
    dlg.ConnectFunction(0, 0);
    ASSERT_NE(nullptr, dlg.m_pConnectThread);
    const unsigned first = dlg.m_nConnectThreadSerial;
    // The search route starts checks without ConnectFunction, so it needs its own refusal. It ends
    // with the same code 10006 and must leave the check slots empty.
    dlg.StartListModelChecks();
    EXPECT_NE(std::string::npos, Log().find("StartListModelChecks : a connect thread still runs"));
    EXPECT_NE(std::string::npos, Log().find("Connect Fail(Code=10006)"));
    {
        std::lock_guard<std::mutex> hold(dlg.m_threadSlotLock);
        EXPECT_EQ(nullptr, dlg.m_pModelCheckThread[0]) << "no check started";
    }
    dlg.CancelConnectThread();
    ASSERT_TRUE(window.PumpUntil([&] { return NoWorkerLeft(); }, 10000));

    // The search attempt once that thread has gone; a failure report of the thread, late.
    dlg.m_arrTimeoutAddress.clear();
    window.records.clear();
    dlg.StartListModelChecks();
    ConnectThreadReport late;
    late.bFailed = 1;
    // No connect thread belongs to the search attempt, so a report with the old serial could look
    // like the latest one. It must be dropped: the "Connect" still goes out and no target is
    // listed as timed out.
    ASSERT_TRUE(dlg.QueueConnectReport(first, late));
    ASSERT_TRUE(window.PumpUntil([&] { return !window.Of(WM_CONNECTTHREAD_END).empty(); }, 3000));
    ASSERT_TRUE(EngineGot(ConnectText("127.0.102.27"), 20000)) << "the search attempt goes on";
    EXPECT_TRUE(dlg.m_arrTimeoutAddress.empty());
    EXPECT_TRUE(window.Of(WM_PJT_CONNECT_MESSAGE).empty());
}
