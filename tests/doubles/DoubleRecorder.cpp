/*
 * Keeps the call records and the scripted answers of the doubles in two files per library, both
 * found through FileBeside. Nothing is cached: each call opens its file anew, so a test can read
 * the record or change the script while the double stays loaded.
 */
#include "DoubleRecorder.h"
#include <cstdarg>
#include <cstdio>

namespace {
// The full path matters for the .ini: the profile functions look for a bare file name in the
// Windows folder.
std::string FileBeside(const char* library, const char* extension) {
    char dir[MAX_PATH] = {0};
    ::GetCurrentDirectoryA(MAX_PATH, dir);
    return std::string(dir) + "\\" + library + extension;
}
}  // namespace

void RecordCall(const char* library, const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    // A long call is cut to 1021 characters; the line end is added afterwards, so it survives the
    // cut.
    std::vsnprintf(line, sizeof(line) - 2, format, args);
    va_end(args);
    std::string text = std::string(line) + "\r\n";
    HANDLE h = ::CreateFileA(FileBeside(library, ".calls").c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                             OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    ::WriteFile(h, text.data(), (DWORD)text.size(), &written, nullptr);
    ::CloseHandle(h);
}

int ScriptInt(const char* library, const char* section, const char* key, int defaultValue) {
    return (int)::GetPrivateProfileIntA(section, key, defaultValue, FileBeside(library, ".ini").c_str());
}

std::string ScriptText(const char* library, const char* section, const char* key, const char* defaultText) {
    char buf[1024] = {0};
    ::GetPrivateProfileStringA(section, key, defaultText, buf, sizeof(buf), FileBeside(library, ".ini").c_str());
    return buf;
}
