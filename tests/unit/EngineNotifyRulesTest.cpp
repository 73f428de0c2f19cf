// Rules of the engine notifications, apart from windows and sockets.
#include "app/DottedAddress.h"
#include "app/Messages.h"
#include "link/EngineNotifyRules.h"
#include <gtest/gtest.h>
#include <cstring>

namespace {
// Value initialisation zeroes the fields not set here. strcpy does not check the size, so the
// address and its terminator must fit in szAddress.
stSessionInfo Session(const char* address, int state) {
    stSessionInfo s{};
    std::strcpy(s.szAddress, address);
    s.nState = state;
    return s;
}

// The defaults describe a plain target: an ordinary model, no switcher, and 0xFFFF in each
// feature, which the sound cases below read as "not given". The fill loop has to run before
// wFeature[2] is set, or it would overwrite the sound value.
stConnectIpData Target(const char* address, int model = 0x1234, WORD sound = 0xFFFF, int switcher = 0) {
    stConnectIpData t{};
    ParseDottedAddress(address, &t.dwProjectorAddress);
    t.nModelType = model;
    for (WORD& f : t.wFeature) f = 0xFFFF;
    t.wFeature[2] = sound;
    t.bSwitcher = switcher;
    return t;
}
}  // namespace

TEST(EngineNotifyRules, FixedWidthCopiesAreCutAndTerminated) {
    char name[65];
    // Filling the buffer with x first means a missing terminator shows up as extra characters in
    // the comparison.
    std::memset(name, 'x', sizeof(name));
    CopyField(name, std::string(70, 'n'));
    EXPECT_EQ(std::string(64, 'n'), name);
    char address[20];
    // The text has 23 characters and the buffer 20 bytes, so 19 characters and the terminator
    // remain.
    CopyField(address, "192.168.100.100.100.100");
    EXPECT_EQ("192.168.100.100.100", std::string(address));
    CopyField(address, "");
    EXPECT_EQ("", std::string(address));
}

TEST(EngineNotifyRules, IntegerAndAddressFields) {
    // Index 0 holds the key, so values start at 1. Index 5 is one past the end and stands for a
    // field that was not sent.
    std::vector<std::string> f = {"Key", " 42x", "-7", "abc", "+3"};
    EXPECT_EQ(42, IntField(f, 1));
    EXPECT_EQ(-7, IntField(f, 2));
    EXPECT_EQ(0, IntField(f, 3)) << "no digits";
    EXPECT_EQ(3, IntField(f, 4));
    EXPECT_EQ(0, IntField(f, 5)) << "missing";
    EXPECT_EQ(-1, IntField(f, 5, -1)) << "missing with its own default";
    // 10.0.0.200 in network byte order is 0xC800000A, above 2147483647.
    std::vector<std::string> a = {"K", "3355443210", "-939524086", "16820416", ""};
    EXPECT_EQ("10.0.0.200", AddressNumberField(a, 1));
    EXPECT_EQ("10.0.0.200", AddressNumberField(a, 2)) << "the negative form gives the same 32 bits";
    // 16820416 is 0x0100A8C0. Its bytes, lowest first, are C0 A8 00 01, which read as 192.168.0.1.
    EXPECT_EQ("192.168.0.1", AddressNumberField(a, 3));
    EXPECT_EQ("0.0.0.0", AddressNumberField(a, 9));
    EXPECT_EQ(INADDR_NONE, AddressValue("not an address"));
}

TEST(EngineNotifyRules, VanishedSessionsByExactAddressText) {
    std::vector<stSessionInfo> before = {Session("10.0.0.1", 0), Session("10.0.0.2", 1), Session("10.0.0.3", 0)};
    std::vector<stSessionInfo> now = {Session("10.0.0.2", 0), Session("10.0.0.30", 0)};
    EXPECT_EQ((std::vector<std::string>{"10.0.0.1", "10.0.0.3"}), VanishedSessions(before, now));
    EXPECT_TRUE(VanishedSessions(now, now).empty());
}

TEST(EngineNotifyRules, ShowingStatesAndPlayState) {
    const int showing[] = {1, 4, 5, 6, 7, 0x81, 0x84, 0x85, 0x86, 0x87};
    // These guard against a loose mask: keeping just the low three bits would turn -1 into 7 and
    // count it as showing. 0x80 on its own does not show anything either.
    const int other[] = {0, 2, 3, 8, 0x80, 0x82, 0x88, -1};
    for (int s : showing) EXPECT_TRUE(IsShowingState(s)) << s;
    for (int s : other) EXPECT_FALSE(IsShowingState(s)) << s;
    EXPECT_EQ(0, PlayStateOf({Session("a", 0), Session("b", 2)}, 0));
    EXPECT_EQ(1, PlayStateOf({Session("a", 0), Session("b", 0x85)}, 0));
    // The second argument matters once some session is showing: 0 gives 1 and 1 gives 2. With none
    // showing the result is 0 for both.
    EXPECT_EQ(2, PlayStateOf({Session("a", 0x85)}, 1));
    EXPECT_EQ(0, PlayStateOf({}, 1));
}

TEST(EngineNotifyRules, SoundRules) {
    // A single session is paired with its target by address. A no-sound model is decided first and
    // hides the group even in state 1; after that the state and the sound flag count. With two
    // sessions the step is off in each case, and the look is hidden unless a target with sound is
    // present, so an empty target list also hides it.
    struct Case {
        const char* what;
        std::vector<stSessionInfo> sessions;
        std::vector<stConnectIpData> targets;
        SoundGroupLook look;
        SoundStep step;
    } cases[] = {
        {"no session", {}, {}, kSoundGroupEnabled, kSoundStepOn},
        {"one, no target for it", {Session("10.0.0.1", 1)}, {Target("10.0.0.2")}, kSoundGroupUnchanged, kSoundStepNone},
        {"no-sound model even in state 1", {Session("10.0.0.1", 1)}, {Target("10.0.0.1", 0x409)}, kSoundGroupHidden,
         kSoundStepOff},
        {"state 1, sound flag not given", {Session("10.0.0.1", 1)}, {Target("10.0.0.1")}, kSoundGroupEnabled,
         kSoundStepOn},
        {"state 0, sound flag 0", {Session("10.0.0.1", 0)}, {Target("10.0.0.1", 0x1234, 0)}, kSoundGroupDisabled,
         kSoundStepOff},
        {"quadrant", {Session("10.0.0.1", 0x86)}, {Target("10.0.0.1")}, kSoundGroupDisabled, kSoundStepOff},
        {"0x81 changes nothing", {Session("10.0.0.1", 0x81)}, {Target("10.0.0.1")}, kSoundGroupUnchanged,
         kSoundStepNone},
        {"two, all no-sound", {Session("10.0.0.1", 1), Session("10.0.0.2", 0)},
         {Target("10.0.0.1", 0x3CA), Target("10.0.0.2", 0x40CC)}, kSoundGroupHidden, kSoundStepOff},
        {"two, no targets", {Session("10.0.0.1", 1), Session("10.0.0.2", 0)}, {}, kSoundGroupHidden, kSoundStepOff},
        {"two, one with sound", {Session("10.0.0.1", 1), Session("10.0.0.2", 0)},
         {Target("10.0.0.1", 0x3CA), Target("10.0.0.2")}, kSoundGroupDisabled, kSoundStepOff},
    };
    for (const Case& c : cases) {
        SoundDecision d = DecideSound(c.sessions, c.targets);
        EXPECT_EQ(c.look, d.look) << c.what;
        EXPECT_EQ(c.step, d.step) << c.what;
    }
}

TEST(EngineNotifyRules, ResultCodesAndTheirMessages) {
    struct Case {
        const char* code;
        UINT message;
    } cases[] = {{"10000", WM_USER + 502}, {"10001", WM_USER + 503}, {"10002", WM_USER + 504},
                 {"10003", WM_USER + 525}, {"11000", WM_USER + 505}, {"11001", WM_USER + 506},
                 {"12000", WM_USER + 507}, {"12001", WM_USER + 508}, {"20000", WM_USER + 509},
                 {"20001", WM_USER + 510}, {"30000", WM_USER + 512}, {"40000", WM_USER + 513},
                 {"50000", WM_USER + 530}, {"50001", WM_USER + 531}, {"60000", WM_USER + 532},
                 {"99999", WM_USER + 514}};
    for (const Case& c : cases) {
        const EngineResultCode* r = FindResultCode(c.code);
        // The assertion leaves the test on null, so the lines below can dereference r.
        ASSERT_NE(nullptr, r) << c.code;
        EXPECT_EQ(c.message, r->message) << c.code;
        // 14 characters are compared: 7 for "Recv : ", 5 for the code and 2 for " (". The closing
        // words are checked separately for a few codes.
        EXPECT_EQ(0, std::strncmp(r->log, (std::string("Recv : ") + c.code + " (").c_str(), 14)) << r->log;
    }
    EXPECT_STREQ("Recv : 11000 (\x83\x7C\x81\x5B\x83\x59\x89\xF0\x8F\x9C Success)", FindResultCode("11000")->log)
        << "Shift-JIS words";
    // The space after \x59 ends the hex escape. Without it the F of Fail would be read as another
    // hex digit.
    EXPECT_STREQ("Recv : 12001 (\x83\x7C\x81\x5B\x83\x59 Fail)", FindResultCode("12001")->log);
    EXPECT_STREQ("Recv : 99999 (Session error)", FindResultCode("99999")->log);
    // The code must match in full: a shorter or longer number, a trailing blank and empty text all
    // give null.
    for (const char* no : {"41000", "1000", "100000", "10000 ", ""}) EXPECT_EQ(nullptr, FindResultCode(no)) << no;
}

TEST(EngineNotifyRules, MaxConnectionNumber) {
    WORD n = 9;
    EXPECT_TRUE(ParseMaxConnection("Err0122:(4)", &n));
    EXPECT_EQ(4, n);
    EXPECT_TRUE(ParseMaxConnection("Err0122: too many (12) sessions (3)", &n));
    EXPECT_EQ(12, n) << "between the first ( and the first )";
    // Empty parentheses still count as found, so the call succeeds and writes 0.
    EXPECT_TRUE(ParseMaxConnection("Err0122:()", &n));
    EXPECT_EQ(0, n);
    // A fresh value makes it visible that a failed parse leaves the output alone.
    n = 7;
    EXPECT_FALSE(ParseMaxConnection("Err0122: no parentheses", &n));
    EXPECT_EQ(7, n) << "kept";
    EXPECT_TRUE(ParseMaxConnection("Err0122:)5(", &n));
    EXPECT_EQ(0, n) << "a ) before the ( holds no number";
}

TEST(EngineNotifyRules, ResolutionCodesAndAspect) {
    // The high byte is the width divided by 8 and the low byte the height divided by 8: 1024 / 8 =
    // 0x80 and 768 / 8 = 0x60.
    EXPECT_EQ(0x8060, ResolutionCodeOf(1024, 768));
    EXPECT_EQ(0xA05A, ResolutionCodeOf(1280, 720));
    EXPECT_EQ(0xA064, ResolutionCodeOf(1280, 800));
    EXPECT_EQ(0xF087, ResolutionCodeOf(1920, 1080));
    EXPECT_EQ(0x503C, ResolutionCodeOf(640, 480));
    // The same arithmetic would give 0x644B here, but this size is not among the supported ones
    // and yields 0.
    EXPECT_EQ(0, ResolutionCodeOf(800, 600));
    // Without a switcher the resolution code picks the aspect, and 6 or -1 gives none. With a
    // switcher its own code is used instead; code 0 falls back to the given width and height,
    // which are returned unreduced as 1366 and 768.
    struct Case {
        int switcher, resolution, switcherCode, width, height;
        bool test;
        int a, b;
    } cases[] = {
        {0, 0, 0, 0, 0, true, 4, 3},      {0, 3, 0, 0, 0, true, 4, 3},         {0, 2, 0, 0, 0, true, 16, 10},
        {0, 5, 0, 0, 0, true, 16, 9},     {0, 6, 0, 0, 0, false, 0, 0},        {0, -1, 0, 0, 0, false, 0, 0},
        {1, 0, 0x503C, 0, 0, true, 4, 3}, {1, 0, 0xF087, 0, 0, true, 16, 9},   {1, 0, 0xA064, 0, 0, true, 16, 10},
        {1, 0, 0, 1366, 768, true, 1366, 768}, {1, 0, 0xFFFF, 0, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        stConnectIpData t = Target("10.0.0.1", 0x1234, 0xFFFF, c.switcher);
        t.nResolutionCode = c.resolution;
        t.nSwitcherResolution = c.switcherCode;
        t.nSwitcherWidth = c.width;
        t.nSwitcherHeight = c.height;
        int a = 0, b = 0;
        EXPECT_EQ(c.test, TargetAspect(t, &a, &b)) << c.switcher << "/" << c.resolution << "/" << c.switcherCode;
        // Both numbers are packed into one value, which stays unambiguous while b is below 1000.
        // After a false result a and b are not checked.
        if (c.test) EXPECT_EQ(c.a * 1000 + c.b, a * 1000 + b);
    }
}

TEST(EngineNotifyRules, TakeoverDetailCodes) {
    DWORD own;
    ParseDottedAddress("10.0.0.1", &own);
    // The detail depends on whether the own address is in the list and on the switcher flags, the
    // last argument of Target. Own without switcher gives 0, or 2 beside a switcher; own with
    // switcher gives 5 beside a plain target, or 4 beside another switcher. If the own address is
    // absent, all plain gives 6 and all switchers 7. A mixed list without it, an empty list and
    // the own address listed twice give 0xFF.
    struct Case {
        std::vector<stConnectIpData> targets;
        BYTE detail;
    } cases[] = {
        {{Target("10.0.0.1", 1, 1, 0), Target("10.0.0.2", 1, 1, 0)}, 0},
        {{Target("10.0.0.1", 1, 1, 0), Target("10.0.0.2", 1, 1, 1)}, 2},
        {{Target("10.0.0.1", 1, 1, 1), Target("10.0.0.2", 1, 1, 0)}, 5},
        {{Target("10.0.0.1", 1, 1, 1), Target("10.0.0.2", 1, 1, 1)}, 4},
        {{Target("10.0.0.2", 1, 1, 0), Target("10.0.0.3", 1, 1, 0)}, 6},
        {{Target("10.0.0.2", 1, 1, 1)}, 7},
        {{Target("10.0.0.2", 1, 1, 0), Target("10.0.0.3", 1, 1, 1)}, 0xFF},
        {{}, 0xFF},
        {{Target("10.0.0.1", 1, 1, 0), Target("10.0.0.1", 1, 1, 1)}, 0xFF},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
        EXPECT_EQ(cases[i].detail, TakeoverDetail(cases[i].targets, own)) << "case " << i;
}

TEST(EngineNotifyRules, SlotLabels) {
    EXPECT_EQ("\n\n\n\nAlexander Hamilton\n\n10.0.0.5", PresenterSlotLabel("Alexander Hamilton", "10.0.0.5"));
    // The position label keeps the first 10 characters of the name, here "Alexander " with its
    // trailing space, while the presenter label above keeps the whole name.
    EXPECT_EQ("\nAlexander \n\n10.0.0.5", PositionSlotLabel("Alexander Hamilton", "10.0.0.5"));
    // With both parts empty the label is empty too, without the line breaks.
    EXPECT_EQ("", PresenterSlotLabel("", ""));
    EXPECT_EQ("", PositionSlotLabel("", ""));
    // An empty name alone keeps its line: one break before it and two after it make three.
    EXPECT_EQ("\n\n\n10.0.0.5", PositionSlotLabel("", "10.0.0.5"));
}
