/*
 * Converts between the program's ANSI text and the engine's UTF-16 messages. Incoming bytes are
 * first joined into whole messages, then converted and split into lines, so a character divided
 * between two reads is not damaged.
 */
#include "EngineWire.h"
#include "../framework/WinHeaders.h"

namespace {
std::string ToAnsi(const std::u16string& message) {
    if (message.empty()) return std::string();
    std::wstring units(message.begin(), message.end());
    int n = ::WideCharToMultiByte(CP_ACP, 0, units.data(), (int)units.size(), nullptr, 0, nullptr, nullptr);
    if (n <= 0) return std::string();
    std::string s(n, '\0');
    ::WideCharToMultiByte(CP_ACP, 0, units.data(), (int)units.size(), &s[0], n, nullptr, nullptr);
    return s;
}
}  // namespace

std::string EncodeEngineMessage(const std::string& ansi) {
    // The text and its NUL, as the ANSI code page reads them.
    int n = ::MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, nullptr, 0);
    // n includes the NUL, so 1 means empty text and 0 a failed conversion; neither sends anything.
    if (n <= 1) return std::string();
    std::wstring units(n, L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, &units[0], n);
    std::string bytes;
    bytes.reserve(2 * n);
    // Low byte first, as CEngineMessageFramer reads it. The NUL is sent too, since it ends the
    // message.
    for (wchar_t u : units) {
        bytes.push_back((char)(u & 0xFF));
        bytes.push_back((char)((u >> 8) & 0xFF));
    }
    return bytes;
}

std::vector<std::string> CEngineFramer::Feed(const char* bytes, size_t count) {
    std::vector<std::string> lines;
    for (const std::u16string& message : m_messages.Feed(bytes, count))
        for (std::string& line : SplitEngineLines(ToAnsi(message))) lines.push_back(std::move(line));
    return lines;
}
