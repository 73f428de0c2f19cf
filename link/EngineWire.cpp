/*
 * Cuts the engine's byte stream into messages, lines and fields, and builds the commands sent
 * back. Incoming bytes become NUL-ended messages in CEngineMessageFramer::Feed, then
 * SplitEngineLines and SplitEngineFields divide the text, and EngineKeywordIndex finds the place
 * of the first field in the keyword table. Each command builder returns a pair, the tab-separated
 * text for the engine and a readable line for the log. The framer alone carries state from one
 * call to the next.
 */
#include "EngineWire.h"
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {
// Longest unfinished message kept while waiting for its NUL.
constexpr size_t kPendingLimit = 8192;
constexpr size_t kShortCommand = 128;  // 127 characters and the NUL
constexpr size_t kLongCommand = 512;   // Connect, Play, Stop
constexpr size_t kUserNameChars = 20;
constexpr size_t kPasscodeChars = 4;
constexpr size_t kPasswordChars = 15;

// Output longer than size - 1 characters is cut, not refused, so size sets the longest command.
std::string Format(size_t size, const char* format, ...) {
    std::vector<char> buf(size, '\0');
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf.data(), size, format, args);
    va_end(args);
    return std::string(buf.data());
}

}  // namespace

// The order is a contract with the case numbers in HandleEngineLine, and the length 44 is repeated
// in EngineKeywordIndex.
const char* const kEngineKeywords[44] = {
    "ConnectAt", "Disconnect", "Status1", "Name", "PresenterMode", "SetNwPresenPsWd_OK",
    "SetNwPresenPsWd_Failed", "SetNwPresenPsWd_PsWdInvalid", "SetModerator_OK", "SetModerator_NG",
    "GetModerator", "ModeratorNotify", "UserName", "UpdateUserNameNotify", "UpdateSessionList_Start",
    "UpdateSessionList", "UpdateSessionList_End", "UpdateClientList_Start", "UpdateClientList",
    "UpdateClientList_End", "10000", "10001", "10002", "10003", "11000", "11001", "12000", "12001", "20000",
    "20001", "30000", "40000", "50000", "50001", "60000", "99999", "Err0122:", "PasswordInvalid", "41000",
    "SetConfCtrlMode_ON", "SetConfCtrlMode_OFF", "EnterConference", "ExitConference",
    "OutputResolutionChange"};

// Empty lines are skipped, so "a\n\nb" gives two lines. A line above kEngineLineLimit is cut and
// its rest dropped. The last line needs no line feed: end is then the text size, and start moves
// past it to end the loop.
std::vector<std::string> SplitEngineLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) lines.push_back(text.substr(start, std::min(end - start, kEngineLineLimit)));
        start = end + 1;
    }
    return lines;
}

// A read may stop anywhere, even between the two bytes of a unit, so the unfinished message and an
// odd byte are kept for the next call. If 41 comes alone and 00 00 00 follows, the first call
// returns nothing and the second returns "A". The same object has to be fed the stream's bytes in
// order.
std::vector<std::u16string> CEngineMessageFramer::Feed(const char* bytes, size_t count) {
    std::vector<std::u16string> messages;
    size_t i = 0;
    auto take = [&](char16_t unit) {
        if (unit == u'\0') {
            messages.push_back(std::move(m_units));
            // A moved-from string has no guaranteed content, so it is cleared before the next
            // message starts.
            m_units.clear();
        } else if (m_units.size() < kPendingLimit) {
            m_units.push_back(unit);
        }  // the rest of an over-long message is dropped up to its NUL
    };
    // The kept byte is the low half and the first new byte the high half. An empty read leaves it
    // waiting.
    if (m_hasOddByte && count > 0) {
        take((char16_t)(m_oddByte | ((unsigned char)bytes[0] << 8)));
        m_hasOddByte = false;
        i = 1;
    }
    for (; i + 1 < count; i += 2)
        take((char16_t)((unsigned char)bytes[i] | ((unsigned char)bytes[i + 1] << 8)));
    if (i < count) {
        m_hasOddByte = true;
        m_oddByte = (unsigned char)bytes[i];
    }
    return messages;
}

// Empty fields are dropped, so two tabs in a row count as one and later fields move up. A line of
// tabs alone gives an empty vector, which must not reach HandleEngineLine.
std::vector<std::string> SplitEngineFields(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    while (start <= line.size()) {
        size_t end = line.find('\t', start);
        if (end == std::string::npos) end = line.size();
        if (end > start) fields.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

int EngineKeywordIndex(const std::string& keyword) {
    for (int i = 0; i < 44; ++i) {
        const char* k = kEngineKeywords[i];
        // Entries 36 and 37, "Err0122:" and "PasswordInvalid", match by their beginning, because
        // more text may follow in the same field. The others have to match exactly.
        bool prefix = i == 36 || i == 37;
        if (prefix ? keyword.compare(0, std::strlen(k), k) == 0 : keyword == k) return i + 1;
    }
    return 0;
}

// Separators become blanks, so text from outside cannot start a new field or line or end the
// message early: "a\tb" is sent as "a b". The cut is made first and counts bytes.
std::string EngineFieldText(const std::string& text, size_t maxChars) {
    std::string s = text.substr(0, std::min(text.size(), maxChars));
    for (char& c : s)
        if (c == '\t' || c == '\r' || c == '\n' || c == '\0') c = ' ';
    return s;
}

// The log line carries the same values except the password. The "#" is sent even when the password
// is empty, so the last field always has a character.
EngineCommand EngineConnectCommand(const std::string& address, const std::string& passcode, int presenterMode,
                                   int showUserName, const std::string& userName, const std::string& password) {
    std::string code = EngineFieldText(passcode, kPasscodeChars);
    std::string user = EngineFieldText(userName, kUserNameChars);
    std::string pass = EngineFieldText(password, kPasswordChars);
    return {Format(kLongCommand, "Connect\t%s\t%s\t%d\t%d\t%s\t#%s", address.c_str(), code.c_str(), presenterMode,
                   showUserName, user.c_str(), pass.c_str()),
            Format(kLongCommand, "Send : Connect(%s, %s, %d, %d, %s)", address.c_str(), code.c_str(), presenterMode,
                   showUserName, user.c_str())};
}

// The kind becomes part of the keyword: 2 gives "Status2".
EngineCommand EngineStatusCommand(int kind, const std::string& address) {
    return {Format(kShortCommand, "Status%d\t%s", kind, address.c_str()),
            Format(kShortCommand, "Send : Status%d(%s)", kind, address.c_str())};
}

EngineCommand EngineGetModeratorCommand(const std::string& address) {
    return {Format(kShortCommand, "GetModerator\t%s", address.c_str()),
            Format(kShortCommand, "Send : GetModerator(%s)", address.c_str())};
}

EngineCommand EngineNameCommand(const std::string& address) {
    return {Format(kShortCommand, "Name\t%s", address.c_str()),
            Format(kShortCommand, "Send : Name(%s)", address.c_str())};
}

EngineCommand EnginePlayCommand(const std::string& address, int displayCode) {
    return {Format(kLongCommand, "Play\t%s\t%d", address.c_str(), displayCode),
            Format(kLongCommand, "Send : Play(%s, %d)", address.c_str(), displayCode)};
}

EngineCommand EnginePauseCommand(int pause) {
    return {Format(kShortCommand, "Pause\t%d", pause), Format(kShortCommand, "Send : Pause(%d)", pause)};
}

EngineCommand EngineStopCommand(const std::string& address) {
    return {Format(kLongCommand, "Stop\t%s", address.c_str()),
            Format(kLongCommand, "Send : Stop(%s)", address.c_str())};
}

EngineCommand EngineSetModeratorCommand(const std::string& address, int on) {
    return {Format(kShortCommand, "SetModerator\t%s\t%d", address.c_str(), on),
            Format(kShortCommand, "Send : SetModerator(%s, %d)", address.c_str(), on)};
}

// The flag comes before the address here, the reverse of SetModerator, and the log line leaves the
// address out.
EngineCommand EngineSetConfCtrlCommand(int on, const std::string& address) {
    return {Format(kShortCommand, "SetConfCtrl\t%d\t%s", on, address.c_str()),
            Format(kShortCommand, "Send : SetConfCtrl(%d)", on)};
}

// Takes the same arguments as Play but is held to the short command size.
EngineCommand EngineModeratorPlayCommand(const std::string& address, int displayCode) {
    return {Format(kShortCommand, "ModeratorPlay\t%s\t%d", address.c_str(), displayCode),
            Format(kShortCommand, "Send : ModeratorPlay(%s, %d)", address.c_str(), displayCode)};
}

EngineCommand EngineDisconnectCommand(const std::string& address) {
    return {Format(kShortCommand, "Disconnect\t%s", address.c_str()),
            Format(kShortCommand, "Send : Disconnect(%s)", address.c_str())};
}

EngineCommand EngineExitAppCommand() { return {"ExitApp", "Send : ExitApp"}; }

EngineCommand EngineOptionCommand(const std::string& address, int presenterMode, int showUserName,
                                  const std::string& userName) {
    // Cut to the same 20 bytes as in EngineConnectCommand, so both commands send the same name.
    std::string user = EngineFieldText(userName, kUserNameChars);
    return {Format(kShortCommand, "Option\t%s\t%d\t%d\t%s", address.c_str(), presenterMode, showUserName, user.c_str()),
            Format(kShortCommand, "Send : Option (%s, %d, %d, %s)", address.c_str(), presenterMode, showUserName,
                   user.c_str())};
}

// Only the first number varies; 0 and 60 are sent with every call.
EngineCommand EngineQualityCommand(int value) {
    return {Format(kShortCommand, "Quality\t%d\t%d\t%d", value, 0, 60),
            Format(kShortCommand, "Send : Quality (%d, %d, %d)", value, 0, 60)};
}

EngineCommand EngineAudioCommand(int on) {
    return {Format(kShortCommand, "Audio\t%d", on), Format(kShortCommand, "Send : Audio (%d)", on)};
}

EngineCommand EngineLayeredCommand(int on) {
    return {Format(kShortCommand, "Layered\t%d", on), Format(kShortCommand, "Send : Layered (%d)", on)};
}
