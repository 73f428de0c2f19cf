// The engine stream: bytes cut into reads at the points the input's first
// byte picks, to messages, lines, fields and keywords.
#include "link/EngineWire.h"
#include "../FuzzCheck.h"
#include <cstdint>
#include <cstring>

namespace {
// The low byte of each unit stands in for the code-page conversion, which
// lies outside this code.
std::string Narrow(const std::u16string& units) {
    std::string s;
    for (char16_t u : units) s.push_back((char)(u & 0xFF));
    return s;
}

void CheckLine(const std::string& line, bool commands) {
    FUZZ_CHECK(!line.empty() && line.size() <= kEngineLineLimit);
    FUZZ_CHECK(line.find('\n') == std::string::npos);
    std::vector<std::string> fields = SplitEngineFields(line);
    for (const std::string& f : fields) FUZZ_CHECK(!f.empty() && f.find('\t') == std::string::npos);
    if (fields.empty()) return;
    int k = EngineKeywordIndex(fields[0]);
    FUZZ_CHECK(k >= 0 && k <= 44);
    if (k > 0 && k != 37 && k != 38) FUZZ_CHECK(fields[0] == kEngineKeywords[k - 1]);
    if (!commands) return;
    // A received text sent back in a command stays within its field and length.
    std::string text = EngineFieldText(line, 20);
    FUZZ_CHECK(text.size() <= 20 && text.find_first_of(std::string("\t\r\n\0", 4)) == std::string::npos);
    EngineCommand c = EngineConnectCommand(fields[0], line, 1, 1, line, line);
    FUZZ_CHECK(c.text.size() < 512 && c.log.size() < 512);
    c = EngineOptionCommand(line, 0, 1, line);
    FUZZ_CHECK(c.text.size() < 128 && c.log.size() < 128);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t step = data[0] % 17 + 1;
    const char* bytes = (const char*)data + 1;
    const size_t count = size - 1;

    CEngineMessageFramer whole, pieces;
    std::vector<std::u16string> a = whole.Feed(bytes, count);
    std::vector<std::u16string> b;
    for (size_t at = 0; at < count; at += step)
        for (std::u16string& m : pieces.Feed(bytes + at, std::min(step, count - at))) b.push_back(m);
    FUZZ_CHECK(a == b);
    FUZZ_CHECK(whole.Pending() == pieces.Pending() && whole.Pending() <= 8192);
    for (const std::u16string& m : a) {
        FUZZ_CHECK(m.size() <= 8192 && m.find(u'\0') == std::u16string::npos);
        for (const std::string& line : SplitEngineLines(Narrow(m))) CheckLine(line, false);
    }
    // The same bytes as one line's text, NULs and all.
    std::vector<std::string> lines = SplitEngineLines(std::string(bytes, count));
    for (size_t k = 0; k < lines.size(); ++k) CheckLine(lines[k], k < 4);
    return 0;
}
