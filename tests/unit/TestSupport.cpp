#include "TestSupport.h"
#include <winsock2.h>
#include <iphlpapi.h>
#include <tlhelp32.h>
#include "app/Orbicast5App.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <fstream>
#include <sstream>

// The process's application object, as the program has one.
COrbicast5App theTestApp;

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

ScopedTempDir::ScopedTempDir() {
    char temp[MAX_PATH], name[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    // Two folders made within one clock tick share process id and tick count; the counter still
    // keeps their names apart.
    static LONG counter = 0;
    std::snprintf(name, sizeof(name), "%soctest_%lu_%lu_%ld", temp, ::GetCurrentProcessId(), ::GetTickCount(),
                  ::InterlockedIncrement(&counter));
    m_path = name;
    ::CreateDirectoryA(m_path.c_str(), nullptr);
    char cwd[MAX_PATH];
    ::GetCurrentDirectoryA(MAX_PATH, cwd);
    // Kept so that the destructor can go back there; Windows does not remove a folder that is a
    // process's current directory.
    m_previous = cwd;
    ::SetCurrentDirectoryA(m_path.c_str());
}

ScopedTempDir::~ScopedTempDir() {
    ::SetCurrentDirectoryA(m_previous.c_str());
    RemoveTree(m_path);
}

// Works depth first, because RemoveDirectory takes only an empty folder. A path that does not
// exist finds nothing and is passed over quietly.
void RemoveTree(const std::string& path) {
    WIN32_FIND_DATAA fd;
    HANDLE h = ::FindFirstFileA((path + "\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::string name = fd.cFileName;
            // Following these two entries would recurse into the same folder without end, or climb
            // into its parent.
            if (name == "." || name == "..") continue;
            std::string full = path + "\\" + name;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) RemoveTree(full);
            else ::DeleteFileA(full.c_str());
        } while (::FindNextFileA(h, &fd));
        ::FindClose(h);
    }
    ::RemoveDirectoryA(path.c_str());
}

bool FileExists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string ReadFileText(const std::string& path) {
    // A copy taken in one read. The program's log is opened exclusively for
    // each line, by threads that may be writing now: a file one of them holds
    // is tried again, for up to 5 s, and this reader holds it only for that
    // one read (the writer tries a held file again a few times).
    for (DWORD start = ::GetTickCount();; ::Sleep(2)) {
        HANDLE f = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (f == INVALID_HANDLE_VALUE) {
            if (::GetLastError() != ERROR_SHARING_VIOLATION || ::GetTickCount() - start > 5000) return std::string();
            continue;
        }
        DWORD size = ::GetFileSize(f, nullptr);
        std::string text(size == INVALID_FILE_SIZE ? 0 : size, '\0');
        DWORD n = 0;
        BOOL read = text.empty() || ::ReadFile(f, &text[0], (DWORD)text.size(), &n, nullptr);
        ::CloseHandle(f);
        text.resize(read ? n : 0);
        return text;
    }
}

void WriteFileText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

int ThreadsOfThisProcess() {
    HANDLE snap = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snap == INVALID_HANDLE_VALUE) return -1;
    THREADENTRY32 e{};
    // Thread32First fails unless the size is filled in beforehand.
    e.dwSize = sizeof(e);
    int n = 0;
    // The snapshot holds the threads of the whole system, so each one is matched by its owner.
    for (BOOL more = ::Thread32First(snap, &e); more; more = ::Thread32Next(snap, &e))
        if (e.th32OwnerProcessID == ::GetCurrentProcessId()) ++n;
    ::CloseHandle(snap);
    return n;
}

std::string ProgramFolder() {
    char path[MAX_PATH] = {0};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s = path;
    // The + 1 keeps the backslash: "C:\bin\t.exe" gives "C:\bin\".
    return s.substr(0, s.rfind('\\') + 1);
}

HWND WaitForOwnWindowWith(int controlId, DWORD ms) {
    struct Find {
        int id;
        HWND found = nullptr;
        static BOOL CALLBACK Each(HWND h, LPARAM p) {
            Find* f = reinterpret_cast<Find*>(p);
            DWORD pid = 0;
            ::GetWindowThreadProcessId(h, &pid);
            // EnumWindows also passes windows of other processes, hence the check of the process
            // id.
            if (pid == ::GetCurrentProcessId() && ::GetDlgItem(h, f->id) && ::IsWindowVisible(h)) {
                f->found = h;
                return FALSE;
            }
            return TRUE;
        }
    };
    DWORD start = ::GetTickCount();
    for (;;) {
        Find find{controlId};
        ::EnumWindows(&Find::Each, reinterpret_cast<LPARAM>(&find));
        if (find.found) return find.found;
        // Checked after a search, so even ms = 0 looks once.
        if (::GetTickCount() - start > ms) return nullptr;
        ::Sleep(20);
    }
}

std::string AdapterOf(const char* address, DWORD* index) {
    ULONG size = 0;
    ::GetAdaptersInfo(nullptr, &size);
    // The first call only reports the size needed; at least one byte keeps data() usable when that
    // is 0.
    std::vector<unsigned char> buf(size ? size : 1);
    if (::GetAdaptersInfo((IP_ADAPTER_INFO*)buf.data(), &size) != NO_ERROR) return "";
    for (IP_ADAPTER_INFO* a = (IP_ADAPTER_INFO*)buf.data(); a; a = a->Next)
        if (std::string(a->IpAddressList.IpAddress.String) == address) {
            if (index) *index = a->Index;
            return a->AdapterName;
        }
    return "";
}
