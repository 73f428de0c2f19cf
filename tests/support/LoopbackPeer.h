#pragma once
// Engine-side helpers for tests that play the engine on loopback.
#include <winsock2.h>
#include <algorithm>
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
