// The engine link of a running Orbicast.exe, with the stand-in engine or the
// test itself playing the engine on loopback.
#include "RunFolder.h"
#include "../support/LoopbackPeer.h"
#include <tlhelp32.h>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace {
constexpr UINT kFirstPort = 21000;
// The ports run from 21000 to 21099.
constexpr UINT kPortCount = 100;

// Ties Winsock's start and cleanup to the life of an object. It is a member of the fixture, so
// Winsock is up before a test body makes its first socket and goes down after the body's HeldPorts
// are destroyed.
struct WinsockUser {
    WinsockUser() {
        WSADATA d;
        ::WSAStartup(MAKEWORD(2, 2), &d);
    }
    ~WinsockUser() { ::WSACleanup(); }
};

// The receive timeout, 5 s by default, makes a read from a silent program fail instead of hanging
// the test.
SOCKET TcpSocket(DWORD receiveTimeout = 5000) {
    SOCKET s = ::socket(AF_INET, SOCK_STREAM, 0);
    ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&receiveTimeout), sizeof(receiveTimeout));
    return s;
}

sockaddr_in Loopback(UINT port, bool any = false) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons((u_short)port);
    a.sin_addr.s_addr = htonl(any ? INADDR_ANY : INADDR_LOOPBACK);
    return a;
}

// Holds ports as another program would: listening, taking connections into
// its queue and never saying a word on them.
struct HeldPorts {
    explicit HeldPorts(UINT count) {
        // HeldPorts(1) holds 21000 alone, HeldPorts(kPortCount) the whole range up to 21099.
        for (UINT p = kFirstPort; p < kFirstPort + count; ++p) {
            SOCKET s = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in a = Loopback(p, true);
            // EXPECT rather than ASSERT, because ASSERT returns from the function and cannot be
            // used in a constructor. A port taken by something else on the machine fails the test
            // here, with its number.
            EXPECT_EQ(0, ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof(a))) << "port " << p << " is taken";
            EXPECT_EQ(0, ::listen(s, 5)) << "port " << p;
            held.push_back(s);
        }
    }
    ~HeldPorts() {
        for (SOCKET s : held) ::closesocket(s);
    }
    std::vector<SOCKET> held;
};

// One transcript line of the stand-in engine.
struct Entry {
    // Milliseconds; the tests use only the difference between two entries.
    DWORD tick;
    std::string direction, text;
};

class EngineRun : public OrbicastRun {
protected:
    void SetUp() override {
        OrbicastRun::SetUp();
        // The paths go into the environment before a test starts the program, since a process gets
        // its environment when it is created. TearDown removes both variables so that they do not
        // reach the next test.
        transcript = folder + "\\transcript.txt";
        script = folder + "\\script.txt";
        ::SetEnvironmentVariableA("VUDOREVID_TRANSCRIPT", transcript.c_str());
        ::SetEnvironmentVariableA("VUDOREVID_SCRIPT", script.c_str());
    }
    void TearDown() override {
        ::SetEnvironmentVariableA("VUDOREVID_TRANSCRIPT", nullptr);
        ::SetEnvironmentVariableA("VUDOREVID_SCRIPT", nullptr);
        OrbicastRun::TearDown();
    }
    // Reads the whole file again at each call; a file that is not there yet gives an empty list.
    // The line "1234 recv Audio\t1" becomes tick 1234, direction "recv" and text "Audio\t1", where
    // the tab is a backslash and a t. That is why the tests look for "\\t".
    std::vector<Entry> Transcript() {
        std::vector<Entry> entries;
        std::ifstream in(transcript);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            Entry e;
            fields >> e.tick >> e.direction;
            std::getline(fields, e.text);
            // getline keeps the blank that ended the direction. Just that one is removed, so
            // blanks belonging to the text stay.
            if (!e.text.empty() && e.text[0] == ' ') e.text.erase(0, 1);
            entries.push_back(e);
        }
        return entries;
    }
    // Index of the first entry from position from on, or -1.
    int Find(const std::vector<Entry>& t, const std::string& direction, const std::string& text, int from = 0) {
        for (int i = from; i < (int)t.size(); ++i)
            if (t[i].direction == direction && t[i].text == text) return i;
        return -1;
    }
    // Searches from the start of the transcript at each round, so an entry that is already there
    // counts at once. To wait for a repeat of the same text, use Find with a start position.
    bool WaitForEntry(const std::string& direction, const std::string& text, DWORD ms = 15000) {
        DWORD start = ::GetTickCount();
        // The unsigned difference stays right when the tick count wraps around to 0.
        while (::GetTickCount() - start < ms) {
            if (Find(Transcript(), direction, text) >= 0) return true;
            ::Sleep(100);
        }
        return false;
    }
    // Compares the bare file name, letter case included, over all processes of the machine: an
    // engine left over from elsewhere would count as well.
    static bool ProcessRuns(const char* name) {
        HANDLE snap = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
        PROCESSENTRY32 e{};
        // Process32First fails unless the size is set.
        e.dwSize = sizeof(e);
        bool found = false;
        for (BOOL more = ::Process32First(snap, &e); more && !found; more = ::Process32Next(snap, &e))
            found = std::string(e.szExeFile) == name;
        ::CloseHandle(snap);
        return found;
    }
    // Connects to the program's listener as the engine would.
    SOCKET ConnectToListener() {
        for (UINT p = kFirstPort; p < kFirstPort + kPortCount; ++p) {
            SOCKET s = TcpSocket();
            sockaddr_in a = Loopback(p);
            // The first port that takes the connection is returned, whoever listens there, so this
            // fits only tests that hold no ports themselves. The caller closes the socket.
            if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0) return s;
            ::closesocket(s);
        }
        return INVALID_SOCKET;
    }
    void CloseAndWait(const PROCESS_INFORMATION& p, HWND w, DWORD ms = 20000) {
        ::PostMessageA(w, WM_CLOSE, 0, 0);
        // ASSERT leaves only this helper: a test whose program does not end is marked as failed
        // but goes on with its next line.
        ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(p.hProcess, ms)) << "the program ends";
    }
    WinsockUser winsock;
    std::string transcript, script;
};
}  // namespace

TEST_F(EngineRun, EngineIsStartedAndGetsCaptureSettingsThenEndsOnExit) {
    CopyBeside("Vudorevid.exe");
    // Holding just the first port makes both sides pass over it: the program has to listen on
    // 21001, and the engine has to give up on the silent 21000.
    HeldPorts taken(1);
    PROCESS_INFORMATION p = Start();
    HWND w = WaitForWindow(p.dwProcessId);
    ASSERT_NE(nullptr, w);
    // Quality is the last of the three settings, so once it is there the snapshot below holds the
    // other two as well.
    ASSERT_TRUE(WaitForEntry("recv", "Quality\\t100\\t0\\t60"));
    std::vector<Entry> t = Transcript();
    EXPECT_GE(Find(t, "link", "silent 21000"), 0) << "another program listens on 21000 and says nothing";
    EXPECT_GE(Find(t, "link", "up 21001"), 0) << "21000 is held, so the listener takes 21001";
    // Without a settings file: no layered capture, sound on, image quality.
    int layered = Find(t, "recv", "Layered\\t0"), audio = Find(t, "recv", "Audio\\t1"),
        quality = Find(t, "recv", "Quality\\t100\\t0\\t60");
    ASSERT_GE(layered, 0);
    ASSERT_GT(audio, layered);
    ASSERT_GT(quality, audio);
    // The settings must arrive one by one and not in a burst; 90 ms is the smallest gap accepted.
    EXPECT_GE(t[audio].tick - t[layered].tick, 90u);
    EXPECT_GE(t[quality].tick - t[audio].tick, 90u);

    CloseAndWait(p, w);
    t = Transcript();
    int exitApp = Find(t, "recv", "ExitApp");
    EXPECT_GT(exitApp, quality);
    // Searched from the ExitApp entry on, so the exit has to follow the message.
    EXPECT_GE(Find(t, "link", "exit", exitApp), 0) << "the engine ended on ExitApp";
    EXPECT_FALSE(ProcessRuns("Vudorevid.exe"));
}

namespace {
// The options panel of the main window w: its owned window with the user-name edit.
struct PanelSearch {
    HWND owner, found;
};
// Called by EnumWindows for each top-level window, with the search passed through lp. Both the
// owner and the edit control 1156 must match, as other windows may have the same owner.
BOOL CALLBACK FindPanel(HWND h, LPARAM lp) {
    PanelSearch* s = reinterpret_cast<PanelSearch*>(lp);
    if (::GetWindow(h, GW_OWNER) == s->owner && ::GetDlgItem(h, 1156)) s->found = h;
    return TRUE;
}
// EnumWindows lists hidden windows too, so the panel is found before it is ever shown. The result
// is null if there is none.
HWND OptionPanelOf(HWND w) {
    PanelSearch s{w, nullptr};
    ::EnumWindows(FindPanel, reinterpret_cast<LPARAM>(&s));
    return s.found;
}
}  // namespace

TEST_F(EngineRun, StoredOptionsReachThePanelAndTheEngineAndThePanelsChangesAreSentAndSaved) {
    CopyBeside("Vudorevid.exe");
    // Written before the start, and each value differs from what the program sends without a
    // settings file: quality 60 instead of 100, sound 0 instead of 1, layered capture 1 instead of
    // 0.
    WriteFile("Orbicast.ini",
              "[JPEG]\r\nProcessQuality=1\r\n[Sound]\r\nCapture=0\r\n[General]\r\nLayeredCapture=1\r\n"
              "Vudorevid Mode=0\r\nUser Name=Zoe\r\n");
    PROCESS_INFORMATION p = Start();
    HWND w = WaitForWindow(p.dwProcessId);
    ASSERT_NE(nullptr, w);
    ASSERT_TRUE(WaitForEntry("recv", "Quality\\t60\\t0\\t60")) << "ProcessQuality 1: speed";
    std::vector<Entry> t = Transcript();
    int layered = Find(t, "recv", "Layered\\t1"), audio = Find(t, "recv", "Audio\\t0");
    EXPECT_GE(layered, 0) << "LayeredCapture 1";
    EXPECT_GT(audio, layered) << "Capture 0: no sound";

    HWND panel = OptionPanelOf(w);
    ASSERT_NE(nullptr, panel) << "the options panel is made hidden at start";
    EXPECT_FALSE(::IsWindowVisible(panel));
    auto checked = [&](int id) { return (int)::SendMessageA(::GetDlgItem(panel, id), BM_GETCHECK, 0, 0); };
    // The controls mirror the stored options: 1140 and 1141 are ProcessQuality 1 and 2, 1048 and
    // 1049 sound on and off, 1084 layered capture, 1154 and 1155 Vudorevid Mode 1 and 0.
    EXPECT_EQ(1, checked(1140));
    EXPECT_EQ(0, checked(1141));
    EXPECT_EQ(0, checked(1048));
    EXPECT_EQ(1, checked(1049));
    EXPECT_EQ(1, checked(1084));
    EXPECT_EQ(0, checked(1154));
    EXPECT_EQ(1, checked(1155));
    // WM_GETTEXT is sent directly because GetWindowText does not read a control of another
    // process; Windows carries the buffer across for this message.
    char name[32] = {0};
    ::SendMessageA(::GetDlgItem(panel, 1156), WM_GETTEXT, sizeof(name), (LPARAM)name);
    EXPECT_STREQ("Zoe", name);

    // Changes on the panel go to the engine at once.
    ::SendMessageA(::GetDlgItem(panel, 1141), BM_CLICK, 0, 0);
    // The start sent 60, so an entry with 100 can only come from the click. The same holds for the
    // audio and layered entries below.
    EXPECT_TRUE(WaitForEntry("recv", "Quality\\t100\\t0\\t60"));
    ::SendMessageA(::GetDlgItem(panel, 1048), BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitForEntry("recv", "Audio\\t1"));
    ::SendMessageA(::GetDlgItem(panel, 1084), BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitForEntry("recv", "Layered\\t0"));

    // Closing the panel writes the options.
    ::SendMessageA(::GetDlgItem(panel, 1154), BM_CLICK, 0, 0);
    std::string ini = folder + "\\Orbicast.ini";
    auto raw = [&](const char* section, const char* key) {
        char buf[64] = {0};
        ::GetPrivateProfileStringA(section, key, "<missing>", buf, sizeof(buf), ini.c_str());
        return std::string(buf);
    };
    EXPECT_EQ("1", raw("JPEG", "ProcessQuality")) << "nothing written before the panel closes";
    ::SendMessageA(panel, WM_CLOSE, 0, 0);
    // SendMessage returns only after the panel has handled the close, so the file can be read at
    // once without waiting.
    EXPECT_EQ("2", raw("JPEG", "ProcessQuality"));
    EXPECT_EQ("1", raw("Sound", "Capture"));
    EXPECT_EQ("0", raw("General", "LayeredCapture"));
    EXPECT_EQ("1", raw("General", "Vudorevid Mode"));
    EXPECT_EQ("Zoe", raw("General", "User Name"));
    CloseAndWait(p, w);
}

TEST_F(EngineRun, WithEveryPortHeldNoEngineIsStarted) {
    CopyBeside("Vudorevid.exe");
    HeldPorts taken(kPortCount);
    PROCESS_INFORMATION p = Start();
    HWND w = WaitForWindow(p.dwProcessId);
    ASSERT_NE(nullptr, w) << "the window comes up without an engine";
    ::Sleep(1500);
    // That nothing happens cannot be waited for, so the pause before this gives an engine time to
    // show up in the transcript or the process list.
    EXPECT_TRUE(Transcript().empty());
    EXPECT_FALSE(ProcessRuns("Vudorevid.exe"));
    DWORD start = ::GetTickCount();
    CloseAndWait(p, w);
    // The bound lies below the 10 s that the program grants a running engine, so a needless wait
    // would show.
    EXPECT_LT(::GetTickCount() - start, 8000u) << "no wait for an engine that was never started";
}

TEST_F(EngineRun, TheWireCarriesUtf16LeAndFurtherConnectionsAreClosed) {
    PROCESS_INFORMATION p = Start();  // no engine beside it: the test is the engine
    HWND w = WaitForWindow(p.dwProcessId);
    ASSERT_NE(nullptr, w);
    SOCKET engine = ConnectToListener();
    ASSERT_NE(INVALID_SOCKET, engine);
    // Real tabs here, as these are the bytes on the wire and not the transcript's notation.
    // Comparing the whole run of bytes checks the order of the messages along with their encoding.
    std::string settings = Utf16Message("Layered\t0") + Utf16Message("Audio\t1") + Utf16Message("Quality\t100\t0\t60");
    EXPECT_EQ(settings, ReadBytes(engine, settings.size()));

    SOCKET second = ConnectToListener();
    ASSERT_NE(INVALID_SOCKET, second);
    EXPECT_TRUE(PeerEnded(second)) << "a second connection is closed at once";
    ::closesocket(second);

    CloseAndWait(p, w);
    // The program has already ended; its last bytes are still in the receive buffer of this socket
    // and can be read from there.
    EXPECT_EQ(Utf16Message("ExitApp"), ReadBytes(engine, Utf16Message("ExitApp").size())) << "the first link stayed the engine's";
    EXPECT_TRUE(PeerEnded(engine));
    ::closesocket(engine);
}

TEST_F(EngineRun, AnEngineThatStaysAfterExitAppIsEnded) {
    CopyBeside("Vudorevid.exe");
    { std::ofstream(script) << "ExitApp|stay\n"; }
    // The script is complete on disk by now: the temporary stream closed its file at the end of
    // its statement. The script keeps the engine running after ExitApp.
    PROCESS_INFORMATION p = Start();
    HWND w = WaitForWindow(p.dwProcessId);
    ASSERT_NE(nullptr, w);
    ASSERT_TRUE(WaitForEntry("recv", "Quality\\t100\\t0\\t60"));
    DWORD start = ::GetTickCount();
    CloseAndWait(p, w, 30000);
    // 9500 leaves half a second below the 10 s for timer differences. The limit of 30 s above
    // leaves room for that wait.
    EXPECT_GE(::GetTickCount() - start, 9500u) << "the program waits up to 10 s for the engine";
    EXPECT_GE(Find(Transcript(), "recv", "ExitApp"), 0);
    EXPECT_FALSE(ProcessRuns("Vudorevid.exe"));
    // An engine that ends by itself writes an "exit" line, so its absence shows that the process
    // was terminated.
    EXPECT_LT(Find(Transcript(), "link", "exit"), 0) << "ended from outside, not by itself";
}

TEST_F(EngineRun, TheEngineReconnectsAfterItDropsTheLink) {
    CopyBeside("Vudorevid.exe");
    { std::ofstream(script) << "Quality|drop\n"; }
    HeldPorts taken(1);  // the engine finds the program past it, and again after the drop
    PROCESS_INFORMATION p = Start();
    HWND w = WaitForWindow(p.dwProcessId);
    ASSERT_NE(nullptr, w);
    DWORD start = ::GetTickCount();
    int second = -1;
    while (second < 0 && ::GetTickCount() - start < 15000) {
        std::vector<Entry> t = Transcript();
        int first = Find(t, "recv", "Quality\\t100\\t0\\t60");
        // Each connection gets Layered, Audio and Quality in that order. A Layered entry after the
        // first Quality therefore belongs to a second connection. Both searches use the same
        // snapshot.
        if (first >= 0) second = Find(t, "recv", "Layered\\t0", first + 1);
        ::Sleep(100);
    }
    EXPECT_GE(second, 0) << "the settings go out again on the new connection";
    { std::ofstream(script) << ""; }  // the next link stays up
    ::Sleep(1500);
    CloseAndWait(p, w, 30000);
}

namespace {
// Message boxes of a process whose text holds the given words.
struct NoticeSearch {
    // Limits the search to windows of the program under test, so a box of another process with the
    // same words is not counted.
    DWORD pid;
    const char* words;
    std::vector<HWND> found;
};
BOOL CALLBACK FindNotice(HWND h, LPARAM lp) {
    NoticeSearch* s = reinterpret_cast<NoticeSearch*>(lp);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(h, &pid);
    char text[512] = {0};
    // 0xFFFF is the control id of the text in a standard message box. Windows without such a
    // control keep an empty text, which matches none of the words searched for.
    if (pid == s->pid && ::GetDlgItem(h, 0xFFFF)) ::GetDlgItemTextA(h, 0xFFFF, text, sizeof(text));
    if (std::string(text).find(s->words) != std::string::npos) s->found.push_back(h);
    return TRUE;
}
std::vector<HWND> Notices(DWORD pid, const char* words, DWORD ms) {
    NoticeSearch search{pid, words, {}};
    // Each round looks, sleeps 100 ms and then checks the time, so ms=1 gives a single look. The
    // round that finds something returns all the matching boxes open at that moment; an empty
    // result means the time ran out.
    for (DWORD start = ::GetTickCount(); search.found.empty() && ::GetTickCount() - start < ms; ::Sleep(100))
        ::EnumWindows(FindNotice, reinterpret_cast<LPARAM>(&search));
    return search.found;
}
}  // namespace

TEST_F(EngineRun, NotificationsInTheirWireFormsAndTheReportsTheyLeadTo) {
    CopyBeside("Vudorevid.exe");
    WriteFile("Orbicast.ini", "[DEBUG]\r\nLog=255\r\n");
    {
        std::ofstream(script)
            << "connect|batch|UpdateSessionList_Start|UpdateSessionList\\tPJ-5\\t1\\t127.0.0.5\\t1\\t0\n"
               "connect|split|20|UpdateSessionList_End\n"
               "connect|send|connectAt\\t127.0.0.5\n"
               "connect|send|UpdateClientList\\t\\tPC-9\\t4\\t1\\t3\n"
               "connect|batch|Err0122:(4)|PasswordInvalid\\t127.0.0.5\n"
               "connect|send|Tcp: Connection reset by peer.\n"
               "connect|send|Tcp: Software caused connection abort.\n"
               "connect|send|Tcp: The connection has been gracefully closed.\n"
               "Disconnect|batch|60000|60000\n";
    }
    // The log is read once the program has ended: each of its lines is one
    // exclusive open, and a line that meets a reader's open is lost. Until
    // then the engine's transcript and the windows tell how far it is.
    PROCESS_INFORMATION p = Start();
    HWND w = WaitForWindow(p.dwProcessId);
    ASSERT_NE(nullptr, w);
    // This is the last line scripted for the connect, so the ones before it have gone out as well.
    ASSERT_TRUE(WaitForEntry("send", "Tcp: The connection has been gracefully closed."));
    ASSERT_TRUE(WaitForEntry("recv", "Quality\\t100\\t0\\t60"));

    // With the session in place, the Option command goes to it with the options
    // panel's defaults (asked for again until the session is there); the engine answers 20000.
    bool option = false;
    for (DWORD start = ::GetTickCount(); !option && ::GetTickCount() - start < 15000;) {
        ::PostMessageA(w, WM_USER + 303, 0, 0);  // presenter mode on
        // The command is posted again in each round, as one that arrives before the session is
        // known leads to no entry. "Unnamed" is the user name when no settings file gives one.
        option = WaitForEntry("recv", "Option\\t127.0.0.5\\t1\\t1\\tUnnamed", 500);
    }
    EXPECT_TRUE(option);
    // Play in one-PC mode; the engine answers 10000 and a run without the
    // session, which this PC did not ask for: a notice names the projector.
    ::PostMessageA(w, WM_USER + 556, 0, (LPARAM)::inet_addr("127.0.0.5"));
    EXPECT_TRUE(WaitForEntry("recv", "Play\\t127.0.0.5\\t1"));
    std::vector<HWND> notice = Notices(p.dwProcessId, "(127.0.0.5)", 15000);
    EXPECT_EQ(1u, notice.size()) << "the disconnect notice is shown";
    // Posted, not sent, so the test does not wait for the program while the box closes.
    for (HWND h : notice) ::PostMessageA(h, WM_CLOSE, 0, 0);

    // Two sound-stop reports while the first notice is open show one notice:
    // every notice shown until the program has ended is counted.
    ::PostMessageA(w, WM_USER + 559, 0, (LPARAM)::inet_addr("127.0.0.9"));
    std::vector<HWND> first = Notices(p.dwProcessId, "stopped the sound", 15000);
    EXPECT_EQ(1u, first.size());
    // A set of window handles: a box that is still open at the next look is counted once, and only
    // a second box would raise the size.
    std::set<HWND> sound(first.begin(), first.end());
    for (HWND h : first) ::PostMessageA(h, WM_CLOSE, 0, 0);
    ::PostMessageA(w, WM_CLOSE, 0, 0);
    for (DWORD start = ::GetTickCount();
         ::WaitForSingleObject(p.hProcess, 100) == WAIT_TIMEOUT && ::GetTickCount() - start < 30000;) {
        // A box that comes up during the exit is counted and then closed, since an open one could
        // keep the program from ending. The 100 ms wait on the process sets the pace of the looks.
        NoticeSearch more{p.dwProcessId, "stopped the sound", {}};
        ::EnumWindows(FindNotice, reinterpret_cast<LPARAM>(&more));
        for (HWND h : more.found) {
            sound.insert(h);
            ::PostMessageA(h, WM_CLOSE, 0, 0);
        }
    }
    // The waiting was done in the loop, so a timeout of 0 just asks whether the process has ended.
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(p.hProcess, 0)) << "the program ends";
    EXPECT_EQ(1u, sound.size()) << "one sound-stop notice";

    std::string log = ReadFile(TodaysLogName().c_str());
    auto count = [&](const std::string& what) {
        int n = 0;
        // Searching on from at + 1 finds each place where the text starts.
        for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_NE(std::string::npos, log.find("Recv : UpdateSessionList[0](PJ-5, 1, 127.0.0.5, 1)"));
    // One comes from the line cut in two at connect, the other from the session list that follows
    // Play.
    EXPECT_EQ(2, count("Recv : UpdateSessionList_End\r\n")) << "the cut line is one line";
    // The cut after 20 bytes falls behind 10 UTF-16 characters, which is "UpdateSess". Had the
    // program taken the first piece for a whole line, the log would show it.
    EXPECT_EQ(0, count("Recv : UpdateSess\r\n"));
    EXPECT_NE(std::string::npos, log.find("Recv : connectAt\r\n")) << "wrong letter case: the fallback";
    EXPECT_EQ(0, count("WindowProc(WM_NOTIFY_VOQCONNECT_SUCCESS)"));
    // With the empty field gone, PC-9 is the first value and the last one, 3, is the index in
    // brackets.
    EXPECT_NE(std::string::npos, log.find("Recv : UpdateClientList[3](PC-9, 4, 1)")) << "the empty field collapses";
    EXPECT_NE(std::string::npos, log.find("Recv : Err0122:(4)"));
    EXPECT_NE(std::string::npos, log.find("WindowProc(WM_CONNECTERROR_MAXCONNECTION)"));
    EXPECT_NE(std::string::npos, log.find("Recv : PasswordInvalid(127.0.0.5)"));
    // One for each of the three "Tcp:" lines in the script.
    EXPECT_EQ(3, count("WindowProc(WM_NOTIFY_VOQDISCONNECT)")) << "each error text reports, no Disconnect came";
    EXPECT_EQ(1, count("WindowProc(WM_DISCONNECT_PROJECTOR)"));
    EXPECT_NE(std::string::npos, log.find("Recv : 20000 (OptionService Success)"));
    EXPECT_NE(std::string::npos, log.find("Recv : 10000 (DisplayChange Success)"));
    EXPECT_NE(std::string::npos, log.find("Function : COrbicast5Dlg::ShowDisconnectMessage, IPAddr : 127.0.0.5"));
    EXPECT_NE(std::string::npos, log.find("Recv : 60000 (Get Audio Stop message)"));
    // Together with the single notice counted above, this shows that the second report was
    // received and held back, not lost.
    EXPECT_EQ(2, count("WindowProc(WM_NOTIFY_SOUNDSTOP)")) << "both reports reached the window";
}

TEST_F(EngineRun, AWindowCloseFromInsideTheSoundNoticeEndsTheNoticeAndTheProgram) {
    CopyBeside("Vudorevid.exe");
    std::ofstream(script) << "connect|send|60000\n";
    PROCESS_INFORMATION p = Start();
    HWND w = WaitForWindow(p.dwProcessId);
    ASSERT_NE(nullptr, w);
    // The notice must be open before the close is posted, or the test would only cover an ordinary
    // exit.
    std::vector<HWND> sound = Notices(p.dwProcessId, "stopped the sound", 15000);
    ASSERT_EQ(1u, sound.size());
    // The main thread runs the notice's loop: that loop dispatches the close.
    ::PostMessageA(w, WM_CLOSE, 0, 0);
    DWORD ended = ::WaitForSingleObject(p.hProcess, 20000);
    // Clean-up for the failing case: closing the notice lets the program end, so it is not left
    // running after the test. The result is judged by the wait before this.
    if (ended != WAIT_OBJECT_0)
        for (HWND h : Notices(p.dwProcessId, "stopped the sound", 1)) ::PostMessageA(h, WM_CLOSE, 0, 0);
    EXPECT_EQ(WAIT_OBJECT_0, ended) << "the notice outlived the exit";
}
