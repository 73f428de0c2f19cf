// Stand-in for a network projector: answers its control port (TCP 9720 and
// 23), its web server (TCP 80) and the projector search (UDP multicast
// 224.0.5.128:2363, replies to port 4001), and writes a transcript.
//
//   ProjectorSim.exe <address> [--script FILE] [--transcript FILE]
//                    [--name TEXT] [--mac HEX12] [--seconds N] [--passcode]
//
// Prints "listening <address>" once every socket is up, then runs until it is
// killed or for N seconds. A socket that cannot be set up ends it with exit
// code 2 and a line on stderr; only port 23 (which needs root) is then left
// closed, with a line on stderr, and the rest goes on.
//
// Transcript, appended one line at a time as things happen:
//   <tick> <port> accept               a connection on 9720, 23 or 80
//   <tick> <port> <hex>                a control-port request (13 bytes; fewer
//                                      when the peer closed in mid-frame)
//   <tick> 80 <method> <path>          a web request
//   <tick> search <hex>                a datagram on the search port
//   <tick> <port> close                the connection ended (either side)
//
// Without a script it is a plain projector: model 0x2001, resolution 0x0800,
// OEM 0x0001, switcher items refused, features 0x0100 (sound), no
// authentication, presenter mode 0, input 1 until set to LAN (11), no
// slideshow; sets are acknowledged; no web server; search answered.
// A request whose header or check code is not the one the protocol gives for
// its item, action and value gets the error answer 1C 00 00.
//
// Script lines "trigger|args" (blank lines and lines starting with # skipped):
//   port|9720|closed, port|23|closed   that control port is not listened on
//   http|401 | http|200 | http|none     the web server: any request gets 401
//                                      (with a Basic challenge) or 200; none
//                                      (the default) listens on no port 80
//   item|PORT|ITEM|ACTION|ANSWER[|ARG][|times=N]
//       PORT 9720, 23 or *; ITEM in hex (0x1005); ACTION get, set or *.
//       ANSWER value|N    data answer 1D lo hi (N decimal or 0x hex)
//              ack | refused | error      06 | 15 | 1C 00 00
//              raw|HEX    exactly these bytes, e.g. raw|1D 05
//              silent     no answer; the connection stays open
//              close      the connection is closed unanswered
//       The first line that matches answers; one with times=N only its
//       first N matches. A set acts on the state only when it is acknowledged.
//   slideshow|running          the slideshow item reads 1 until a stop is set
//   slideshow|after-stop|N     ... and for N more reads after the stop
//   input|N                    the input source reads N at start (default 1)
//   input|after-set|N          a set input shows only after N more reads
//   search|silent              no search reply
//   search|twice               every search reply sent twice
//   search|name|TEXT  search|mac|HEX12  search|type|XX  search|address|A.B.C.D
//   search|extra1|TEXT  search|extra2|TEXT      reply fields
//   search|length|N            the reply cut or zero-padded to N bytes (186)
//   passcode|subnet|N          the passcode's mask class 0-3 (2, 255.255.255.0)
//   passcode|ssid|N            its network-name code 0-7 (0)
//   passcode|flags|ABC         its three flags as digits 0/1 (000)
//   passcode|third|F|C         its third group's flag 0/1 and code 0-7 (0 0)
//
// With --passcode it prints "passcode XXXX-XXXX-XXXX", the passcode of its
// address and these settings as a projector shows it, and ends.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include "../StandInText.h"
#include "../../wizard/PasscodeFormat.h"
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {
using standin::Hex;
using standin::SendAll;
using standin::Split;

const u_short kControlPorts[] = {9720, 23};
const u_short kHttpPort = 80;
const u_short kSearchPort = 2363;
const u_short kReplyPort = 4001;
const char kSearchGroup[] = "224.0.5.128";
const unsigned char kHeader[5] = {0xBE, 0xEF, 0x03, 0x06, 0x00};
const unsigned short kGet = 2, kSet = 1;

// The requests the projector's protocol defines, with their check codes.
struct KnownRequest {
    unsigned short item, action;
    unsigned char check[2];
    unsigned short value;
};
const KnownRequest kKnown[] = {
    {0x2000, kGet, {0xCD, 0xD2}, 0},      {0x2000, kSet, {0xCE, 0xD5}, 0x000B}, {0x285A, kGet, {0xD7, 0x41}, 0},
    {0x285A, kSet, {0xE4, 0x41}, 0},      {0x2884, kGet, {0xFF, 0x7B}, 0},      {0x1005, kGet, {0x0E, 0xD2}, 0},
    {0x1006, kGet, {0x4A, 0xD2}, 0},      {0x1007, kGet, {0xB6, 0xD3}, 0},      {0x2114, kGet, {0xFD, 0x86}, 0},
    {0x211A, kGet, {0x15, 0x84}, 0},      {0x2892, kGet, {0xB7, 0x7F}, 0},      {0x2893, kGet, {0x4B, 0x7E}, 0},
};

struct ItemRule {
    int port = 0;        // 0 any
    int item = 0;
    int action = 0;      // 0 any
    std::string answer;  // bytes to send
    bool silent = false;
    bool close = false;
    int times = -1;      // uses left; -1 unlimited
};

struct Config {
    std::string address;
    in_addr addr{};
    std::string transcript;
    bool portClosed[2] = {false, false};
    int http = 0;  // 0 none, else the status
    std::vector<ItemRule> rules;
    int input = 1, inputDelay = 0;
    bool slideshow = false;
    int slideshowDelay = 0;
    bool searchSilent = false, searchTwice = false;
    std::string name, type = "RN", extra1 = "ProjectorSim", extra2;
    unsigned char mac[6] = {0};
    in_addr replyAddr{};
    size_t replyLength = 186;
    bool printPasscode = false;
    stPasscodeInfo passcode{0, 0, 0, 0, 2, {0, 0, 0, 0}, 0, 0};
};

Config g_config;
std::mutex g_lock;  // the transcript, the rules' counts and the state below

// Projector state changed by sets.
int g_input = 1;
int g_inputPending = -1, g_inputReadsLeft = 0;
int g_slideshow = 0;
bool g_slideshowStopping = false;
int g_slideshowReadsLeft = 0;

// Hex digits with optional spaces, colons or dashes between bytes.
bool ParseHex(const std::string& text, std::string& out) {
    std::string digits;
    for (char c : text) {
        if (c == ' ' || c == ':' || c == '-') continue;
        if (!std::isxdigit((unsigned char)c)) return false;
        digits += c;
    }
    if (digits.size() % 2) return false;
    out.clear();
    for (size_t i = 0; i < digits.size(); i += 2) out += (char)std::strtoul(digits.substr(i, 2).c_str(), nullptr, 16);
    return true;
}

void Record(const std::string& line) {
    std::lock_guard<std::mutex> hold(g_lock);
    if (g_config.transcript.empty()) return;
    FILE* f = std::fopen(g_config.transcript.c_str(), "ab");
    if (!f) return;
    std::fprintf(f, "%lu %s\n", ::GetTickCount(), line.c_str());
    std::fclose(f);
}

int Number(const std::string& s) { return (int)std::strtol(s.c_str(), nullptr, 0); }

std::string DataAnswer(int value) {
    std::string a(1, '\x1D');
    a += (char)(value & 0xFF);
    a += (char)((value >> 8) & 0xFF);
    return a;
}

bool Fail(const std::string& why) {
    std::fprintf(stderr, "ProjectorSim: %s\n", why.c_str());
    return false;
}

bool ParseRule(const std::vector<std::string>& f, ItemRule& r) {
    std::vector<std::string> p = f;
    if (!p.empty() && p.back().compare(0, 6, "times=") == 0) {
        r.times = Number(p.back().substr(6));
        p.pop_back();
    }
    if (p.size() < 5) return false;
    r.port = p[1] == "*" ? 0 : Number(p[1]);
    r.item = (int)std::strtol(p[2].c_str(), nullptr, 16);
    r.action = p[3] == "get" ? kGet : p[3] == "set" ? kSet : 0;
    const std::string& a = p[4];
    if (a == "value" && p.size() > 5) r.answer = DataAnswer(Number(p[5]));
    else if (a == "ack") r.answer = "\x06";
    else if (a == "refused") r.answer = "\x15";
    else if (a == "error") r.answer = std::string("\x1C\0\0", 3);
    else if (a == "raw" && p.size() > 5) return ParseHex(p[5], r.answer);
    else if (a == "silent") r.silent = true;
    else if (a == "close") r.close = true;
    else return false;
    return true;
}

bool LoadScript(const std::string& file) {
    FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return Fail("cannot read the script " + file);
    char line[4096];
    bool ok = true;
    while (ok && std::fgets(line, sizeof(line), f)) {
        std::string s = line;
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
        if (s.empty() || s[0] == '#') continue;
        std::vector<std::string> p = Split(s, '|');
        const std::string& t = p[0];
        std::string arg = p.size() > 1 ? p[1] : std::string();
        std::string arg2 = p.size() > 2 ? p[2] : std::string();
        Config& c = g_config;
        if (t == "port" && arg2 == "closed" && (arg == "9720" || arg == "23")) {
            c.portClosed[arg == "9720" ? 0 : 1] = true;
        } else if (t == "http" && (arg == "401" || arg == "200" || arg == "none")) {
            c.http = arg == "none" ? 0 : Number(arg);
        } else if (t == "item") {
            ItemRule r;
            ok = ParseRule(p, r);
            if (ok) c.rules.push_back(r);
        } else if (t == "slideshow" && arg == "running") {
            c.slideshow = true;
        } else if (t == "slideshow" && arg == "after-stop" && p.size() > 2) {
            c.slideshowDelay = Number(arg2);
        } else if (t == "input" && arg == "after-set" && p.size() > 2) {
            c.inputDelay = Number(arg2);
        } else if (t == "input" && !arg.empty()) {
            c.input = Number(arg);
        } else if (t == "search" && arg == "silent") {
            c.searchSilent = true;
        } else if (t == "search" && arg == "twice") {
            c.searchTwice = true;
        } else if (t == "passcode" && p.size() > 2) {
            stPasscodeInfo& pc = c.passcode;
            if (arg == "subnet") pc.wSubnetClass = (PasscodeWord)Number(arg2);
            else if (arg == "ssid") pc.wSSIDCode = (PasscodeWord)Number(arg2);
            else if (arg == "flags" && arg2.size() == 3 && arg2.find_first_not_of("01") == std::string::npos) {
                pc.wFlagA = arg2[0] == '1';
                pc.wFlagB = arg2[1] == '1';
                pc.wFlagC = arg2[2] == '1';
            } else if (arg == "third" && p.size() > 3) {
                pc.wThirdFlag = (PasscodeWord)Number(arg2);
                pc.wThirdCode = (PasscodeWord)Number(p[3]);
            } else ok = false;
        } else if (t == "search" && p.size() > 2) {
            if (arg == "name") c.name = arg2;
            else if (arg == "type") c.type = arg2;
            else if (arg == "extra1") c.extra1 = arg2;
            else if (arg == "extra2") c.extra2 = arg2;
            else if (arg == "length") c.replyLength = (size_t)Number(arg2);
            else if (arg == "address") ok = inet_pton(AF_INET, arg2.c_str(), &c.replyAddr) == 1;
            else if (arg == "mac") {
                std::string m;
                ok = ParseHex(arg2, m) && m.size() == 6;
                if (ok) std::memcpy(c.mac, m.data(), 6);
            } else ok = false;
        } else {
            ok = false;
        }
        if (!ok) Fail("script line not understood: " + s);
    }
    std::fclose(f);
    return ok;
}

// The default answer of a well-formed request; sets change the state.
std::string DefaultAnswer(unsigned short item, unsigned short action) {
    if (action == kSet) return "\x06";
    switch (item) {
    case 0x2000:
        if (g_inputPending >= 0) {
            if (g_inputReadsLeft > 0) {
                --g_inputReadsLeft;
            } else {
                g_input = g_inputPending;
                g_inputPending = -1;
            }
        }
        return DataAnswer(g_input);
    case 0x285A:
        if (g_slideshowStopping) {
            if (g_slideshowReadsLeft > 0) {
                --g_slideshowReadsLeft;
            } else {
                g_slideshow = 0;
                g_slideshowStopping = false;
            }
        }
        return DataAnswer(g_slideshow);
    case 0x2884: return DataAnswer(0);
    case 0x1005: return DataAnswer(0x2001);
    case 0x1006: return DataAnswer(1 << 11);
    case 0x1007: return DataAnswer(0x0001);
    case 0x2892: return DataAnswer(1 << 8);
    case 0x2893: return DataAnswer(0);
    default: return "\x15";  // the switcher items: not a switcher
    }
}

void ApplySet(unsigned short item, unsigned short value) {
    if (item == 0x2000) {
        g_inputPending = value;
        g_inputReadsLeft = g_config.inputDelay;
        if (g_inputReadsLeft == 0) {
            g_input = value;
            g_inputPending = -1;
        }
    } else if (item == 0x285A && g_slideshow && !g_slideshowStopping) {
        g_slideshowStopping = true;
        g_slideshowReadsLeft = g_config.slideshowDelay;
        if (g_slideshowReadsLeft == 0) {
            g_slideshow = 0;
            g_slideshowStopping = false;
        }
    }
}

enum class Reply { Send, Silent, Close };

// Answers one 13-byte request received on a port.
Reply Answer(int port, const std::string& frame, std::string& answer) {
    const unsigned char* b = reinterpret_cast<const unsigned char*>(frame.data());
    unsigned short action = b[7] | (b[8] << 8), item = b[9] | (b[10] << 8), value = b[11] | (b[12] << 8);
    bool known = false;
    for (const KnownRequest& k : kKnown)
        if (k.item == item && k.action == action && k.value == value && k.check[0] == b[5] && k.check[1] == b[6])
            known = true;
    if (std::memcmp(b, kHeader, sizeof(kHeader)) != 0 || !known) {
        answer.assign("\x1C\0\0", 3);
        return Reply::Send;
    }
    std::lock_guard<std::mutex> hold(g_lock);
    const ItemRule* rule = nullptr;
    for (ItemRule& r : g_config.rules) {
        if ((r.port && r.port != port) || r.item != item || (r.action && r.action != action) || r.times == 0) continue;
        if (r.times > 0) --r.times;
        rule = &r;
        break;
    }
    if (rule && rule->silent) return Reply::Silent;
    if (rule && rule->close) return Reply::Close;
    answer = rule ? rule->answer : DefaultAnswer(item, action);
    if (action == kSet && answer == "\x06") ApplySet(item, value);
    return Reply::Send;
}

void ServeControl(SOCKET s, int port) {
    const std::string tag = std::to_string(port) + " ";
    Record(tag + "accept");
    std::string pending;
    char buf[512];
    bool open = true;
    while (open) {
        int n = ::recv(s, buf, sizeof(buf), 0);
        if (n <= 0) break;
        pending.append(buf, n);
        while (open && pending.size() >= 13) {
            std::string frame = pending.substr(0, 13), answer;
            pending.erase(0, 13);
            Record(tag + Hex(frame));
            Reply r = Answer(port, frame, answer);
            if (r == Reply::Close) open = false;
            else if (r == Reply::Send) open = SendAll(s, answer);
        }
    }
    if (open && !pending.empty()) Record(tag + Hex(pending));
    ::closesocket(s);
    Record(tag + "close");
}

std::string HttpResponse() {
    std::string status, extra, body;
    if (g_config.http == 401) {
        status = "401 Unauthorized";
        extra = "WWW-Authenticate: Basic realm=\"Projector\"\r\n";
        body = "<html><body>Authorization required</body></html>";
    } else {
        status = "200 OK";
        body = "<html><body>Projector</body></html>";
    }
    return "HTTP/1.1 " + status + "\r\n" + extra + "Content-Type: text/html\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

void ServeHttp(SOCKET s) {
    Record("80 accept");
    std::string request;
    char buf[1024];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
        int n = ::recv(s, buf, sizeof(buf), 0);
        if (n <= 0) break;
        request.append(buf, n);
    }
    if (request.find("\r\n\r\n") != std::string::npos) {
        std::vector<std::string> words = Split(request.substr(0, request.find("\r\n")), ' ');
        Record("80 " + words[0] + " " + (words.size() > 1 ? words[1] : std::string()));
        SendAll(s, HttpResponse());
        ::shutdown(s, SD_SEND);
    }
    ::closesocket(s);
    Record("80 close");
}

// A port that may stay closed says so in its line.
SOCKET Listen(u_short port, const char* otherwise = "") {
    SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) return s;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr = g_config.addr;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0 || ::listen(s, 16) != 0) {
        Fail("cannot listen on " + g_config.address + ":" + std::to_string(port) + " (error " +
             std::to_string(::WSAGetLastError()) + ")" + otherwise);
        ::closesocket(s);
        return INVALID_SOCKET;
    }
    return s;
}

void AcceptLoop(SOCKET listener, int port) {
    for (;;) {
        SOCKET c = ::accept(listener, nullptr, nullptr);
        if (c == INVALID_SOCKET) {
            if (::WSAGetLastError() == WSAECONNRESET) continue;
            Fail("accept failed on port " + std::to_string(port));
            return;
        }
        if (port == kHttpPort) std::thread(ServeHttp, c).detach();
        else std::thread(ServeControl, c, port).detach();
    }
}

void PutText(std::string& reply, size_t at, size_t width, const std::string& text) {
    std::memcpy(&reply[at], text.data(), std::min(width, text.size()));
}

std::string SearchReply() {
    const Config& c = g_config;
    std::string r(std::max<size_t>(c.replyLength, 186), '\0');
    r[0] = 0x01;
    std::memcpy(&r[14], &c.replyAddr, 4);
    std::memcpy(&r[18], c.mac, 6);
    PutText(r, 24, 64, c.name);
    PutText(r, 88, 2, c.type);
    PutText(r, 90, 32, c.extra1);
    PutText(r, 122, 64, c.extra2);
    r.resize(c.replyLength);
    return r;
}

SOCKET SearchSocket() {
    SOCKET s = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (s == INVALID_SOCKET) return s;
    BOOL on = TRUE;
    ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&on), sizeof(on));
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(kSearchPort);
    ip_mreq m{};
    inet_pton(AF_INET, kSearchGroup, &m.imr_multiaddr);
    m.imr_interface = g_config.addr;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0 ||
        ::setsockopt(s, IPPROTO_IP, IP_ADD_MEMBERSHIP, reinterpret_cast<const char*>(&m), sizeof(m)) != 0) {
        Fail("cannot join the search group on " + g_config.address + " (error " +
             std::to_string(::WSAGetLastError()) + ")");
        ::closesocket(s);
        return INVALID_SOCKET;
    }
    return s;
}

void SearchLoop(SOCKET s) {
    static const char request[] = "\x01\x00" "DeviceSearch";
    std::vector<char> buf(8192);
    for (;;) {
        int n = ::recvfrom(s, buf.data(), (int)buf.size(), 0, nullptr, nullptr);
        if (n < 0) {
            if (::WSAGetLastError() == WSAECONNRESET) continue;
            Fail("the search socket failed");
            return;
        }
        std::string got(buf.data(), n);
        Record("search " + Hex(got));
        if (n != 18 || std::memcmp(got.data(), request, 14) != 0 || g_config.searchSilent) continue;
        SOCKET out = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
        sockaddr_in from{}, to{};
        from.sin_family = to.sin_family = AF_INET;
        from.sin_addr = g_config.addr;
        to.sin_port = htons(kReplyPort);
        std::memcpy(&to.sin_addr, &got[14], 4);
        if (out == INVALID_SOCKET) continue;
        if (::bind(out, reinterpret_cast<sockaddr*>(&from), sizeof(from)) == 0) {
            std::string reply = SearchReply();
            for (int i = g_config.searchTwice ? 2 : 1; i > 0; --i)
                ::sendto(out, reply.data(), (int)reply.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof(to));
        }
        ::closesocket(out);
    }
}

bool ParseArgs(int argc, char** argv, std::string& script, int& seconds) {
    Config& c = g_config;
    std::string mac;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool hasValue = i + 1 < argc;
        if (a == "--script" && hasValue) script = argv[++i];
        else if (a == "--transcript" && hasValue) c.transcript = argv[++i];
        else if (a == "--name" && hasValue) c.name = argv[++i];
        else if (a == "--mac" && hasValue) mac = argv[++i];
        else if (a == "--seconds" && hasValue) seconds = Number(argv[++i]);
        else if (a == "--passcode") c.printPasscode = true;
        else if (c.address.empty() && a.compare(0, 2, "--") != 0) c.address = a;
        else return Fail("unknown argument " + a);
    }
    if (c.address.empty() || inet_pton(AF_INET, c.address.c_str(), &c.addr) != 1)
        return Fail("usage: ProjectorSim.exe <address> [--script FILE] [--transcript FILE] [--name TEXT] "
                    "[--mac HEX12] [--seconds N] [--passcode]");
    c.replyAddr = c.addr;
    if (c.name.empty()) c.name = "PJ-" + c.address;
    // A locally administered MAC made of the address, unless one is given.
    unsigned char own[6] = {0x02, 0x00};
    std::memcpy(own + 2, &c.addr, 4);
    std::memcpy(c.mac, own, 6);
    std::string m;
    if (!mac.empty()) {
        if (!ParseHex(mac, m) || m.size() != 6) return Fail("--mac needs 12 hex digits");
        std::memcpy(c.mac, m.data(), 6);
    }
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    WSADATA data;
    ::WSAStartup(MAKEWORD(2, 2), &data);
    std::string script;
    int seconds = 0;
    if (!ParseArgs(argc, argv, script, seconds)) return 2;
    if (!script.empty() && !LoadScript(script)) return 2;
    if (g_config.printPasscode) {
        stPasscodeInfo pc = g_config.passcode;
        std::memcpy(pc.byAddress, &g_config.addr, 4);
        std::string code = EncodePasscode(pc);
        std::printf("passcode %s-%s-%s\n", code.substr(0, 4).c_str(), code.substr(4, 4).c_str(),
                    code.substr(8).c_str());
        std::fflush(stdout);
        return 0;
    }
    g_input = g_config.input;
    g_slideshow = g_config.slideshow ? 1 : 0;

    std::vector<std::pair<SOCKET, int>> listeners;
    for (int i = 0; i < 2; ++i) {
        if (g_config.portClosed[i]) continue;
        bool optional = kControlPorts[i] == 23;
        SOCKET s = Listen(kControlPorts[i], optional ? ": port 23 stays closed, 9720 answers" : "");
        if (s == INVALID_SOCKET && optional) continue;
        listeners.push_back({s, kControlPorts[i]});
    }
    if (g_config.http) listeners.push_back({Listen(kHttpPort), kHttpPort});
    SOCKET search = SearchSocket();
    for (auto& l : listeners)
        if (l.first == INVALID_SOCKET) return 2;
    if (search == INVALID_SOCKET) return 2;
    for (auto& l : listeners) std::thread(AcceptLoop, l.first, l.second).detach();
    std::thread(SearchLoop, search).detach();

    std::printf("listening %s\n", g_config.address.c_str());
    std::fflush(stdout);
    if (seconds > 0) {
        ::Sleep((DWORD)seconds * 1000);
        ::ExitProcess(0);
    }
    for (;;) ::Sleep(INFINITE);
}
