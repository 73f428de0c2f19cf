// The engine link in-process: listener, engine connection and send step
// against a test peer on loopback.
#include "TestSupport.h"
#include "app/LogFormat.h"
#include "app/Orbicast5Dlg.h"
#include "link/AsynLstn.h"
#include "link/AsynSvSk.h"
#include "../support/LoopbackPeer.h"
#include "TestListener.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <functional>

namespace {
class EngineLink : public ::testing::Test {
protected:
    void SetUp() override {
        dlg.m_bLogEnabled = 1;
        dlg.m_nLogLevel = 255;
        port = StartTestListener(dlg);
        ASSERT_NE(0u, port);
    }
    void TearDown() override { EndTestLink(dlg); }
    void ConnectEngine(Peer& peer) {
        ASSERT_TRUE(peer.Connect(port));
        ASSERT_TRUE(PumpUntil([&] { return dlg.m_pEngineSocket != nullptr; }));
    }
    std::string Log() {
        SYSTEMTIME now;
        ::GetLocalTime(&now);
        return ReadFileText(dir.file(LogFileName(now, true, "").c_str()));
    }
    FakePlatform platform;
    ScopedTempDir dir;
    COrbicast5Dlg dlg;
    UINT port = 0;
};
}  // namespace

TEST_F(EngineLink, FirstConnectionIsTheEngineAndFurtherOnesAreClosedAtOnce) {
    Peer engine, second;
    ConnectEngine(engine);
    CAsynSvSk* first = dlg.m_pEngineSocket;
    ASSERT_TRUE(second.Connect(port));
    PumpUntil([] { return false; }, 300);
    EXPECT_TRUE(second.Ended());
    EXPECT_EQ(first, dlg.m_pEngineSocket);
    dlg.SendLayeredWindowCapture(1);
    EXPECT_EQ(Utf16Message("Layered\t1"), engine.Read(Utf16Message("Layered\t1").size())) << "the first link stays";
}

TEST_F(EngineLink, MessagesCutAcrossReadsAreReassembled) {
    Peer engine;
    ConnectEngine(engine);
    std::string first = Utf16Message("Hello\tworld"), second = Utf16Message("Next");
    engine.Send(first.substr(0, 5));  // ends inside a code unit
    PumpUntil([] { return false; }, 300);
    engine.Send(first.substr(5) + second);
    PumpUntil([&] { return Log().find("Recv : Next") != std::string::npos; });
    std::string log = Log();
    EXPECT_NE(std::string::npos, log.find(",Recv : Hello\r\n")) << log;
    EXPECT_NE(std::string::npos, log.find(",Recv : Next\r\n")) << log;
    EXPECT_EQ(std::string::npos, log.find("Recv : He\r\n")) << log;
    EXPECT_EQ(2u, std::count(log.begin(), log.end(), '\n')) << log;
}

TEST_F(EngineLink, ConnectionErrorTextMarksTheEngineLink) {
    Peer engine;
    ConnectEngine(engine);
    engine.Send(Utf16Message("Session: Connection reset by peer."));
    EXPECT_TRUE(PumpUntil([&] { return dlg.m_bEngineLinkError == 1; }));
}

TEST_F(EngineLink, AnEndedLinkIsDroppedAndTheEngineCanConnectAgain) {
    {
        Peer engine;
        ConnectEngine(engine);
    }
    EXPECT_TRUE(PumpUntil([&] { return dlg.m_pEngineSocket == nullptr; }));
    Peer again;
    ConnectEngine(again);
    dlg.SendSoundCapture(1);
    EXPECT_EQ(Utf16Message("Audio\t1"), again.Read(Utf16Message("Audio\t1").size()));
}

TEST_F(EngineLink, SendStepWritesItsLineOnlyWhenSent) {
    dlg.SendQuality(60);
    EXPECT_EQ(std::string::npos, Log().find("Send :")) << "no engine: nothing sent, nothing logged";
    EXPECT_NE(std::string::npos, Log().find("Function : COrbicast5Dlg::SendQuality(60, 0, 60)"));
    Peer engine;
    ConnectEngine(engine);
    dlg.SendQuality(100);
    EXPECT_EQ(Utf16Message("Quality\t100\t0\t60"), engine.Read(Utf16Message("Quality\t100\t0\t60").size()));
    EXPECT_NE(std::string::npos, Log().find(",Send : Quality (100, 0, 60)\r\n"));
}

TEST_F(EngineLink, CaptureSettingsGoOutInOrderWhenTheEngineConnects) {
    Peer engine;
    ConnectEngine(engine);
    dlg.m_bSoundOn = 1;
    DWORD start = ::GetTickCount();
    dlg.OnQmPresenterConnect();
    EXPECT_GE(::GetTickCount() - start, 190u) << "two pauses of 100 ms";
    std::string want = Utf16Message("Layered\t0") + Utf16Message("Audio\t1") + Utf16Message("Quality\t60\t0\t60");
    EXPECT_EQ(want, engine.Read(want.size()));
}

TEST_F(EngineLink, ExitSequenceDisconnectsEverySessionThenEndsTheEngine) {
    Peer engine;
    ConnectEngine(engine);
    for (const char* address : {"192.168.0.10", "192.168.0.11"}) {
        stSessionInfo s{};
        std::strcpy(s.szAddress, address);
        dlg.m_arrSessionInfo.push_back(s);
    }
    dlg.AppExit();
    std::string disconnects = Utf16Message("Disconnect\t192.168.0.10") + Utf16Message("Disconnect\t192.168.0.11");
    EXPECT_EQ(disconnects, engine.Read(disconnects.size()));
    EXPECT_EQ(Utf16Message("ExitApp"), engine.Read(Utf16Message("ExitApp").size()));
    EXPECT_TRUE(engine.Ended());
    EXPECT_EQ(nullptr, dlg.m_pEngineSocket);
    EXPECT_EQ(nullptr, dlg.m_pListenSocket);
    EXPECT_EQ((CAddressList{"192.168.0.10", "192.168.0.11"}), dlg.m_arrExpectedDisconnect);
    std::string log = Log();
    size_t exitLine = log.find("Send : ExitApp");
    ASSERT_NE(std::string::npos, exitLine);
    EXPECT_LT(log.find("Send : Disconnect(192.168.0.11)"), exitLine);
}
