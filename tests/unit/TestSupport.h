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
    // The recording stand-in beside the test program.
    std::string NetshPath() override { return ProgramFolder() + "netsh.exe"; }
    BOOL admin = TRUE;
    std::vector<std::string> opened;
    int displayResets = 0;
    OSVERSIONINFOEXA version{};
};

// The netsh stand-in copied into a folder of the test's own, started by that
// full path: its log and its failing lines ("netsh-fail.txt") lie there.
class OwnNetshPlatform : public FakePlatform {
public:
    explicit OwnNetshPlatform(const std::string& folder) : m_folder(folder + "\\") {
        ::CopyFileA((ProgramFolder() + "netsh.exe").c_str(), (m_folder + "netsh.exe").c_str(), FALSE);
    }
    std::string NetshPath() override { return m_folder + "netsh.exe"; }
    std::string NetshLog() const { return ReadFileText(m_folder + "netsh-log.txt"); }
    // Lines holding text exit with 1 ("" lets every line succeed).
    void FailLinesWith(const std::string& text) { WriteFileText(m_folder + "netsh-fail.txt", text); }
    // Lines holding text take 2 s.
    void SlowLinesWith(const std::string& text) { WriteFileText(m_folder + "netsh-slow.txt", text); }

private:
    std::string m_folder;
};

// An adapter's fixed settings in the registry, as a switch to DHCP saves them:
// 10.0.0.5/255.0.0.0 and 172.16.0.5/255.255.0.0, gateway 10.0.0.1 metric 0.
// Removed with the object.
class FixedSettingsKey {
public:
    explicit FixedSettingsKey(const char* adapterKey)
        : m_path(std::string("SYSTEM\\CurrentControlSet\\services\\Tcpip\\Parameters\\Interfaces\\") + adapterKey) {
        HKEY h = nullptr;
        if (::RegCreateKeyExA(HKEY_LOCAL_MACHINE, m_path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h,
                              nullptr) != ERROR_SUCCESS)
            return;
        auto multi = [&](const char* name, const char* data, DWORD size) {
            ::RegSetValueExA(h, name, 0, REG_MULTI_SZ, (const BYTE*)data, size);
        };
        multi("IPAddress", "10.0.0.5\0" "172.16.0.5\0", 21);
        multi("SubnetMask", "255.0.0.0\0" "255.255.0.0\0", 23);
        multi("DefaultGateway", "10.0.0.1\0", 10);
        multi("DefaultGatewayMetric", "0\0", 3);
        ::RegCloseKey(h);
    }
    ~FixedSettingsKey() { ::RegDeleteKeyA(HKEY_LOCAL_MACHINE, m_path.c_str()); }
    // What netsh is given to switch the connection to DHCP and back, in order.
    static std::string SwitchAndRestoreLines(const std::string& connection) {
        std::string c = "\"" + connection + "\"";
        return "netsh interface ip set address " + c + " dhcp\r\n" + RestoreLines(connection);
    }
    static std::string RestoreLines(const std::string& connection) {
        std::string c = "\"" + connection + "\"";
        return "netsh interface ip set address " + c + " static 10.0.0.5 255.0.0.0\r\n"
               "netsh interface ip add address " + c + " 172.16.0.5 255.255.0.0\r\n"
               "netsh interface ip add address " + c + " gateway=10.0.0.1 gwmetric=0\r\n";
    }

private:
    std::string m_path;
};
