// The show-display and status-check threads against the stand-in projector
// on loopback, and the five control-port queries. (The model check, which
// pings and probes a web server, runs inside a network namespace of its own:
// ModelCheckThreadTest.cpp.)
#include "ProjectorSimFixture.h"
#include "app/Messages.h"
#include "link/ProjectorThreads.h"
#include <gtest/gtest.h>

namespace {
using Strings = std::vector<std::string>;

class ProjectorThreads : public ::testing::Test {
protected:
    void SetUp() override {
        // Logging is on with level 255 because some tests look for their lines in the day's log.
        dlg.m_bLogEnabled = 1;
        dlg.m_nLogLevel = 255;
        dlg.m_hSessionListMutex = ::CreateMutexA(nullptr, FALSE, nullptr);
        UINT port = StartTestListener(dlg);
        ASSERT_NE(0u, port);
        ASSERT_TRUE(engine.Connect(port));
        ASSERT_TRUE(window.PumpUntil([&] { return dlg.m_pEngineSocket != nullptr; }, 3000));
        // The condition is never true, so this pumps for the full 100 ms. Messages left over from
        // linking arrive now and are cleared, and a test finds only what its own threads sent.
        window.PumpUntil([] { return false; }, 100);
        window.records.clear();
    }
    void TearDown() override {
        EndTestLink(dlg);
        ::CloseHandle(dlg.m_hSessionListMutex);
        dlg.m_hSessionListMutex = nullptr;
    }
    // A fatal failure here returns from this helper only; the test itself goes on with its next
    // check. It means that the thread did not start or did not end within ms.
    template <class T>
    void RunThread(const std::string& address, int index, DWORD ms) {
        ASSERT_TRUE(RunWorker<T>(dlg, window, address, index, ms));
    }
    // The engine peer has read this message (after whatever came before it).
    bool EngineGot(const std::string& text) {
        // The search runs over everything received since the test began, so a message split over
        // two reads is still found and one that an earlier call read past is not lost. It does not
        // prove order: an equal message from before matches as well. A closed connection or a
        // time-out ends the wait with false.
        std::string want = Utf16Message(text);
        char buf[512];
        while (m_engineBytes.find(want) == std::string::npos) {
            int r = ::recv(engine.s, buf, sizeof(buf), 0);  // 3 s receive time-out
            if (r <= 0) return false;
            m_engineBytes.append(buf, r);
        }
        return true;
    }
    std::string m_engineBytes;
    ScopedTempDir dir;
    COrbicast5Dlg dlg;
    // Built from dlg, so it must be declared after it. Members are destroyed in reverse, which
    // lets the recorder take its window handle out of the dialog while the dialog still exists.
    MainWindowRecorder window{dlg};
    Peer engine;
};
}  // namespace

TEST_F(ProjectorThreads, ShowDisplayStopsTheSlideshowSetsLanThenPlaysOnTheEngineWire) {
    SimProjector projector("127.0.0.2", "slideshow|running\n", dir.path());
    ASSERT_TRUE(projector.Ready());
    dlg.m_nDisplayMode = 1;
    RunThread<CShowDisplayThread>("127.0.0.2", 0, 15000);
    // Each set stands between two gets. Item 285A reads as running, is set to stop and is read
    // again; only then does item 2000 go through the same three steps for the input.
    EXPECT_EQ((Strings{"9720 285A get", "9720 285A set", "9720 285A get", "9720 2000 get", "9720 2000 set",
                       "9720 2000 get"}),
              projector.Requests());
    EXPECT_TRUE(EngineGot("Play\t127.0.0.2\t1"));
    // By now the Play has gone out, and the dialog marks the display change as pending.
    EXPECT_EQ(1, dlg.m_bDisplayChangePending);
    EXPECT_NE(std::string::npos, TodaysLog(dir).find("Send : Play(127.0.0.2, 1)"));
}

TEST_F(ProjectorThreads, ShowDisplayRetriesAndPollsAsLongAsTheProjectorNeedsIt) {
    // The slideshow query fails three times: no stop; the input reads LAN two
    // polls after the set.
    SimProjector projector("127.0.0.3",
                           "item|9720|0x285A|get|refused\n"
                           "input|after-set|2\n",
                           dir.path());
    ASSERT_TRUE(projector.Ready());
    dlg.m_nDisplayMode = 4;
    // In mode 4 the code in the Play comes from the position: 3 gives 6 here, and 1 gives 4 in the
    // next test.
    dlg.m_nDisplayPosition = 3;
    RunThread<CShowDisplayThread>("127.0.0.3", 0, 15000);
    // Three failed slideshow reads are the limit, and the thread goes on to the input without a
    // stop. After the set two reads still give the old input and the third gives LAN, so three
    // gets follow the set.
    EXPECT_EQ((Strings{"9720 285A get", "9720 285A get", "9720 285A get", "9720 2000 get", "9720 2000 set",
                       "9720 2000 get", "9720 2000 get", "9720 2000 get"}),
              projector.Requests());
    EXPECT_TRUE(EngineGot("Play\t127.0.0.3\t6"));
}

TEST_F(ProjectorThreads, ShowDisplayOnLanAlreadyOrInAnUnknownModeSendsNoSetAndAtMostThePlay) {
    SimProjector projector("127.0.0.4", "input|11\n", dir.path());
    ASSERT_TRUE(projector.Ready());
    dlg.m_nDisplayMode = 4;
    dlg.m_nDisplayPosition = 5;  // no such position: nothing is sent
    RunThread<CShowDisplayThread>("127.0.0.4", 0, 10000);
    // The input already reads 11, the LAN value, so one get is enough and no set follows.
    EXPECT_EQ((Strings{"9720 285A get", "9720 2000 get"}), projector.Requests());
    EXPECT_TRUE(window.Of(WM_SHOWDISPLAY_PLAY).empty());
    dlg.m_nDisplayPosition = 1;
    RunThread<CShowDisplayThread>("127.0.0.4", 0, 10000);
    EXPECT_TRUE(EngineGot("Play\t127.0.0.4\t4"));
    // The records are not cleared between the two runs, so a count of one also confirms that the
    // run with position 5 posted no Play.
    ASSERT_EQ(1u, window.Of(WM_SHOWDISPLAY_PLAY).size());
    EXPECT_FALSE(window.Of(WM_SHOWDISPLAY_PLAY)[0].sent) << "handed to the main thread by a posted message";
}

TEST_F(ProjectorThreads, StatusCheckReadsThreeItemsOnOneConnectionAndReports) {
    SimProjector projector("127.0.0.5", "input|11\nitem|9720|0x2884|get|value|1\nslideshow|running\n", dir.path());
    ASSERT_TRUE(projector.Ready());
    RunThread<CStatusCheckThread>("127.0.0.5", 3, 10000);
    EXPECT_EQ((Strings{"9720 2000 get", "9720 2884 get", "9720 285A get"}), projector.Requests());
    int accepts = 0;
    for (const std::string& l : projector.Lines()) accepts += l == "9720 accept";
    EXPECT_EQ(1, accepts) << "one connection";
    std::vector<std::pair<UINT, LPARAM>> got;
    for (const WindowRecord& r : window.records) {
        // The index given to the thread comes back as wParam in each message, which is how a
        // receiver can tell several projectors apart.
        EXPECT_EQ(3u, r.wParam);
        got.push_back({r.msg, r.lParam});
    }
    // The messages come in the order of the three requests, each with the value read as lParam,
    // and the update notice closes the series.
    EXPECT_EQ((std::vector<std::pair<UINT, LPARAM>>{{WM_STATUSCHECK_INPUTSOURCE, 11},
                                                    {WM_STATUSCHECK_PRESENTERMODE, 1},
                                                    {WM_STATUSCHECK_SLIDESHOW, 1},
                                                    {WM_NOTIFY_UPDATE_STATUSCHECK, 0}}),
              got);
}

TEST_F(ProjectorThreads, AStatusCheckWhoseConnectHangsEndsAfterTheCutOff) {
    // A listener whose queue is full and that never accepts: a further connect is left unanswered.
    const char* at = "127.0.132.6";  // tests/support/TestAddresses.h
    SOCKET full = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(9720);
    addr.sin_addr.s_addr = ::inet_addr(at);
    ASSERT_EQ(0, ::bind(full, (sockaddr*)&addr, sizeof(addr)));
    ASSERT_EQ(0, ::listen(full, 0));
    std::vector<SOCKET> queued;
    for (int k = 0; k < 4; ++k) {
        SOCKET c = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        u_long nonBlocking = 1;
        ::ioctlsocket(c, FIONBIO, &nonBlocking);
        ::connect(c, (sockaddr*)&addr, sizeof(addr));
        queued.push_back(c);
    }
    // The queue is full once a connect has completed; what does not fit stays unanswered.
    fd_set done;
    FD_ZERO(&done);
    for (SOCKET c : queued) FD_SET(c, &done);
    timeval bound{5, 0};
    ASSERT_GE(::select(0, nullptr, &done, nullptr, &bound), 1);
    DWORD start = ::GetTickCount();
    RunThread<CStatusCheckThread>(at, 2, 20000);
    DWORD took = ::GetTickCount() - start;
    EXPECT_LT(took, 6000u) << "the connect was not cut off";
    ASSERT_FALSE(window.Of(WM_STATUSCHECK_ENDED).empty());
    EXPECT_EQ(2, window.Of(WM_STATUSCHECK_ENDED)[0].lParam) << "ended at the connect";
    for (SOCKET c : queued) ::closesocket(c);
    ::closesocket(full);
}

TEST_F(ProjectorThreads, StatusCheckEarlyEndsCarryTheirReason) {
    // An early end puts WM_STATUSCHECK_ENDED with a reason in lParam before the closing update
    // notice: 5 for a refused item, 2 for a closed port, 4 for no answer. What was read before the
    // failure is still reported, as the input value 1 in the first case shows.
    struct Case {
        const char* script;
        std::vector<std::pair<UINT, LPARAM>> want;
    } cases[] = {
        {"item|9720|0x2884|get|refused\n",
         {{WM_STATUSCHECK_INPUTSOURCE, 1}, {WM_STATUSCHECK_ENDED, 5}, {WM_NOTIFY_UPDATE_STATUSCHECK, 0}}},
        {"port|9720|closed\n", {{WM_STATUSCHECK_ENDED, 2}, {WM_NOTIFY_UPDATE_STATUSCHECK, 0}}},
        {"item|9720|0x2000|get|silent\n", {{WM_STATUSCHECK_ENDED, 4}, {WM_NOTIFY_UPDATE_STATUSCHECK, 0}}},
    };
    for (const Case& c : cases) {
        // Created inside the loop so that its destructor ends the process before the next case
        // listens on the same address.
        SimProjector projector("127.0.0.6", c.script, dir.path());
        ASSERT_TRUE(projector.Ready());
        window.records.clear();
        RunThread<CStatusCheckThread>("127.0.0.6", 1, 10000);
        std::vector<std::pair<UINT, LPARAM>> got;
        for (const WindowRecord& r : window.records) got.push_back({r.msg, r.lParam});
        EXPECT_EQ(c.want, got) << c.script;
    }
}

TEST_F(ProjectorThreads, TheFiveQueriesAndTheirAnswerRules) {
    // A rule with times=1 serves one request, after which the projector answers from its plain
    // state. That is why a query is made twice below: first for the odd answer, then for the
    // regular one.
    SimProjector projector("127.0.0.7",
                           "input|3\nslideshow|running\n"
                           "item|9720|0x2884|get|raw|1D 05|times=1\n"
                           "item|9720|0x2000|get|ack|times=1\n"
                           "item|9720|0x285A|set|value|0|times=1\n",
                           dir.path());
    ASSERT_TRUE(projector.Ready());
    EXPECT_EQ(-1, dlg.IsPresenterModeEnable("127.0.0.7")) << "2 bytes of data are no value";
    EXPECT_EQ(0, dlg.IsPresenterModeEnable("127.0.0.7"));
    EXPECT_EQ(-1, dlg.IsInputLAN("127.0.0.7")) << "an acknowledge is no value";
    // The input query returns the input's number, not yes or no: 3 here, and 11 once LAN has been
    // set.
    EXPECT_EQ(3, dlg.IsInputLAN("127.0.0.7"));
    EXPECT_EQ(1, dlg.IsSlideshowExecuting("127.0.0.7"));
    EXPECT_EQ(0, dlg.SetSlideshowStop("127.0.0.7")) << "a data answer to a set is no acknowledge";
    EXPECT_EQ(1, dlg.SetSlideshowStop("127.0.0.7"));
    EXPECT_EQ(0, dlg.IsSlideshowExecuting("127.0.0.7"));
    EXPECT_EQ(1, dlg.SetInputLAN("127.0.0.7"));
    EXPECT_EQ(11, dlg.IsInputLAN("127.0.0.7"));
    Strings requests = projector.Requests();
    ASSERT_FALSE(requests.empty());
    // Counting from 0, the eight queries before SetInputLAN made one request each: two for 2884,
    // two for 2000 and four for 285A. Index 8 is therefore the set, and a hidden retry would shift
    // it.
    EXPECT_EQ("9720 2000 set", requests[8]);
    std::string log = TodaysLog(dir);
    for (const char* line :
         {"Function : COrbicast5Dlg::IsInputLAN(127.0.0.7, 9720)", "Function : COrbicast5Dlg::SetInputLAN(127.0.0.7, 9720)",
          "Function : COrbicast5Dlg::IsSlideshowExecuting(127.0.0.7, 9720)",
          "Function : COrbicast5Dlg::SetSlideshowStop(127.0.0.7, 9720)",
          "Function : COrbicast5Dlg::IsPresenterModeEnable(127.0.0.7, 9720)"})
        EXPECT_NE(std::string::npos, log.find(line)) << line;
}

// Inside a namespace of its own (tests/netns/cutoff_network.sh), where what
// is sent to 10.212.0.8 is dropped: the connect itself is cut off.
TEST(ProjectorQueryNs, AQueryToAnAddressThatDropsItsPacketsEndsAtTheConnectCutOff) {
    COrbicast5Dlg dlg;
    DWORD start = ::GetTickCount();
    EXPECT_EQ(-1, dlg.IsInputLAN("10.212.0.8"));
    DWORD took = ::GetTickCount() - start;
    // The lower bound is 100 ms short of the cut-off because GetTickCount moves in coarse steps.
    EXPECT_GE(took, 2900u) << "the connect is waited for 3000 ms";
    EXPECT_LT(took, 6000u) << "and no longer";
}

TEST_F(ProjectorThreads, AQueryToAProjectorThatIsGoneEndsWithinTheCutOff) {
    // The star makes both get and set go unanswered. The connect succeeds here, so it is the wait
    // for the answer that runs out.
    SimProjector projector("127.0.0.8", "item|9720|0x2000|*|silent\n", dir.path());
    ASSERT_TRUE(projector.Ready());
    DWORD start = ::GetTickCount();
    EXPECT_EQ(-1, dlg.IsInputLAN("127.0.0.8"));
    EXPECT_EQ(0, dlg.SetInputLAN("127.0.0.8"));
    DWORD took = ::GetTickCount() - start;
    EXPECT_GE(took, 5800u) << "each waits its 3000 ms for the answer";
    // Two waits come to about 6000 ms; staying below 9000 rules out a third one, such as a retry.
    EXPECT_LT(took, 9000u);
}

TEST_F(ProjectorThreads, TheExitStopsAShowDisplayThatPollsTheSlideshowWithoutItsPlay) {
    // The slideshow reads as running for 20 reads after the stop: ten polls a second apart.
    SimProjector projector("127.0.101.2", "slideshow|running\nslideshow|after-stop|20\n", dir.path());
    ASSERT_TRUE(projector.Ready());
    dlg.m_nDisplayMode = 1;
    // RunWorker would pump until the thread has ended, but this one must be stopped while it runs.
    // So it is created suspended, and its handle and slot are registered before it starts, where
    // StopWorkerThreads can find them.
    CShowDisplayThread* t = AfxBeginThread<CShowDisplayThread>(THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(nullptr, t);
    dlg.KeepWorkerHandle(t);
    t->m_pMainDlg = &dlg;
    t->m_strAddress = "127.0.101.2";
    {
        std::lock_guard<std::mutex> hold(dlg.m_threadSlotLock);
        dlg.m_pShowDisplayThread[0] = t;
    }
    t->ResumeThread();
    // The first get and the stop make two requests, so four mean that two polls have gone out and
    // the thread is inside its polling loop.
    ASSERT_TRUE(window.PumpUntil([&] { return projector.Requests().size() >= 4; }, 10000)) << "polling after the stop";
    DWORD start = ::GetTickCount();
    EXPECT_TRUE(dlg.StopWorkerThreads());
    EXPECT_LT(::GetTickCount() - start, 3500u) << "one exchange at most";
    {
        std::lock_guard<std::mutex> hold(dlg.m_threadSlotLock);
        EXPECT_EQ(nullptr, dlg.m_pShowDisplayThread[0]);
    }
    // A Play posted just before the stop would still be in the queue. Pumping for 100 ms brings it
    // into the records, so that the check for none means something.
    window.PumpUntil([] { return false; }, 100);
    EXPECT_TRUE(window.Of(WM_SHOWDISPLAY_PLAY).empty());
    for (const std::string& r : projector.Requests()) EXPECT_EQ(std::string::npos, r.find("2000")) << "no input step";
}
