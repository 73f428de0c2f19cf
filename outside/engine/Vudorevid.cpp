// Stand-in for the screen-sending engine "Vudorevid.exe": holds the engine's
// mutex and window, connects to the program's listener on 21000-21099 (the
// first port on which the program speaks within 3 s), answers commands as an
// engine would, and writes a transcript.
//
// Test-only behaviour comes from two environment variables that only this
// stand-in reads:
//   VUDOREVID_TRANSCRIPT  file to append the transcript to:
//                         "<tick> <recv|send|link> <text>" (UTF-8, \t \r \n \\ escaped)
//   VUDOREVID_SCRIPT      file of lines "trigger|action|args", trigger "connect"
//                         (once the program has spoken on the link)
//                         or a command keyword; a keyword with lines of its
//                         own gets those instead of the usual answers:
//                           send|TEXT          one message
//                           split|N|TEXT       the message cut after N bytes, two sends 300 ms apart
//                           pair|TEXT1|TEXT2   two messages in one send
//                           batch|TEXT1|...    any number of messages in one send
//                           wait|MS            a pause before the next line
//                           silent             no answer
//                           drop               close the link
//                           stay               (ExitApp) keep running
//                         TEXT takes \t, \n and \\ escapes.
#include <winsock2.h>
#include <windows.h>
#include "../StandInText.h"
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
using standin::Split;

// Created by the main thread before the link thread starts, which posts WM_CLOSE to it on ExitApp.
HWND g_window = nullptr;
// Set by the link thread on ExitApp or by the main thread after its message loop; the port search
// and the receive loop both test it.
std::atomic<bool> g_ending{false};
// Both paths are filled in before the link thread starts and not changed afterwards, so they are
// read without a lock.
std::string g_transcript;
std::string g_scriptFile;

struct Rule {
    std::string trigger;
    // Holds at least the action, because LoadScript skips lines with fewer than two fields;
    // RunScript relies on this when it reads parts[0].
    std::vector<std::string> parts;  // action and its arguments
};

std::string Env(const char* name) {
    char buf[MAX_PATH * 2] = {0};
    DWORD n = ::GetEnvironmentVariableA(name, buf, sizeof(buf));
    // If the buffer is too small, the call returns the size needed, which is not below
    // sizeof(buf); such a value is treated like a missing variable.
    return n > 0 && n < sizeof(buf) ? std::string(buf, n) : std::string();
}

// Keeps each transcript entry on one line. The backslash is escaped as well, so a real tab and the
// two characters \t stay distinguishable.
std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\t') out += "\\t";
        else if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else if (c == '\\') out += "\\\\";
        else out += c;
    }
    return out;
}

std::string Unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept. An unknown escape gives
        // the character itself, which is also how a double backslash becomes one.
        if (s[i] == '\\' && i + 1 < s.size()) {
            char n = s[++i];
            out += n == 't' ? '\t' : n == 'n' ? '\n' : n == 'r' ? '\r' : n;
        } else {
            out += s[i];
        }
    }
    return out;
}

void Record(const char* direction, const std::string& text) {
    if (g_transcript.empty()) return;
    // Opened and closed for every entry, so the lines written so far are in the file even if the
    // process is ended abruptly. Binary mode keeps the line end a single \n.
    FILE* f = std::fopen(g_transcript.c_str(), "ab");
    if (!f) return;
    std::fprintf(f, "%lu %s %s\n", ::GetTickCount(), direction, Escape(text).c_str());
    std::fclose(f);
}

std::vector<Rule> LoadScript() {
    std::vector<Rule> rules;
    if (g_scriptFile.empty()) return rules;
    FILE* f = std::fopen(g_scriptFile.c_str(), "rb");
    if (!f) return rules;
    // Script lines have to stay below 4096 characters, as fgets hands over no more than 4095 at a
    // time.
    char line[4096];
    while (std::fgets(line, sizeof(line), f)) {
        std::string s = line;
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
        // Split before any unescaping, so a TEXT cannot contain the separator. The line
        // "Connect|wait|200" gives the trigger "Connect" and the parts "wait" and "200".
        std::vector<std::string> parts = Split(s, '|');
        if (parts.size() < 2 || parts[0].empty()) continue;
        Rule r;
        r.trigger = parts[0];
        r.parts.assign(parts.begin() + 1, parts.end());
        rules.push_back(r);
    }
    std::fclose(f);
    return rules;
}

std::string Utf16(const std::string& ansi) {
    // The length -1 makes the count include the NUL, which becomes the two zero bytes that end a
    // message on the link. "AB" gives 41 00 42 00 00 00. If the conversion fails, only the
    // terminator is sent, an empty message.
    int n = ::MultiByteToWideChar(CP_UTF8, 0, ansi.c_str(), -1, nullptr, 0);
    std::wstring w(n > 0 ? n : 1, L'\0');
    if (n > 0) ::MultiByteToWideChar(CP_UTF8, 0, ansi.c_str(), -1, &w[0], n);
    std::string bytes;
    for (wchar_t u : w) {  // the text and its NUL
        bytes.push_back((char)(u & 0xFF));
        bytes.push_back((char)(u >> 8));
    }
    return bytes;
}

std::string Utf8(const std::wstring& w) {
    // The length is given explicitly, so the result gets no NUL; an empty message gives a count of
    // 0 and an empty string.
    int n = ::WideCharToMultiByte(CP_UTF8, 0, w.data(), (int)w.size(), nullptr, 0, nullptr, nullptr);
    std::string s(n > 0 ? n : 0, '\0');
    if (n > 0) ::WideCharToMultiByte(CP_UTF8, 0, w.data(), (int)w.size(), &s[0], n, nullptr, nullptr);
    return s;
}

struct Session {
    std::string address;
    // The code from the last Play, or 0 after Connect or Stop; reported in the session list.
    int state;
};

// One connection to the program, from the first answer to the closing of the socket. Run cuts the
// incoming bytes into messages, Handle answers each of them, and RunScript can replace the usual
// answers. Sessions and the flags for drop and stay belong to the object, so a new link starts
// without them.
class Link {
public:
    // The script is read again for each link, so an edited file takes effect at the next
    // connection.
    explicit Link(SOCKET s) : m_socket(s), m_rules(LoadScript()) {}

    bool SendRaw(const std::string& bytes) { return standin::SendAll(m_socket, bytes); }
    void SendText(const std::string& text) {
        Record("send", text);
        SendRaw(Utf16(text));
    }

    // Runs the script's lines for a trigger; false when it has none.
    bool RunScript(const std::string& trigger) {
        bool any = false;
        for (const Rule& r : m_rules) {
            if (r.trigger != trigger) continue;
            // Set for any matching line, whatever its action. This is how "silent" works: it
            // matches no branch below, yet the usual answer is suppressed.
            any = true;
            const std::string& action = r.parts[0];
            if (action == "send" && r.parts.size() > 1) {
                SendText(Unescape(r.parts[1]));
            } else if (action == "split" && r.parts.size() > 2) {
                std::string text = Unescape(r.parts[2]);
                std::string bytes = Utf16(text);
                // Counts bytes, not characters, and is limited to the message. For split|3|AB the
                // first send carries 41 00 42, which ends inside a character, and the second 00 00
                // 00.
                size_t cut = std::min(bytes.size(), (size_t)std::atoi(r.parts[1].c_str()));
                Record("send", text);
                SendRaw(bytes.substr(0, cut));
                ::Sleep(300);
                SendRaw(bytes.substr(cut));
            } else if (action == "pair" && r.parts.size() > 2) {
                std::string a = Unescape(r.parts[1]), b = Unescape(r.parts[2]);
                Record("send", a);
                Record("send", b);
                // Each text keeps its own terminator, so the receiver has to find two messages in
                // what may arrive as one block.
                SendRaw(Utf16(a) + Utf16(b));
            } else if (action == "batch") {
                std::string bytes;
                for (size_t i = 1; i < r.parts.size(); ++i) {
                    std::string text = Unescape(r.parts[i]);
                    Record("send", text);
                    bytes += Utf16(text);
                }
                SendRaw(bytes);
            } else if (action == "wait" && r.parts.size() > 1) {
                ::Sleep((DWORD)std::atoi(r.parts[1].c_str()));
            } else if (action == "drop") {
                // Only noted here: the trigger's remaining lines still run, and Run closes the
                // socket afterwards.
                m_drop = true;
            } else if (action == "stay") {
                // Handle reads this right after the script has run, so a stay line under ExitApp
                // already holds for that same command. It lasts until the link ends.
                m_stay = true;
            }
        }
        return any;
    }

    // Receives until the program closes the link, an error occurs, a script asks for a drop or the
    // process is ending. TCP keeps no message boundaries, so bytes are collected in pending and
    // cut at the terminators.
    void Run() {
        RunScript("connect");
        std::string pending;
        char buf[4096];
        while (!m_drop && !g_ending) {
            int n = ::recv(m_socket, buf, sizeof(buf), 0);
            if (n <= 0) break;
            pending.append(buf, n);
            size_t i = 0, start = 0;
            // Steps by whole UTF-16 units, so zero bytes of two neighbours are not taken for a
            // terminator: in 41 00 00 01 the middle bytes are zero, but neither unit is.
            for (; i + 1 < pending.size(); i += 2) {
                if (pending[i] != 0 || pending[i + 1] != 0) continue;
                std::wstring w;
                // The low byte comes first. Without the unsigned casts a byte from 0x80 up would
                // be sign-extended and spoil the high byte.
                for (size_t k = start; k < i; k += 2)
                    w.push_back((wchar_t)((unsigned char)pending[k] | ((unsigned char)pending[k + 1] << 8)));
                Handle(Utf8(w));
                start = i + 2;
                if (m_drop || g_ending) break;
            }
            // Drops only the messages that were handled; an unfinished one, even half a character,
            // waits for the next recv.
            pending.erase(0, start);
        }
        Record("link", "down");
        ::closesocket(m_socket);
    }

private:
    // Sends the whole list between a start and an end message after every change, so the receiver
    // need not apply single changes. Number and index come from the position: the first session
    // has 1 and 0, the second 2 and 1, and they shift when an earlier session is removed.
    void SessionRun() {
        SendText("UpdateSessionList_Start");
        for (size_t i = 0; i < m_sessions.size(); ++i) {
            char line[256];
            std::snprintf(line, sizeof(line), "UpdateSessionList\tPJ-%s\t%u\t%s\t%d\t%u", m_sessions[i].address.c_str(),
                          (unsigned)(i + 1), m_sessions[i].address.c_str(), m_sessions[i].state, (unsigned)i);
            SendText(line);
        }
        SendText("UpdateSessionList_End");
    }
    Session* Find(const std::string& address) {
        for (Session& s : m_sessions)
            if (s.address == address) return &s;
        return nullptr;
    }
    static std::string AddressNumber(const std::string& address) {
        char n[16];
        // Prints the value as inet_addr returns it, in network byte order, as a decimal number. It
        // has at most 10 digits and so fits the buffer.
        std::snprintf(n, sizeof(n), "%lu", (unsigned long)::inet_addr(address.c_str()));
        return n;
    }

    // Answers one command. Fields are separated by tabs: the keyword, then usually an address.
    // Split returns at least one field, so f[0] exists even for an empty message.
    void Handle(const std::string& text) {
        Record("recv", text);
        std::vector<std::string> f = Split(text, '\t');
        const std::string& key = f[0];
        std::string address = f.size() > 1 ? f[1] : std::string();
        // Runs before the test for ExitApp because the script may set m_stay. ExitApp is obeyed
        // even when it has script lines; for other commands these replace the answers below.
        bool scripted = RunScript(key);
        if (key == "ExitApp") {
            if (!m_stay) {
                // Stops the loops of this thread, and the posted message ends the main one. The
                // window has to be closed by message, since only the thread that created it can
                // destroy it.
                g_ending = true;
                ::PostMessageA(g_window, WM_CLOSE, 0, 0);
            }
            return;
        }
        if (scripted) return;
        if (key == "Connect") {
            SendText("ConnectAt\t" + address);
            // A second Connect for the same address adds no duplicate and keeps the state of the
            // existing session.
            if (!Find(address)) m_sessions.push_back({address, 0});
            SessionRun();
        } else if (key == "Disconnect") {
            for (size_t i = 0; i < m_sessions.size(); ++i)
                if (m_sessions[i].address == address) {
                    // The loop is left right after the erase, so the shifted elements are not
                    // visited. An address without a session gets no answer.
                    m_sessions.erase(m_sessions.begin() + i);
                    SessionRun();
                    break;
                }
        } else if (key == "Play" || key == "Stop") {
            // Stop, or a Play without a third field, gives 0. The address field may list several
            // targets separated by semicolons: a Play with "A;B" and code 2 sets both sessions to
            // 2, and addresses without a session are passed over.
            int code = key == "Play" && f.size() > 2 ? std::atoi(f[2].c_str()) : 0;
            if (key == "Play") SendText("10000");
            for (const std::string& a : Split(address, ';'))
                if (Session* s = Find(a)) s->state = code;
            SessionRun();
        } else if (key == "Pause") {
            SendText(address == "1" ? "12000" : "11000");
        } else if (key == "Option") {
            SendText("20000");
        } else if (key == "Status1") {
            SendText("Status1\t" + address + "\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0");
        } else if (key == "Status2") {
            SendText("PresenterMode\t0\t" + AddressNumber(address));
        } else if (key == "Status3" || key == "Name") {
            SendText("Name\tPJ-" + address + "\t" + address);
        } else if (key == "GetModerator") {
            SendText("GetModerator\t" + AddressNumber(address) + "\t0\t0\t-");
        }
    }

    SOCKET m_socket;
    std::vector<Rule> m_rules;
    std::vector<Session> m_sessions;
    bool m_drop = false;
    bool m_stay = false;
};

// A port counts as the program's only when the program speaks on it within
// this time (it sends its capture settings at once): another program that
// listens on a port of the range stays silent and is passed over.
constexpr DWORD kHelloWaitMs = 3000;
// Covers the ports 21000 to 21099.
constexpr int kFirstPort = 21000, kPortCount = 100;

SOCKET ConnectTo(int port) {
    SOCKET s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s == INVALID_SOCKET) return s;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons((u_short)port);
    // Only the local machine is tried, so the program has to run on the same computer.
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0) {
        ::closesocket(s);
        return INVALID_SOCKET;
    }
    return s;
}

// True when bytes arrive within the wait; they stay queued for the link.
bool Speaks(SOCKET s) {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(s, &readable);
    // Splits the wait into seconds and microseconds: 3000 ms gives 3 and 0.
    timeval tv{(long)(kHelloWaitMs / 1000), (long)((kHelloWaitMs % 1000) * 1000)};
    if (::select(0, &readable, nullptr, nullptr, &tv) != 1) return false;
    char c;
    // A socket also becomes readable when the other side closes it; recv then returns 0 and the
    // port does not count as speaking. MSG_PEEK leaves the byte for the first recv in Run.
    return ::recv(s, &c, 1, MSG_PEEK) == 1;
}

void RecordPort(const char* what, int port) {
    char text[32];
    std::snprintf(text, sizeof(text), "%s %d", what, port);
    Record("link", text);
}

// Finds the program's listener and serves it; again after every drop, the
// port of the last link first.
DWORD WINAPI LinkThread(void*) {
    // Zero means that there has been no link yet.
    int lastPort = 0;
    while (!g_ending) {
        SOCKET link = INVALID_SOCKET;
        int port = 0;
        // Round -1 tries the last port, rounds 0 to 99 the whole range. After a link on 21005 the
        // order is 21005, 21000, 21001 and so on, with round 5 skipped because that port was just
        // tried. A silent listener can hold up the search for 3 seconds.
        for (int i = -1; i < kPortCount && !g_ending && link == INVALID_SOCKET; ++i) {
            int candidate = i < 0 ? lastPort : kFirstPort + i;
            if (candidate == 0 || (i >= 0 && candidate == lastPort)) continue;
            SOCKET s = ConnectTo(candidate);
            if (s == INVALID_SOCKET) continue;
            if (Speaks(s)) {
                link = s;
                port = candidate;
            } else {
                RecordPort("silent", candidate);
                ::closesocket(s);
            }
        }
        if (link != INVALID_SOCKET) {
            RecordPort("up", port);
            lastPort = port;
            // Blocks for the lifetime of the link; Run closes the socket itself, so it is not
            // closed here.
            Link(link).Run();
        }
        ::Sleep(500);
    }
    return 0;
}

LRESULT CALLBACK WindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    // Closing goes in two steps: destroying the window brings WM_DESTROY, whose quit message ends
    // the loop in WinMain.
    case WM_CLOSE:
        ::DestroyWindow(hWnd);
        return 0;
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    default:
        return ::DefWindowProcA(hWnd, msg, wParam, lParam);
    }
}
}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    HANDLE mutex = ::CreateMutexA(nullptr, FALSE, "PresenterforOrbicast mutex");
    // Has to be asked directly after CreateMutexA, before another call changes the value. An
    // existing mutex still yields a valid handle, so this error code alone reveals a second
    // instance, which ends with exit code 1.
    if (::GetLastError() == ERROR_ALREADY_EXISTS) {
        if (mutex) ::CloseHandle(mutex);
        return 1;
    }
    g_transcript = Env("VUDOREVID_TRANSCRIPT");
    g_scriptFile = Env("VUDOREVID_SCRIPT");
    WSADATA data;
    ::WSAStartup(MAKEWORD(2, 2), &data);

    WNDCLASSA wc{};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.lpszClassName = "CQMDialogforOC";
    ::RegisterClassA(&wc);
    // Created without WS_VISIBLE and so never shown; it can be found by its class and title and
    // receives messages.
    g_window = ::CreateWindowExA(0, wc.lpszClassName, "Vudorevid", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, instance,
                                 nullptr);
    Record("link", "start");
    // Started last, when the paths, Winsock and the window that the thread uses are ready.
    HANDLE worker = ::CreateThread(nullptr, 0, LinkThread, nullptr, 0, nullptr);

    MSG msg;
    // The comparison with 0 ends the loop on WM_QUIT, which gives 0, and on an error, which gives
    // -1.
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    // Needed when the window was closed from outside: without an ExitApp command nothing else has
    // told the link thread to stop.
    g_ending = true;
    Record("link", "exit");
    if (worker) ::CloseHandle(worker);
    ::WSACleanup();
    if (mutex) ::CloseHandle(mutex);
    return 0;
}
