#include "StoreReplace.h"
#include "../framework/WinHeaders.h"
#include <cstdio>

std::string FreshStorePath(const std::string& path) {
    char tail[40];
    std::snprintf(tail, sizeof(tail), ".%lu-%lu.new", ::GetCurrentProcessId(), ::GetCurrentThreadId());
    return path + tail;
}

bool ReplaceStoreFile(const std::string& fresh, const std::string& path) {
    HANDLE h = ::CreateFileA(fresh.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    bool flushed = h != INVALID_HANDLE_VALUE && ::FlushFileBuffers(h);
    if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
    if (flushed &&
        ::MoveFileExA(fresh.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    ::DeleteFileA(fresh.c_str());
    return false;
}
