#pragma once
// The engine link's text rules, apart from sockets: message framing in both
// directions, field splitting, keyword lookup and command formatting.
#include <string>
#include <vector>

// Longest received line kept; the rest of a longer line is cut off.
constexpr size_t kEngineLineLimit = 2047;

// One text for the wire: UTF-16LE code units of the ANSI text, then one NUL
// code unit. Empty when the conversion yields nothing. (EngineText.cpp, with
// the framer's conversion: both use the system code page.)
std::string EncodeEngineMessage(const std::string& ansi);

// Received bytes to messages, apart from their text: UTF-16LE code units
// up to a NUL code unit, put together across reads; an odd last byte waits
// for the next read. An over-long message keeps its first units only.
class CEngineMessageFramer {
public:
    // Hands back the code units of each message the bytes finish, in order.
    std::vector<std::u16string> Feed(const char* bytes, size_t count);
    // Code units of an unfinished message.
    size_t Pending() const { return m_units.size(); }

private:
    std::u16string m_units;
    bool m_hasOddByte = false;
    unsigned char m_oddByte = 0;
};

// A message's ANSI text to lines: a line feed ends a line, empty lines are
// dropped and each line is cut to kEngineLineLimit.
std::vector<std::string> SplitEngineLines(const std::string& text);

// Received bytes to lines: the messages, converted from UTF-16 to the ANSI
// code page, then split into lines.
class CEngineFramer {
public:
    // Hands back the complete lines the bytes finish, in order.
    std::vector<std::string> Feed(const char* bytes, size_t count);
    // Code units of an unfinished message (tests).
    size_t Pending() const { return m_messages.Pending(); }

private:
    CEngineMessageFramer m_messages;
};

// TAB-separated fields; empty fields are skipped, so consecutive TABs collapse.
std::vector<std::string> SplitEngineFields(const std::string& line);

// Position 1 to 44 of a keyword in the dispatch order, 0 when none matches.
// "Err0122:" and "PasswordInvalid" match as prefixes.
int EngineKeywordIndex(const std::string& keyword);
extern const char* const kEngineKeywords[44];

// A user-given text placed in one field: TAB, CR, LF and NUL become blanks,
// and the text is cut to at most maxChars characters.
std::string EngineFieldText(const std::string& text, size_t maxChars);

// One command: the text to send and its send log line.
struct EngineCommand {
    std::string text;
    std::string log;
};

EngineCommand EngineConnectCommand(const std::string& address, const std::string& passcode, int presenterMode,
                                   int showUserName, const std::string& userName, const std::string& password);
// kind 1, 2, 3: "Status1" to "Status3".
EngineCommand EngineStatusCommand(int kind, const std::string& address);
EngineCommand EngineGetModeratorCommand(const std::string& address);
EngineCommand EngineNameCommand(const std::string& address);
// display code 1, 4 to 7; address may be a ";"-joined list.
EngineCommand EnginePlayCommand(const std::string& address, int displayCode);
EngineCommand EnginePauseCommand(int pause);
EngineCommand EngineStopCommand(const std::string& address);
EngineCommand EngineSetModeratorCommand(const std::string& address, int on);
EngineCommand EngineSetConfCtrlCommand(int on, const std::string& address);
// display code 0, 1, 4 to 7
EngineCommand EngineModeratorPlayCommand(const std::string& address, int displayCode);
EngineCommand EngineDisconnectCommand(const std::string& address);
EngineCommand EngineExitAppCommand();
EngineCommand EngineOptionCommand(const std::string& address, int presenterMode, int showUserName,
                                  const std::string& userName);
EngineCommand EngineQualityCommand(int value);
EngineCommand EngineAudioCommand(int on);
EngineCommand EngineLayeredCommand(int on);
