#pragma once
// Key, BSSID and access-point list conversions of the driver path.
#include <cstddef>
#include <vector>
#include "APInfo.h"

namespace wlan {

// Value of one hex digit; lower-case letters count only when allowLower.
// Any other character gives 0.
int HexDigit(char c, bool allowLower);

// Reads count character pairs of text as bytes.
void HexPairs(const char* text, int count, bool allowLower, BYTE* out);

// WEP key bytes for security kind 1 (5 bytes) or 2 (13 bytes); the key needs
// at least 10 or 26 characters and only those are read. Empty on failure.
std::vector<BYTE> WepKeyBytes(int kind, const char* key);

// BSSID from a 12-character text of upper-case hex digits; false when the
// text is not exactly 12 characters long.
bool BssidFromText(const char* text, BYTE out[6]);

// Size of the driver's BSSID list answer.
const size_t kBssidListSize = 10508;
// An entry must reach past its infrastructure mode at offset 92.
const size_t kMinBssidEntry = 96;

// Converts a BSSID list answer into a zero-filled stAPInfo array from the
// process heap (the caller releases it with HeapFree(GetProcessHeap(), 0, p)). Stops at an entry that is too short or runs past
// the buffer; *count is the number of entries converted.
void ConvertBssidList(const BYTE* answer, size_t size, stAPInfo** list, int* count);

// The request buffer of a query or set: [OID][data], data length + 4 bytes,
// 8 when the length is 0 or less, zero-filled.
std::vector<BYTE> OidBuffer(DWORD oid, const void* data, int length);

// The add-key record: length field 40, index 0, key length, broadcast BSSID,
// key bytes from offset 32.
std::vector<BYTE> AddKeyRecord(const std::vector<BYTE>& key);

// The open-adapter input: each byte of the device name one UTF-16 unit, no terminator.
std::vector<BYTE> WidenBytes(const char* text);

}  // namespace wlan
