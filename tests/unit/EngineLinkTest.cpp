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
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iphlpapi.h>
#include <vector>

namespace {
// The program's listener, with accept reporting every peer at the given
// address, as it does for a connection from another host.
class ReportedPeerListener : public CAsynLstn {
public:
    // The address is kept in network byte order, since Accept stores it in s_addr without
    // conversion.
    ReportedPeerListener(COrbicast5Dlg* dlg, unsigned long peer) : CAsynLstn(dlg), m_peer(peer) {}
    BOOL Accept(CAsyncSocket& connected, SOCKADDR* address, int* length) override {
        // The real accept runs first, so the socket is a working loopback connection and only the
        // reported address is replaced.
        if (!CAsynLstn::Accept(connected, address, length)) return FALSE;
        if (address) reinterpret_cast<sockaddr_in*>(address)->sin_addr.s_addr = m_peer;
        return TRUE;
    }
    unsigned long m_peer;
};

// An engine link whose socket takes the first half of the first message and
// then has no room, as a full socket can in the middle of a message.
class HalfTakingLink : public CAsynSvSk {
public:
    using CAsynSvSk::CAsynSvSk;
    int Send(const void* buffer, int length, int flags) override {
        // The first call passes on half of the bytes and reports that count, so the caller has a
        // remainder to send. Each later call fails as a full socket does, for as long as the link
        // lives.
        if (!m_taken) {
            m_taken = true;
            return CAsynSvSk::Send(buffer, length / 2, flags);
        }
        ::WSASetLastError(WSAEWOULDBLOCK);
        return SOCKET_ERROR;
    }
    bool m_taken = false;
};

// The tick that the log line holding text was written at, -1 when there is none.
long LogTick(const std::string& log, const std::string& text) {
    size_t at = log.find(text);
    if (at == std::string::npos) return -1;
    // Goes back from the match to the start of its line. On the first line there is no earlier
    // line break, and the search starts at 0.
    size_t start = log.rfind('\n', at);
    start = start == std::string::npos ? 0 : start + 1;
    size_t open = log.find('(', start);
    // The bracket must come before the text. Otherwise a bracket inside the text, as in
    // Disconnect(, would be read as the tick; a line without any bracket ends in -1 the same way.
    return open < at ? std::strtol(log.c_str() + open + 1, nullptr, 10) : -1;
}

class EngineLink : public ::testing::Test {
protected:
    void SetUp() override {
        // Many checks read the log, so logging has to be on before the listener starts.
        dlg.m_bLogEnabled = 1;
        dlg.m_nLogLevel = 255;
        port = StartTestListener(dlg);
        ASSERT_NE(0u, port);
    }
    void TearDown() override { EndTestLink(dlg); }
    void ConnectEngine(Peer& peer) {
        ASSERT_TRUE(peer.Connect(port));
        // The accept is delivered as a window message, so the connection reaches the dialog only
        // while messages are pumped.
        ASSERT_TRUE(PumpUntil([&] { return dlg.m_pEngineSocket != nullptr; }));
    }
    std::string Log() {
        SYSTEMTIME now;
        ::GetLocalTime(&now);
        return ReadFileText(dir.file(LogFileName(now, true, "").c_str()));
    }
    FakePlatform platform;
    // Declared before the dialog and therefore destroyed after it, so the log folder outlives the
    // dialog that writes there.
    ScopedTempDir dir;
    COrbicast5Dlg dlg;
    UINT port = 0;
};
}  // namespace

TEST_F(EngineLink, FirstConnectionIsTheEngineAndFurtherOnesAreClosedAtOnce) {
    Peer engine, second;
    ConnectEngine(engine);
    // Remembered so that a replaced link is noticed, not just a missing one.
    CAsynSvSk* first = dlg.m_pEngineSocket;
    ASSERT_TRUE(second.Connect(port));
    // A connect succeeds as soon as the system queues it, so being turned away shows only in the
    // end of the connection.
    EXPECT_TRUE(PumpUntil([&] { return EndedNow(second.s); }, 5000)) << "the second link is closed";
    EXPECT_EQ(first, dlg.m_pEngineSocket);
    dlg.SendLayeredWindowCapture(1);
    EXPECT_EQ(Utf16Message("Layered\t1"), engine.Read(Utf16Message("Layered\t1").size())) << "the first link stays";
}

TEST_F(EngineLink, APeerFromAnotherHostIsClosedAtOnce) {
    // Collects the addresses that count as this PC: two loopback ones and those of the adapters.
    // The first table call only asks for the size, the second fills the buffer.
    std::vector<unsigned long> own = {::inet_addr("127.0.0.1"), ::inet_addr("127.0.0.9")};
    ULONG size = 0;
    ::GetIpAddrTable(nullptr, &size, FALSE);
    std::vector<char> buffer(size);
    MIB_IPADDRTABLE* table = reinterpret_cast<MIB_IPADDRTABLE*>(buffer.data());
    if (size && ::GetIpAddrTable(table, &size, FALSE) == NO_ERROR)
        for (DWORD i = 0; i < table->dwNumEntries; ++i) own.push_back(table->table[i].dwAddr);
    struct Case {
        unsigned long peer;
        bool engine;
    };
    // Both foreign addresses come from ranges reserved for documentation, so no adapter should
    // carry them.
    std::vector<Case> cases = {{::inet_addr("192.0.2.7"), false}, {::inet_addr("198.51.100.20"), false}};
    for (unsigned long a : own) cases.push_back({a, true});
    for (const Case& c : cases) {
        in_addr shown{};
        shown.s_addr = c.peer;
        // Each case needs its own listener, because the reported address is fixed when it is
        // built. Ending the old link also clears the engine pointer, which would otherwise satisfy
        // the next wait at once.
        EndTestLink(dlg);
        port = StartTestListener(dlg, new ReportedPeerListener(&dlg, c.peer));
        ASSERT_NE(0u, port);
        Peer engine;
        ASSERT_TRUE(engine.Connect(port));
        if (c.engine)
            EXPECT_TRUE(PumpUntil([&] { return dlg.m_pEngineSocket != nullptr; }, 5000)) << ::inet_ntoa(shown);
        else
            EXPECT_TRUE(PumpUntil([&] { return EndedNow(engine.s); }, 5000)) << ::inet_ntoa(shown);
        EXPECT_EQ(c.engine, dlg.m_pEngineSocket != nullptr) << ::inet_ntoa(shown);
    }
}

TEST_F(EngineLink, AFullLinkWaitsTwoSecondsThenDropsTheCommandAndGoesOn) {
    Peer engine;
    ConnectEngine(engine);
    CAsynSvSk* link = dlg.m_pEngineSocket;
    // Buffers of a fixed size, filled while the engine reads nothing, until
    // two pauses in a row bring no more room.
    int small = 8192;
    ::setsockopt(engine.s, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&small), sizeof(small));
    ::setsockopt(link->m_hSocket, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&small), sizeof(small));
    std::string filler(4096, 'f');
    size_t filled = 0;
    // One refusal does not prove the link is full, since the system may still move bytes from the
    // sending to the receiving buffer. A pause that brings new room resets the count, and only two
    // fruitless pauses in a row end the loop.
    for (int quiet = 0; quiet < 2;) {
        bool more = false;
        for (int n; (n = ::send(link->m_hSocket, filler.data(), (int)filler.size(), 0)) > 0; more = true) filled += n;
        // Confirms that sending stopped for lack of room and not through another failure.
        ASSERT_EQ(WSAEWOULDBLOCK, ::WSAGetLastError());
        quiet = more ? 0 : quiet + 1;
        ::Sleep(200);
    }
    DWORD start = ::GetTickCount();
    dlg.SendQuality(100);
    // The bound is 10 ms below the two seconds because the tick count advances in coarse steps.
    EXPECT_GE(::GetTickCount() - start, 1990u) << "the send waits 2 s for room";
    std::string log = Log();
    EXPECT_NE(std::string::npos, log.find(",Send failed (10035) : Send : Quality (100, 0, 60)\r\n")) << log;
    EXPECT_EQ(std::string::npos, log.find(",Send : Quality (100, 0, 60)\r\n"));
    EXPECT_EQ(link, dlg.m_pEngineSocket) << "nothing of it went out: the link goes on";
    // Reading exactly the filler makes room again and sets the stream to the point where any part
    // of the dropped command would show. The next bytes must then be the second Quality message.
    EXPECT_EQ(filled, engine.Read(filled).size());
    dlg.SendQuality(60);
    EXPECT_EQ(Utf16Message("Quality\t60\t0\t60"), engine.Read(Utf16Message("Quality\t60\t0\t60").size()));
}

TEST_F(EngineLink, AHalfSentMessageEndsTheLink) {
    CAsyncSocket listener;
    // The fixture's listener creates its own link object, so this test accepts by hand into the
    // special link. Port 0 lets the system choose a free port, which is then asked for below.
    ASSERT_TRUE(listener.Create(0, SOCK_STREAM, 0, "127.0.0.1") && listener.Listen(1));
    sockaddr_in a{};
    int len = sizeof(a);
    listener.GetSockName(reinterpret_cast<SOCKADDR*>(&a), &len);
    Peer engine;
    ASSERT_TRUE(engine.Connect(ntohs(a.sin_port)));
    HalfTakingLink* link = new HalfTakingLink(&dlg);
    // Accept does not block and fails until the connection has arrived, hence the repeated
    // attempts.
    ASSERT_TRUE(PumpUntil([&] { return listener.Accept(*link) != FALSE; })) << "accept";
    dlg.m_pEngineSocket = link;
    std::string message = Utf16Message("Quality\t100\t0\t60");
    DWORD start = ::GetTickCount();
    dlg.SendQuality(100);
    EXPECT_GE(::GetTickCount() - start, 1990u) << "the send waits 2 s for room";
    EXPECT_EQ(nullptr, dlg.m_pEngineSocket) << "the rest would run into the next message";
    EXPECT_NE(std::string::npos, Log().find(",Send failed (10035) : Send : Quality (100, 0, 60)\r\n")) << Log();
    // The full length is requested, but only the first half may arrive before the link ends.
    EXPECT_EQ(message.substr(0, message.size() / 2), engine.Read(message.size()));
    EXPECT_TRUE(engine.Ended());
}

// An ended link's close event can be read only after its handle went to a
// new link: the new link stays.
TEST_F(EngineLink, ACloseEventOfAReusedHandleIsIgnored) {
    Peer first;
    ConnectEngine(first);
    // Windows may give a closed handle's value to the next socket. The test needs that to happen,
    // because the old close event names its link by this value alone.
    SOCKET handle = dlg.m_pEngineSocket->m_hSocket;
    ::closesocket(first.s);
    first.s = INVALID_SOCKET;
    // The close event waits in the queue (the socket layer's notification, WM_USER + 1).
    MSG queued{};
    // Looks at the queue without removing or dispatching anything, so the close event stays unread
    // until the new link exists.
    for (DWORD start = ::GetTickCount();
         !(::PeekMessageA(&queued, nullptr, WM_USER + 1, WM_USER + 1, PM_NOREMOVE) && queued.wParam == handle &&
           WSAGETSELECTEVENT(queued.lParam) == FD_CLOSE);
         ::Sleep(5))
        ASSERT_LT(::GetTickCount() - start, 3000u) << "no close event queued";
    dlg.m_pEngineSocket->EndLink();
    Peer second;
    ASSERT_TRUE(second.Connect(port));
    // Called directly, because pumping for the accept would hand out the waiting close event
    // first.
    dlg.m_pListenSocket->OnAccept(0);
    ASSERT_NE(nullptr, dlg.m_pEngineSocket);
    // Without the same handle value the old event could not be mistaken for the new link's, and
    // the test would show nothing.
    ASSERT_EQ(handle, dlg.m_pEngineSocket->m_hSocket) << "the handle was not used again";
    CAsynSvSk* link = dlg.m_pEngineSocket;
    // Never satisfied on purpose: this pumps for 300 ms so that the stale event is delivered.
    PumpUntil([] { return false; }, 300);
    EXPECT_EQ(link, dlg.m_pEngineSocket);
    dlg.SendSoundCapture(1);
    EXPECT_EQ(Utf16Message("Audio\t1"), second.Read(Utf16Message("Audio\t1").size()));
    ::closesocket(second.s);
    second.s = INVALID_SOCKET;
    EXPECT_TRUE(PumpUntil([&] { return dlg.m_pEngineSocket == nullptr; })) << "its own end still ends it";
}

TEST_F(EngineLink, MessagesCutAcrossReadsAreReassembled) {
    Peer engine;
    ConnectEngine(engine);
    std::string first = Utf16Message("Hello\tworld"), second = Utf16Message("Next");
    // Five bytes are two whole UTF-16 units and half of the third, so handling them too early
    // would log He as a message.
    engine.Send(first.substr(0, 5));  // ends inside a code unit
    // Waits until the dialog has read these bytes alone. Sent back to back, the two pieces could
    // arrive in a single read and the cut would be lost.
    ASSERT_TRUE(ReadAlone(dlg, 5, [&](const std::function<bool()>& done) { return PumpUntil(done); }));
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
    // The old link must be gone first; a connection made while it still stands would be closed as
    // a second engine.
    EXPECT_TRUE(PumpUntil([&] { return dlg.m_pEngineSocket == nullptr; }));
    Peer again;
    ConnectEngine(again);
    dlg.SendSoundCapture(1);
    EXPECT_EQ(Utf16Message("Audio\t1"), again.Read(Utf16Message("Audio\t1").size()));
}

TEST_F(EngineLink, SendStepWritesItsLineOnlyWhenSent) {
    dlg.SendQuality(60);
    // The trace of the call appears even without an engine, while the Send line depends on a
    // successful send.
    EXPECT_EQ(std::string::npos, Log().find("Send :")) << "no engine: nothing sent, nothing logged";
    EXPECT_NE(std::string::npos, Log().find("Function : COrbicast5Dlg::SendQuality(60, 0, 60)"));
    Peer engine;
    ConnectEngine(engine);
    dlg.SendQuality(100);
    EXPECT_EQ(Utf16Message("Quality\t100\t0\t60"), engine.Read(Utf16Message("Quality\t100\t0\t60").size()));
    EXPECT_NE(std::string::npos, Log().find(",Send : Quality (100, 0, 60)\r\n"));
}

TEST_F(EngineLink, SendStepReportsWhetherTheCommandWentOut) {
    EXPECT_FALSE(dlg.SendEngineCommand(EngineNameCommand("10.0.0.5"))) << "no engine";
    Peer engine;
    ConnectEngine(engine);
    EXPECT_TRUE(dlg.SendEngineCommand(EngineNameCommand("10.0.0.5")));
    std::string sent = Utf16Message("Name\t10.0.0.5");
    EXPECT_EQ(sent, engine.Read(sent.size()));
    // Keeps the link object in place but makes its sends fail, a different case from having no
    // engine.
    dlg.m_pEngineSocket->ShutDown(SD_SEND);  // every further send fails at once
    EXPECT_FALSE(dlg.SendEngineCommand(EngineNameCommand("10.0.0.5")));
    std::string log = Log();
    size_t first = log.find(",Send : Name");
    ASSERT_NE(std::string::npos, first);
    EXPECT_EQ(std::string::npos, log.find(",Send : Name", first + 1)) << "only the command that went out: " << log;
    EXPECT_NE(std::string::npos, log.find(",Send failed (")) << log;
}

TEST_F(EngineLink, CaptureSettingsGoOutInOrderWhenTheEngineConnects) {
    Peer engine;
    ConnectEngine(engine);
    dlg.m_bSoundOn = 1;
    DWORD start = ::GetTickCount();
    dlg.OnQmPresenterConnect();
    // Two pauses of 100 ms, less 10 ms for the coarse tick count.
    EXPECT_GE(::GetTickCount() - start, 190u) << "two pauses of 100 ms";
    std::string want = Utf16Message("Layered\t0") + Utf16Message("Audio\t1") + Utf16Message("Quality\t60\t0\t60");
    EXPECT_EQ(want, engine.Read(want.size()));
}

TEST_F(EngineLink, ExitSequenceDisconnectsEverySessionThenEndsTheEngine) {
    Peer engine;
    ConnectEngine(engine);
    for (const char* address : {"192.168.0.10", "192.168.0.11"}) {
        // The sessions are entered directly, since the exit sequence works from this list and
        // needs no report from the engine.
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
    // The disconnects are noted as the program's own, so that the loss of these sessions is not
    // reported to the user as unexpected.
    EXPECT_EQ((CAddressList{"192.168.0.10", "192.168.0.11"}), dlg.m_arrExpectedDisconnect);
    std::string log = Log();
    size_t exitLine = log.find("Send : ExitApp");
    ASSERT_NE(std::string::npos, exitLine);
    EXPECT_LT(log.find("Send : Disconnect(192.168.0.11)"), exitLine);
    // Takes both times from the log lines themselves, because the pause lies inside AppExit and
    // cannot be timed from outside.
    long disconnected = LogTick(log, "Send : Disconnect(192.168.0.11)"), exited = LogTick(log, "Send : ExitApp");
    ASSERT_NE(-1, disconnected);
    EXPECT_GE(exited - disconnected, 490) << "a pause of 500 ms before ExitApp";
}
