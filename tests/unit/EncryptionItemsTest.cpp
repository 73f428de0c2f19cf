#include "wizard/EncryptionItems.h"
#include <gtest/gtest.h>

TEST(EncryptionItems, TextsAndCodesGoTogetherAndWpa2TkipIsCode6) {
    const char* order[] = {"OFF", "WEP64bit", "WEP128bit", "WPA-PSK(TKIP)", "WPA-PSK(AES)", "WPA2-PSK(TKIP)", "WPA2-PSK(AES)"};
    std::vector<int> codes;
    for (const char* text : order) codes.push_back(EncryptionCode(text));
    // The last two codes are swapped against the list order, so a list position cannot serve as a
    // code: position 5 holds code 6.
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 6, 5}), codes);
    EXPECT_EQ(codes, SettingsPageCodes(true, 0));
    EXPECT_EQ(codes, ManualPageCodes(1));
    for (int code = 0; code <= 6; ++code) EXPECT_EQ(code, EncryptionCode(EncryptionText(code)));
    EXPECT_EQ(-1, EncryptionCode("WPA3"));
    EXPECT_EQ(nullptr, EncryptionText(-1));
}

TEST(EncryptionItems, KeyLengthsAndLimitsByKind) {
    // Codes 1 and 2 take exactly two lengths each, 5 or 10 and 13 or 26, whereas code 3 starts at
    // 8. Code 0 accepts 80 although its limit is 0.
    struct Case { int code; size_t length; bool fits; } cases[] = {
        {0, 0, true}, {0, 80, true}, {1, 5, true}, {1, 10, true}, {1, 6, false}, {1, 9, false},
        {2, 13, true}, {2, 26, true}, {2, 14, false}, {3, 7, false}, {3, 8, true}, {5, 63, true},
        {6, 64, false}, {-1, 8, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.fits, KeyLengthFits(c.code, c.length)) << c.code << " " << c.length;
    EXPECT_EQ((std::vector<int>{0, 10, 26, 63, 63, 63, 63}),
              (std::vector<int>{KeyLimit(0), KeyLimit(1), KeyLimit(2), KeyLimit(3), KeyLimit(4), KeyLimit(5), KeyLimit(6)}));
}

TEST(EncryptionItems, HexWepKeysAndPrintableAsciiPassphrasesOnly) {
    struct Case { int code; const char* key; bool fits; } cases[] = {
        {1, "0123456789", true}, {1, "abcdefABCD", true}, {1, "qwertyuiop", false}, {1, "qwert", true},
        {2, "0123456789abcdef0123456789", true}, {2, "0123456789abcdef012345678g", false}, {2, "qwertyuiopasd", true},
        {3, "password", true}, {5, "pass word ~!", true}, {4, "pass\x7fword", false}, {6, "pass\twrd", false},
        {5, "caf\xc3\xa9-passwd", false}, {3, "short", false}, {0, "", true},
    };
    for (const Case& c : cases) EXPECT_EQ(c.fits, KeyTextFits(c.code, c.key)) << c.code << " " << c.key;
}
