#include "app/DottedAddress.h"
#include "app/StoredValue.h"
#include "wizard/StoreTime.h"
#include <gtest/gtest.h>
#include <cstring>

// Each plain byte yields two hex digits, but the text is encoded as a whole: "\x80\xff" gives
// 0018, which is not the single results 08 and 10 joined together.
TEST(StoredValue, EncodeTable) {
    struct Case {
        std::string plain, stored;
    } cases[] = {
        {"", ""},
        {"abc", "f9e9d9"},
        {"a", "f9"},
        {"\x01", "ff"},
        {"\x7f", "18"},
        {"\x80", "08"},
        {"\xff", "10"},
        {"\x80\xff", "0018"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.stored, EncodeStoredValue(c.plain)) << "plain '" << c.plain << "'";
}

// Malformed input never makes decoding fail; it yields a shorter or different text, as the reason
// in each row says.
TEST(StoredValue, DecodeTable) {
    struct Case {
        std::string stored, plain;
        const char* why;
    } cases[] = {
        {"", "", "empty stays empty"},
        {"f9e9d9", "abc", "the example"},
        {"F9E9D9", "abc", "upper-case digits read the same"},
        {"f9e9d", "!b", "odd length: the last character after the rotation is ignored"},
        {"f009e9", "a", "a zero byte ends the value"},
        {"1f9z", "", "a pair beginning with a non-digit reads as 0"},
        {"f3z9", "a\xfd", "a pair is read as far as it has hex digits"},
        {"0018", "\x80\xff", "bytes of 128 and above"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.plain, DecodeStoredValue(c.stored)) << c.why;
}

TEST(StoredValue, EveryByteRoundTripsAndLengthIsCappedAt63) {
    std::string all;
    // Zero is left out because it ends a value when decoded. The remaining 255 bytes are cut into
    // pieces of 63, the longest value kept, so the fifth piece starts at offset 252 and holds
    // three bytes.
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    for (std::size_t at = 0; at < all.size(); at += 63) {
        std::string part = all.substr(at, 63);
        EXPECT_EQ(part, DecodeStoredValue(EncodeStoredValue(part))) << "from byte " << at + 1;
    }
    std::string longValue(70, 'k');
    // The 70 characters are cut to 63 before encoding, which gives 126 digits.
    EXPECT_EQ(126u, EncodeStoredValue(longValue).size());
    EXPECT_EQ(longValue.substr(0, 63), DecodeStoredValue(EncodeStoredValue(longValue)));
    // Six more digits make 66 pairs, three beyond the limit.
    std::string longStored = EncodeStoredValue(std::string(63, 'k')) + "e9e9e9";
    EXPECT_EQ(63u, DecodeStoredValue(longStored).size()) << "at most 63 pairs are decoded";
}

TEST(StoredValue, CopyBoundedGivesAnEmptyFieldForATextThatDoesNotFit) {
    char field[5];
    std::memset(field, 'x', sizeof(field));
    CopyBounded(field, sizeof(field), "abcde");
    EXPECT_STREQ("", field);
    CopyBounded(field, sizeof(field), "abcd");
    EXPECT_STREQ("abcd", field);
    CopyBounded(field, sizeof(field), "\x93\xfa\x96\x7b\x8c");  // would have cut a double-byte character
    EXPECT_STREQ("", field);
    CopyBounded(field, sizeof(field), "");
    EXPECT_STREQ("", field);
}

// Leading zeros are accepted up to three digits a part, so 010 reads as decimal 10, while 0001 is
// refused. Trailing blanks and empty parts are refused too.
TEST(DottedAddress, ParseTable) {
    struct Case {
        const char* text;
        bool ok;
        const char* formatted;
    } cases[] = {
        {"192.168.0.10", true, "192.168.0.10"},
        {"192.168.000.010", true, "192.168.0.10"},
        {"255.255.255.255", true, "255.255.255.255"},
        {"0.0.0.0", true, "0.0.0.0"},
        {"", false, ""},
        {"1.2.3", false, ""},
        {"1.2.3.4.5", false, ""},
        {"256.1.1.1", false, ""},
        {"1.2.3.4 ", false, ""},
        {"a.b.c.d", false, ""},
        {"1..3.4", false, ""},
        {"0001.2.3.4", false, ""},
    };
    for (const Case& c : cases) {
        DWORD v = 0;
        EXPECT_EQ(c.ok, ParseDottedAddress(c.text, &v)) << "'" << c.text << "'";
        // The formatted text is compared just for accepted input, since a refused address gives no
        // value to format.
        if (c.ok) {
            EXPECT_EQ(c.formatted, FormatDottedAddress(v)) << c.text;
        }
    }
    DWORD v = 0;
    ASSERT_TRUE(ParseDottedAddress("10.1.2.3", &v));
    const unsigned char* b = reinterpret_cast<const unsigned char*>(&v);
    EXPECT_EQ(10, b[0]) << "network byte order: first part in the first byte";
    EXPECT_EQ(3, b[3]);
}

TEST(StoreTime, FormatsAndParsesTheFourteenDigitForm) {
    SYSTEMTIME t{};
    t.wYear = 2024;
    t.wMonth = 2;
    // 29 February exists in 2024 but not in 2023, so the same day serves as a valid date here and
    // as an invalid one in the list below.
    t.wDay = 29;
    t.wHour = 7;
    t.wMinute = 5;
    t.wSecond = 9;
    EXPECT_EQ("20240229070509", FormatStoreTime(t));
    stStoreTime back = ParseStoreTime("20240229070509");
    EXPECT_TRUE(back.bValid);
    EXPECT_EQ(29, back.time.wDay);
    EXPECT_EQ(9, back.time.wSecond);
    // The bad forms are an empty text, 13 digits, a letter in the last place, a day missing from
    // that year, and month 13.
    for (const char* bad : {"", "2024022907050", "2024022907050x", "20230229070509", "20241301000000"})
        EXPECT_FALSE(ParseStoreTime(bad).bValid) << "'" << bad << "'";
}
