// Engine notifications in-process: a loopback peer plays the engine, and a
// message-only window stands in for the main window, recording what the
// handlers post and send (sent messages are also handled by the dialog).
#include "TestSupport.h"
#include "app/DottedAddress.h"
#include "app/LogFormat.h"
#include "app/Messages.h"
#include "app/Orbicast5Dlg.h"
#include "link/AsynLstn.h"
#include "link/AsynSvSk.h"
#include "../support/LoopbackPeer.h"
#include "TestListener.h"
#include <gtest/gtest.h>
#include <cstring>

namespace {
struct Recorded {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    bool sent;
};
std::vector<Recorded> g_recorded;
// Set while a test runs. When it is null, sent messages are recorded but not forwarded.
COrbicast5Dlg* g_dlg = nullptr;
const MSG* g_dispatching = nullptr;

// The pump, noting which posted message it hands on, so that a message the
// recorder gets otherwise is known to be sent.
bool Pump(const std::function<bool()>& done, DWORD ms = 3000) {
    // Empties the queue before asking whether the condition holds, so queued messages are handled
    // even if it is true from the start. The condition is tested again about every 5 ms until the
    // time is up; callers that want a plain pause pass one that is never true.
    DWORD start = ::GetTickCount();
    for (;;) {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // A handler may pump messages itself. Restoring the outer message afterwards lets the
            // rest of that handler be judged against the right one.
            const MSG* outer = g_dispatching;
            g_dispatching = &msg;
            ::DispatchMessageA(&msg);
            g_dispatching = outer;
        }
        if (done()) return true;
        if (::GetTickCount() - start > ms) return false;
        ::Sleep(5);
    }
}

LRESULT CALLBACK RecorderProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg < WM_USER) return ::DefWindowProcA(h, msg, wParam, lParam);
    // A message counts as posted when the pump is handing on that very number to this window;
    // anything else came in by a direct send.
    bool sent = !(g_dispatching && g_dispatching->hwnd == h && g_dispatching->message == msg);
    g_recorded.push_back({msg, wParam, lParam, sent});
    // Posted messages stop here. A test that wants the dialog to act on one has to call WindowProc
    // itself, which keeps one handler from setting off the next unnoticed.
    if (sent && g_dlg) return g_dlg->WindowProc(msg, wParam, lParam);
    return 0;
}

HWND MakeRecorder() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = RecorderProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "OcNotifyRecorder";
    ::RegisterClassA(&wc);
    // A message-only window is never shown. The class stays registered after the first test, so
    // later registrations fail and this call finds the existing class.
    return ::CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
}

// The disconnect notice's box, when this process shows one.
HWND NoticeBox() {
    struct Find {
        HWND box = nullptr;
        // The system calls this for each top-level window; returning TRUE goes on and FALSE stops
        // at the first match. The result travels back through the pointer in the last parameter.
        static BOOL CALLBACK Each(HWND h, LPARAM p) {
            DWORD pid = 0;
            ::GetWindowThreadProcessId(h, &pid);
            char cls[16] = {0}, title[16] = {0};
            ::GetClassNameA(h, cls, sizeof(cls));
            ::GetWindowTextA(h, title, sizeof(title));
            // Class #32770 is the system's dialog class, which message boxes use. Process and
            // title are checked too, as other programs may have boxes open.
            if (pid != ::GetCurrentProcessId() || std::strcmp(cls, "#32770") || std::strcmp(title, "Orbicast")) return TRUE;
            reinterpret_cast<Find*>(p)->box = h;
            return FALSE;
        }
    } find;
    ::EnumWindows(&Find::Each, reinterpret_cast<LPARAM>(&find));
    return find.box;
}

// Stands for the dialog's default processing: notes what reached it.
MSG g_defaultSeen;
LRESULT CALLBACK DefaultProbe(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg < WM_USER) return ::DefWindowProcA(h, msg, wParam, lParam);
    g_defaultSeen = MSG{h, msg, wParam, lParam};
    // A conspicuous return value, so the caller can tell that the result really came from here.
    return 0x5A5A;
}

DWORD Addr(const char* dotted) {
    // Stays 0 if parsing leaves it untouched. The value has the first part of the address in its
    // lowest byte, as the handlers pass it in lParam.
    DWORD v = 0;
    ParseDottedAddress(dotted, &v);
    return v;
}

std::string Lines(std::initializer_list<const char*> texts) {
    std::string bytes;
    // Joins the messages without any gap, so one write can bring several of them in a single read.
    for (const char* t : texts) bytes += Utf16Message(t);
    return bytes;
}

stConnectIpData Target(const char* address, int switcher = 0, int resolution = 0) {
    stConnectIpData t{};
    t.dwProjectorAddress = Addr(address);
    t.bSwitcher = switcher;
    t.nResolutionCode = resolution;
    // Marked as reachable because the connect sequence steps over targets that are not, as the
    // connect stage test shows.
    t.bReachable = 1;
    for (WORD& f : t.wFeature) f = 0xFFFF;
    return t;
}

class EngineNotifications : public ::testing::Test {
protected:
    void SetUp() override {
        dlg.m_bLogEnabled = 1;
        dlg.m_nLogLevel = 255;
        recorder = MakeRecorder();
        ASSERT_NE(nullptr, recorder);
        // From here on the dialog's posts and sends arrive at the recorder. This precedes the
        // listener, so the report of the accepted engine is caught as well and can be cleared
        // below.
        dlg.m_hWnd = recorder;
        g_dlg = &dlg;
        g_recorded.clear();
        // Created without an owner; session runs take it at their start and release it at their
        // end.
        dlg.m_hSessionListMutex = ::CreateMutexA(nullptr, FALSE, nullptr);
        UINT port = StartTestListener(dlg);
        ASSERT_NE(0u, port);
        ASSERT_TRUE(engine.Connect(port));
        ASSERT_TRUE(Pump([&] { return dlg.m_pEngineSocket != nullptr; }));
        // Waits for the accept report, then discards it, so each test counts messages from zero.
        Pump([] { return !g_recorded.empty(); }, 500);  // the accept report
        g_recorded.clear();
    }
    void TearDown() override {
        // The link goes first, while the window and the mutex its handlers use still exist. The
        // dialog then gives up the handle before the window is destroyed.
        EndTestLink(dlg);
        ::CloseHandle(dlg.m_hSessionListMutex);
        dlg.m_hSessionListMutex = nullptr;
        g_dlg = nullptr;
        dlg.m_hWnd = nullptr;
        ::DestroyWindow(recorder);
    }
    // Sends the bytes as one write and handles them; waits until the log has the line.
    void Feed(const std::string& bytes, const char* lastLogLine) {
        engine.Send(bytes);
        // The log grows over the whole test, so a line already present ends the wait at once. The
        // text passed in must be new; SessionRun counts lines for that reason.
        ASSERT_TRUE(Pump([&] { return Log().find(lastLogLine) != std::string::npos; })) << lastLogLine << Log();
    }
    std::string Log() {
        SYSTEMTIME now;
        ::GetLocalTime(&now);
        return ReadFileText(dir.file(LogFileName(now, true, "").c_str()));
    }
    std::vector<Recorded> Posted(UINT msg) {
        // Despite the name, the result holds sent messages too, and the sent flag separates them.
        // Nothing is removed, so counts add up until a test clears the list.
        Pump([] { return false; }, 20);  // what handlers called directly have posted
        std::vector<Recorded> out;
        for (const Recorded& r : g_recorded)
            if (r.msg == msg) out.push_back(r);
        return out;
    }
    // What the engine got, as one string of messages.
    std::string EngineGot(const std::string& want) { return engine.Read(want.size()); }
    // Feeds one complete run. An empty list is a run without entries, which means that all
    // sessions are gone.
    void SessionRun(std::initializer_list<const char*> sessions) {
        std::string bytes = Utf16Message("UpdateSessionList_Start");
        for (const char* s : sessions) bytes += Utf16Message(s);
        // Counted before feeding, so the wait below can tell this run's end line from those of
        // earlier runs. A run fed in another way would upset the count.
        ++runs;
        Feed(bytes + Utf16Message("UpdateSessionList_End"), "Recv : UpdateSessionList_End");
        ASSERT_TRUE(Pump([&] { return CountIn(Log(), "Recv : UpdateSessionList_End") == runs; }));
    }
    static int CountIn(const std::string& text, const std::string& what) {
        int n = 0;
        for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
        return n;
    }
    FakePlatform platform;
    ScopedTempDir dir;
    COrbicast5Dlg dlg;
    HWND recorder = nullptr;
    Peer engine;
    int runs = 0;
};
}  // namespace

TEST_F(EngineNotifications, SessionRunCutAcrossReadsIsOneRunAndTwoLinesInOneReadKeepTheirOrder) {
    std::string run = Lines({"UpdateSessionList_Start", "UpdateSessionList\tPJ-A\t1\t192.168.0.10\t0\t0",
                             "UpdateSessionList\tPJ-B\t2\t192.168.0.11\t5\t1", "UpdateSessionList_End"});
    // Eleven bytes into the entry is an odd offset, so the cut splits a UTF-16 unit as well as the
    // message.
    size_t cut = Utf16Message("UpdateSessionList_Start").size() + 11;  // inside the first entry
    engine.Send(run.substr(0, cut));
    // Makes sure the first piece is read by itself before the rest is sent.
    ASSERT_TRUE(ReadAlone(dlg, cut, [&](const std::function<bool()>& done) { return Pump(done); }));
    Feed(run.substr(cut), "Recv : UpdateSessionList_End");
    EXPECT_EQ(4, CountIn(Log(), "Recv : ")) << "the cut entry is one line, not two" << Log();
    ASSERT_EQ(2u, dlg.m_arrSessionInfo.size());
    EXPECT_STREQ("PJ-A", dlg.m_arrSessionInfo[0].szName);
    EXPECT_STREQ("192.168.0.11", dlg.m_arrSessionInfo[1].szAddress);
    EXPECT_EQ(5, dlg.m_arrSessionInfo[1].nState);
    EXPECT_EQ(1, dlg.m_arrSessionInfo[1].nIndex);
    EXPECT_EQ(1, dlg.m_nConnectState);
    EXPECT_EQ(1, dlg.m_nPlayState) << "quadrant 2 shows this PC";
    std::string log = Log();
    EXPECT_LT(log.find("Recv : UpdateSessionList_Start"), log.find("Recv : UpdateSessionList[0](PJ-A, 1, 192.168.0.10, 0)"));
    EXPECT_LT(log.find("Recv : UpdateSessionList[1](PJ-B, 2, 192.168.0.11, 5)"), log.find("Recv : UpdateSessionList_End"));
    EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(dlg.m_hSessionListMutex, 0)) << "the run released its lock";
    ::ReleaseMutex(dlg.m_hSessionListMutex);
}

TEST_F(EngineNotifications, SessionsAppearChangeAndDisappearExpectedAndUnexpected) {
    // The third target never gets a session. The first run must remove it from the list without
    // any message.
    dlg.m_arrConnectedTarget = {Target("192.168.0.10"), Target("192.168.0.11"), Target("192.168.0.12")};
    SessionRun({"UpdateSessionList\tPJ-A\t1\t192.168.0.10\t0\t0", "UpdateSessionList\tPJ-B\t2\t192.168.0.11\t2\t1"});
    EXPECT_EQ(0, dlg.m_nPlayState) << "state 2 does not show this PC";
    ASSERT_EQ(2u, dlg.m_arrConnectedTarget.size()) << "a target without a session is removed";
    EXPECT_TRUE(g_recorded.empty());

    // Showing alone gives play state 1; with this flag set a showing session must give 2.
    dlg.m_bPaused = 1;
    // The first projector is missing from this run, which is how its loss becomes known. State 133
    // is 0x85.
    SessionRun({"UpdateSessionList\tPJ-B\t2\t192.168.0.11\t133\t1"});
    EXPECT_EQ(2, dlg.m_nPlayState) << "0x85 shows, and the PC is paused";
    std::vector<Recorded> gone = Posted(WM_DISCONNECT_PROJECTOR);
    ASSERT_EQ(1u, gone.size());
    EXPECT_EQ(Addr("192.168.0.10"), (DWORD)gone[0].lParam);
    ASSERT_EQ(1u, dlg.m_arrConnectedTarget.size());
    EXPECT_EQ(Addr("192.168.0.11"), dlg.m_arrConnectedTarget[0].dwProjectorAddress);

    // The program's own disconnect is expected: no notice, the entry is used up.
    dlg.m_arrExpectedDisconnect = {"192.168.0.10", "192.168.0.10"};
    // The posted message was only recorded, so the handler is called by hand to see what the
    // dialog makes of it.
    dlg.WindowProc(WM_DISCONNECT_PROJECTOR, 0, (LPARAM)Addr("192.168.0.10"));
    // The address was entered twice and one entry remains: each disconnect uses up exactly one.
    EXPECT_EQ((CAddressList{"192.168.0.10"}), dlg.m_arrExpectedDisconnect);
    Pump([] { return false; }, 500);  // time for a notice thread to write its line
    EXPECT_EQ(std::string::npos, Log().find("ShowDisconnectMessage"));
    EXPECT_EQ(nullptr, NoticeBox());

    // While connecting, a lost session is a failed target.
    g_recorded.clear();
    // During a connect the same loss has to be posted as a connect error, and no disconnect
    // message may appear beside it.
    dlg.m_bConnecting = 1;
    SessionRun({});
    ASSERT_EQ(1u, Posted(WM_NOTIFY_VOQCONNECT_ERROR).size());
    EXPECT_EQ(Addr("192.168.0.11"), (DWORD)Posted(WM_NOTIFY_VOQCONNECT_ERROR)[0].lParam);
    EXPECT_TRUE(Posted(WM_DISCONNECT_PROJECTOR).empty());
}

TEST_F(EngineNotifications, LastSessionGoneEndsConnectionAndModeratorState) {
    // The first pass is a loss from outside and must leave state 2; the second is the program's
    // own disconnect and must leave 0. The flag has to be cleared afterwards, or the next loss
    // would pass for an own one too.
    for (int own = 0; own < 2; ++own) {
        SessionRun({"UpdateSessionList\tPJ-A\t1\t10.0.0.1\t1\t0"});
        // All of these are set so that the sum checked below proves that each one was cleared.
        dlg.m_bModeratorPresent = dlg.m_bModeratorIsSelf = dlg.m_bModerator = 1;
        dlg.m_arrClientUserName.push_back(stClientUserName{"10.0.0.9", "user"});
        dlg.m_bOwnDisconnect = own;
        SessionRun({});
        EXPECT_EQ(own ? 0 : 2, dlg.m_nConnectState) << own;
        EXPECT_EQ(0, dlg.m_bOwnDisconnect);
        EXPECT_EQ(0, dlg.m_nPlayState);
        EXPECT_EQ(0, dlg.m_bModeratorPresent + dlg.m_bModeratorIsSelf + dlg.m_bModerator);
        EXPECT_TRUE(dlg.m_arrClientUserName.empty());
    }
}

TEST_F(EngineNotifications, UnexpectedDisconnectIsReportedAgainAfterReconnecting) {
    SessionRun({"UpdateSessionList\tPJ-A\t1\t10.0.0.1\t1\t0"});
    // One loss can show itself twice, as a Disconnect line and as an error text. The pair must
    // lead to a single message.
    Feed(Lines({"Disconnect\t10.0.0.1", "Session: Connection reset by peer."}), "Recv : Session: Connection reset by peer.");
    EXPECT_EQ(1u, Posted(WM_NOTIFY_VOQDISCONNECT).size()) << "one loss, one report";
    Feed(Lines({"Disconnect\t10.0.0.9"}), "Recv : Disconnect(10.0.0.9)");
    EXPECT_EQ(1u, Posted(WM_NOTIFY_VOQDISCONNECT).size()) << "both kinds seen: no further report for that loss";

    // Connected again: the next loss is reported, by either kind of report.
    SessionRun({"UpdateSessionList\tPJ-A\t1\t10.0.0.1\t1\t0"});
    Feed(Lines({"Tcp: Software caused connection abort."}), "Recv : Tcp: Software caused connection abort.");
    EXPECT_EQ(2u, Posted(WM_NOTIFY_VOQDISCONNECT).size());
}

TEST_F(EngineNotifications, FallbackLogsTheKeywordAndKnowsTheThreeErrorTexts) {
    // The first line differs from a known keyword in letter case, the second continues a known
    // one, and the third has a second field. The first two must cause no action, and the log shows
    // only the first field.
    Feed(Lines({"connectAt\t10.0.0.1", "Disconnected\tx", "Link: The connection has been gracefully closed.\tmore"}),
         "Recv : Link: The connection has been gracefully closed.\r\n");
    std::string log = Log();
    EXPECT_NE(std::string::npos, log.find(",Recv : connectAt\r\n")) << "wrong letter case matches nothing";
    EXPECT_NE(std::string::npos, log.find(",Recv : Disconnected\r\n"));
    EXPECT_TRUE(Posted(WM_NOTIFY_VOQCONNECT_SUCCESS).empty());
    EXPECT_EQ(1u, Posted(WM_NOTIFY_VOQDISCONNECT).size());
    EXPECT_EQ(1, dlg.m_bEngineLinkError);
    for (const char* text : {"Connection reset by peer.", "Software caused connection abort."}) {
        // Cleared for each text, since all of them lead to the same message and the same flag.
        g_recorded.clear();
        dlg.m_bEngineLinkError = 0;
        Feed(Utf16Message(std::string("E ") + text), (std::string("Recv : E ") + text).c_str());
        EXPECT_EQ(1u, Posted(WM_NOTIFY_VOQDISCONNECT).size()) << text;
        EXPECT_EQ(1, dlg.m_bEngineLinkError) << text;
    }
    g_recorded.clear();
    Feed(Utf16Message("connection reset by peer."), "Recv : connection reset by peer.");
    EXPECT_TRUE(Posted(WM_NOTIFY_VOQDISCONNECT).empty()) << "the texts are case-sensitive";
}

TEST_F(EngineNotifications, ClientListRunsAndUserNames) {
    // A leftover from an earlier run; the start line must remove it although no new entry goes to
    // list 5.
    dlg.m_arrClientInfo[5].push_back(stClientInfo{});
    // The last number of an entry chooses its list. Index 2 is kept, 12 and -3 are out of range,
    // and the entry without one is logged with -1. Two tabs in a row count as one separator, so
    // the last entry reads PC-9 as address, 4 as name, 1 as state and 3 as index.
    Feed(Lines({"UpdateClientList_Start", "UpdateClientList\t10.0.0.5\tPC-5\t129\t2",
                "UpdateClientList\t10.0.0.6\tPC-6\t1\t12", "UpdateClientList\t10.0.0.7\tPC-7\t1\t-3",
                "UpdateClientList\t10.0.0.8\tPC-8", "UpdateClientList\t\tPC-9\t4\t1\t3", "UpdateClientList_End"}),
         "Recv : UpdateClientList_End");
    EXPECT_TRUE(dlg.m_arrClientInfo[5].empty()) << "a run starts from empty lists";
    ASSERT_EQ(1u, dlg.m_arrClientInfo[2].size());
    EXPECT_STREQ("PC-5", dlg.m_arrClientInfo[2][0].szName);
    EXPECT_EQ(129, dlg.m_arrClientInfo[2][0].nState);
    size_t total = 0;
    for (auto& l : dlg.m_arrClientInfo) total += l.size();
    EXPECT_EQ(2u, total) << "index 12, -3 and a missing index drop their entries; the empty field shifts";
    ASSERT_EQ(1u, dlg.m_arrClientInfo[3].size());
    EXPECT_STREQ("PC-9", dlg.m_arrClientInfo[3][0].szAddress) << "an empty address field: the name takes its place";
    EXPECT_STREQ("4", dlg.m_arrClientInfo[3][0].szName);
    EXPECT_NE(std::string::npos, Log().find("Recv : UpdateClientList[-1](10.0.0.8, PC-8, 0)"));

    // 10.0.0.5 is 0x0500000A in network byte order.
    Feed(Lines({"UserName\tAlice\t83886090", "UpdateUserNameNotify\t83886090\tBob\t7",
                "UserName\tA-very-long-user-name-of-thirty\t100663306"}),
         "Recv : UserName(A-very-long-user-name-of-thirty, 10.0.0.6)");
    ASSERT_EQ(2u, dlg.m_arrClientUserName.size());
    EXPECT_STREQ("10.0.0.5", dlg.m_arrClientUserName[0].szAddress);
    EXPECT_STREQ("Bob", dlg.m_arrClientUserName[0].szUserName) << "one entry per address";
    // Only the stored name is cut. The log line waited for above carries it in full.
    EXPECT_STREQ("A-very-long-user-nam", dlg.m_arrClientUserName[1].szUserName) << "cut to 20";
    EXPECT_NE(std::string::npos, Log().find("Recv : UpdateUserNameNotify(10.0.0.5, Bob, 7)"));
}

TEST_F(EngineNotifications, ResultCodesPostTheirMessagesInOrder) {
    // Set beforehand so that the zero sum below shows the result codes cleared the waiting flags
    // and the step.
    dlg.m_bStatusPending[1] = dlg.m_bStatusPending[3] = 1;
    dlg.m_nStatusStep = 3;
    Feed(Lines({"10000", "10001", "10002\t10.0.0.3", "10003", "11000", "11001", "12000", "12001", "20000", "20001",
                "30000", "40000", "50000", "50001", "60000", "99999"}),
         "Recv : 99999 (Session error)");
    // The entries run parallel to the lines fed above: 10002 leads to 504, 10003 to 525 and 99999
    // to 514. The numbers do not rise steadily, so the table cannot be replaced by a simple
    // offset.
    const UINT want[] = {502, 503, 504, 525, 505, 506, 507, 508, 509, 510, 512, 513, 530, 531, 532, 514};
    // Checked first, because the loop below reads sixteen elements.
    ASSERT_EQ(16u, g_recorded.size());
    for (size_t i = 0; i < 16; ++i) EXPECT_EQ(WM_USER + want[i], g_recorded[i].msg) << i;
    EXPECT_EQ(Addr("10.0.0.3"), (DWORD)g_recorded[2].lParam);
    EXPECT_EQ(0, dlg.m_bStatusPending[1] + dlg.m_bStatusPending[3] + dlg.m_nStatusStep);
    EXPECT_NE(std::string::npos, Log().find("Recv : 12000 (\x83\x7C\x81\x5B\x83\x59 Success)"));
}

TEST_F(EngineNotifications, MaxConnectionAndPasswordInvalid) {
    // The password line is recognised by its beginning, so the variant with an added X is handled
    // alike and its address is stored a second time. The limit is taken from the brackets, and the
    // last line has none.
    Feed(Lines({"Err0122:(4)", "PasswordInvalid\t10.0.0.1", "PasswordInvalidX\t10.0.0.1", "Err0122: again"}),
         "Recv : Err0122: again");
    EXPECT_EQ(4, dlg.m_nMaxConnection) << "the second line has no number and keeps it";
    EXPECT_EQ(1, dlg.m_bMaxConnectionError);
    EXPECT_EQ(2u, Posted(WM_CONNECTERROR_MAXCONNECTION).size());
    // The same address may stand in the list twice; nothing removes duplicates here.
    EXPECT_EQ((CAddressList{"10.0.0.1", "10.0.0.1"}), dlg.m_arrPasswordInvalidAddress);
    EXPECT_NE(std::string::npos, Log().find("Recv : PasswordInvalid(10.0.0.1)"));
}

TEST_F(EngineNotifications, ModeratorTakeOverDisconnectsTheOtherProjectorsAndReleaseClearsIt) {
    SessionRun({"UpdateSessionList\tA\t1\t10.0.0.1\t0\t0", "UpdateSessionList\tB\t2\t10.0.0.2\t0\t1",
                "UpdateSessionList\tC\t3\t10.0.0.3\t0\t2"});
    dlg.m_arrConnectedTarget = {Target("10.0.0.1", 0), Target("10.0.0.2", 1), Target("10.0.0.3", 0)};
    dlg.m_arrLocalAddress = {"10.0.0.200"};
    // ModeratorNotify: projector 10.0.0.2 (33554442), state 1, moderator 10.0.0.99 (1660944394).
    Feed(Utf16Message("ModeratorNotify\t33554442\t1\t1660944394\tcarol"), "Recv : ModeratorNotify(10.0.0.2, 1, 10.0.0.99, carol)");
    std::vector<Recorded> disconnects = Posted(WM_DISCONNECT_MULTIPROJECTOR);
    ASSERT_EQ(2u, disconnects.size());
    EXPECT_TRUE(disconnects[0].sent);
    EXPECT_EQ(Addr("10.0.0.1"), (DWORD)disconnects[0].lParam);
    EXPECT_EQ(Addr("10.0.0.3"), (DWORD)disconnects[1].lParam);
    EXPECT_EQ(Lines({"Disconnect\t10.0.0.1", "Disconnect\t10.0.0.3"}), EngineGot(Lines({"Disconnect\t10.0.0.1", "Disconnect\t10.0.0.3"})));
    EXPECT_EQ((CAddressList{"10.0.0.1", "10.0.0.3"}), dlg.m_arrExpectedDisconnect);
    EXPECT_EQ(22, dlg.m_nMessageID);
    EXPECT_EQ(5, dlg.m_nMessageDetail) << "own projector a switcher, others not";
    EXPECT_EQ(1u, Posted(WM_PJT_CONNECT_MESSAGE).size());
    EXPECT_EQ(1, dlg.m_bModeratorPresent);
    EXPECT_EQ(0, dlg.m_bModeratorIsSelf);
    EXPECT_EQ("10.0.0.2", dlg.m_strModeratorProjector);
    EXPECT_EQ("10.0.0.99", dlg.m_strModeratorAddress);
    EXPECT_EQ("carol", dlg.m_strModeratorUser);

    g_recorded.clear();
    dlg.m_bModeratorReleased = 1;  // a Release whose own notice never came
    Feed(Utf16Message("ModeratorNotify\t33554442\t0\t0\t"), "Recv : ModeratorNotify(10.0.0.2, 0, 0.0.0.0, )");
    EXPECT_EQ(0, dlg.m_bModeratorReleased) << "any notice ends the Release's wait";
    EXPECT_EQ(0, dlg.m_bModeratorPresent);
    EXPECT_EQ(1, dlg.m_bPrevModeratorPresent);
    EXPECT_EQ("", dlg.m_strModeratorProjector + dlg.m_strModeratorAddress + dlg.m_strModeratorUser);
    EXPECT_TRUE(g_recorded.empty());

    // GetModerator from this PC's own address: this PC is the moderator.
    dlg.m_arrConnectTarget = {Target("10.0.0.2")};
    dlg.m_bModeratorQueryPending[0] = 1;
    Feed(Utf16Message("GetModerator\t33554442\t1\t3355443210\tme"), "Recv : GetModerator(10.0.0.2, 1, 10.0.0.200, me)");
    EXPECT_EQ(1, dlg.m_bModeratorIsSelf);
    EXPECT_EQ(1, dlg.m_arrConnectTarget[0].byModeratorState);
    ASSERT_EQ(1u, Posted(WM_NOTIFY_VOQCONNECT_SUCCESS_1).size());
    EXPECT_EQ(0u, Posted(WM_NOTIFY_VOQCONNECT_SUCCESS_1)[0].wParam);
}

TEST_F(EngineNotifications, OutputResolutionChangeChecksTheOtherProjectorsShape) {
    // The second target has resolution code 1, a 4:3 shape, against which the switcher's new
    // output is tested.
    dlg.m_arrConnectedTarget = {Target("10.0.0.1", 1), Target("10.0.0.2", 0, 1)};  // a switcher and a 4:3 projector
    Feed(Utf16Message("OutputResolutionChange\t10.0.0.1\t1280\t720"), "Recv : OutputResolutionChange (10.0.0.1, 1280, 720)");
    // 1280 by 720 is 16:9 and does not go with 4:3. The switcher that changed is the one to be
    // disconnected, and its stored resolution must stay at 0.
    ASSERT_EQ(1u, Posted(WM_DISCONNECT_MULTIPROJECTOR).size());
    EXPECT_EQ(Addr("10.0.0.1"), (DWORD)Posted(WM_DISCONNECT_MULTIPROJECTOR)[0].lParam);
    EXPECT_EQ(0, dlg.m_arrConnectedTarget[0].nSwitcherResolution);

    g_recorded.clear();
    Feed(Utf16Message("OutputResolutionChange\t10.0.0.1\t1024\t768"), "Recv : OutputResolutionChange (10.0.0.1, 1024, 768)");
    EXPECT_TRUE(g_recorded.empty());
    // 1024 / 8 is 0x80 and 768 / 8 is 0x60, packed as width and height into 0x8060.
    EXPECT_EQ(0x8060, dlg.m_arrConnectedTarget[0].nSwitcherResolution);
    EXPECT_EQ(1024, dlg.m_arrConnectedTarget[0].nSwitcherWidth);

    Feed(Utf16Message("OutputResolutionChange\t10.0.0.1\t0\t768"), "Recv : OutputResolutionChange (10.0.0.1, 0, 768)");
    EXPECT_EQ(0x8060, dlg.m_arrConnectedTarget[0].nSwitcherResolution) << "a zero width changes nothing";

    // With no other projector there is no shape to clash with, so 16:9 is accepted: 1920 / 8 is
    // 0xF0 and 1080 / 8 is 0x87.
    dlg.m_arrConnectedTarget = {Target("10.0.0.1", 1)};
    Feed(Utf16Message("OutputResolutionChange\t10.0.0.1\t1920\t1080"), "Recv : OutputResolutionChange (10.0.0.1, 1920, 1080)");
    EXPECT_EQ(0xF087, dlg.m_arrConnectedTarget[0].nSwitcherResolution);
}

TEST_F(EngineNotifications, ConnectStageRepliesNameAndRegion) {
    dlg.m_arrConnectTarget = {Target("10.0.0.1"), Target("10.0.0.2"), Target("10.0.0.3")};
    stConnectIpData unreachable = dlg.m_arrConnectTarget[1];
    unreachable.bReachable = 0;
    dlg.m_arrConnectTarget.SetAt(1, unreachable);
    dlg.m_bNamePending[2] = 1;
    dlg.m_nTargetStage[0] = COrbicast5Dlg::kStageAwaitingConnectAt;  // its "Connect" went out
    std::string longName(70, 'N');
    Feed(Lines({"ConnectAt\t10.0.0.1", ("Name\t" + longName + "\t10.0.0.3").c_str()}), "Recv : Name(");
    EXPECT_EQ(2, dlg.m_nTargetCursor) << "past the target that failed its ping";
    ASSERT_EQ(1u, Posted(WM_NOTIFY_VOQCONNECT_SUCCESS).size());
    EXPECT_EQ(Addr("10.0.0.1"), (DWORD)Posted(WM_NOTIFY_VOQCONNECT_SUCCESS)[0].lParam);
    EXPECT_EQ(std::string(64, 'N'), dlg.m_arrConnectTarget[2].szName);
    EXPECT_EQ(std::string(64, 'N'), dlg.m_strProjectorName);
    EXPECT_EQ(1, dlg.m_arrConnectTarget[2].bNameReceived);
    ASSERT_EQ(1u, Posted(WM_NOTIFY_VOQCONNECT_SUCCESS_2).size());
    EXPECT_EQ(2u, Posted(WM_NOTIFY_VOQCONNECT_SUCCESS_2)[0].wParam);

    SessionRun({"UpdateSessionList\tA\t1\t10.0.0.1\t0\t0"});
    Feed(Lines({"41000\t134", "Status1\t10.0.0.1", "PresenterMode\t1\t16777226"}), "Recv : PresenterMode(1, 10.0.0.1)");
    EXPECT_EQ(1, dlg.m_nPlayState);
    EXPECT_EQ(4, dlg.m_nDisplayMode);
    EXPECT_EQ(3, dlg.m_nDisplayPosition);
    EXPECT_EQ(3, dlg.m_nActiveDisplayPosition);
    EXPECT_EQ(134, dlg.m_nRegionID);
    EXPECT_EQ(1, dlg.m_nPresenterModeState);
    std::string log = Log();
    EXPECT_NE(std::string::npos, log.find("Recv : 41000 (SetMulDisplayNotify[RegionID:134])"));
    EXPECT_NE(std::string::npos, log.find("Recv : Status1(10.0.0.1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0)"));
}

TEST_F(EngineNotifications, ConferenceNotificationsRememberAndSendTheirMessages) {
    Feed(Lines({"SetConfCtrlMode_ON", "SetConfCtrlMode_OFF", "ExitConference", "SetModerator_OK", "SetModerator_NG"}),
         "Recv : SetModerator_NG");
    ASSERT_EQ(5u, g_recorded.size());
    EXPECT_EQ((UINT)WM_SETCONFCTRL_ON, g_recorded[0].msg);
    EXPECT_TRUE(g_recorded[0].sent);
    // ExitConference is the third line fed, yet it leads to the same message as SetModerator_OK.
    // It is posted, so the recorder keeps it and the dialog does not act on it.
    EXPECT_EQ((UINT)WM_SETCONFCTRL_OFF, g_recorded[1].msg);
    EXPECT_EQ((UINT)WM_SETMODERATOR_SUCCESS, g_recorded[2].msg);
    EXPECT_FALSE(g_recorded[2].sent);
    EXPECT_EQ((UINT)WM_SETMODERATOR_SUCCESS, g_recorded[3].msg);
    EXPECT_EQ((UINT)WM_SETMODERATOR_FAILED, g_recorded[4].msg);

    // Slots remembered at the end of a conference are turned on at the next one.
    dlg.WindowProc(WM_CONFERENCE_TOGGLEOFF, 4, 5);
    EXPECT_EQ(1, dlg.m_bToggleOffPending);
    EXPECT_EQ(0, dlg.m_bToggleOffSlot[0] + dlg.m_bToggleOffSlot[1] + dlg.m_bToggleOffSlot[4]) << "slot 5 is none";
    dlg.WindowProc(WM_CONFERENCE_TOGGLEOFF, 1, 1);
    // Entries count from 0: the pair 1 and 1 marked entry 0, and this pair marks entry 3.
    dlg.WindowProc(WM_CONFERENCE_TOGGLEOFF, 4, 3);
    EXPECT_EQ(1, dlg.m_bToggleOffSlot[0]);
    EXPECT_EQ(1, dlg.m_bToggleOffSlot[3]);
    // Entering a conference uses up the remembered slots, so a later one does not repeat them.
    Feed(Utf16Message("EnterConference"), "Recv : EnterConference");
    EXPECT_EQ(0, dlg.m_bToggleOffPending);
    EXPECT_EQ(0, dlg.m_bToggleOffSlot[0] + dlg.m_bToggleOffSlot[3]);
}

TEST_F(EngineNotifications, EngineReportHandlers) {
    dlg.m_nPlayState = 1;
    dlg.m_nPresenterModeState = 1;
    dlg.m_bConnecting = 1;
    // The presenter mode ends in either case, while the play state is reset only when no connect
    // is running.
    dlg.WindowProc(WM_NOTIFY_VOQDISCONNECT, 0, 0);
    EXPECT_EQ(0, dlg.m_nPresenterModeState);
    EXPECT_EQ(1, dlg.m_nPlayState) << "left alone while connecting";
    dlg.m_bConnecting = 0;
    dlg.WindowProc(WM_NOTIFY_VOQDISCONNECT, 0, 0);
    EXPECT_EQ(0, dlg.m_nPlayState);

    dlg.WindowProc(WM_NOTIFY_VOQSESSIONERROR, 0, 0);
    EXPECT_TRUE(Posted(WM_NOTIFY_VOQDISCONNECT).empty()) << "not connected: nothing";
    // The session error is turned into a disconnect only in the connected state, which is why the
    // same call is made twice.
    dlg.m_nConnectState = 1;
    dlg.WindowProc(WM_NOTIFY_VOQSESSIONERROR, 0, 0);
    EXPECT_EQ(1u, Posted(WM_NOTIFY_VOQDISCONNECT).size());

    dlg.m_arrConnectedTarget = {Target("10.0.0.1", 1)};
    dlg.m_bDisplayChangePending = 1;
    // The address belongs to no connected target, so the detail becomes 0xFF. For a known target
    // it is that target's switcher flag, as the second call shows.
    dlg.WindowProc(WM_NOTIFY_VOQDISPCHANGE_FAIL2, 0, (LPARAM)Addr("10.0.0.7"));
    EXPECT_EQ(8, dlg.m_nMessageID);
    EXPECT_EQ(0xFF, dlg.m_nMessageDetail);
    EXPECT_EQ("10.0.0.7", dlg.m_strMessageAddress);
    EXPECT_EQ(0, dlg.m_bDisplayChangePending);
    dlg.WindowProc(WM_NOTIFY_VOQDISPCHANGE_FAIL2, 0, (LPARAM)Addr("10.0.0.1"));
    EXPECT_EQ(1, dlg.m_nMessageDetail) << "the switcher flag of that target";
    dlg.WindowProc(WM_NOTIFY_VOQDISPCHANGE_PSWDINVALID, 0, 0);
    EXPECT_EQ(23, dlg.m_nMessageID);
    // Two failed display changes and one invalid password make three.
    EXPECT_EQ(3u, Posted(WM_PJT_CONNECT_MESSAGE).size());

    dlg.m_nDisplayMode = 4;
    dlg.m_nDisplayPosition = 2;
    // The requested mode and position become the active ones only when success is reported.
    dlg.WindowProc(WM_NOTIFY_VOQDISPCHANGE_SUCCESS, 0, 0);
    EXPECT_EQ(4, dlg.m_nActiveDisplayMode);
    EXPECT_EQ(2, dlg.m_nActiveDisplayPosition);
    dlg.WindowProc(WM_NOTIFY_VOQPAUSE_SUCCESS, 0, 0);
    EXPECT_EQ(1, dlg.m_bPaused);
    dlg.WindowProc(WM_NOTIFY_VOQPAUSEEXIT_SUCCESS, 0, 0);
    EXPECT_EQ(0, dlg.m_bPaused);

    dlg.WindowProc(WM_NOTIFY_VOQQUITPRESENTERMODE, 0, 0);
    EXPECT_EQ(1u, Posted(PM_PRESENTERMODE_OFF).size());

    dlg.m_bModerator = 1;
    // The earlier value is what a refused request falls back to: after the failure below, the
    // moderator flag returns to 0.
    dlg.m_bPrevModerator = 0;
    dlg.WindowProc(WM_SETMODERATOR_SUCCESS, 0, 0);  // no session: nothing sent
    stSessionInfo s{};
    std::strcpy(s.szAddress, "192.168.100.200");
    dlg.m_arrSessionInfo.push_back(s);
    dlg.WindowProc(WM_SETMODERATOR_SUCCESS, 0, 0);
    dlg.WindowProc(WM_SETMODERATOR_FAILED, 0, 0);
    EXPECT_EQ(0, dlg.m_bModerator);
    dlg.WindowProc(WM_SETMODERATOR_SUCCESS, 0, 0);
    // The engine must see exactly these two commands in this order. One sent while there was no
    // session would come first in the stream and break the comparison.
    std::string want = Lines({"SetConfCtrl\t1\t192.168.100.200", "SetConfCtrl\t0\t192.168.100.200"});
    EXPECT_EQ(want, EngineGot(want));
    EXPECT_NE(std::string::npos, Log().find("Send : SetConfCtrl(1)"));
    EXPECT_NE(std::string::npos, Log().find("Function : COrbicast5Dlg::WindowProc(WM_NOTIFY_VOQDISPCHANGE_FAIL2)"));
}

TEST_F(EngineNotifications, OptionAndPanelHandlers) {
    dlg.m_bModerator = 1;
    dlg.WindowProc(WM_SETMODERATOR_OFF, 0, 0);
    EXPECT_EQ(1, dlg.m_bModerator) << "no session: nothing changes";
    stSessionInfo s{};
    std::strcpy(s.szAddress, "10.0.0.1");
    dlg.m_arrSessionInfo.push_back(s);
    dlg.WindowProc(WM_SETMODERATOR_OFF, 0, 0);
    EXPECT_EQ(0, dlg.m_bModerator);
    // Neither address belongs to the one session, and both must still be passed to the engine as
    // given.
    dlg.WindowProc(WM_MULTIPROJECTOR_4PC_TO_1PC, 0, (LPARAM)Addr("10.0.0.2"));
    dlg.WindowProc(WM_DISCONNECT_MULTIPROJECTOR, 0, (LPARAM)Addr("10.0.0.3"));
    dlg.m_bSoundOn = 1;
    dlg.WindowProc(PM_SOUND_OFF, 0, 0);
    EXPECT_EQ(0, dlg.m_bSoundOn);
    dlg.WindowProc(PM_PROCESSQUALITY_QUALITY, 0, 0);
    dlg.WindowProc(PM_LAYEREDCAPTURE_ON, 0, 0);
    dlg.WindowProc(PM_PRESENTERMODE_ON, 0, 0);
    dlg.WindowProc(WM_DISCONNECT_ALL, 0, 0);
    // One command for each handler called, in the order of the calls. A missing, extra or swapped
    // one shifts the stream and shows up here.
    std::string want = Lines({"SetModerator\t10.0.0.1\t0", "Play\t10.0.0.2\t1", "Disconnect\t10.0.0.3", "Audio\t0",
                              "Quality\t100\t0\t60", "Layered\t1", "Option\t10.0.0.1\t0\t0\t", "Disconnect\t10.0.0.1"});
    EXPECT_EQ(want, EngineGot(want));
    EXPECT_TRUE(dlg.m_arrExpectedDisconnect == CAddressList{"10.0.0.1"}) << "only the Disconnect button's are expected";
    std::string log = Log();
    EXPECT_NE(std::string::npos, log.find("Send : SetModerator(10.0.0.1, 0)"));
    EXPECT_NE(std::string::npos, log.find("Send : Play(10.0.0.2, 1)"));
    EXPECT_NE(std::string::npos, log.find("Function : COrbicast5Dlg::WindowProc(PM_SOUND_OFF)"));
    EXPECT_EQ(std::string::npos, log.find("WindowProc(WM_DISCONNECT_ALL)")) << "no trace line for it";

    // A number the main window does not know goes to the default processing
    // unchanged: here the procedure of a window the dialog subclasses.
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefaultProbe;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "OcDefaultProbe";
    ::RegisterClassA(&wc);
    HWND probe = ::CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    // The dialog must hold no handle when it takes over the probe. Subclassing then makes the
    // probe's own procedure the dialog's default processing.
    dlg.m_hWnd = nullptr;
    ASSERT_TRUE(dlg.SubclassWindow(probe));
    g_defaultSeen = {};
    // The result has to travel back through the dialog unchanged, as do both parameters.
    EXPECT_EQ(0x5A5A, ::SendMessageA(probe, WM_USER + 700, 7, 9));
    // Gives the probe its procedure back before the recorder's handle returns to the dialog and
    // the probe is destroyed.
    dlg.UnsubclassWindow();
    dlg.m_hWnd = recorder;
    ::DestroyWindow(probe);
    EXPECT_EQ((UINT)(WM_USER + 700), g_defaultSeen.message);
    EXPECT_EQ(7u, g_defaultSeen.wParam);
    EXPECT_EQ(9, g_defaultSeen.lParam);
    EXPECT_EQ(std::string::npos, Log().find("WindowProc(WM_USER+700)"));
}

TEST_F(EngineNotifications, UnexpectedDisconnectNoticeRemovesTheRowOfPage509) {
    CWnd page;
    // The page borrows the recorder's handle, so what the dialog posts to the page can be read
    // from the recorded list.
    page.m_hWnd = recorder;
    dlg.m_pConnection509 = &page;
    // While a connect thread runs no box is shown; the notice thread still runs.
    dlg.m_pConnectThread = reinterpret_cast<CConnectThread*>(&page);
    // Holds a different address, so the disconnect below counts as unexpected and this entry must
    // remain.
    dlg.m_arrExpectedDisconnect = {"10.0.0.2"};
    // Taken before the notice thread starts; the wait below ends when the count has come back to
    // this level.
    int threads = ThreadsOfThisProcess();
    ASSERT_GT(threads, 0);
    dlg.WindowProc(WM_DISCONNECT_PROJECTOR, 0, (LPARAM)Addr("10.0.0.1"));
    // The log is read once the notice thread has ended: read meanwhile, the
    // thread's line could miss the file.
    EXPECT_TRUE(Pump([&] { return ThreadsOfThisProcess() <= threads; }, 10000)) << "the notice thread ends";
    EXPECT_NE(std::string::npos, Log().find("Function : COrbicast5Dlg::ShowDisconnectMessage, IPAddr : 10.0.0.1")) << Log();
    EXPECT_EQ(nullptr, NoticeBox()) << "no box while a connect thread runs";
    std::vector<Recorded> rows = Posted(WM_PAGE509_REMOVE_ROW);
    ASSERT_EQ(1u, rows.size());
    EXPECT_EQ(Addr("10.0.0.1"), (DWORD)rows[0].lParam);
    EXPECT_EQ((CAddressList{"10.0.0.2"}), dlg.m_arrExpectedDisconnect);
    // The handle is only borrowed. Left in place, the page's destructor would destroy the recorder
    // window, which TearDown still needs.
    page.m_hWnd = nullptr;
    dlg.m_pConnection509 = nullptr;
    dlg.m_pConnectThread = nullptr;

    // Without one the notice is a box of its own.
    dlg.WindowProc(WM_DISCONNECT_PROJECTOR, 0, (LPARAM)Addr("10.0.0.3"));
    HWND box = nullptr;
    EXPECT_TRUE(Pump([&] { return (box = NoticeBox()) != nullptr; }));
    // Answers the box as its OK button would. An open box would keep the notice thread waiting, so
    // the next line waits until it has gone.
    if (box) ::PostMessageA(box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(Pump([] { return NoticeBox() == nullptr; }));
}

namespace {
// 1 when another thread can take the mutex at once.
DWORD WINAPI TakeAndRelease(LPVOID p) {
    HANDLE m = *static_cast<HANDLE*>(p);
    // A timeout of zero asks without waiting. A mutex taken here is released at once, so the
    // question leaves no trace.
    if (::WaitForSingleObject(m, 0) != WAIT_OBJECT_0) return 0;
    ::ReleaseMutex(m);
    return 1;
}
}  // namespace

TEST_F(EngineNotifications, SessionListLockIsCountedAndHeldUntilEachEnd) {
    // The owning thread can always take its mutex again, so only another thread can tell whether
    // it is free. A fresh thread asks each time and answers through its exit code.
    auto freeForOthers = [&] {
        HANDLE mutex = dlg.m_hSessionListMutex;
        HANDLE t = ::CreateThread(nullptr, 0, TakeAndRelease, &mutex, 0, nullptr);
        ::WaitForSingleObject(t, 3000);
        DWORD code = 0;
        ::GetExitCodeThread(t, &code);
        ::CloseHandle(t);
        return code == 1;
    };
    // Each start takes the lock once more and each end gives it back once, so after this feed one
    // hold remains.
    Feed(Lines({"UpdateSessionList_Start", "UpdateSessionList_Start", "UpdateSessionList\tA\t1\t10.0.0.1\t0\t0",
                "UpdateSessionList_End"}),
         "Recv : UpdateSessionList_End");
    EXPECT_FALSE(freeForOthers()) << "two starts, one end: still held";
    dlg.SendOptionService(0, 0, "");  // the main thread takes it again without waiting
    EXPECT_EQ(Utf16Message("Option\t10.0.0.1\t0\t0\t"), EngineGot(Utf16Message("Option\t10.0.0.1\t0\t0\t")));
    Feed(Utf16Message("UpdateSessionList_End"), "Recv : UpdateSessionList_End\r\n");
    // The end line from the first feed already satisfies the wait above, so the second one has to
    // be recognised by counting.
    EXPECT_TRUE(Pump([&] { return CountIn(Log(), "Recv : UpdateSessionList_End") == 2; }));
    EXPECT_TRUE(freeForOthers());
    // The surplus end line only releases the lock; the entry collected before it stays.
    EXPECT_EQ(1u, dlg.m_arrSessionInfo.size());
}

TEST_F(EngineNotifications, EachSessionListEndComparesWithTheLastCompleteListOnce) {
    dlg.m_arrConnectedTarget = {Target("10.0.0.1"), Target("10.0.0.2")};
    SessionRun({"UpdateSessionList\tPJ-A\t1\t10.0.0.1\t0\t0", "UpdateSessionList\tPJ-B\t2\t10.0.0.2\t0\t1"});
    g_recorded.clear();
    // A "_Start" left without its "_End", then a whole run.
    Feed(Lines({"UpdateSessionList_Start", "UpdateSessionList\tPJ-A\t1\t10.0.0.1\t0\t0", "UpdateSessionList_Start",
                "UpdateSessionList\tPJ-A\t1\t10.0.0.1\t0\t0", "UpdateSessionList_End"}),
         "Recv : UpdateSessionList_End");
    std::vector<Recorded> gone = Posted(WM_DISCONNECT_PROJECTOR);
    ASSERT_EQ(1u, gone.size());
    EXPECT_EQ(Addr("10.0.0.2"), (DWORD)gone[0].lParam);
    // A repeated "_End" reports nothing again.
    Feed(Utf16Message("UpdateSessionList_End"), "Recv : UpdateSessionList_End\r\n");
    ASSERT_TRUE(Pump([&] { return CountIn(Log(), "Recv : UpdateSessionList_End") == 3; }));
    EXPECT_EQ(1u, Posted(WM_DISCONNECT_PROJECTOR).size());
    EXPECT_EQ(1u, dlg.m_arrSessionInfo.size());
}

TEST_F(EngineNotifications, ASessionTheUserDisconnectedDuringAnAttemptIsNoFailedTarget) {
    dlg.m_arrConnectedTarget = {Target("10.0.0.1"), Target("10.0.0.2")};
    SessionRun({"UpdateSessionList\tPJ-A\t1\t10.0.0.1\t0\t0", "UpdateSessionList\tPJ-B\t2\t10.0.0.2\t0\t1"});
    g_recorded.clear();
    dlg.m_bConnecting = 1;
    dlg.m_arrExpectedDisconnect = {"10.0.0.2"};
    SessionRun({"UpdateSessionList\tPJ-A\t1\t10.0.0.1\t0\t0"});
    EXPECT_TRUE(Posted(WM_NOTIFY_VOQCONNECT_ERROR).empty());
    std::vector<Recorded> gone = Posted(WM_DISCONNECT_PROJECTOR);
    ASSERT_EQ(1u, gone.size()) << "there the expected end is used up, with no notice";
    EXPECT_EQ(Addr("10.0.0.2"), (DWORD)gone[0].lParam);
    dlg.m_bConnecting = 0;
}

TEST_F(EngineNotifications, TheConferenceWaitsTimeOutForgetsItsSlots) {
    dlg.WindowProc(WM_CONFERENCE_TOGGLEOFF, 1, 1);
    dlg.WindowProc(WM_CONFERENCE_TOGGLEOFF, 4, 3);
    dlg.OnTimer(300);
    EXPECT_EQ(0, dlg.m_bToggleOffPending);
    for (int slot : dlg.m_bToggleOffSlot) EXPECT_EQ(0, slot);
}
