// The work of step 509 before its page: quadrant sessions stopped, the one
// session's conference control, the current connection and its history.
#include "EngineTranscript.h"
#include "ProjectorSimFixture.h"
#include "StoreFixture.h"
#include "TestListener.h"
#include "app/DottedAddress.h"
#include "app/StoreFile.h"
#include <gtest/gtest.h>
#include <cstring>

namespace {
typedef std::vector<std::string> Strings;
// Serves as the adapter's key and, in the history file, as the name of the section holding
// HistoryCount.
const char* kKey = "{00000000-0000-0000-0000-0000000000B0}";

class BeforePage509 : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        dlg.m_nAdapterCount = 1;
        std::strcpy(dlg.m_AdapterInfo[0].szKey, kKey);
        dlg.m_AdapterInfo[0].bExist = dlg.m_AdapterInfo[0].bEnable = 1;
        window.forwardToDialog = true;
        // The engine side connects like a real client, and the dialog takes the connection while
        // messages are pumped; only then is m_pEngineSocket set.
        UINT port = StartTestListener(dlg);
        ASSERT_NE(0u, port);
        ASSERT_TRUE(engine.Connect(port));
        ASSERT_TRUE(window.PumpUntil([&] { return dlg.m_pEngineSocket != nullptr; }, 3000));
        // Throws away what the dialog sends on connecting, so each test reads its own commands
        // alone.
        Received();
    }
    void TearDown() override {
        EndTestLink(dlg);
        StoreFixture::TearDown();
    }
    Strings Received() { return ReceivedEngineCommands(dlg, engine.s, bytes); }
    // Adapter index 0 ties the target to kKey, under which the history test then looks for its
    // entry.
    void AddTarget(const char* address) {
        stConnectIpData t{};
        ParseDottedAddress(address, &t.dwProjectorAddress);
        ParseDottedAddress("255.0.0.0", &t.dwProjectorSubnetMask);
        t.nAdapterIndex = 0;
        t.nNetworkType = -1;
        t.nSecurity = -1;
        dlg.m_arrConnectTarget.Add(t);
    }
    COrbicast5Dlg dlg;
    MainWindowRecorder window{dlg};
    Peer engine;
    std::string bytes;
};
}  // namespace

TEST_F(BeforePage509, WithSeveralSessionsEachOneInAQuadrantIsStoppedAndOneSessionGetsConferenceControlOff) {
    // With several sessions, the stopped ones are those with state 4 to 7, with or without the bit
    // 0x80: 0x87 counts like 7, while 1, 3 and 8 stay. The total number of sessions decides, so a
    // lone session in state 5 is not stopped but gets SetConfCtrl 0.
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, int>> sessions;
        Strings sent;
    };
    const Case cases[] = {
        {"two, one in quadrant 2", {{"127.0.103.1", 5}, {"127.0.103.2", 0}}, {"Stop\t127.0.103.1"}},
        {"every quadrant state",
         {{"127.0.103.1", 4}, {"127.0.103.2", 1}, {"127.0.103.3", 0x87}, {"127.0.103.4", 0x84}, {"127.0.103.5", 7},
          {"127.0.103.6", 0x85}, {"127.0.103.7", 3}, {"127.0.103.8", 6}, {"127.0.103.9", 0x86}, {"127.0.103.10", 8}},
         {"Stop\t127.0.103.1", "Stop\t127.0.103.3", "Stop\t127.0.103.4", "Stop\t127.0.103.5", "Stop\t127.0.103.6",
          "Stop\t127.0.103.8", "Stop\t127.0.103.9"}},
        {"one, in a quadrant", {{"127.0.103.1", 5}}, {"SetConfCtrl\t0\t127.0.103.1"}},
    };
    for (const Case& c : cases) {
        // The cases share one dialog, so sessions of the case before would add to the count.
        dlg.m_arrSessionInfo.clear();
        int index = 0;
        for (const auto& s : c.sessions) {
            stSessionInfo info{};
            std::strcpy(info.szAddress, s.first);
            info.nState = s.second;
            info.nIndex = index++;
            dlg.m_arrSessionInfo.push_back(info);
        }
        dlg.BeforePage509();
        EXPECT_EQ(c.sent, Received()) << c.name;
    }
}

TEST_F(BeforePage509, TheOneTargetLeftBecomesTheCurrentConnectionAndIsWrittenToTheHistory) {
    for (const char* a : {"127.0.103.21", "127.0.103.22", "127.0.103.23"}) AddTarget(a);
    dlg.m_strProjectorAddress = "unchanged";
    // Failed and timed-out targets are both taken off the three: without .21 two remain and
    // nothing is chosen, and without .22 as well .23 is the one left.
    dlg.m_arrFailedAddress = {"127.0.103.21"};
    dlg.BeforePage509();
    EXPECT_EQ("unchanged", dlg.m_strProjectorAddress) << "two targets are left";
    EXPECT_FALSE(FileExists(historyPath)) << "nor is the history written";

    dlg.m_arrTimeoutAddress = {"127.0.103.22"};
    dlg.BeforePage509();
    EXPECT_EQ("127.0.103.23", dlg.m_strProjectorAddress);
    // The count stands in the adapter's section, the address and mask in a section of their own
    // for entry 1.
    std::string entry = CStoreFile::EntrySection(kKey, 1);
    EXPECT_EQ("1", Raw(historyPath, kKey, "HistoryCount"));
    EXPECT_EQ("127.0.103.23", Raw(historyPath, entry.c_str(), "PJT_IP"));
    EXPECT_EQ("255.0.0.0", Raw(historyPath, entry.c_str(), "PJT_SUBNET"));
}
