// The stand-in engine on its own, against a listener of the test's.
#include "RunFolder.h"
#include "../support/LoopbackPeer.h"
#include <fstream>

namespace {
// Plays the program's side of the link: the fixture listens on a loopback port, starts the engine
// and exchanges zero-terminated UTF-16 messages with it over one connection. SetUp prepares the
// files, environment and listener, and each test calls Connect before using Send or Next. A script
// file written before Connect changes the engine's answers, and the transcript it writes shows
// what passed. The engine goes through Start, so the base class ends it and closes its handles.
class StandInEngine : public OrbicastRun {
protected:
    // The base class goes first because it makes the folder that the paths are built from. The
    // variables have to be set before Connect, as the engine inherits the environment at its
    // start.
    void SetUp() override {
        OrbicastRun::SetUp();
        WSADATA d;
        ::WSAStartup(MAKEWORD(2, 2), &d);
        CopyBeside("Vudorevid.exe");
        script = folder + "\\script.txt";
        transcript = folder + "\\transcript.txt";
        ::SetEnvironmentVariableA("VUDOREVID_SCRIPT", script.c_str());
        ::SetEnvironmentVariableA("VUDOREVID_TRANSCRIPT", transcript.c_str());
        listener = ListenOnFirstFreePort();
        ASSERT_NE(INVALID_SOCKET, listener);
    }
    // A listener on the first free port from 21000 up.
    static SOCKET ListenOnFirstFreePort() {
        SOCKET s = ::socket(AF_INET, SOCK_STREAM, 0);
        // A port already in use makes bind fail and the loop try the next, so a second call while
        // the first listener is open gets a later port.
        for (UINT port = 21000; port < 21100; ++port) {
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons((u_short)port);
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0) break;
        }
        // If none of the hundred ports could be bound, listen fails on the unbound socket and the
        // caller gets INVALID_SOCKET.
        if (::listen(s, 5) == 0) return s;
        ::closesocket(s);
        return INVALID_SOCKET;
    }
    // The sockets and variables go before the base class ends the engine and empties the folder;
    // clearing the variables keeps later tests' programs from inheriting them.
    void TearDown() override {
        if (link != INVALID_SOCKET) ::closesocket(link);
        ::closesocket(listener);
        ::SetEnvironmentVariableA("VUDOREVID_SCRIPT", nullptr);
        ::SetEnvironmentVariableA("VUDOREVID_TRANSCRIPT", nullptr);
        OrbicastRun::TearDown();
        ::WSACleanup();
    }
    // Starts the engine, takes its connection and speaks first, as the
    // program does with its capture settings.
    void Connect() {
        engine = Start("Vudorevid.exe");
        fd_set r;
        FD_ZERO(&r);
        FD_SET(listener, &r);
        timeval tv{10, 0};
        // The wait is bounded so that an engine that never connects fails the test, where accept
        // alone would block for good.
        ASSERT_EQ(1, ::select(0, &r, nullptr, nullptr, &tv)) << "the engine finds the listener";
        link = ::accept(listener, nullptr, nullptr);
        DWORD timeout = 5000;
        ::setsockopt(link, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof(timeout));
        Send("Layered\t0");
    }
    std::string Transcript() {
        std::ifstream in(transcript);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    void Send(const std::string& text) {
        std::string b = Utf16Message(text);
        ::send(link, b.data(), (int)b.size(), 0);
    }
    // The next message the engine sends, as ASCII.
    std::string Next() {
        std::string text;
        for (;;) {
            std::string unit = ReadBytes(link, 2);
            // A zero unit ends the message. So does a short read, which means that a missing
            // answer shows up as an empty or cut text in the comparison.
            if (unit.size() < 2 || (unit[0] == 0 && unit[1] == 0)) return text;
            // Keeps the low byte of each little-endian unit, which is enough for ASCII only.
            text.push_back(unit[0]);
        }
    }
    std::string script, transcript;
    SOCKET listener = INVALID_SOCKET, link = INVALID_SOCKET;
    PROCESS_INFORMATION engine{};
};
}  // namespace

TEST_F(StandInEngine, AnswersLikeAnEngineAndEndsOnExitApp) {
    Connect();
    EXPECT_NE(nullptr, ::FindWindowA("CQMDialogforOC", nullptr));
    // OpenMutex opens an existing mutex and never creates one, so a handle proves that the name is
    // held by a running process.
    HANDLE mutex = ::OpenMutexA(SYNCHRONIZE, FALSE, "PresenterforOrbicast mutex");
    EXPECT_NE(nullptr, mutex);
    if (mutex) ::CloseHandle(mutex);

    struct Exchange {
        const char* command;
        std::vector<std::string> answers;
    } exchanges[] = {
        {"Layered\t1", {}},
        {"Connect\t127.0.0.5\tFFFF\t0\t0\t\t#",
         {"ConnectAt\t127.0.0.5", "UpdateSessionList_Start", "UpdateSessionList\tPJ-127.0.0.5\t1\t127.0.0.5\t0\t0",
          "UpdateSessionList_End"}},
        {"Play\t127.0.0.5\t4",
         {"10000", "UpdateSessionList_Start", "UpdateSessionList\tPJ-127.0.0.5\t1\t127.0.0.5\t4\t0",
          "UpdateSessionList_End"}},
        {"Pause\t1", {"12000"}},
        {"Option\t127.0.0.5\t1\t0\tAnn", {"20000"}},
        {"Status2\t127.0.0.5", {"PresenterMode\t0\t83886207"}},
        {"Name\t127.0.0.5", {"Name\tPJ-127.0.0.5\t127.0.0.5"}},
        {"Disconnect\t127.0.0.5", {"UpdateSessionList_Start", "UpdateSessionList_End"}},
    };
    // Answers are read in the order sent, so an unexpected extra one, say to Layered, would turn
    // up as a mismatch in a later exchange.
    for (const Exchange& e : exchanges) {
        Send(e.command);
        for (const std::string& answer : e.answers) EXPECT_EQ(answer, Next()) << e.command;
    }
    Send("ExitApp");
    EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(engine.hProcess, 5000));
    std::string all = Transcript();
    // The transcript writes a tab as a backslash and a t, hence the doubled backslashes.
    EXPECT_NE(std::string::npos, all.find(" recv Option\\t127.0.0.5\\t1\\t0\\tAnn\n")) << all;
    EXPECT_NE(std::string::npos, all.find(" send ConnectAt\\t127.0.0.5\n")) << all;
}

TEST_F(StandInEngine, ScriptCutsPairsPausesAndSilencesMessages) {
    {
        // The temporary stream is closed at the end of the statement, so the script is complete on
        // disk before Connect starts the engine.
        std::ofstream(script) << "connect|split|5|Hello\n"
                                 "connect|pair|One|Two\n"
                                 "Pause|silent\n"
                                 "Status1|wait|400\n"
                                 "Status1|send|Late\n"
                                 "Name|send|Name\\tOther\\t127.0.0.9\n";
    }
    Connect();
    char part[64];
    // Five bytes are two whole UTF-16 characters and half of the third, so the cut falls inside a
    // character.
    EXPECT_EQ(5, ::recv(link, part, sizeof(part), 0)) << "the first part comes alone";
    DWORD cut = ::GetTickCount();
    std::string rest = Utf16Message("Hello").substr(5);
    EXPECT_EQ(rest, ReadBytes(link, rest.size()));
    // The limit is below 300 because the clock starts only after the first part was read and ticks
    // coarsely.
    EXPECT_GE(::GetTickCount() - cut, 250u) << "the rest follows 300 ms later";
    EXPECT_EQ("One", Next());
    EXPECT_EQ("Two", Next());
    DWORD asked = ::GetTickCount();
    Send("Status1\t127.0.0.5");
    EXPECT_EQ("Late", Next());
    EXPECT_GE(::GetTickCount() - asked, 350u) << "the scripted pause comes first";
    Send("Pause\t1");
    Send("Name\t127.0.0.5");
    // Had Pause been answered, that answer would have been read here first.
    EXPECT_EQ("Name\tOther\t127.0.0.9", Next()) << "no answer to Pause, the scripted one to Name";
}

TEST_F(StandInEngine, ASilentListenerIsPassedOverForTheOneThatSpeaks) {
    // The system completes connections to a listening socket even if nobody calls accept, so the
    // engine can connect here and hear nothing.
    SOCKET silent = listener;  // the first free port: another program's, which never speaks
    listener = ListenOnFirstFreePort();
    ASSERT_NE(INVALID_SOCKET, listener);
    sockaddr_in a{};
    int length = sizeof(a);
    ::getsockname(silent, reinterpret_cast<sockaddr*>(&a), &length);
    const std::string silentPort = std::to_string(ntohs(a.sin_port));
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &length);
    const std::string port = std::to_string(ntohs(a.sin_port));

    // Connect uses the member listener, now the second one, so its ten seconds also have to cover
    // the engine's wait on the silent port.
    Connect();
    Send("Name\t127.0.0.5");
    EXPECT_EQ("Name\tPJ-127.0.0.5\t127.0.0.5", Next());
    std::string t = Transcript();
    size_t passed = t.find(" link silent " + silentPort + "\n"), up = t.find(" link up " + port + "\n");
    EXPECT_NE(std::string::npos, passed) << t;
    EXPECT_NE(std::string::npos, up) << t;
    EXPECT_LT(passed, up) << t;
    ::closesocket(silent);
}
