/*
 * Builds a security descriptor that names only the current user, creates a new temporary file with
 * it and writes the text. The descriptor is given to CreateFileA itself, so the file never exists
 * with wider rights. Any failure returns false and leaves *path untouched.
 */
#include "PrivateTempFile.h"
#include <sddl.h>
#include <cstdio>
#include <vector>

namespace {
// "D:P(A;;FA;;;<user SID>)": full access for the user, nothing inherited, no one else.
std::string UserOnlyDescriptor() {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return "";
    // The first call is expected to fail and only tells the size of the buffer needed.
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> buffer(size ? size : 1);
    std::string sddl;
    char* sid = nullptr;
    if (::GetTokenInformation(token, TokenUser, buffer.data(), size, &size) &&
        ::ConvertSidToStringSidA(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &sid)) {
        sddl = std::string("D:P(A;;FA;;;") + sid + ")";
        ::LocalFree(sid);
    }
    ::CloseHandle(token);
    return sddl;
}
}  // namespace

bool WritePrivateTempFile(const char* prefix, const char* extension, const std::string& text, std::string* path) {
    char folder[MAX_PATH + 1] = {0};
    DWORD length = ::GetTempPathA(sizeof(folder), folder);
    if (length == 0 || length > MAX_PATH) return false;
    std::string sddl = UserOnlyDescriptor();
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    // An empty descriptor text means the user's SID was not found; this fails here instead of
    // creating a file with default rights.
    if (sddl.empty() ||
        !::ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl.c_str(), SDDL_REVISION_1, &descriptor, nullptr))
        return false;
    SECURITY_ATTRIBUTES attributes = {sizeof(attributes), descriptor, FALSE};
    static LONG s_counter = 0;
    HANDLE file = INVALID_HANDLE_VALUE;
    std::string name;
    for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
        char unique[40];
        std::snprintf(unique, sizeof(unique), "%s%04lX%08lX%s", prefix, ::GetCurrentProcessId() & 0xFFFF,
                      (unsigned long)(::GetTickCount() ^ ((DWORD)::InterlockedIncrement(&s_counter) * 0x9E3779B1u)),
                      extension);
        name = std::string(folder) + unique;
        // CREATE_NEW refuses a name already in use, and only that error leads to another name;
        // others would just repeat.
        file = ::CreateFileA(name.c_str(), GENERIC_WRITE, 0, &attributes, CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY, nullptr);
        if (file == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS) break;
    }
    ::LocalFree(descriptor);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool ok = ::WriteFile(file, text.data(), (DWORD)text.size(), &written, nullptr) && written == text.size();
    // CloseHandle stands first so that it runs even after a failed write; the file was opened
    // without sharing and must be closed before it can be deleted.
    ok = ::CloseHandle(file) && ok;
    if (!ok) {
        ::DeleteFileA(name.c_str());
        return false;
    }
    *path = name;
    return true;
}
