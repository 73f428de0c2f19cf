// Control-port frames and answers, the resolution rule table and the target
// array: pure rules, table-driven.
#include "link/ControlPortFrames.h"
#include "link/ResolutionRules.h"
#include "link/TargetList.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <thread>

namespace {
// Gives each byte as two upper-case hex digits with a single space between bytes, the form the
// frame table below is written in. Byte 0xBE picks digits 11 and 14 and becomes BE; a length of
// zero gives an empty string.
std::string Hex(const unsigned char* b, size_t n) {
    static const char d[] = "0123456789ABCDEF";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        if (i) s += ' ';
        s += d[b[i] >> 4];
        s += d[b[i] & 15];
    }
    return s;
}
}  // namespace

TEST(ControlPortFrames, EveryRequestIsTheProtocolsExactFrame) {
    // The expected frames are written out in full, so the builder is held to fixed bytes and not
    // to a second copy of its own arithmetic. After five constant bytes come two that change with
    // the content, then action, item and value, each low byte first: item 0x285A appears as 5A 28.
    struct Case {
        uint16_t item, action, value;
        const char* frame;
    } cases[] = {
        {0x2000, kActionGet, 0, "BE EF 03 06 00 CD D2 02 00 00 20 00 00"},
        {0x2000, kActionSet, kInputLan, "BE EF 03 06 00 CE D5 01 00 00 20 0B 00"},
        {0x285A, kActionGet, 0, "BE EF 03 06 00 D7 41 02 00 5A 28 00 00"},
        {0x285A, kActionSet, 0, "BE EF 03 06 00 E4 41 01 00 5A 28 00 00"},
        {0x2884, kActionGet, 0, "BE EF 03 06 00 FF 7B 02 00 84 28 00 00"},
        {0x1005, kActionGet, 0, "BE EF 03 06 00 0E D2 02 00 05 10 00 00"},
        {0x1006, kActionGet, 0, "BE EF 03 06 00 4A D2 02 00 06 10 00 00"},
        {0x1007, kActionGet, 0, "BE EF 03 06 00 B6 D3 02 00 07 10 00 00"},
        {0x2114, kActionGet, 0, "BE EF 03 06 00 FD 86 02 00 14 21 00 00"},
        {0x211A, kActionGet, 0, "BE EF 03 06 00 15 84 02 00 1A 21 00 00"},
        {0x2892, kActionGet, 0, "BE EF 03 06 00 B7 7F 02 00 92 28 00 00"},
        {0x2893, kActionGet, 0, "BE EF 03 06 00 4B 7E 02 00 93 28 00 00"},
    };
    for (const Case& c : cases) {
        unsigned char frame[kControlRequestSize];
        // Stops the test when a request is refused, because the array has no initial content and
        // comparing it would mean nothing.
        ASSERT_TRUE(BuildControlRequest(c.item, c.action, c.value, frame)) << std::hex << c.item;
        EXPECT_EQ(c.frame, Hex(frame, sizeof(frame))) << std::hex << c.item << " action " << c.action;
    }
    unsigned char frame[kControlRequestSize];
    // Knowing the item is not enough. 0x1005 has a get row above, yet setting it must be refused,
    // and the call after this one covers an item that has no row at all.
    EXPECT_FALSE(BuildControlRequest(0x1005, kActionSet, 0, frame)) << "no set of the model item";
    EXPECT_FALSE(BuildControlRequest(0x1234, kActionGet, 0, frame));
}

TEST(ControlPortFrames, AnswerRulesOfGetsAndSets) {
    // The byte strings carry an explicit length because they contain zero bytes, at which a plain
    // literal would end. A get answers -1 for everything but data, while a set answers 1 for the
    // acknowledgement and 0 for the rest.
    struct Case {
        std::string bytes;
        int get, set;
        ControlAnswerKind kind;
    } cases[] = {
        {std::string("\x1D\x0B\x00", 3), 11, 0, kAnswerData},
        {std::string("\x1D\x34\x12\x99", 4), 0x1234, 0, kAnswerData},
        {std::string("\x1D\x05", 2), -1, 0, kAnswerNone},  // too short for data
        {std::string("\x06", 1), -1, 1, kAnswerAck},
        {std::string("\x15", 1), -1, 0, kAnswerRefused},
        {std::string("\x1C\x00\x00", 3), -1, 0, kAnswerError},
        {std::string("\x1C", 1), -1, 0, kAnswerNone},  // an error needs 3 bytes
        {std::string("\x2A\x01\x02", 3), -1, 0, kAnswerNone},
        {std::string(), -1, 0, kAnswerNone},
    };
    for (const Case& c : cases) {
        const unsigned char* b = reinterpret_cast<const unsigned char*>(c.bytes.data());
        // The data value is read low byte first from bytes 1 and 2: 1D 34 12 99 gives 0x1234, and
        // the fourth byte is ignored.
        EXPECT_EQ(c.get, GetAnswerResult(b, c.bytes.size())) << Hex(b, c.bytes.size());
        EXPECT_EQ(c.set, SetAnswerResult(b, c.bytes.size())) << Hex(b, c.bytes.size());
        EXPECT_EQ(c.kind, ClassifyControlAnswer(b, c.bytes.size())) << Hex(b, c.bytes.size());
    }
}

TEST(ControlPortFrames, ModelCheckReadings) {
    // Both readings fit the top five bits of the item: 0x0800 shifted right by 11 is 1, and 0xF8FF
    // gives 0x1F, which is 31, the code the resolution table below uses for a switcher.
    EXPECT_EQ(1, ResolutionCodeFromItem(0x0800));
    EXPECT_EQ(0x1F, ResolutionCodeFromItem(0xF8FF));
    EXPECT_TRUE(IsSwitcherModel(0x7051));
    EXPECT_FALSE(IsSwitcherModel(0x8051));
    // Sizes travel in units of eight pixels: 0x60 is 96, times 8 is 768, and 0x80 is 128, times 8
    // is 1024.
    const unsigned char size[3] = {0x1D, 0x60, 0x80};  // height byte 1, width byte 2
    int w = 0, h = 0;
    SwitcherSizeOf(size, &w, &h);
    EXPECT_EQ(1024, w);
    EXPECT_EQ(768, h);
    uint16_t flags[7];
    // The expected array fits entries taken from bits 0, 1 and 8 to 12 in that order. Bits 9 and
    // 11 are clear in 0x1503, which leaves entries 3 and 5 at zero.
    FeatureFlagsOf(0x1503, flags);  // bits 0, 1, 8, 10, 12
    const uint16_t want[7] = {1, 1, 1, 0, 1, 0, 1};
    for (int k = 0; k < 7; ++k) EXPECT_EQ(want[k], flags[k]) << "flag " << k;
    // Each listed code sits in the low byte under a high byte of 0x12 and must still be
    // recognised.
    for (unsigned char code : kUnsupportedOemCodes) EXPECT_TRUE(IsUnsupportedOem(0x1200 | code));
    EXPECT_FALSE(IsUnsupportedOem(0x0001));
}

TEST(ResolutionRules, TheTableOfReferencesAndTestedTargets) {
    // The first four numbers describe the reference, the next three the target tested against it.
    // A reference with code 31 takes its shape from refSw, which packs width and height in units
    // of eight: 0xF087 is 240 by 135, so 1920 by 1080. When refSw is 0 the shape comes from refW
    // and refH.
    struct Case {
        // Plain int fields keep a refused reading, -1, distinct from the error reading 0xFFFF;
        // both must fail as a reference.
        int refSw, refW, refH, refCode, code, w, h, want;
        const char* what;
    } cases[] = {
        {0, 0, 0, 1, 4, 0, 0, 0, "4:3 reference, 16:10 target"},
        {0, 0, 0, 1, 3, 0, 0, 1, "4:3 with 4:3"},
        {0, 0, 0, 1, 5, 0, 0, 0, "4:3 with 16:9"},
        {0, 0, 0, 1, 10, 0, 0, 1, "4:3 with other"},
        {0, 0, 0, 4, 2, 0, 0, 1, "16:10 with 16:10"},
        {0, 0, 0, 4, 27, 0, 0, 1, "16:10 with other"},
        {0, 0, 0, 4, 0, 0, 0, 0, "16:10 with 4:3"},
        {0, 0, 0, 5, 5, 0, 0, 0, "16:9 reference fails all"},
        {0, 0, 0, 5, 31, 0, 0, 0, "16:9 reference fails a switcher with 0x0"},
        {0, 0, 0, 30, 1, 0, 0, 0, "other reference fails all"},
        {0x503C, 0, 0, 31, 10, 0, 0, 0, "640x480 switcher with other"},
        {0x8060, 0, 0, 31, 10, 0, 0, 1, "1024x768 switcher with other"},
        {0x8060, 0, 0, 31, 0, 0, 0, 1, "1024x768 switcher with 4:3"},
        {0xA064, 0, 0, 31, 2, 0, 0, 1, "1280x800 switcher with 16:10"},
        {0xA064, 0, 0, 31, 1, 0, 0, 0, "1280x800 switcher with 4:3"},
        {0xA05A, 0, 0, 31, 5, 0, 0, 1, "1280x720 switcher with 16:9"},
        {0xF087, 0, 0, 31, 31, 1280, 720, 1, "1920x1080 switcher with a 16:9 switcher"},
        {0xF087, 0, 0, 31, 31, 1024, 768, 0, "1920x1080 switcher with a 4:3 switcher"},
        {0, 1024, 768, 31, 1, 0, 0, 1, "switcher 0, output 4:3, with 4:3"},
        {0, 1024, 768, 31, 10, 0, 0, 0, "switcher 0, output 4:3, with other"},
        {0, 1280, 800, 31, 2, 0, 0, 1, "switcher 0, output 16:10, with code 2"},
        {0, 1280, 800, 31, 4, 0, 0, 0, "switcher 0, output 16:10, with code 4"},
        {0, 1920, 1080, 31, 5, 0, 0, 1, "switcher 0, output 16:9, with 16:9"},
        {0, 1000, 300, 31, 1, 0, 0, 0, "switcher 0, output of another shape"},
        {0xFFFF, 0, 0, 31, 1, 0, 0, 0, "switcher with an error resolution"},
        {-1, 0, 0, 31, 1, 0, 0, 0, "switcher with a refused resolution"},
        {0x1234, 0, 0, 31, 1, 0, 0, 0, "switcher with an unknown resolution"},
        {0, 0, 0, 2, 31, 1280, 800, 1, "16:10 reference with a 1280x800 switcher"},
        {0, 0, 0, 2, 31, 1024, 768, 0, "16:10 reference with a 1024x768 switcher"},
        {0, 0, 0, 1, 31, 0, 0, 1, "a switcher with 0x0 passes the test"},
        {0, 0, 0, 1, 31, 0xFFFF, 0xFFFF, 0, "a switcher with error sizes fails"},
        {0, 0, 0, 1, 31, -1, -1, 0, "a switcher with refused sizes fails"},
    };
    // The rule is not the same for the two kinds of switcher reference. Code 10 passes against
    // 0x8060 but fails when refSw is 0 and the output is 1024 by 768, so the two paths cannot be
    // merged.
    for (const Case& c : cases)
        EXPECT_EQ(c.want, ResolutionCompatible(c.refSw, c.refW, c.refH, c.refCode, c.code, c.w, c.h)) << c.what;
}

TEST(TargetList, RecordsAreCopiedOutAndWrittenBackWholeWithTheirTextsEnded) {
    CTargetList list;
    stConnectIpData t{};
    t.dwProjectorAddress = 0x0200007F;
    // Filling the array to its last byte forces the list to end the text itself. Of 65 characters
    // 64 come back, and of the 16 in the password 15.
    std::memset(t.szName, 'N', sizeof(t.szName));  // no terminator
    std::memset(t.szConnectPassword, 'p', sizeof(t.szConnectPassword));
    EXPECT_EQ(0u, list.Add(t));
    stConnectIpData back{};
    ASSERT_TRUE(list.GetAt(0, &back));
    EXPECT_EQ(std::string(64, 'N'), back.szName);
    EXPECT_EQ(std::string(15, 'p'), back.szConnectPassword);
    back.nModelType = 0x2001;
    EXPECT_TRUE(list.SetAt(0, back));
    EXPECT_EQ(0x2001, list[0].nModelType);
    EXPECT_FALSE(list.SetAt(1, back)) << "no element 1";
    EXPECT_FALSE(list.GetAt(1, &back));
    t.dwProjectorAddress = 0x0300007F;
    list.Add(t);
    list.Add(t);
    // Elements 1 and 2 now hold the same address, and the lower index must win. After element 0 is
    // removed the rest move down, so the same search then gives 0.
    EXPECT_EQ(1, list.Find(0x0300007F)) << "first match";
    EXPECT_EQ(-1, list.Find(0x0400007F));
    list.RemoveAt(0);
    EXPECT_EQ(2u, list.size());
    EXPECT_EQ(0, list.Find(0x0300007F));
}

TEST(TargetList, AReaderNeverSeesAHalfWrittenRecord) {
    CTargetList list;
    stConnectIpData a{}, b{};
    // Each record is one repeated byte apart from its text endings, so a mixture of the two
    // differs from both.
    std::memset(&a, 0x11, sizeof(a));
    std::memset(&b, 0x22, sizeof(b));
    // The list ends texts when it stores a record, as the test above shows. Endings placed here
    // beforehand keep that from changing a record, which the reader would count as torn.
    a.szName[64] = b.szName[64] = 0;
    a.szStatusText[63] = b.szStatusText[63] = 0;
    a.szSSID[32] = b.szSSID[32] = 0;
    a.szKey[63] = b.szKey[63] = 0;
    a.szBSSID[12] = b.szBSSID[12] = 0;
    a.szConnectPassword[15] = b.szConnectPassword[15] = 0;
    list.Add(a);
    volatile bool done = false;
    std::thread writer([&] {
        for (int n = 0; n < 20000; ++n) list.SetAt(0, (n & 1) ? a : b);
        done = true;
    });
    int torn = 0;
    while (!done) {
        // One copy is taken and compared with both records. Reading the list afresh for each
        // comparison could meet a write in between and report a tear that never happened.
        stConnectIpData r = list[0];
        if (std::memcmp(&r, &a, sizeof(r)) != 0 && std::memcmp(&r, &b, sizeof(r)) != 0) ++torn;
    }
    // The thread must be joined before its object goes out of scope, or the program would be
    // terminated.
    writer.join();
    EXPECT_EQ(0, torn);
}
