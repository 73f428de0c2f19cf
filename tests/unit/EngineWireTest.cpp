/*
 * Checks the text protocol between the program and its engine process: outgoing text to bytes,
 * received bytes to lines, lines to fields, keywords to numbers, and the ready-made commands with
 * their log lines. Nearly all tests walk a table of cases and print the case on a failure. The
 * framer keeps unfinished input between Feed calls, so each trial starts with a framer of its own.
 * The last test covers the rule for ending engine processes, fed with plain values so that no
 * process has to run.
 */
#include "link/EngineProcess.h"
#include "link/EngineWire.h"
#include "../support/LoopbackPeer.h"
#include <gtest/gtest.h>

namespace {
// The length is given because a string built from the bare literal would stop at the first NUL and
// be empty.
const std::string kNul("\0\0", 2);

// Feeds bytes to one framer in pieces and gathers the lines of all calls. The cuts are byte
// offsets into the whole text and must ascend: end - start is unsigned and would wrap to a huge
// length otherwise.
std::vector<std::string> FeedInPieces(const std::string& bytes, const std::vector<size_t>& cuts) {
    CEngineFramer framer;
    std::vector<std::string> lines;
    size_t start = 0;
    std::vector<size_t> ends = cuts;
    // The end of the text is the last cut, so an empty list of cuts means a single read.
    ends.push_back(bytes.size());
    for (size_t end : ends) {
        for (const std::string& l : framer.Feed(bytes.data() + start, end - start)) lines.push_back(l);
        start = end;
    }
    return lines;
}
}  // namespace

TEST(EngineWire, EncodesUtf16LeWithTerminatingNul) {
    EXPECT_EQ(Utf16Units("Audio\t1") + kNul, EncodeEngineMessage("Audio\t1"));
    // An empty text gives no bytes at all, not a lone terminator.
    EXPECT_EQ("", EncodeEngineMessage(""));
    // A character of the ANSI code page above ASCII becomes its UTF-16 unit.
    EXPECT_EQ(std::string("\xE9\0\0\0", 4), EncodeEngineMessage("\xE9"));
}

TEST(EngineWire, FramerReassemblesMessagesAcrossReads) {
    const std::string wire = Utf16Units("ConnectAt\t10.0.0.1") + kNul + Utf16Units("10000") + kNul;
    // The wire is 50 bytes: 18 characters make 36, the terminator 2, "10000" another 10 and its
    // terminator 2. Offset 7 therefore splits a two-byte unit, and offset 37 parts bytes 36 and
    // 37, the two halves of the first terminator.
    struct Case {
        const char* what;
        std::vector<size_t> cuts;
    } cases[] = {
        {"one read", {}},
        {"cut inside the keyword", {6}},
        {"cut after an odd byte", {7}},
        {"cut between the two NUL bytes", {36 + 1}},
        {"every byte apart", {}},
    };
    // Fills the last row, found by its index 4, with the offsets 1 to 49, which gives 50 reads of
    // one byte. A row added before it would shift that index.
    for (size_t k = 1; k < wire.size(); ++k) cases[4].cuts.push_back(k);
    for (const Case& c : cases) {
        std::vector<std::string> lines = FeedInPieces(wire, c.cuts);
        ASSERT_EQ(2u, lines.size()) << c.what;
        EXPECT_EQ("ConnectAt\t10.0.0.1", lines[0]) << c.what;
        EXPECT_EQ("10000", lines[1]) << c.what;
    }
}

TEST(EngineWire, FramerKeepsAnUnfinishedMessageAndSplitsAtLineFeeds) {
    CEngineFramer framer;
    std::string part = Utf16Units("Name\tPJ");
    EXPECT_TRUE(framer.Feed(part.data(), part.size()).empty());
    // Pending counts characters, not bytes: 14 bytes went in and 7 characters wait.
    EXPECT_EQ(7u, framer.Pending());
    // The first line feed ends the waiting "Name\tPJ" and the second ends an empty line. The first
    // NUL ends "Status1" and the second an empty message, so two lines come out of four ends.
    std::string rest = Utf16Units("\n\nStatus1") + kNul + kNul;
    std::vector<std::string> lines = framer.Feed(rest.data(), rest.size());
    ASSERT_EQ(2u, lines.size()) << "line feeds split, empty lines and empty messages vanish";
    EXPECT_EQ("Name\tPJ", lines[0]);
    EXPECT_EQ("Status1", lines[1]);
    EXPECT_EQ(0u, framer.Pending());
}

TEST(EngineWire, FramerCutsOverLongLinesAndStaysInStep) {
    // Both cuts are odd, so the long text is also split inside a unit. What exceeds the limit is
    // dropped up to the terminator; were it returned as a further line, there would be more than
    // two.
    std::string wire = Utf16Units(std::string(3000, 'x')) + kNul + Utf16Units("ok") + kNul;
    std::vector<std::string> lines = FeedInPieces(wire, {1001, 4001});
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ(std::string(kEngineLineLimit, 'x'), lines[0]);
    EXPECT_EQ("ok", lines[1]);
    // Longer than the pending store: the message is cut, the next one still parses.
    wire = Utf16Units(std::string(20000, 'y')) + kNul + Utf16Units("next") + kNul;
    // The wire is 40012 bytes: four reads of 8192 and one of 7244, which holds the end of the long
    // message and all of "next".
    lines = FeedInPieces(wire, {8192, 16384, 24576, 32768});
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ(kEngineLineLimit, lines[0].size());
    EXPECT_EQ("next", lines[1]);
}

// An empty field leaves no trace, so fields after it move up: in the second row "name" is field 1,
// not 2. A caller cannot tell an empty field from a missing one.
TEST(EngineWire, FieldsSplitAtTabsAndConsecutiveTabsCollapse) {
    struct Case {
        const char* line;
        std::vector<std::string> fields;
    } cases[] = {
        {"ConnectAt\t10.0.0.1", {"ConnectAt", "10.0.0.1"}},
        {"UpdateClientList\t\tname\t1", {"UpdateClientList", "name", "1"}},
        {"\tName\tPJ", {"Name", "PJ"}},
        {"ExitConference\t", {"ExitConference"}},
        {"\t\t", {}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.fields, SplitEngineFields(c.line)) << c.line;
}

TEST(EngineWire, KeywordsMatchExactlyInDispatchOrder) {
    struct Case {
        const char* keyword;
        // The position in kEngineKeywords counted from 1; 0 stands for an unknown keyword.
        int index;
    } cases[] = {
        {"ConnectAt", 1},
        {"connectat", 0},
        {"ConnectAtX", 0},
        {"UpdateSessionList", 16},
        {"UpdateSessionList_End", 17},
        {"10000", 21},
        {"99999", 36},
        {"Err0122:", 37},
        {"Err0122:(3) max", 37},
        {"Err0122", 0},
        {"PasswordInvalid", 38},
        {"PasswordInvalidXYZ", 38},
        {"OutputResolutionChange", 44},
        {"", 0},
    };
    // Two entries match as a prefix, "Err0122:" (37) and "PasswordInvalid" (38), so text may
    // follow them directly. The others need the whole word, which keeps "UpdateSessionList_End" at
    // 17 instead of falling to 16.
    for (const Case& c : cases) EXPECT_EQ(c.index, EngineKeywordIndex(c.keyword)) << c.keyword;
    // Also shows that no table entry is caught by an earlier one, which a new prefix entry could
    // cause.
    for (int i = 0; i < 44; ++i) EXPECT_EQ(i + 1, EngineKeywordIndex(kEngineKeywords[i])) << kEngineKeywords[i];
}

// The text goes to the engine with tabs between fields; the log line is for reading and may hold
// less, as with the password of Connect and the address of SetConfCtrl. The "#" before the
// password keeps that field present when the password is empty, since a trailing tab alone yields
// no field. The Quality rows for 60 and 100 show that the final 60 is fixed and not the argument.
TEST(EngineWire, CommandsHaveTheirTextAndLogLine) {
    struct Case {
        EngineCommand command;
        const char* text;
        const char* log;
    } cases[] = {
        {EngineConnectCommand("10.0.0.1", "FFFF", 1, 0, "Ann", ""), "Connect\t10.0.0.1\tFFFF\t1\t0\tAnn\t#",
         "Send : Connect(10.0.0.1, FFFF, 1, 0, Ann)"},
        {EngineConnectCommand("10.0.0.1", "1234", 0, 1, "Ann", "secret"), "Connect\t10.0.0.1\t1234\t0\t1\tAnn\t#secret",
         "Send : Connect(10.0.0.1, 1234, 0, 1, Ann)"},
        {EngineStatusCommand(2, "10.0.0.2"), "Status2\t10.0.0.2", "Send : Status2(10.0.0.2)"},
        {EngineGetModeratorCommand("10.0.0.2"), "GetModerator\t10.0.0.2", "Send : GetModerator(10.0.0.2)"},
        {EngineNameCommand("10.0.0.2"), "Name\t10.0.0.2", "Send : Name(10.0.0.2)"},
        {EnginePlayCommand("10.0.0.1;10.0.0.2", 1), "Play\t10.0.0.1;10.0.0.2\t1", "Send : Play(10.0.0.1;10.0.0.2, 1)"},
        {EnginePlayCommand("10.0.0.1", 6), "Play\t10.0.0.1\t6", "Send : Play(10.0.0.1, 6)"},
        {EnginePauseCommand(1), "Pause\t1", "Send : Pause(1)"},
        {EngineStopCommand("10.0.0.1"), "Stop\t10.0.0.1", "Send : Stop(10.0.0.1)"},
        {EngineSetModeratorCommand("10.0.0.1", 0), "SetModerator\t10.0.0.1\t0", "Send : SetModerator(10.0.0.1, 0)"},
        {EngineSetConfCtrlCommand(1, "10.0.0.1"), "SetConfCtrl\t1\t10.0.0.1", "Send : SetConfCtrl(1)"},
        // Longer than 32 characters with the longest address field.
        {EngineSetConfCtrlCommand(0, "192.168.100.200.255"), "SetConfCtrl\t0\t192.168.100.200.255", "Send : SetConfCtrl(0)"},
        {EngineModeratorPlayCommand("10.0.0.9", 0), "ModeratorPlay\t10.0.0.9\t0", "Send : ModeratorPlay(10.0.0.9, 0)"},
        {EngineDisconnectCommand("10.0.0.1"), "Disconnect\t10.0.0.1", "Send : Disconnect(10.0.0.1)"},
        {EngineExitAppCommand(), "ExitApp", "Send : ExitApp"},
        {EngineOptionCommand("10.0.0.1", 1, 1, "Bob"), "Option\t10.0.0.1\t1\t1\tBob", "Send : Option (10.0.0.1, 1, 1, Bob)"},
        {EngineQualityCommand(60), "Quality\t60\t0\t60", "Send : Quality (60, 0, 60)"},
        {EngineQualityCommand(100), "Quality\t100\t0\t60", "Send : Quality (100, 0, 60)"},
        {EngineAudioCommand(1), "Audio\t1", "Send : Audio (1)"},
        {EngineLayeredCommand(0), "Layered\t0", "Send : Layered (0)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.text, c.command.text);
        EXPECT_EQ(c.log, c.command.log);
    }
}

TEST(EngineWire, UserTextsCannotSplitOrForgeFields) {
    // Each tab, CR, LF or NUL turns into one space, so CR LF leaves two. The password needs its
    // length of 5 because of the NUL inside it.
    EngineCommand connect = EngineConnectCommand("10.0.0.1", "12\t4", 0, 1, "A\tB\r\nC", std::string("p\tw\0x", 5));
    EXPECT_EQ("Connect\t10.0.0.1\t12 4\t0\t1\tA B  C\t#p w x", connect.text);
    // Keyword, address, passcode, two flags, name and password: a tab let through from a user's
    // text would raise the count.
    EXPECT_EQ(7u, SplitEngineFields(connect.text).size());
    EXPECT_EQ(std::string::npos, connect.log.find("p w")) << "the password is never logged";
    EngineCommand option = EngineOptionCommand("10.0.0.1", 0, 1, "Eve\t1\t1\tX");
    EXPECT_EQ("Option\t10.0.0.1\t0\t1\tEve 1 1 X", option.text);
    // Longer than the panel allows: cut to 20 characters, passcode to 4, password to 15.
    EngineCommand longer = EngineConnectCommand("10.0.0.1", "123456", 0, 0, std::string(25, 'u'), std::string(20, 'p'));
    // The "#" does not count towards the 15 characters of the password.
    EXPECT_EQ("Connect\t10.0.0.1\t1234\t0\t0\t" + std::string(20, 'u') + "\t#" + std::string(15, 'p'), longer.text);
}

TEST(EngineProcess, OnlyExactNamesOfOurOwnOrOurSessionAreEnded) {
    struct Case {
        const char* file;
        // The process looked at and the one the program started itself; 0 when it started none.
        DWORD pid, started;
        bool sameSession, end;
    } cases[] = {
        {"Vudorevid.exe", 40, 0, true, true},
        {"Vudorevid.exe", 40, 0, false, false},   // another user's copy
        {"Vudorevid.exe", 40, 40, false, true},   // the one we started
        {"Vudorevid.exe", 41, 40, false, false},
        {"vudorevid.exe", 40, 40, true, false},   // names compare exactly
        {"Vudorevid.exe.bak", 40, 0, true, false},
    };
    // The exact name is required first. After that either the matching process id or the same
    // session is enough, so the third row ends a process of another session and the fourth does
    // not.
    for (const Case& c : cases)
        EXPECT_EQ(c.end, ShouldEndProcess(c.file, "Vudorevid.exe", c.pid, c.started, c.sameSession)) << c.file << " " << c.pid;
}
