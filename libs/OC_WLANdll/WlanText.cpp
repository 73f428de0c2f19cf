/*
 * Converts between text, byte records and the buffers exchanged with the wireless driver. Keys and
 * addresses arrive as hex text, requests leave as an OID plus data, and a scan answer becomes an
 * array of stAPInfo. The functions keep no state, and fields are copied with memcpy, so the raw
 * buffers need no alignment.
 */
#include "WlanText.h"
#include <cstdlib>
#include <cstring>

namespace wlan {

// A character that is not accepted counts as 0 and raises no error.
int HexDigit(char c, bool allowLower) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (allowLower && c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;
}

// text must hold at least 2 * count characters; "1F" becomes 1 * 16 + 15 = 31.
void HexPairs(const char* text, int count, bool allowLower, BYTE* out) {
    for (int i = 0; i < count; ++i)
        out[i] = (BYTE)(HexDigit(text[2 * i], allowLower) * 16 + HexDigit(text[2 * i + 1], allowLower));
}

// Kind 1 needs 10 hex digits and kind 2 needs 26; further characters are ignored. An empty result
// means failure.
std::vector<BYTE> WepKeyBytes(int kind, const char* key) {
    int bytes = kind == 1 ? 5 : kind == 2 ? 13 : 0;
    if (bytes == 0 || key == nullptr || strlen(key) < (size_t)(2 * bytes)) return {};
    std::vector<BYTE> out(bytes);
    HexPairs(key, bytes, true, out.data());
    return out;
}

bool BssidFromText(const char* text, BYTE out[6]) {
    if (text == nullptr || strlen(text) != 12) return false;
    HexPairs(text, 6, false, out);
    return true;
}

static DWORD ReadU32(const BYTE* p) {
    DWORD v;
    memcpy(&v, p, 4);
    return v;
}

void ConvertBssidList(const BYTE* answer, size_t size, stAPInfo** list, int* count) {
    size_t items = size >= 4 ? ReadU32(answer) : 0;
    size_t room = size >= 4 ? (size - 4) / kMinBssidEntry : 0;
    // The count claimed by the answer is cut to what its size can hold, which also bounds the
    // allocation.
    if (items > room) items = room;
    // At least one record is allocated, so an empty list still gives a pointer to free.
    stAPInfo* aps = (stAPInfo*)::HeapAlloc(::GetProcessHeap(), HEAP_ZERO_MEMORY, (items ? items : 1) * sizeof(stAPInfo));
    size_t done = 0, offset = 4;
    while (aps && done < items && offset + 4 <= size) {
        size_t length = ReadU32(answer + offset);
        // Stops at an entry too short for the fields read below or reaching past the answer.
        if (length < kMinBssidEntry || length > size - offset) break;
        const BYTE* entry = answer + offset;
        stAPInfo& ap = aps[done];
        memcpy(ap.BSSID, entry + 4, 6);
        size_t n = 0;
        while (n < 32 && entry[16 + n] != 0) ++n;   // offset 48 < 96: inside the entry
        memcpy(ap.SSID, entry + 16, n);
        ap.infrastructure = ReadU32(entry + 92) != 0 ? 1 : 0;
        ++done;
        offset += length;
    }
    *list = aps;
    *count = aps ? (int)done : 0;
}

// Without data the buffer is still 8 bytes, the OID and four zeros.
std::vector<BYTE> OidBuffer(DWORD oid, const void* data, int length) {
    std::vector<BYTE> buf(length > 0 ? length + 4 : 8, 0);
    memcpy(buf.data(), &oid, 4);
    if (length > 0 && data) memcpy(buf.data() + 4, data, length);
    return buf;
}

std::vector<BYTE> AddKeyRecord(const std::vector<BYTE>& key) {
    std::vector<BYTE> rec(key.size() + 40, 0);
    DWORD length = 40, index = 0, keyLength = (DWORD)key.size();
    memcpy(&rec[0], &length, 4);
    memcpy(&rec[4], &index, 4);
    memcpy(&rec[8], &keyLength, 4);
    memset(&rec[12], 0xFF, 6);
    if (!key.empty()) memcpy(&rec[32], key.data(), key.size());
    return rec;
}

// Each byte gets a zero after it, so "AB" becomes 41 00 42 00 in hex, with no terminator; null
// gives an empty result.
std::vector<BYTE> WidenBytes(const char* text) {
    std::vector<BYTE> out;
    for (const unsigned char* p = (const unsigned char*)text; p && *p; ++p) {
        unsigned char c = *p;
        out.push_back(c);
        out.push_back(0);
    }
    return out;
}

}  // namespace wlan
