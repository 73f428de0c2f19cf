// The stand-in projector on its own: control port, web server and search, on
// loopback addresses 127.0.0.120 to 127.0.0.130 and 127.0.106.1.
#include "../support/ProjectorSimProcess.h"
#include "../support/LoopbackPeer.h"
#include "../../outside/StandInText.h"
#include <ws2tcpip.h>
#include <wininet.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace {
using standin::Hex;

// The check bytes are stored, not computed, so a test can send a frame whose check does not fit.
// They belong to one exact item, action and value: a new request needs its own pair.
struct Request {
    unsigned short item, action;
    unsigned char check[2];
    unsigned short value;
};
const unsigned short kGet = 2, kSet = 1;
const Request kInputGet{0x2000, kGet, {0xCD, 0xD2}, 0}, kInputSet{0x2000, kSet, {0xCE, 0xD5}, 0x000B},
    kSlideGet{0x285A, kGet, {0xD7, 0x41}, 0}, kSlideStop{0x285A, kSet, {0xE4, 0x41}, 0},
    kPresenter{0x2884, kGet, {0xFF, 0x7B}, 0}, kModel{0x1005, kGet, {0x0E, 0xD2}, 0},
    kResolution{0x1006, kGet, {0x4A, 0xD2}, 0}, kOem{0x1007, kGet, {0xB6, 0xD3}, 0},
    kSwitcherRes{0x2114, kGet, {0xFD, 0x86}, 0}, kSwitcherSize{0x211A, kGet, {0x15, 0x84}, 0},
    kFeatures{0x2892, kGet, {0xB7, 0x7F}, 0}, kAuth{0x2893, kGet, {0x4B, 0x7E}, 0};

// Multi-byte fields go low byte first, after five fixed bytes and the check as stored. kInputSet
// becomes BE EF 03 06 00 CE D5 01 00 00 20 0B 00.
std::string Frame(const Request& r) {
    unsigned char f[13] = {0xBE, 0xEF, 0x03, 0x06, 0x00, r.check[0], r.check[1],
                           (unsigned char)r.action, (unsigned char)(r.action >> 8), (unsigned char)r.item,
                           (unsigned char)(r.item >> 8), (unsigned char)r.value, (unsigned char)(r.value >> 8)};
    return std::string(reinterpret_cast<char*>(f), 13);
}

// Sockets must be opened in the test body: SetUp has run by then, and the body's locals, Control
// included, are destroyed before TearDown calls WSACleanup.
class WinsockTest : public ::testing::Test {
protected:
    void SetUp() override {
        WSADATA d;
        ::WSAStartup(MAKEWORD(2, 2), &d);
    }
    void TearDown() override { ::WSACleanup(); }
};

// One control-port connection of the test.
struct Control {
    SOCKET s = INVALID_SOCKET;
    Control(const char* address, u_short port) {
        s = ::socket(AF_INET, SOCK_STREAM, 0);
        DWORD timeout = 5000;
        ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof(timeout));
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        inet_pton(AF_INET, address, &a.sin_addr);
        if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0) {
            ::closesocket(s);
            // Marks the failure for Connected() and keeps the destructor from closing the socket
            // again.
            s = INVALID_SOCKET;
        }
    }
    // Leaving the scope ends the connection; the transcript test relies on this for its close
    // lines.
    ~Control() {
        if (s != INVALID_SOCKET) ::closesocket(s);
    }
    bool Connected() const { return s != INVALID_SOCKET; }
    // The result of send is not checked; a lost request shows up as a short Read.
    void Send(const Request& r) { ::send(s, Frame(r).data(), 13, 0); }
    // Exactly n bytes as hex, fewer when the link ends first.
    std::string Read(size_t n) { return Hex(ReadBytes(s, n)); }
    // True for an orderly end alone: a time-out or a reset gives false, and so does a waiting
    // byte, which is consumed.
    bool Ended() { return PeerEnded(s); }
};

// One exchange on a connection of its own: the answer as hex.
std::string Ask(const char* address, u_short port, const Request& r, size_t answerBytes) {
    Control c(address, port);
    // Not hex, so it can match no expected answer and names the cause in the failure text.
    if (!c.Connected()) return "no connection";
    c.Send(r);
    return c.Read(answerBytes);
}

// Gives 0 when the URL cannot be opened or no status can be read. An error status such as 401
// still yields a handle, so it is reported as a number.
int HttpStatus(const std::string& url) {
    // Direct access, so that no configured proxy comes between the test and the loopback address.
    HINTERNET session = ::InternetOpenA("ProjectorSimTest", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    HINTERNET file = ::InternetOpenUrlA(session, url.c_str(), nullptr, 0,
                                        INTERNET_FLAG_RELOAD | INTERNET_FLAG_TRANSFER_ASCII, 1);
    DWORD status = 0, size = sizeof(status);
    if (file) ::HttpQueryInfoA(file, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr);
    if (file) ::InternetCloseHandle(file);
    ::InternetCloseHandle(session);
    return (int)status;
}

// Exchanges in turn, each on a connection of its own.
struct Exchange {
    // The field bytes is how many answer bytes to wait for, and answer is their hex, two digits
    // each: 3 goes with "1D0120".
    u_short port;
    Request request;
    size_t bytes;
    const char* answer;
};
// The order of the list matters, since a set changes what later gets answer. A mismatch does not
// stop the remaining exchanges.
void ExpectAnswers(const char* address, const std::vector<Exchange>& exchanges) {
    int n = 0;
    for (const Exchange& e : exchanges)
        EXPECT_EQ(e.answer, Ask(address, e.port, e.request, e.bytes))
            << "exchange " << n++ << ": port " << e.port << " item " << std::hex << e.request.item << " action "
            << e.request.action;
}

// Any failed connect counts as refused. On an open port the temporary Control connects and closes
// again at once.
bool Refused(const char* address, u_short port) { return !Control(address, port).Connected(); }

class ProjectorSim : public WinsockTest {};
}  // namespace

TEST_F(ProjectorSim, AnswersAsAPlainProjector) {
    ProjectorSimProcess sim;
    ASSERT_TRUE(sim.Start("127.0.0.120"));
    const char* at = "127.0.0.120";
    Request badCheck = kModel;
    badCheck.check[1] = 0xD3;
    Request badSet = kInputSet;
    // The check bytes still belong to value 0x000B, so the frame no longer agrees with itself.
    badSet.value = 3;
    // The input reads 0x0001 before the set, after two faulty frames that must change nothing, and
    // 0x000B afterwards. That last get goes to port 23 although the set went to 9720, so both
    // ports share one state. Values come back low byte first: 0x000B is 0B00.
    ExpectAnswers(at, {
        {9720, kModel, 3, "1D0120"},     {23, kModel, 3, "1D0120"},       {9720, kResolution, 3, "1D0008"},
        {9720, kOem, 3, "1D0100"},       {9720, kSwitcherRes, 1, "15"},   {23, kSwitcherSize, 1, "15"},
        {9720, kFeatures, 3, "1D0001"},  {9720, kAuth, 3, "1D0000"},      {9720, kPresenter, 3, "1D0000"},
        {9720, kSlideGet, 3, "1D0000"},  {9720, kSlideStop, 1, "06"},     {9720, kInputGet, 3, "1D0100"},
        {9720, badCheck, 3, "1C0000"},   {9720, badSet, 3, "1C0000"},     {9720, kInputSet, 1, "06"},
        {23, kInputGet, 3, "1D0B00"},
    });
    EXPECT_TRUE(Refused(at, 80)) << "no web server by default";

    // The status check's three requests on one connection, each answered in turn.
    Control c(at, 9720);
    ASSERT_TRUE(c.Connected());
    for (const Request& r : {kInputGet, kPresenter, kSlideGet}) c.Send(r);
    // Three answers of 3 bytes; the first still holds the 0B set by the list above.
    EXPECT_EQ("1D0B001D00001D0000", c.Read(9));
}

TEST_F(ProjectorSim, TranscriptShowsEveryConnectionAndFrameInOrder) {
    ProjectorSimProcess sim;
    ASSERT_TRUE(sim.Start("127.0.0.129"));
    auto closes = [&sim](size_t n) {
        for (int i = 0; i < 250; ++i, ::Sleep(20)) {
            std::vector<std::string> lines = sim.Transcript();
            if ((size_t)std::count_if(lines.begin(), lines.end(),
                                      [](const std::string& l) { return l.find(" close") != std::string::npos; }) >= n)
                return lines;
        }
        return sim.Transcript();
    };
    {
        Control c("127.0.0.129", 9720);
        for (const Request& r : {kInputGet, kPresenter, kSlideGet}) c.Send(r);
        // Waits for the three answers, so the connection is not closed before its frames are
        // handled.
        c.Read(9);
    }
    // Without this wait the second accept could be noted before the first close, and the expected
    // order would not hold.
    closes(1);
    {
        // The peer stopping in mid-frame.
        Control c("127.0.0.129", 23);
        ::send(c.s, Frame(kModel).data(), 5, 0);
    }
    // Frames sent back to back get a line each, and the 5 bytes of the cut frame are noted as they
    // came.
    EXPECT_EQ((std::vector<std::string>{"9720 accept", "9720 " + Hex(Frame(kInputGet)), "9720 " + Hex(Frame(kPresenter)),
                                        "9720 " + Hex(Frame(kSlideGet)), "9720 close", "23 accept", "23 BEEF030600",
                                        "23 close"}),
              closes(2));
}

TEST_F(ProjectorSim, ScriptedAnswersAndClosedPorts) {
    ProjectorSimProcess sim;
    // Each item line names port, item, action and answer; the 0x1006 line has * in place of a port
    // and is asked on 9720 below. The value 0x0102 is sent low byte first, as 0201.
    ASSERT_TRUE(sim.Start("127.0.0.121", {"# answers of a difficult projector", "port|23|closed",
                                         "item|9720|0x1005|get|refused", "item|*|0x1006|get|error",
                                         "item|9720|0x1007|get|raw|1D 05", "item|9720|0x2893|get|silent",
                                         "item|9720|0x2892|get|close", "item|9720|0x2884|get|value|0x0102|times=1"}));
    const char* at = "127.0.0.121";
    EXPECT_EQ("15", Ask(at, 9720, kModel, 1));
    EXPECT_EQ("1C0000", Ask(at, 9720, kResolution, 3));
    EXPECT_EQ("1D0201", Ask(at, 9720, kPresenter, 3)) << "the first time";
    EXPECT_EQ("1D0000", Ask(at, 9720, kPresenter, 3)) << "then the default";
    {
        // The short answer is exactly its two bytes: the next answer follows at once.
        Control c(at, 9720);
        c.Send(kOem);
        c.Send(kModel);
        // 1D 05 is the scripted raw answer and 15 the refusal of kModel; padding to the usual 3
        // bytes would show up here.
        EXPECT_EQ("1D0515", c.Read(3));
    }
    {
        // Silence keeps the connection open and leaves later requests answered.
        Control c(at, 9720);
        c.Send(kAuth);
        c.Send(kModel);
        // The first byte to arrive is already kModel's refusal, so nothing was sent for kAuth.
        EXPECT_EQ("15", c.Read(1));
    }
    {
        Control c(at, 9720);
        c.Send(kFeatures);
        // Silence would end in a time-out and give false, so this tells a close from a missing
        // answer.
        EXPECT_TRUE(c.Ended()) << "closed without an answer";
    }
    EXPECT_TRUE(Refused(at, 23));

    // Lines it does not understand end it before it listens (on an address
    // of its own, so that only the line can stop it).
    ProjectorSimProcess bad;
    for (const char* line : {"item|9720|0x1005|get|bogus", "port|80|closed", "search|mac|0011"}) {
        EXPECT_FALSE(bad.Start("127.0.0.130", {line})) << line;
        // A failed Start alone does not say why; the exit code is checked as well.
        EXPECT_EQ(2u, bad.ExitCode()) << line;
    }
}

// Port 23 that cannot be bound (taken here, or not root) stays closed; the
// stand-in goes on with 9720.
TEST_F(ProjectorSim, GoesOnWith9720WhenPort23CannotBeBound) {
    const char* at = "127.0.106.1";
    SOCKET taken = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(23);
    inet_pton(AF_INET, at, &a.sin_addr);
    bool held = ::bind(taken, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0 && ::listen(taken, 1) == 0;
    ProjectorSimProcess sim;
    // Not an ASSERT, so the socket is closed below even when the start fails.
    EXPECT_TRUE(sim.Start(at)) << (held ? "port 23 held by the test" : "port 23 needs root");
    EXPECT_EQ("1D0120", Ask(at, 9720, kModel, 3));
    ::closesocket(taken);
}

TEST_F(ProjectorSim, SlideshowStopsAndInputSwitchesAfterScriptedPolls) {
    ProjectorSimProcess sim;
    ASSERT_TRUE(sim.Start("127.0.0.122", {"slideshow|running", "slideshow|after-stop|2", "input|4", "input|after-set|1"}));
    const char* at = "127.0.0.122";
    // With after-stop 2, two gets after the stop still read running, one on each port, so the
    // polls are counted together; the third reads 0. With after-set 1, one get still reads 4
    // before 0x0B appears on both ports.
    ExpectAnswers(at, {
        {9720, kSlideGet, 3, "1D0100"}, {9720, kSlideStop, 1, "06"},    {9720, kSlideGet, 3, "1D0100"},
        {23, kSlideGet, 3, "1D0100"},   {9720, kSlideGet, 3, "1D0000"}, {9720, kSlideGet, 3, "1D0000"},
        {9720, kInputGet, 3, "1D0400"}, {9720, kInputSet, 1, "06"},     {9720, kInputGet, 3, "1D0400"},
        {9720, kInputGet, 3, "1D0B00"}, {23, kInputGet, 3, "1D0B00"},
    });
}

TEST_F(ProjectorSim, WebServerAnswers401Or200) {
    // Both can serve port 80 because each has a loopback address of its own.
    ProjectorSimProcess locked, open;
    ASSERT_TRUE(locked.Start("127.0.0.123", {"http|401"}));
    ASSERT_TRUE(open.Start("127.0.0.124", {"http|200"}));
    EXPECT_EQ(401, HttpStatus("http://127.0.0.123/"));
    EXPECT_EQ(200, HttpStatus("http://127.0.0.124/"));
    std::vector<std::string> lines = locked.Transcript();
    // One accept and one GET: the 401 is not followed by a second request.
    EXPECT_EQ((std::vector<std::string>{"80 accept", "80 GET /", "80 close"}), lines);
}

// Multicasts to every stand-in on loopback: runs alone.
TEST_F(ProjectorSim, SearchAnsweredOnLoopbackMulticast) {
    ProjectorSimProcess plain, odd, mute;
    // Plain shows a full reply with given name and MAC, odd a repeated and shortened one, and mute
    // hears requests without answering.
    ASSERT_TRUE(plain.Start("127.0.0.125", {"search|extra1|first", "search|extra2|second"},
                            "--name \"Hall A\" --mac 00:11:22:33:44:55"));
    ASSERT_TRUE(odd.Start("127.0.0.126", {"search|twice", "search|length|89", "search|type|RW"}));
    ASSERT_TRUE(mute.Start("127.0.0.127", {"search|silent"}));

    SOCKET rx = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in me{};
    me.sin_family = AF_INET;
    me.sin_port = htons(4001);
    inet_pton(AF_INET, "127.0.0.128", &me.sin_addr);
    // Bound before anything is sent, so that early replies wait in the socket's queue.
    ASSERT_EQ(0, ::bind(rx, reinterpret_cast<sockaddr*>(&me), sizeof(me)));
    // Ends the receive loop below once a second passes without a reply.
    DWORD timeout = 1000;
    ::setsockopt(rx, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof(timeout));

    // Sent from 127.0.0.1; the request names 127.0.0.128 for the replies.
    SOCKET tx = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, "127.0.0.1", &from.sin_addr);
    // A sender address other than the one in the request shows that replies go to the named
    // address, not back to the source.
    ASSERT_EQ(0, ::bind(tx, reinterpret_cast<sockaddr*>(&from), sizeof(from)));
    // Sends the multicast out through loopback; otherwise the system would pick the interface.
    ASSERT_EQ(0, ::setsockopt(tx, IPPROTO_IP, IP_MULTICAST_IF, reinterpret_cast<const char*>(&from.sin_addr), 4));
    DWORD ttl = 10;
    ::setsockopt(tx, IPPROTO_IP, IP_MULTICAST_TTL, reinterpret_cast<const char*>(&ttl), sizeof(ttl));
    sockaddr_in group{};
    group.sin_family = AF_INET;
    group.sin_port = htons(2363);
    inet_pton(AF_INET, "224.0.5.128", &group.sin_addr);
    // The literal is split because D and e are hex digits and would be taken into the \x00 escape.
    // The length is given because of the NUL: 2 + 12 = 14, and the address makes it 18.
    std::string request("\x01\x00" "DeviceSearch", 14);
    request.append(reinterpret_cast<const char*>(&me.sin_addr), 4);
    std::string wrong = request;
    wrong[2] = 'd';
    // The wrong request goes first; an answer to it would make a second reply from plain.
    for (const std::string& r : {wrong, request})
        ASSERT_EQ(18, ::sendto(tx, r.data(), 18, 0, reinterpret_cast<sockaddr*>(&group), sizeof(group)));

    std::map<std::string, std::vector<std::string>> replies;  // by the address they carry
    char buf[8192];
    int n;
    while ((n = ::recv(rx, buf, sizeof(buf), 0)) > 0) {
        char text[16] = {0};
        // The address sits at bytes 14 to 17, so 18 bytes must be there before it is read.
        if (n >= 18) inet_ntop(AF_INET, buf + 14, text, sizeof(text));
        replies[text].push_back(std::string(buf, n));
    }
    ::closesocket(tx);
    ::closesocket(rx);

    ASSERT_EQ(1u, replies["127.0.0.125"].size()) << "one reply, none to the wrong request";
    std::string r = replies["127.0.0.125"][0];
    // Address at 14, MAC at 18, name at 24, type at 88, extra texts at 90 and 122: 122 + 64 = 186.
    // Texts are filled with NULs to their width, so "Hall A" is followed by 58.
    ASSERT_EQ(186u, r.size());
    EXPECT_EQ(1, r[0]);
    EXPECT_EQ("001122334455", Hex(r.substr(18, 6)));
    EXPECT_EQ(std::string("Hall A") + std::string(58, '\0'), r.substr(24, 64));
    EXPECT_EQ("RN", r.substr(88, 2));
    EXPECT_EQ(std::string("first") + std::string(27, '\0'), r.substr(90, 32));
    EXPECT_EQ(std::string("second") + std::string(58, '\0'), r.substr(122, 64));

    ASSERT_EQ(2u, replies["127.0.0.126"].size()) << "answered twice";
    for (const std::string& twice : replies["127.0.0.126"]) {
        EXPECT_EQ(89u, twice.size());
        EXPECT_EQ("R", twice.substr(88)) << "the type cut after its first byte";
        EXPECT_EQ("02007F00007E", Hex(twice.substr(18, 6))) << "the MAC made of the address";
        // Built from c_str(), so it stops at the first NUL of the name field.
        EXPECT_EQ(std::string("PJ-127.0.0.126"), std::string(twice.c_str() + 24));
    }
    EXPECT_EQ(0u, replies.count("127.0.0.127"));
    std::vector<std::string> both{"search " + Hex(wrong), "search " + Hex(request)};
    // Mute noted both requests, so its missing reply comes from the script and not from a lost
    // datagram. The wrong request is noted too, though nobody answers it.
    EXPECT_EQ(both, mute.Transcript());
    EXPECT_EQ(both, plain.Transcript());
}
