// The passcode decoder against passcodes that the stand-in projector shows.
#include "TestSupport.h"
#include "app/Orbicast5Dlg.h"
#include "wizard/PasscodeFormat.h"
#include <gtest/gtest.h>
#include <cstring>
#include <vector>

namespace {
// The passcode the stand-in projector shows for its address and script, without dashes.
std::string ShownPasscode(const std::string& address, const std::vector<std::string>& script) {
    // The folder holds the script that the child process reads, so it has to last until the child
    // is done; it goes when the function returns.
    ScopedTempDir dir;
    std::string scriptText;
    for (const std::string& line : script) scriptText += line + "\n";
    WriteFileText(dir.file("script.txt"), scriptText);
    std::string cmd = "\"" + ProgramFolder() + "ProjectorSim.exe\" " + address + " --passcode --script \"" +
                      dir.file("script.txt") + "\"";
    // TRUE makes both pipe ends inheritable, which the child needs for its output. The read end is
    // then taken out of inheritance, as it belongs to this process alone.
    SECURITY_ATTRIBUTES sa{sizeof(sa), nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    // An empty result fails the callers' check for 12 characters, so a failed pipe shows up as a
    // test failure.
    if (!::CreatePipe(&readEnd, &writeEnd, &sa, 0)) return "";
    ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA si{};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = si.hStdError = writeEnd;
    PROCESS_INFORMATION pi{};
    // CreateProcessA takes a non-const command line, so it gets a writable copy with its own
    // terminating null.
    std::vector<char> line(cmd.begin(), cmd.end());
    line.push_back('\0');
    BOOL started = ::CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr,
                                    &si, &pi);
    ::CloseHandle(writeEnd);
    // Reading ends when ReadFile fails or returns nothing, which happens once no write handle is
    // left. That is why this process closes its own writeEnd first: with it open, the loop would
    // wait forever after the child had exited.
    std::string out;
    char buf[256];
    DWORD n = 0;
    while (started && ::ReadFile(readEnd, buf, sizeof(buf), &n, nullptr) && n > 0) out.append(buf, n);
    ::CloseHandle(readEnd);
    if (started) {
        ::WaitForSingleObject(pi.hProcess, 5000);
        ::CloseHandle(pi.hProcess);
        ::CloseHandle(pi.hThread);
    }
    // "passcode " is 9 characters long and the shown form 14: three groups of four and two dashes.
    // Output too short for that is returned behind "out: ", so that the callers' size check prints
    // what the program said.
    size_t at = out.find("passcode ");
    if (at == std::string::npos || out.size() < at + 9 + 14) return "out: " + out;
    std::string shown = out.substr(at + 9, 14);
    std::string code;
    for (char c : shown)
        if (c != '-') code += c;
    return code;
}

std::string Lower(std::string s) {
    // The cast keeps a negative char from reaching tolower, whose behaviour is undefined for such
    // values.
    for (char& c : s) c = (char)::tolower((unsigned char)c);
    return s;
}

// The character of the table whose value differs from c's by the given bits.
char Flip(char c, int bits) {
    // A character's value is its position in the table, 0 to 31, or five bits. XOR on the position
    // flips just the bits asked for: position 6 with bits 4 gives position 2. A character outside
    // the table comes back unchanged.
    const char* at = std::strchr(kPasscodeTable, c);
    return at ? kPasscodeTable[((at - kPasscodeTable) ^ bits) & 31] : c;
}

struct Case {
    const char* address;
    std::vector<std::string> script;
    PasscodeWord a, b, c, ssid, subnet, thirdFlag, thirdCode;
};

void ExpectFields(const Case& c, const stPasscodeInfo& info) {
    // 16 bytes hold the longest dotted address, 15 characters, and the terminating null.
    char dotted[16];
    std::snprintf(dotted, sizeof(dotted), "%d.%d.%d.%d", info.byAddress[0], info.byAddress[1], info.byAddress[2],
                  info.byAddress[3]);
    EXPECT_STREQ(c.address, dotted);
    EXPECT_EQ(c.a, info.wFlagA);
    EXPECT_EQ(c.b, info.wFlagB);
    EXPECT_EQ(c.c, info.wFlagC);
    EXPECT_EQ(c.ssid, info.wSSIDCode);
    EXPECT_EQ(c.subnet, info.wSubnetClass);
    EXPECT_EQ(c.thirdFlag, info.wThirdFlag);
    EXPECT_EQ(c.thirdCode, info.wThirdCode);
}
}  // namespace

TEST(Passcode, ThePassCodesTheStandInShowsDecodeToItsAddressAndSettingsInEitherCase) {
    // An empty script expects subnet class 2 and zero elsewhere, so a row lists only what differs
    // from that. In the second row, flags 101 mean A and C set and B clear, and the class is 0.
    // The last row names no subnet and expects 2 again.
    const Case cases[] = {
        {"192.168.1.10", {}, 0, 0, 0, 0, 2, 0, 0},
        {"10.0.0.1", {"passcode|subnet|0", "passcode|flags|101", "passcode|ssid|5"}, 1, 0, 1, 5, 0, 0, 0},
        {"172.16.254.3", {"passcode|subnet|1", "passcode|flags|010", "passcode|ssid|7", "passcode|third|1|5"}, 0, 1,
         0, 7, 1, 1, 5},
        {"255.255.255.255", {"passcode|subnet|3", "passcode|flags|111", "passcode|third|0|7"}, 1, 1, 1, 0, 3, 0, 7},
        {"0.0.0.0", {"passcode|ssid|3", "passcode|third|1|0"}, 0, 0, 0, 3, 2, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        std::string code = ShownPasscode(c.address, c.script);
        ASSERT_EQ(12u, code.size()) << code;
        for (const std::string& text : {code, Lower(code)}) {
            // A new zeroed record for each spelling keeps the upper-case result from standing in
            // for the lower-case one.
            stPasscodeInfo info{};
            ASSERT_EQ(1, DecodePasscode(text, &info)) << text;
            ExpectFields(c, info);
        }
    }
}

// Passcodes worked out by hand from the format's rules, apart from the
// encoder: a mistake made alike in both directions does not pass here.
TEST(Passcode, PasscodesWorkedOutApartFromTheEncoderDecodeToTheirFields) {
    struct Known {
        const char* code;
        Case fields;
    };
    const Known known[] = {
        {"WJCE-CACG-BGRK", {"192.168.1.10", {}, 0, 0, 0, 0, 2, 0, 0}},
        {"AVFC-AAAB-BXNV", {"10.0.0.1", {}, 1, 0, 1, 5, 0, 0, 0}},
        {"PYWK-7LSF-5W38", {"172.16.254.3", {}, 0, 1, 0, 7, 1, 1, 5}},
        {"97M9-9999-QDVP", {"255.255.255.255", {}, 1, 1, 1, 0, 3, 0, 7}},
        {"ALSA-AAAA-STJ4", {"0.0.0.0", {}, 0, 0, 0, 3, 2, 1, 0}},
        {"AAJA-LABS-AM3Q", {"1.2.3.4", {}, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Known& k : known) {
        SCOPED_TRACE(k.code);
        std::string text;
        // The codes are written with dashes for reading, while the decoder is given the 12 bare
        // characters.
        for (const char* p = k.code; *p; ++p)
            if (*p != '-') text += *p;
        stPasscodeInfo info{};
        ASSERT_EQ(1, DecodePasscode(text, &info));
        ExpectFields(k.fields, info);
    }
}

TEST(Passcode, AFlippedCheckBitSsidCodeSixAChangedThirdGroupAStrangeCharacterOrElevenCharactersAreRefused) {
    // The third group carries flag 1 and code 2 here, so the rows that change them start from
    // values other than zero.
    std::string good = ShownPasscode("192.168.1.10", {"passcode|third|1|2"});
    ASSERT_EQ(12u, good.size()) << good;
    std::string ssid6 = ShownPasscode("192.168.1.10", {"passcode|ssid|6"});
    ASSERT_EQ(12u, ssid6.size()) << ssid6;
    // Works on a copy of good and replaces a single character, so each row built with it has one
    // cause for refusal. Indexes 0 to 3 are the first group, 4 to 7 the second and 8 to 11 the
    // third.
    auto with = [&](size_t at, char c) {
        std::string s = good;
        s[at] = c;
        return s;
    };
    struct Refused {
        const char* why;
        std::string text;
    } refused[] = {
        {"lowest check bit flipped", with(11, Flip(good[11], 1))},
        {"a check bit in the middle flipped", with(10, Flip(good[10], 4))},
        {"ssid code 6 with its check made for it", ssid6},
        {"third group's flag changed, check kept", with(8, Flip(good[8], 16))},
        {"third group's code changed, check kept", with(8, Flip(good[8], 2))},
        {"a data bit of group 1 flipped", with(0, Flip(good[0], 1))},
        {"I is not in the table", with(3, 'I')},
        {"zero is not in the table", with(5, '0')},
        {"O is not in the table", with(9, 'O')},
        {"a space", with(0, ' ')},
        {"11 characters", good.substr(0, 11)},
        {"empty", ""},
    };
    stPasscodeInfo untouched;
    // A pattern other than zero makes a stray write visible; in a zeroed record, a decoder that
    // stored zeros before refusing would go unnoticed.
    std::memset(&untouched, 0x5A, sizeof(untouched));
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.why);
        stPasscodeInfo info = untouched;
        EXPECT_EQ(0, DecodePasscode(r.text, &info)) << r.text;
        EXPECT_EQ(0, std::memcmp(&info, &untouched, sizeof(info))) << "left as it was";
    }
    // The unaltered passcode must still decode, which shows that the refusals above come from the
    // changes made to it.
    stPasscodeInfo info{};
    EXPECT_EQ(1, DecodePasscode(good, &info));
    EXPECT_EQ(1, DecodePasscode(good + "EXTRA", &info)) << "only the first 12 characters count";
}

TEST(Passcode, AnalyzePasscodeDecodesTheStoredPasscodeAndLeavesTheRecordOnRefusal) {
    COrbicast5Dlg dlg;
    // The passcode is stored in the dialog object, which needs no window for this test.
    dlg.m_strPasscode = ShownPasscode("10.20.30.40", {"passcode|subnet|1", "passcode|flags|100"});
    stPasscodeInfo info{};
    ASSERT_EQ(1, dlg.AnalyzePasscode(&info));
    EXPECT_EQ(10, info.byAddress[0]);
    EXPECT_EQ(40, info.byAddress[3]);
    EXPECT_EQ(1, info.wSubnetClass);
    EXPECT_EQ(1, info.wFlagA);

    // The copy holds a successful decode. Erasing from index 11 leaves 11 characters, and the
    // refused call must keep the earlier result byte for byte.
    stPasscodeInfo kept = info;
    dlg.m_strPasscode.erase(11);
    EXPECT_EQ(0, dlg.AnalyzePasscode(&info));
    EXPECT_EQ(0, std::memcmp(&info, &kept, sizeof(info)));
}
