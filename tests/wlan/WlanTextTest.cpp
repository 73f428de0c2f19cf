// Key, BSSID, list and timing rules of the driver path.
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "ServiceWait.h"
#include "WlanText.h"

// Feeds fixed inputs to the text, buffer and timing helpers and compares the results with exact
// values, with no driver or service involved. Key and BSSID text is parsed to bytes, request
// buffers are checked against their layout, and answers built by ListAnswer go through
// ConvertBssidList, whose list the test must free from the process heap. The last two tests pin
// the bounds on service polling.
TEST(WlanText, WepKeysReadTheirFirstPairsInEitherCase) {
    // Kind 1 takes 10 digits for 5 bytes and kind 2 takes 26 for 13; one digit fewer, or kind 3,
    // yields an empty vector rather than a partial key.
    struct Case { int kind; const char* key; std::vector<BYTE> bytes; } cases[] = {
        {1, "0A1b2C3d4E", {0x0A, 0x1B, 0x2C, 0x3D, 0x4E}},
        {1, "0A1B2C3D4EFF77", {0x0A, 0x1B, 0x2C, 0x3D, 0x4E}},   // longer key: first 10 only
        {1, "0A1B2C3D4", {}},                                       // too short
        {2, "00112233445566778899AABBCC", {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB, 0xCC}},
        {2, "0011223344556677889900112", {}},
        {3, "0A1B2C3D4E", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(wlan::WepKeyBytes(c.kind, c.key), c.bytes) << c.key;
}

TEST(WlanText, BssidTextTakesUpperCaseDigitsOnly) {
    BYTE mac[6];
    ASSERT_TRUE(wlan::BssidFromText("00A0B1C2D3E4", mac));
    EXPECT_EQ(0, memcmp(mac, "\x00\xA0\xB1\xC2\xD3\xE4", 6));
    ASSERT_TRUE(wlan::BssidFromText("00a0b1c2d3e4", mac));   // lower-case letters read as 0
    // The pair b1 reads as 0 and 1, giving 0x01 where upper case gave 0xB1; the call still
    // succeeds.
    EXPECT_EQ(0, memcmp(mac, "\x00\x00\x01\x02\x03\x04", 6));
    EXPECT_FALSE(wlan::BssidFromText("00A0B1C2D3E", mac));
    EXPECT_FALSE(wlan::BssidFromText("00A0B1C2D3E45", mac));
}

TEST(WlanText, RequestBuffersHaveTheDriverLayout) {
    DWORD value = 7;
    std::vector<BYTE> buf = wlan::OidBuffer(0x0D010108, &value, 4);
    EXPECT_EQ(buf, (std::vector<BYTE>{0x08, 0x01, 0x01, 0x0D, 7, 0, 0, 0}));
    // Without data the buffer still keeps 4 bytes after the request code.
    EXPECT_EQ(wlan::OidBuffer(0x0D010115, nullptr, 0).size(), 8u);

    std::vector<BYTE> rec = wlan::AddKeyRecord({1, 2, 3, 4, 5});
    // 32 bytes ahead of the key, 5 of key and 8 zero bytes after it make 45, while the length
    // field inside says 40.
    ASSERT_EQ(rec.size(), 45u);
    DWORD length, index, keyLength;
    memcpy(&length, &rec[0], 4);
    memcpy(&index, &rec[4], 4);
    memcpy(&keyLength, &rec[8], 4);
    EXPECT_EQ(length, 40u);
    EXPECT_EQ(index, 0u);
    EXPECT_EQ(keyLength, 5u);
    EXPECT_EQ(0, memcmp(&rec[12], "\xFF\xFF\xFF\xFF\xFF\xFF", 6));
    EXPECT_EQ(std::vector<BYTE>(rec.begin() + 18, rec.begin() + 32), std::vector<BYTE>(14, 0));
    EXPECT_EQ(std::vector<BYTE>(rec.begin() + 32, rec.begin() + 37), (std::vector<BYTE>{1, 2, 3, 4, 5}));
    EXPECT_EQ(std::vector<BYTE>(rec.begin() + 37, rec.end()), std::vector<BYTE>(8, 0));

    EXPECT_EQ(wlan::WidenBytes("\\DEVICE\\{A}"),
              (std::vector<BYTE>{'\\', 0, 'D', 0, 'E', 0, 'V', 0, 'I', 0, 'C', 0, 'E', 0, '\\', 0, '{', 0, 'A', 0, '}', 0}));
}

namespace {
// A BSSID list answer built entry by entry.
struct ListAnswer {
    std::vector<BYTE> bytes = std::vector<BYTE>(4, 0);
    void Count(DWORD n) { memcpy(bytes.data(), &n, 4); }
    // Offsets within an entry: length at 0, BSSID at 4, SSID at 16, mode at 92. An entry below 96
    // bytes cannot hold the mode, so it gets only its length and filler.
    void Entry(DWORD length, BYTE macByte, const char* ssid, DWORD mode) {
        size_t at = bytes.size();
        bytes.resize(at + (length < 4 ? 4 : length), 0xEE);   // filler: unread fields are not zero
        memcpy(&bytes[at], &length, 4);
        if (length >= 96) {
            memset(&bytes[at + 4], macByte, 6);
            memset(&bytes[at + 16], 0, 36);
            memcpy(&bytes[at + 16], ssid, strlen(ssid) < 36 ? strlen(ssid) : 36);
            memcpy(&bytes[at + 92], &mode, 4);
        }
    }
};
}  // namespace

TEST(WlanText, ListWalkConvertsEveryWholeEntry) {
    ListAnswer a;
    a.Count(2);
    a.Entry(104, 0x11, "alpha", 1);
    a.Entry(120, 0x22, "0123456789ABCDEF0123456789ABCDEFXYZ", 0);   // 35 characters, no NUL within 32
    // The entries end at 4 + 104 + 120 = 228; the zeros behind them must not become further
    // results.
    a.bytes.resize(10508, 0);
    stAPInfo* list = nullptr;
    int count = -1;
    wlan::ConvertBssidList(a.bytes.data(), a.bytes.size(), &list, &count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(0, memcmp(list[0].BSSID, "\x11\x11\x11\x11\x11\x11", 6));
    EXPECT_STREQ(list[0].SSID, "alpha");
    EXPECT_EQ(list[0].infrastructure, 1);
    EXPECT_STREQ(list[1].SSID, "0123456789ABCDEF0123456789ABCDEF");
    EXPECT_EQ(list[1].infrastructure, 0);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(0, memcmp(list[i].reserved1, "\0\0\0\0\0\0", 6));
        EXPECT_EQ(0, memcmp(list[i].reserved2, "\0\0\0", 3));
    }
    EXPECT_TRUE(::HeapFree(::GetProcessHeap(), 0, list));  // the process-heap contract
}

TEST(WlanText, ListWalkStopsAtABadEntry) {
    // A size of 0 stands for the whole built answer. In the fourth case the second entry starts at
    // 108 and claims 5000 bytes of a 308-byte buffer, so just the first is converted.
    struct Case { const char* what; DWORD count; std::vector<DWORD> lengths; size_t size; int converted; } cases[] = {
        {"count beyond the entries", 50, {104, 104}, 4 + 208, 2},
        {"entry too short", 3, {104, 40, 104}, 0, 1},
        {"zero length", 3, {104, 0}, 0, 1},
        {"entry runs past the buffer", 2, {104, 5000}, 4 + 104 + 200, 1},
        {"huge count, tiny buffer", 0xFFFFFFFF, {}, 4, 0},
    };
    for (const Case& c : cases) {
        ListAnswer a;
        a.Count(c.count);
        for (DWORD length : c.lengths) a.Entry(length, 0x33, "net", 1);
        size_t size = c.size ? c.size : a.bytes.size();
        a.bytes.resize(size > a.bytes.size() ? size : a.bytes.size(), 0);
        stAPInfo* list = nullptr;
        int count = -1;
        wlan::ConvertBssidList(a.bytes.data(), size, &list, &count);
        EXPECT_EQ(count, c.converted) << c.what;
        // A list is allocated even when nothing converts, so the caller has to free it at count 0
        // too.
        ASSERT_NE(list, nullptr) << c.what;
        if (count > 0) {
            EXPECT_STREQ(list[0].SSID, "net") << c.what;
        }
        EXPECT_TRUE(::HeapFree(::GetProcessHeap(), 0, list));  // the process-heap contract
    }
}

TEST(ServiceWait, StartPollIsATenthOfTheHintWithinOneToTenSeconds) {
    // 3000 / 10 = 300 is raised to 1000, 25000 / 10 = 2500 stands, and 200000 / 10 = 20000 is cut
    // to 10000.
    struct Case { DWORD hint, poll; } cases[] = {{0, 1000}, {3000, 1000}, {25000, 2500}, {200000, 10000}};
    for (const Case& c : cases) EXPECT_EQ(svc::StartPollInterval(c.hint), c.poll) << c.hint;
}

TEST(ServiceWait, StopPausesAreBoundedByTheTimeLeft) {
    // With a 10000 ms limit, 9000 elapsed leaves 1000 of the wanted 3000. Past the limit the pause
    // is 0, where a plain unsigned 10000 - 12000 would wrap to a huge value.
    struct Case { DWORD wanted, elapsed, pause; } cases[] = {
        {3000, 0, 3000},
        {200000, 0, 10000},     // a huge wait hint no longer sleeps past the limit
        {3000, 9000, 1000},
        {0, 0, svc::kMinPauseMs},   // no busy polling
        {3000, 10000, 0},
        {3000, 12000, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(svc::BoundedPause(c.wanted, c.elapsed, svc::kStopLimitMs), c.pause) << c.wanted << " " << c.elapsed;
}
