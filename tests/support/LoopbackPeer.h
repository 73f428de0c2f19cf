#pragma once
// Engine-side helpers for tests that play the engine on loopback.
#include <winsock2.h>
#include <windows.h>
#include <algorithm>
#include <functional>
#include <string>

// UTF-16LE code units of an ASCII text, without and with the terminating NUL.
inline std::string Utf16Units(const std::string& ascii) {
    std::string b;
    for (char c : ascii) {
        b.push_back(c);
        b.push_back('\0');
    }
    return b;
}
inline std::string Utf16Message(const std::string& ascii) { return Utf16Units(ascii) + std::string("\0\0", 2); }

// Reads exactly n bytes from a blocking socket (less when the link ends or its time-out passes).
inline std::string ReadBytes(SOCKET s, size_t n) {
    std::string got;
    char buf[1024];
    while (got.size() < n) {
        int r = ::recv(s, buf, (int)std::min(sizeof(buf), n - got.size()), 0);
        if (r <= 0) break;
        got.append(buf, r);
    }
    return got;
}

// True when the other side ended the link.
inline bool PeerEnded(SOCKET s) {
    char c;
    return ::recv(s, &c, 1, 0) == 0;
}

// True when the other side has ended the link by now (no wait).
inline bool EndedNow(SOCKET s) {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(s, &readable);
    timeval now{0, 0};
    return ::select(0, &readable, nullptr, nullptr, &now) == 1 && PeerEnded(s);
}

// Runs this thread's messages until done() or the time is up.
inline bool PumpUntil(const std::function<bool()>& done, DWORD ms = 3000) {
    DWORD start = ::GetTickCount();
    for (;;) {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
        if (done()) return true;
        if (::GetTickCount() - start > ms) return false;
        ::Sleep(5);
    }
}

// A blocking test peer playing the engine.
struct Peer {
    SOCKET s = INVALID_SOCKET;
    ~Peer() {
        if (s != INVALID_SOCKET) ::closesocket(s);
    }
    bool Connect(UINT port) {
        s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons((u_short)port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        DWORD timeout = 3000;
        ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof(timeout));
        return ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0;
    }
    void Send(const std::string& bytes) { ::send(s, bytes.data(), (int)bytes.size(), 0); }
    std::string Read(size_t n) { return ReadBytes(s, n); }
    bool Ended() { return PeerEnded(s); }
};
