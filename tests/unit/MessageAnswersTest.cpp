// The message step's Yes answers that resume an attempt (kinds 1, 4 and 14),
// the buttons left after an answer ends the wizard, and a kind 10 that
// replaces an open kind-9 page.
#include "ProjectorSimFixture.h"
#include "WizardFixture.h"
#include "app/DottedAddress.h"
#include "app/LogFormat.h"
#include "app/MessageCatalog.h"
#include "app/MainSkinLayout.h"
#include "app/Messages.h"
#include "res/resource.h"
#include <gtest/gtest.h>
#include <cstring>

namespace {
// A timer id on the dialog, not a duration.
const UINT kWatchdog = 500;
using Steps = std::vector<UINT>;
using Texts = std::vector<std::string>;
// The answer values handed to OnMessageAnswer; kClose is a page closed without a button.
enum { kClose = 0, kYes = 1, kNo = 2, kOK = 3 };
// These double as indexes into m_AdapterInfo.
enum { kWired = 0, kWireless = 1 };

// A click handler is a plain function with no room for a test object, so the count is global.
// Prepare sets it back to 0 for each case.
int g_disconnectPresses = 0;
void CountDisconnectPress(DWORD) { ++g_disconnectPresses; }

// Adapter 0 wired, 1 wireless, both answered by the test double of
// OC_NwAdapter; the adapter count stays 0, so a connection start ends at once
// after its trace line. Steps are recorded, not run.
class MessageAnswers : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        // Loaded by its full path and held until TearDown. Windows gives a module that is already
        // loaded to a later load by the same bare file name, so the double is found before any
        // other copy.
        double_ = ::LoadLibraryA((ProgramFolder() + "doubles\\OC_NwAdapter.dll").c_str());
        ASSERT_NE(nullptr, double_);
        const char* keys[] = {"{M0}", "{M1}"};
        for (int i = 0; i < 2; ++i) {
            std::strcpy(dlg.m_AdapterInfo[i].szKey, keys[i]);
            dlg.m_AdapterInfo[i].bExist = 1;
            dlg.m_AdapterInfo[i].bWireless = i == kWireless;
        }
        dlg.m_bLogEnabled = 1;
        dlg.m_nLogLevel = 255;
        dlg.m_bVistaOrLater = 0;
        // The Disconnect button's action is replaced, so a press made by the code under test is
        // counted and disconnects nothing.
        dlg.m_btnDisconnect.m_pfnClick = &CountDisconnectPress;
        // Posted steps stay with the recorder. If they reached the dialog, a wizard page could
        // open and wait for an answer.
        window.forwardToDialog = false;
    }
    void TearDown() override {
        dlg.KillTimer(kWatchdog);
        // TearDown also runs after a failed assertion in SetUp, when the library may not have been
        // loaded.
        if (double_) ::FreeLibrary(double_);
        StoreFixture::TearDown();
    }
    // The adapters' link states as the double reports them.
    void Links(int wiredUp, int wirelessUp, int enableResult = 1) {
        WriteFileText(dir.file("OC_NwAdapter.ini"),
                      "[Cards]\nCount=2\n[Card0]\nServiceName={M0}\nStatus=" + std::to_string(wiredUp) +
                          "\nEnable=1\n[Card1]\nServiceName={M1}\nStatus=" + std::to_string(wirelessUp) +
                          "\nEnable=1\n[Results]\nEnableAdapter=" + std::to_string(enableResult) + "\n");
    }
    // Brings the dialog to the moment before an answer, with one target on the given adapter. The
    // adapter starts disabled and no other PC is moderator; a test that needs something else
    // changes it after this call.
    void Prepare(int adapter, int security, int route) {
        dlg.KillTimer(kWatchdog);
        dlg.m_bWizardActive = 1;
        // No message kind is -1, so an expected -1 in the tables means that the answer raised no
        // message.
        dlg.m_nMessageID = -1;
        dlg.m_nConnectRoute = route;
        dlg.m_nCurrentAdapter = (WORD)adapter;
        dlg.m_AdapterInfo[adapter].bEnable = 0;
        dlg.m_arrEnabledAdapter.clear();
        dlg.m_bModeratorPresent = 0;
        dlg.m_bWzcStopped = 0;
        dlg.m_arrConnectTarget.RemoveAll();
        stConnectIpData t{};
        ParseDottedAddress("127.0.0.50", &t.dwProjectorAddress);
        t.nAdapterIndex = adapter;
        t.nNetworkType = adapter == kWireless ? 1 : -1;
        t.nSecurity = security;
        dlg.m_arrConnectTarget.Add(t);
        g_disconnectPresses = 0;
        // Steps and log lines are drained last, so whatever the case before or this preparation
        // left behind is not counted for the new case.
        Posted();
        TakeLog();
    }
    Steps Posted() { return window.TakeSteps(); }
    // The day's log since the last call.
    std::string TakeLog() {
        // Reads the whole file and then deletes it, so each call returns only what was written
        // since the one before.
        std::string log = TodaysLog(dir);
        SYSTEMTIME now;
        ::GetLocalTime(&now);
        ::DeleteFileA(dir.file(LogFileName(now, true, "").c_str()).c_str());
        return log;
    }
    // Arguments of every "Function : COrbicast5Dlg::<name>(...)" line of the log.
    static Texts Calls(const std::string& log, const char* name) {
        // A line with EnableAdapter({M0}) yields "{M0}", and a name without a bracket right after
        // it yields an empty string, so the size is still the number of calls. The name matches as
        // a prefix: give it in full, and not one that begins another traced name.
        Texts out;
        const std::string mark = std::string("Function : COrbicast5Dlg::") + name;
        for (size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1)) {
            size_t open = at + mark.size();
            if (open < log.size() && log[open] == '(')
                out.push_back(log.substr(open + 1, log.find(')', open) - open - 1));
            else
                out.push_back("");
        }
        return out;
    }
    bool WatchdogRunning() { return ConnectWatchdogRunning(dlg); }
    COrbicast5Dlg dlg;
    MainWindowRecorder window{dlg};
    HMODULE double_ = nullptr;
};

// What an answer should leave behind: the steps it posted, the route and message kind, the
// connection starts it made and whether the watchdog runs.
struct Resumed {
    Steps posted;
    int route, message;
    Texts starts;  // "wireless, mode" of each connection start
    bool watchdog;
};

void ExpectResumed(const char* name, const Resumed& want, const Steps& posted, int route, int message,
                   const Texts& starts, bool watchdog) {
    SCOPED_TRACE(name);
    EXPECT_EQ(want.posted, posted);
    EXPECT_EQ(want.route, route);
    EXPECT_EQ(want.message, message);
    EXPECT_EQ(want.starts, starts);
    EXPECT_EQ(want.watchdog, watchdog);
}
}  // namespace

TEST_F(MessageAnswers, Kind1YesEnablesTheAdapterAndResumesByRoute) {
    const UINT S502 = WM_PJT_CONNECT_502, S505 = WM_PJT_CONNECT_505, SMSG = WM_PJT_CONNECT_MESSAGE;
    struct Case {
        const char* name;
        int adapter, security, route, wiredUp;
        Resumed out;
    };
    // When a page is posted, the route keeps its thousands and takes the page number for the rest:
    // 4001 with page 502 becomes 4502, and 5001 with page 505 becomes 5505. A profile has nothing
    // left to ask, so with a link it starts to connect at once and keeps 3001.
    const Case cases[] = {
        {"profile, wired, still no link", kWired, -1, 3001, 0, {{SMSG}, 3002, 2, {}, false}},
        {"profile, wired, link", kWired, -1, 3001, 1, {{}, 3001, 9, {"0, 0"}, true}},
        {"history, wireless, key unknown", kWireless, -2, 4001, 1, {{S502}, 4502, -1, {}, false}},
        {"manual, wired, link", kWired, -1, 5001, 1, {{S505}, 5505, -1, {}, false}},
    };
    for (const Case& c : cases) {
        Links(c.wiredUp, 0);
        Prepare(c.adapter, c.security, c.route);
        dlg.OnMessageAnswer(1, kYes);
        std::string log = TakeLog();
        // Only a case that started a connection loses its last message step. In the case with no
        // link, the message is the answer's own result and has to stay.
        Steps posted = Posted();
        // A start ends at once here: its kind 9 is the attempt's, not the answer's.
        if (!Calls(log, "ConnectFunction").empty() && !posted.empty() && posted.back() == SMSG) posted.pop_back();
        ExpectResumed(c.name, c.out, posted, dlg.m_nConnectRoute, dlg.m_nMessageID, Calls(log, "ConnectFunction"),
                      WatchdogRunning());
        const char* key = dlg.m_AdapterInfo[c.adapter].szKey;
        // Comparing the whole list also shows that the adapter was enabled exactly once.
        EXPECT_EQ(Texts{key}, Calls(log, "EnableAdapter")) << c.name;
        EXPECT_EQ(1, dlg.m_AdapterInfo[c.adapter].bEnable) << c.name;
        EXPECT_EQ(Texts{key}, dlg.m_arrEnabledAdapter) << c.name << ": disabled again at exit";
        EXPECT_EQ(c.adapter == kWireless ? 2u : 0u, Calls(log, "WlanInit").size()) << c.name << ": enabled, then the gate";
        EXPECT_EQ(c.adapter == kWireless, !Calls(log, "IsAdapterEnable").empty()) << c.name;
    }

    // Under another PC's moderator the adapter is left alone.
    Links(1, 1);
    Prepare(kWired, -1, 3001);
    // Set after Prepare, which clears it.
    dlg.m_bModeratorPresent = 1;
    dlg.OnMessageAnswer(1, kYes);
    EXPECT_EQ(Steps{SMSG}, Posted());
    EXPECT_EQ(21, dlg.m_nMessageID);
    EXPECT_TRUE(Calls(TakeLog(), "EnableAdapter").empty());
    // An adapter that was not enabled here must not be listed, or it would be disabled at exit
    // although this program never switched it on.
    EXPECT_TRUE(dlg.m_arrEnabledAdapter.empty());
}

TEST_F(MessageAnswers, Kind4And14YesLeaveTheNetworkOrTheSessionsThenAskTheKeyOrConnect) {
    const UINT S502 = WM_PJT_CONNECT_502, SMSG = WM_PJT_CONNECT_MESSAGE;
    struct Case {
        const char* name;
        int kind, adapter, security, route, wzcStopped, moderator;
        Resumed out;
        size_t leaves, presses, inits;  // DisconnectWirelessLAN, Disconnect presses, WlanInit
    };
    // Kind 4 leaves the wireless network, while kind 14 presses Disconnect to drop the sessions.
    // Only kind 14 on the wireless adapter opens WLAN again, and not when the services are
    // stopped. Under another PC's moderator neither does anything but raise kind 21.
    const Case cases[] = {
        {"4, profile", 4, kWireless, 5, 3003, 0, 0, {{}, 3003, 9, {"1, 0"}, true}, 1, 0, 0},
        {"4, history, key unknown", 4, kWireless, -2, 4003, 0, 0, {{S502}, 4502, -1, {}, false}, 1, 0, 0},
        {"4, another PC's moderator", 4, kWireless, 5, 3003, 0, 1, {{SMSG}, 3003, 21, {}, false}, 0, 0, 0},
        {"14, history, key unknown", 14, kWireless, -2, 4004, 0, 0, {{S502}, 4502, -1, {}, false}, 0, 1, 1},
        {"14, history, services stopped", 14, kWireless, -2, 4004, 1, 0, {{S502}, 4502, -1, {}, false}, 0, 1, 0},
        {"14, profile, wireless", 14, kWireless, 5, 3004, 0, 0, {{}, 3004, 9, {"1, 0"}, true}, 0, 1, 1},
        {"14, profile, wired", 14, kWired, -1, 3004, 0, 0, {{}, 3004, 9, {"0, 0"}, true}, 0, 1, 0},
        {"14, another PC's moderator", 14, kWired, -1, 3004, 0, 1, {{SMSG}, 3004, 21, {}, false}, 0, 0, 0},
    };
    Links(1, 0);
    for (const Case& c : cases) {
        Prepare(c.adapter, c.security, c.route);
        // Prepare marks the adapter disabled; these kinds come up when it is already in use.
        dlg.m_AdapterInfo[c.adapter].bEnable = 1;
        dlg.m_bWzcStopped = c.wzcStopped;
        dlg.m_bModeratorPresent = c.moderator;
        // The watchdog runs beforehand, so a row that expects false proves that the answer stopped
        // it. One minute is long enough that it does not fire during the case.
        dlg.SetTimer(kWatchdog, 60000);
        dlg.OnMessageAnswer(c.kind, kYes);
        std::string log = TakeLog();
        Steps posted = Posted();
        if (!Calls(log, "ConnectFunction").empty() && !posted.empty() && posted.back() == SMSG) posted.pop_back();
        ExpectResumed(c.name, c.out, posted, dlg.m_nConnectRoute, dlg.m_nMessageID, Calls(log, "ConnectFunction"),
                      WatchdogRunning());
        EXPECT_EQ(c.leaves, Calls(log, "DisconnectWirelessLAN").size()) << c.name;
        EXPECT_EQ((int)c.presses, g_disconnectPresses) << c.name;
        EXPECT_EQ(c.inits, Calls(log, "WlanInit").size()) << c.name;
    }
}

namespace {
// The main dialog as a hidden window of its own, so that pages and boxes
// have an owner; what is posted to it stays queued until Queued() takes it.
class MessageFrame : public WizardPageTest {
protected:
    // Takes only the ids from WM_PJT_CONNECT_501 to WM_PJT_CONNECT_MESSAGE, in the order they were
    // posted; other messages stay queued. A connect step with an id outside that range would be
    // missed.
    Steps Queued() {
        Steps out;
        MSG m;
        while (::PeekMessageA(&m, dlg.m_hWnd, WM_PJT_CONNECT_501, WM_PJT_CONNECT_MESSAGE, PM_REMOVE))
            out.push_back(m.message);
        return out;
    }
    // Connect and Option as greyed buttons, as the wizard leaves them while it runs.
    void GreyButtons() {
        for (CBitmapBtn* b : {&dlg.m_btnConnect, &dlg.m_btnOption}) {
            // The windows are made once and used again, because the tests call this for every
            // case.
            if (!b->m_hWnd)
                b->m_hWnd = ::CreateWindowExA(0, "BUTTON", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
            ::EnableWindow(b->m_hWnd, FALSE);
            // The window and the button object each keep their own state, so both are greyed and
            // both can be checked afterwards.
            b->m_nState = 3;
        }
    }
    void TearDown() override {
        for (CBitmapBtn* b : {&dlg.m_btnConnect, &dlg.m_btnOption})
            if (b->m_hWnd) {
                ::DestroyWindow(b->m_hWnd);
                // Cleared so that the button object does not go on using a destroyed window.
                b->m_hWnd = nullptr;
            }
        WizardPageTest::TearDown();
    }
};

// The topmost visible box titled "Orbicast" of this thread, other than the main window.
HWND OpenBox(HWND main) {
    struct Find {
        HWND main, box;
        static BOOL CALLBACK Each(HWND h, LPARAM p) {
            Find* f = reinterpret_cast<Find*>(p);
            char cls[16] = {0}, title[16] = {0};
            ::GetClassNameA(h, cls, sizeof(cls));
            ::GetWindowTextA(h, title, sizeof(title));
            // "#32770" is the Windows class of dialogs and message boxes. Wizard pages can share
            // it, so the title is compared too.
            if (h == f->main || !::IsWindowVisible(h) || std::strcmp(cls, "#32770") || std::strcmp(title, "Orbicast"))
                return TRUE;
            f->box = h;
            return FALSE;
        }
    } find{main, nullptr};
    ::EnumThreadWindows(::GetCurrentThreadId(), &Find::Each, reinterpret_cast<LPARAM>(&find));
    // Null while no box is open, which a driver step takes as a reason to try again.
    return find.box;
}
}  // namespace

TEST_F(MessageFrame, AnAdapterThatCannotBeEnabledIsToldInABoxAndTheStartPageFollows) {
    HMODULE nw = ::LoadLibraryA((ProgramFolder() + "doubles\\OC_NwAdapter.dll").c_str());
    ASSERT_NE(nullptr, nw);
    // The double now reports that enabling failed.
    WriteFileText(dir.file("OC_NwAdapter.ini"), "[Results]\nEnableAdapter=0\n");
    std::strcpy(dlg.m_AdapterInfo[0].szKey, "{F0}");
    dlg.m_nCurrentAdapter = 0;
    dlg.m_nConnectRoute = 3001;
    dlg.m_bWizardReenter = 0;
    std::string text;
    // A step that returns false is tried again later, and true moves on to the next. The driver
    // has to exist before the answer is given, because the box keeps OnMessageAnswer from
    // returning until it is closed.
    PageDriver driver({[&] {
        HWND box = OpenBox(dlg.m_hWnd);
        if (!box) return false;
        // 0xFFFF is the control id of the text in a standard message box.
        char buf[512] = {0};
        ::GetDlgItemTextA(box, 0xFFFF, buf, sizeof(buf));
        text = buf;
        ::PostMessageA(box, WM_COMMAND, IDOK, 0);
        return true;
    }});
    dlg.OnMessageAnswer(1, kYes);
    EXPECT_TRUE(driver.Done());
    EXPECT_FALSE(driver.TimedOut());
    EXPECT_EQ(MessageText(1, 221), text);
    // The failure leads back to the first page, and the attempt does not go on with an adapter
    // that is off.
    EXPECT_EQ(Steps{WM_PJT_CONNECT_501}, Queued());
    EXPECT_EQ(1, dlg.m_bWizardReenter);
    EXPECT_EQ(0, dlg.m_AdapterInfo[0].bEnable);
    EXPECT_TRUE(dlg.m_arrEnabledAdapter.empty());
    ::FreeLibrary(nw);
}

TEST_F(MessageFrame, AnswersThatEndTheWizardLeaveConnectAndOptionEnabled) {
    struct Case {
        int kind, answer;
    };
    const Case cases[] = {{3, kOK}, {3, kClose}, {9, kOK}, {10, kOK}, {14, kOK}, {14, kClose}, {14, kNo},
                          {15, kNo}, {20, kOK}, {20, kClose}, {21, kOK}};
    // On either screen: the connecting panel lets the user switch during an attempt.
    for (WORD screen : {kScreenAdvanced, kScreenEasy})
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " answer " + std::to_string(c.answer) + " screen " +
                     std::to_string(screen));
        dlg.m_nScreenMode = screen;
        dlg.m_bWizardActive = 1;
        dlg.m_bConnectFailed = 0;
        dlg.m_arrConnectTarget.RemoveAll();
        if (c.kind == 14) {  // No with two targets cannot add them
            dlg.m_arrConnectTarget.Add(stConnectIpData{});
            dlg.m_arrConnectTarget.Add(stConnectIpData{});
        }
        // Greyed anew in each round, since the round before has enabled the buttons.
        GreyButtons();
        dlg.OnMessageAnswer(c.kind, c.answer);
        EXPECT_EQ(0, dlg.m_bWizardActive);
        EXPECT_TRUE(::IsWindowEnabled(dlg.m_btnConnect.m_hWnd));
        EXPECT_TRUE(::IsWindowEnabled(dlg.m_btnOption.m_hWnd));
        EXPECT_EQ(0, dlg.m_btnOption.m_nState);
        // Drops the steps this answer posted, so they do not pile up in the queue for the rounds
        // that follow.
        Queued();
    }
    // A cancel with nothing finished ends the attempt the same way.
    dlg.m_nScreenMode = kScreenEasy;
    dlg.m_bWizardActive = 1;
    GreyButtons();
    // Called directly, with no message answer before it.
    dlg.EndAttemptWithoutConnection();
    EXPECT_EQ(0, dlg.m_bWizardActive);
    EXPECT_TRUE(::IsWindowEnabled(dlg.m_btnConnect.m_hWnd) && ::IsWindowEnabled(dlg.m_btnOption.m_hWnd));
    dlg.m_nScreenMode = kScreenAdvanced;
}

TEST_F(MessageFrame, AnEngineMessageOverAnOpenKind14PageLeavesItsAnswerToKind14) {
    // Two new targets: No on kind 14 cannot add them and ends the wizard.
    dlg.m_arrConnectTarget.Add(stConnectIpData{});
    dlg.m_arrConnectTarget.Add(stConnectIpData{});
    dlg.m_bWizardActive = 1;
    dlg.m_nMessageID = 14;
    dlg.m_nMessageDetail = 0;
    PageDriver driver({
        [&] {
            // Waits until the page is really open; a message posted earlier would not be handled
            // on top of it.
            if (dlg.m_nMessagePageKind != 14 || !FindPage(IDC_MSG_NO)) return false;
            dlg.m_nMessageID = 22;  // another PC became moderator
            // Posted, not called, so the loop of the open kind-14 page handles it and a second
            // page opens inside the first.
            dlg.PostMessage(WM_PJT_CONNECT_MESSAGE, 0, 0);
            return true;
        },
        [&] {
            if (dlg.m_nMessagePageKind != 22 || !FindPage(IDC_MSG_OK)) return false;
            ClickControl(FindPage(IDC_MSG_OK), IDC_MSG_OK);
            return true;
        },
        [&] {
            HWND page = FindPage(IDC_MSG_NO);
            // The kind is back at -1 once the inner page has ended, although the outer page is
            // still open. Without this test the step could press No while the kind-22 page is on
            // top.
            if (!page || dlg.m_nMessagePageKind != -1) return false;
            ClickControl(page, IDC_MSG_NO);
            return true;
        },
    });
    dlg.OnPjtConnectMessage(0, 0);
    EXPECT_TRUE(driver.Done());
    EXPECT_FALSE(driver.TimedOut());
    // The outer step has to remember the kind it was opened with, because m_nMessageID was changed
    // to 22 while its page was open.
    EXPECT_EQ(0, dlg.m_bWizardActive) << "the No was taken as kind 14's";
}

TEST_F(MessageFrame, AKind10OverAnOpenKind9PageEndsItAndTheOuterStepActsAsKind10) {
    // Had the outer step acted as kind 9, this connected target would go on to page 509.
    stConnectIpData t{};
    ParseDottedAddress("127.0.0.55", &t.dwProjectorAddress);
    // The target is in both lists, so it counts as wanted and already connected, the case in which
    // kind 9 would go on.
    dlg.m_arrConnectTarget.Add(t);
    dlg.m_arrConnectedTarget.Add(t);
    dlg.m_bConnectFailed = 1;
    dlg.m_bWizardActive = 1;
    dlg.m_nMessageID = 9;
    dlg.m_nMessageDetail = 0xFF;
    dlg.m_nMaxConnection = 4;
    // Only the kind-10 page is answered: the kind-9 one must end by itself,
    // or the driver closes it when its time is up.
    PageDriver driver({
        [&] {
            if (dlg.m_nMessagePageKind != 9 || !FindPage(IDC_MSG_OK)) return false;
            // The kind and the error flag are set before the message is posted, as the step reads
            // them when it runs.
            dlg.m_nMessageID = 10;
            dlg.m_bMaxConnectionError = 1;
            dlg.PostMessage(WM_PJT_CONNECT_MESSAGE, 0, 0);
            return true;
        },
        [&] {
            if (dlg.m_nMessagePageKind != 10) return false;
            ClickControl(FindPage(IDC_MSG_OK), IDC_MSG_OK);
            return true;
        },
    });
    dlg.OnPjtConnectMessage(0, 0);
    EXPECT_TRUE(driver.Done());
    EXPECT_FALSE(driver.TimedOut()) << "the kind-9 page was left open";
    // The opposite of the kind-14 case: here the later kind replaces the earlier one, and the
    // outer step must act on it.
    EXPECT_EQ(10, dlg.m_nMessageID);
    EXPECT_EQ(0, dlg.m_bWizardActive);
    EXPECT_EQ(0, dlg.m_bMaxConnectionError);
    // Both steps have returned, so no page may be recorded as open.
    EXPECT_EQ(-1, dlg.m_nMessagePageKind);
    EXPECT_TRUE(Queued().empty()) << "no page 509";
}
