#pragma once
#include "framework/WinHeaders.h"
#include "app/PlatformCalls.h"
#include <string>
#include <vector>

// A fresh folder under the temp folder, made the current directory for the
// test's life, then removed with what it holds.
class ScopedTempDir {
public:
    ScopedTempDir();
    ~ScopedTempDir();
    const std::string& path() const { return m_path; }
    std::string file(const char* name) const { return m_path + "\\" + name; }

private:
    std::string m_path;
    std::string m_previous;
};

void RemoveTree(const std::string& path);
bool FileExists(const std::string& path);
std::string ReadFileText(const std::string& path);
void WriteFileText(const std::string& path, const std::string& text);
// The threads this process has now.
int ThreadsOfThisProcess();
// Folder of the running test program, with a trailing backslash.
std::string ProgramFolder();

// The key (IP Helper adapter name) of the adapter whose first address is
// this one, and its interface index; empty when none has it.
std::string AdapterOf(const char* address, DWORD* index = nullptr);

// A visible top-level window of this process that has a control with this
// id, waited for up to ms; NULL when none came.
HWND WaitForOwnWindowWith(int controlId, DWORD ms);

// Platform answers chosen by a test, installed for the object's life.
class FakePlatform : public CPlatformCalls {
public:
    FakePlatform() { SetPlatformCalls(this); }
    ~FakePlatform() override { SetPlatformCalls(nullptr); }
    BOOL IsUserAdmin() override { return admin; }
    BOOL GetVersionInfo(OSVERSIONINFOEXA* info) override {
        DWORD size = info->dwOSVersionInfoSize;
        *info = version;
        info->dwOSVersionInfoSize = size;
        return TRUE;
    }
    void ResetDisplayFromRegistry() override { ++displayResets; }
    void OpenWebAddress(const char* url) override { opened.push_back(url); }
    BOOL admin = TRUE;
    std::vector<std::string> opened;
    int displayResets = 0;
    OSVERSIONINFOEXA version{};
};
