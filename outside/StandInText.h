#pragma once
// Small text and socket helpers shared by the stand-ins (and their tests).
#include <winsock2.h>
#include <string>
#include <vector>

namespace standin {
inline std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t end = s.find(sep, start);
        out.push_back(s.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

// 64-bit FNV-1a of the bytes, 16 lower-case hex digits: a record of a secret
// that does not hold it.
inline std::string Digest(const std::string& bytes) {
    unsigned long long h = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    static const char digits[] = "0123456789abcdef";
    std::string out(16, '0');
    for (int i = 15; i >= 0; --i, h >>= 4) out[i] = digits[h & 15];
    return out;
}

// Upper-case hex digits, two per byte, nothing between.
inline std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Sends every byte on a blocking socket; false when the link fails first.
inline bool SendAll(SOCKET s, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        int n = ::send(s, bytes.data() + done, (int)(bytes.size() - done), 0);
        if (n <= 0) return false;
        done += n;
    }
    return true;
}
}  // namespace standin
