// The model check against the stand-in projector. It pings and probes a web
// server, so this suite runs only inside a network namespace of its own
// (tests/netns/run_in_namespace.sh), never on the machine's interfaces.
#include "ProjectorSimFixture.h"
#include "app/DottedAddress.h"
#include "app/Messages.h"
#include "link/ProjectorThreads.h"
#include <gtest/gtest.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>
#include <icmpapi.h>

namespace {
using Strings = std::vector<std::string>;

// Each test runs CModelCheckThread on one target and looks at up to four results: the target's
// entry in dlg, the messages caught by window, the day's log, and the requests the simulated
// projector received. dir is declared first and so outlives dlg and window.
class ModelCheckNs : public ::testing::Test {
protected:
    void SetUp() override {
        // The log has to be on before a check runs, because many expectations are read from its
        // lines.
        dlg.m_bLogEnabled = 1;
        dlg.m_nLogLevel = 2;
        window.forwardToDialog = false;  // the check alone: no progress handling of its report
    }
    // Adds a target about which nothing is known yet: -1 stands for an unknown model, resolution,
    // network type and security. bNoConnect starts at 1 so that a completed check can be seen to
    // clear it.
    void AddTarget(const char* address) {
        stConnectIpData t{};
        ParseDottedAddress(address, &t.dwProjectorAddress);
        t.nModelType = -1;
        t.nResolutionCode = -1;
        t.nNetworkType = -1;
        t.nSecurity = -1;
        t.bNoConnect = 1;
        dlg.m_arrConnectTarget.Add(t);
    }
    // Runs the check of target index until its thread has ended; stop set before it runs.
    void Check(const char* address, int index = 0, bool stop = false) {
        ASSERT_TRUE(RunWorker<CModelCheckThread>(dlg, window, address, index, 60000, [&](CModelCheckThread* t) {
            // The thread is entered in its slot here, before it runs. Only then does the null
            // check after the run show that the thread cleared the slot itself.
            dlg.m_pModelCheckThread[index] = t;
            t->m_bStop = stop ? 1 : 0;
        }));
        EXPECT_EQ(nullptr, dlg.m_pModelCheckThread[index]) << "its slot is cleared when it ends";
    }
    std::vector<WindowRecord> Reports() const { return window.Of(WM_NOTIFY_CONNECT_SUCCESS); }
    // Each line is searched for anywhere in the day's log, so neither order nor number is checked.
    // The log is not emptied between several checks in one test, which is why such tests look for
    // lines that differ.
    void ExpectLogLines(std::initializer_list<const char*> lines) {
        std::string log = TodaysLog(dir);
        for (const char* l : lines) EXPECT_NE(std::string::npos, log.find(l)) << l << "\n" << log;
    }
    ScopedTempDir dir;
    COrbicast5Dlg dlg;
    MainWindowRecorder window{dlg};
};
}  // namespace

TEST_F(ModelCheckNs, APlainProjectorIsReadItemByItemAndReported) {
    // With an empty script the simulator gives its default answers, which are those of a plain
    // projector that is not a switcher.
    SimProjector projector("127.0.0.2", "", dir.path());
    ASSERT_TRUE(projector.Ready());
    AddTarget("127.0.0.2");
    Check("127.0.0.2");
    // The whole sequence is compared, so a new item or a changed order fails here. 1005 is the
    // model, 1006 the resolution, 2114 and 211A the switcher's output, 1007 the OEM, 2892 the
    // features and 2893 the authentication.
    EXPECT_EQ((Strings{"9720 1005 get", "9720 1006 get", "9720 2114 get", "9720 211A get", "9720 1007 get",
                       "9720 2892 get", "9720 2893 get"}),
              projector.Requests());
    EXPECT_TRUE(projector.WebRequests().empty()) << "the model is known: no web check";
    stConnectIpData t = dlg.m_arrConnectTarget[0];
    EXPECT_EQ(1, t.bReachable);
    EXPECT_EQ(0x2001, t.nModelType);
    EXPECT_EQ(0, t.bSwitcher);
    EXPECT_EQ(1, t.nResolutionCode);
    // The switcher items are asked of every model, as the list above shows, but without the
    // switcher flag their fields stay at -1.
    EXPECT_EQ(-1, t.nSwitcherResolution);
    EXPECT_EQ(-1, t.nSwitcherWidth);
    EXPECT_EQ(-1, t.nSwitcherHeight);
    const WORD features[7] = {0, 0, 1, 0, 0, 0, 0};
    for (int k = 0; k < 7; ++k) EXPECT_EQ(features[k], t.wFeature[k]) << k;
    EXPECT_EQ(0, t.wAuthentication);
    // AddTarget set this to 1; a check that runs to its end clears it.
    EXPECT_EQ(0, t.bNoConnect);
    ASSERT_EQ(1u, Reports().size());
    EXPECT_TRUE(Reports()[0].sent) << "the report is sent, not posted";
    EXPECT_EQ(0u, Reports()[0].wParam);
    // The number in square brackets is the port that answered. The last line gives the model in
    // hexadecimal and the resolution code in decimal.
    ExpectLogLines({"ModelCheckThread(0) : 127.0.0.2", "Ping success(0) : 127.0.0.2",
                    "ModelCheckThread(0) : ModelType[9720](0x2001), SwitcherFlag:0",
                    "ModelCheckThread(0) : Resolution[9720](0x0001)",
                    "ModelCheckThread(0) : nSwitcherResolution[9720](-1)",
                    "ModelCheckThread(0) : SwitcherResolutionH[9720](-1)",
                    "ModelCheckThread(0) : SwitcherResolutionV[9720](-1)", "ModelCheckThread(0) : OemID[9720](1)",
                    "ModelCheckThread(0) : GetOrbicastSupported[9720](256)",
                    "ModelCheckThread(0) : IsEnableAuthentication[9720](0)", "ModelCheckThread(0) : 2001, 1"});
}

TEST_F(ModelCheckNs, WithItsControlPortClosedEveryItemIsAskedOnPort23) {
    // Item 2893 gets the value 1 on port 23 only, so an authentication of 1 below proves that the
    // answer came from that port.
    SimProjector projector("127.0.0.3", "port|9720|closed\nitem|23|0x2893|get|value|1\n", dir.path());
    ASSERT_TRUE(projector.Ready());
    AddTarget("127.0.0.3");
    Check("127.0.0.3");
    EXPECT_EQ((Strings{"23 1005 get", "23 1006 get", "23 2114 get", "23 211A get", "23 1007 get", "23 2892 get",
                       "23 2893 get"}),
              projector.Requests());
    stConnectIpData t = dlg.m_arrConnectTarget[0];
    EXPECT_EQ(0x2001, t.nModelType);
    EXPECT_EQ(1, t.wAuthentication);
    EXPECT_EQ(1u, Reports().size());
    // The labels have to match letter for letter and are not the same on both ports: the
    // horizontal value is logged as nSwitcherResolutionH for port 23 but as SwitcherResolutionH
    // for port 9720.
    ExpectLogLines({"ModelCheckThread(0) : ModelType[23](0x2001), SwitcherFlag:0",
                    "ModelCheckThread(0) : Resolution[23](0x0001)", "ModelCheckThread(0) : nSwitcherResolution[23](-1)",
                    "ModelCheckThread(0) : nSwitcherResolutionH[23](-1)",
                    "ModelCheckThread(0) : GetOrbicastSupported[23](256)",
                    "ModelCheckThread(0) : IsEnableAuthentication[23](1)"});
}

TEST_F(ModelCheckNs, ASwitcherGivesItsOutputAndAnUnknownResolutionBecomes0x1F) {
    // A star scripts an item for every port. The resolution is therefore refused on 9720 and again
    // on 23, and only then does the code fall back to 0x1F. The OEM and authentication items are
    // not scripted and keep their default answers.
    SimProjector projector("127.0.0.4",
                           "item|*|0x1005|get|value|0x7001\n"
                           "item|*|0x1006|get|refused\n"
                           "item|9720|0x2114|get|value|0x8060\n"
                           "item|9720|0x211A|get|raw|1D 60 80\n"
                           "item|*|0x2892|get|refused\n",
                           dir.path());
    ASSERT_TRUE(projector.Ready());
    AddTarget("127.0.0.4");
    Check("127.0.0.4");
    stConnectIpData t = dlg.m_arrConnectTarget[0];
    EXPECT_EQ(0x7001, t.nModelType);
    EXPECT_EQ(1, t.bSwitcher);
    EXPECT_EQ(0x1F, t.nResolutionCode);
    EXPECT_EQ(0x8060, t.nSwitcherResolution);
    EXPECT_EQ(1024, t.nSwitcherWidth);
    EXPECT_EQ(768, t.nSwitcherHeight);
    // 0xFFFF keeps "not known" apart from 0, which is what the plain projector gives for a feature
    // it lacks.
    for (int k = 0; k < 7; ++k) EXPECT_EQ(0xFFFF, t.wFeature[k]) << "a refused feature item leaves flag " << k;
    // These are the usual seven requests plus one: 1006 is repeated on port 23 right after its
    // refusal, before the next item is asked.
    EXPECT_EQ((Strings{"9720 1005 get", "9720 1006 get", "23 1006 get", "9720 2114 get", "9720 211A get",
                       "9720 1007 get", "9720 2892 get", "9720 2893 get"}),
              projector.Requests())
        << "a refused resolution is asked again on 23; a refused feature item is not";
    // The switcher resolution is logged in decimal, so 0x8060 appears as 32864. In the last line
    // the model 0x7001 is hexadecimal and the resolution code 0x1F is the decimal 31.
    ExpectLogLines({"ModelCheckThread(0) : ModelType[9720](0x7001), SwitcherFlag:1",
                    "ModelCheckThread(0) : SwitcherResolution[9720](32864)",
                    "ModelCheckThread(0) : SwitcherResolutionH[9720](1024)",
                    "ModelCheckThread(0) : SwitcherResolutionV[9720](768)",
                    "ModelCheckThread(0) : GetOrbicastSupported[9720](Nak)", "ModelCheckThread(0) : 7001, 31"});
}

TEST_F(ModelCheckNs, WithoutAModelTheWebServerDecides) {
    // Each case pairs an answer of the web server with the model that follows from it: 401 gives
    // 0x3CA, 200 gives 0x491, and no server leaves the model at -1.
    struct Case {
        const char* http;
        int model;
        bool webAsked;
        const char* log;
    } cases[] = {
        {"http|401\n", 0x3CA, true, "ModelCheckThread(0) : WebServer(401)"},
        {"http|200\n", 0x491, true, "ModelCheckThread(0) : WebServer(200)"},
        {"http|none\n", -1, false, "ModelCheckThread(0) : WebServer not reachable"},
    };
    for (const Case& c : cases) {
        // A new simulator takes the same address in each round; the previous one is destroyed at
        // the end of its round. Item 2114 does give a value, so the -1 expected further down shows
        // that it is dropped once the web server has decided the model.
        SimProjector projector("127.0.0.5",
                               std::string("item|*|0x1005|get|refused\nitem|*|0x1006|get|error\n"
                                           "item|9720|0x2114|get|value|0x8060\n") +
                                   c.http,
                               dir.path());
        ASSERT_TRUE(projector.Ready());
        // Targets and messages of the previous round are removed, so index 0 and the single report
        // belong to this case. The log keeps growing, but each case looks for a different line.
        dlg.m_arrConnectTarget.RemoveAll();
        window.records.clear();
        AddTarget("127.0.0.5");
        Check("127.0.0.5");
        stConnectIpData t = dlg.m_arrConnectTarget[0];
        EXPECT_EQ(c.model, t.nModelType) << c.http;
        if (c.model != -1) {
            EXPECT_EQ(0, t.bSwitcher) << c.http;
            EXPECT_EQ(-1, t.nSwitcherResolution) << c.http;
        }
        EXPECT_EQ(c.webAsked ? 1u : 0u, projector.WebRequests().size()) << c.http;
        if (c.webAsked) EXPECT_EQ("80 GET /", projector.WebRequests()[0]);
        EXPECT_EQ(1u, Reports().size()) << c.http;
        ExpectLogLines({c.log});
    }
}

TEST_F(ModelCheckNs, ResolutionCode0x1FWithoutAModelMakesASwitcherModelAndNoWebCheck) {
    // The model is refused and the resolution value 0xF800 ends up as code 0x1F. That alone
    // settles the model as 0x7051. The web server is set to 401, which would have given 0x3CA, so
    // asking it would show in the result too.
    SimProjector projector("127.0.0.6", "item|*|0x1005|get|refused\nitem|9720|0x1006|get|value|0xF800\nhttp|401\n",
                           dir.path());
    ASSERT_TRUE(projector.Ready());
    AddTarget("127.0.0.6");
    Check("127.0.0.6");
    stConnectIpData t = dlg.m_arrConnectTarget[0];
    EXPECT_EQ(0x7051, t.nModelType);
    EXPECT_EQ(0x1F, t.nResolutionCode);
    EXPECT_TRUE(projector.WebRequests().empty());
}

TEST_F(ModelCheckNs, AnUnsupportedOemEndsTheCheckWithoutWriteBackOrReport) {
    SimProjector projector("127.0.0.7", "item|9720|0x1007|get|value|0x12E0\n", dir.path());
    ASSERT_TRUE(projector.Ready());
    AddTarget("127.0.0.7");
    Check("127.0.0.7");
    stConnectIpData t = dlg.m_arrConnectTarget[0];
    EXPECT_EQ(1, t.bReachable);
    // The model item comes before the OEM item, so an answer to it was already there. The thread
    // keeps what it learns to itself until the end and writes only the reachable flag early, so
    // ending here leaves -1.
    EXPECT_EQ(-1, t.nModelType) << "only the reachable flag was written";
    EXPECT_TRUE(Reports().empty());
    EXPECT_EQ("9720 1007 get", projector.Requests().back()) << "nothing is asked after the OEM item";
}

TEST_F(ModelCheckNs, AStopSetBeforeTheFirstItemEndsWithWhatWasLearned) {
    SimProjector projector("127.0.0.8", "", dir.path());
    ASSERT_TRUE(projector.Ready());
    AddTarget("127.0.0.8");
    // The stop does not prevent the ping: the target is still marked reachable. The thread ends
    // before the first item and sends no report.
    Check("127.0.0.8", 0, true);
    EXPECT_EQ(1, dlg.m_arrConnectTarget[0].bReachable);
    EXPECT_TRUE(projector.Requests().empty());
    EXPECT_TRUE(Reports().empty());
    ExpectLogLines({"Ping success(0) : 127.0.0.8", "ModelCheckThread(0) : Thread End"});
}

TEST_F(ModelCheckNs, PingFailureIsReportedAndWithoutAdministratorRightsNothingIsPinged) {
    AddTarget("10.9.9.9");  // nothing answers here: the namespace has only its loopback
    Check("10.9.9.9");
    EXPECT_EQ(0, dlg.m_arrConnectTarget[0].bReachable);
    // A failed ping still sends its report, unlike a stopped check or an unsupported OEM.
    ASSERT_EQ(1u, Reports().size());
    ExpectLogLines({"Ping fail(0) : 10.9.9.9"});

    // From here to the end of the test the program sees a user without administrator rights.
    FakePlatform user;
    user.admin = FALSE;
    // The report of the first run is removed, so the one counted below belongs to the second.
    window.records.clear();
    Check("10.9.9.9");
    // The address is the one that just failed, yet it now counts as reachable, because the ping is
    // skipped and not because anything answered. The model stays at -1 since no projector is
    // there.
    EXPECT_EQ(1, dlg.m_arrConnectTarget[0].bReachable);
    EXPECT_EQ(-1, dlg.m_arrConnectTarget[0].nModelType);
    EXPECT_EQ(1u, Reports().size());
}

TEST_F(ModelCheckNs, AnErrorReplyToThePingIsNoAnswer) {
    // 10.212.0.9 is on the adapter's link with no host (tests/netns/cutoff_network.sh):
    // the ping gets a reply, and it is "host unreachable" from the PC itself.
    HANDLE icmp = ::IcmpCreateFile();
    ASSERT_NE(INVALID_HANDLE_VALUE, icmp);
    IN_ADDR target{};
    inet_pton(AF_INET, "10.212.0.9", &target);
    char data[8] = {0};
    // The reply buffer needs room for the reply structure, the echoed data and some spare bytes
    // for an ICMP error.
    unsigned char reply[sizeof(ICMP_ECHO_REPLY) + sizeof(data) + 64] = {0};
    DWORD n = ::IcmpSendEcho(icmp, target.S_un.S_addr, data, sizeof(data), nullptr, reply, sizeof(reply), 3000);
    ::IcmpCloseHandle(icmp);
    // This is the test's precondition. IcmpSendEcho also counts an error reply, so it returns 1
    // here and only the Status field tells the difference. If nothing came back at all, the check
    // below would pass without covering this case.
    ASSERT_EQ(1u, n) << "the namespace gives an error reply";
    ASSERT_NE((ULONG)IP_SUCCESS, reinterpret_cast<ICMP_ECHO_REPLY*>(reply)->Status);

    AddTarget("10.212.0.9");
    Check("10.212.0.9");
    EXPECT_EQ(0, dlg.m_arrConnectTarget[0].bReachable);
    ASSERT_EQ(1u, Reports().size());
    ExpectLogLines({"Ping fail(0) : 10.212.0.9"});
}

TEST_F(ModelCheckNs, AnIndexBeyondTheTargetsEndsAtOnce) {
    AddTarget("127.0.0.9");
    // There is one target, at index 0, so index 1 is the first one past the end. The thread has to
    // notice this before it logs or reports anything, and still clear its slot.
    Check("127.0.0.9", 1);
    EXPECT_TRUE(Reports().empty());
    EXPECT_EQ(std::string::npos, TodaysLog(dir).find("ModelCheckThread(1)"));
}

TEST_F(ModelCheckNs, ACheckStoppedDuringAFailedPingReportsNothing) {
    AddTarget("10.9.9.9");  // nothing answers here: the namespace has only its loopback
    // The same address without a stop gives one report in the ping failure test. With the stop
    // set, the failure is logged and the report is left out.
    Check("10.9.9.9", 0, true);
    EXPECT_TRUE(Reports().empty());
    EXPECT_EQ(0, dlg.m_arrConnectTarget[0].bReachable);
    ExpectLogLines({"Ping fail(0) : 10.9.9.9", "ModelCheckThread(0) : Thread End"});
}
