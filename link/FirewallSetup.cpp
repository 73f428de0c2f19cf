/*
 * Manages two system settings the program changes for its own run: Windows Firewall exceptions and
 * the per-user network location wizard value. The firewall methods load OC_Firewall for one
 * operation each and look its functions up by name, so a missing library or function makes them do
 * nothing. For the wizard, SetNetworkLocationHide sets "Show" to 0 and records in the ini file how
 * to undo that. SetNetworkLocationShow parses the record, undoes the change and clears the record
 * once that has worked.
 */
#include "FirewallSetup.h"
#include "ScopedLibrary.h"
#include "../app/Orbicast5Dlg.h"
#include "../app/PlatformCalls.h"
#include <cstdio>
#include <cstdlib>

std::string EnginePathFor(const std::string& programPath) {
    // "C:\Apps\Main.exe" gives "C:\Apps\Vudorevid.exe"; a path without a backslash gives the bare
    // file name.
    std::string::size_type slash = programPath.rfind('\\');
    std::string folder = slash == std::string::npos ? std::string() : programPath.substr(0, slash + 1);
    return folder + "Vudorevid.exe";
}

NetworkLocationRestore ParseNwCategoryWizardShow(const std::string& text) {
    NetworkLocationRestore r;
    std::string::size_type comma = text.find(',');
    // A text without a comma, the empty one included, means there is nothing to restore.
    if (comma == std::string::npos) return r;
    std::string kind = text.substr(0, comma);
    // The kind must match exactly: "1,5" means set the value to 5, "2,0" delete the value, "3,0"
    // delete the key. The number counts only for kind 1, and an unknown kind leaves kNothing.
    if (kind == "1") {
        r.kind = NetworkLocationRestore::kSetValue;
        r.value = std::strtoul(text.c_str() + comma + 1, nullptr, 10);
    } else if (kind == "2") {
        r.kind = NetworkLocationRestore::kDeleteValue;
    } else if (kind == "3") {
        r.kind = NetworkLocationRestore::kDeleteKey;
    }
    return r;
}

namespace {
const char kNetworkKey[] = "Software\\Microsoft\\Windows NT\\CurrentVersion\\Network";
const char kWizardKey[] = "Software\\Microsoft\\Windows NT\\CurrentVersion\\Network\\NwCategoryWizard";

typedef BOOL(WINAPI* IsOnFn)(int*);
typedef BOOL(WINAPI* AddAppFn)(const char*, const char*);
typedef BOOL(WINAPI* DeleteAppFn)(const char*);
typedef BOOL(WINAPI* AppIsEnabledFn)(const char*, int*);

std::string ProgramPath() {
    char path[MAX_PATH] = {0};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

// OC_Firewall for one operation.
class CFirewallLibrary : public CScopedLibrary {
public:
    CFirewallLibrary() : CScopedLibrary("OC_Firewall.dll") {}
};

void Trace(COrbicast5Dlg* dlg, const char* format, int value) {
    if (!dlg->m_bLogEnabled) return;
    char line[128];
    std::snprintf(line, sizeof(line), format, value);
    COrbicast5Dlg::WriteLog(line, 255, dlg);
}
}  // namespace

// Gives 1 only when the firewall is on and this program is not yet enabled in it. A failed query
// gives 0, the same as nothing to do.
BOOL COrbicast5Dlg::CheckFirewallSettings() {
    if (m_bLogEnabled) WriteLog("Function : COrbicast5Dlg::CheckFirewallSettings", 255, this);
    OSVERSIONINFOEXA ver{};
    ver.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
    // Version 5.0 is Windows 2000, which has no Windows Firewall.
    if (Platform().GetVersionInfo(&ver) && ver.dwPlatformId == VER_PLATFORM_WIN32_NT && ver.dwMajorVersion == 5 &&
        ver.dwMinorVersion == 0)
        return 0;
    std::string program = ProgramPath();
    CFirewallLibrary lib;
    IsOnFn isOn = lib.Bind<IsOnFn>("OC_WindowsFirewallIsOn");
    AppIsEnabledFn appIsEnabled = lib.Bind<AppIsEnabledFn>("OC_WindowsFirewallAppIsEnabled");
    // The add and delete functions are looked up only to be sure they exist: a result of 1 is of
    // use only if an exception can also be added and removed again.
    if (!isOn || !appIsEnabled || !lib.Bind<AddAppFn>("OC_WindowsFirewallAddApp") ||
        !lib.Bind<DeleteAppFn>("OC_WindowsFirewallDeleteApp"))
        return 0;
    int on = 0, enabled = 0;
    if (!isOn(&on) || !on) return 0;
    if (!appIsEnabled(program.c_str(), &enabled) || enabled) return 0;
    return 1;
}

BOOL COrbicast5Dlg::AddWindowsFirewallException() {
    std::string program = ProgramPath();
    std::string engine = EnginePathFor(program);
    BOOL result = 0;
    {
        CFirewallLibrary lib;
        AddAppFn addApp = lib.Bind<AddAppFn>("OC_WindowsFirewallAddApp");
        // The result tells whether the program itself was added. The engine is added only after
        // that succeeds, and its own outcome does not change the result.
        if (addApp && addApp(program.c_str(), "Orbicast")) {
            addApp(engine.c_str(), "Vudorevid");
            result = 1;
        }
    }
    Trace(this, "Function : COrbicast5Dlg::AddWindowsFirewallException, bResult=%d", result);
    return result;
}

void COrbicast5Dlg::RemoveWindowsFirewallException() {
    std::string program = ProgramPath();
    CFirewallLibrary lib;
    // Both entries are removed, matching the two that AddWindowsFirewallException adds.
    if (DeleteAppFn deleteApp = lib.Bind<DeleteAppFn>("OC_WindowsFirewallDeleteApp")) {
        deleteApp(program.c_str());
        deleteApp(EnginePathFor(program).c_str());
    }
}

// Each way of changing the value leaves its own undo record, written only after the registry write
// succeeded. When "Show" is already 0 nothing is written, so a record left by a run that never
// restored it survives.
void COrbicast5Dlg::SetNetworkLocationHide() {
    if (m_bLogEnabled) WriteLog("Function : COrbicast5Dlg::SetNetworkLocationHide", 255, this);
    HKEY network = nullptr;
    // The Network key itself is never created here; if it cannot be opened, nothing changes.
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, kNetworkKey, 0, KEY_ALL_ACCESS, &network) != ERROR_SUCCESS) return;
    HKEY wizard = nullptr;
    bool created = false;
    LONG rc = ::RegOpenKeyExA(network, "NwCategoryWizard", 0, KEY_ALL_ACCESS, &wizard);
    if (rc == ERROR_FILE_NOT_FOUND) {
        rc = ::RegCreateKeyExA(network, "NwCategoryWizard", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &wizard, nullptr);
        // Remembers that the key is new, so that the undo removes the whole key and not just the
        // value.
        created = rc == ERROR_SUCCESS;
    }
    ::RegCloseKey(network);
    if (rc != ERROR_SUCCESS) return;

    DWORD show = 0, type = 0, size = sizeof(show);
    rc = ::RegQueryValueExA(wizard, "Show", nullptr, &type, reinterpret_cast<BYTE*>(&show), &size);
    const DWORD zero = 0;
    // The value did not exist, so the undo is a deletion: "3,0" when the key was created above,
    // "2,0" when it was already there.
    if (rc == ERROR_FILE_NOT_FOUND) {
        if (::RegSetValueExA(wizard, "Show", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&zero), sizeof(zero)) ==
            ERROR_SUCCESS)
            m_IniFile.SetNwCategoryWizardShow(created ? "3,0" : "2,0");
    } else if (rc == ERROR_SUCCESS && show != 0) {
        if (::RegSetValueExA(wizard, "Show", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&zero), sizeof(zero)) ==
            ERROR_SUCCESS) {
            char text[32];
            // An old value of 1 is stored as "1,1". One above 0x7FFFFFFF is stored as a negative
            // number, and strtoul turns it back into the same 32 bits: 0xFFFFFFFF becomes "1,-1"
            // and returns as 0xFFFFFFFF.
            std::snprintf(text, sizeof(text), "1,%ld", (long)show);
            m_IniFile.SetNwCategoryWizardShow(text);
        }
    }
    ::RegCloseKey(wizard);
}

void COrbicast5Dlg::SetNetworkLocationShow() {
    if (m_bLogEnabled) WriteLog("Function : COrbicast5Dlg::SetNetworkLocationShow", 255, this);
    NetworkLocationRestore restore = ParseNwCategoryWizardShow(m_IniFile.GetNwCategoryWizardShow());
    // Starts as an error so that only a successful registry call can clear the record.
    LONG rc = ERROR_INVALID_FUNCTION;
    HKEY key = nullptr;
    switch (restore.kind) {
    case NetworkLocationRestore::kSetValue:
    case NetworkLocationRestore::kDeleteValue:
        // Returning here keeps the record, so a later call can try again.
        if (::RegOpenKeyExA(HKEY_CURRENT_USER, kWizardKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
        if (restore.kind == NetworkLocationRestore::kSetValue) {
            DWORD value = (DWORD)restore.value;
            rc = ::RegSetValueExA(key, "Show", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
        } else {
            rc = ::RegDeleteValueA(key, "Show");
        }
        ::RegCloseKey(key);
        break;
    case NetworkLocationRestore::kDeleteKey:
        if (::RegOpenKeyExA(HKEY_CURRENT_USER, kNetworkKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
        // RegDeleteKey removes a key only when it has no subkeys; otherwise it fails and the
        // record stays.
        rc = ::RegDeleteKeyA(key, "NwCategoryWizard");
        ::RegCloseKey(key);
        break;
    case NetworkLocationRestore::kNothing:
        return;
    }
    // With the record cleared, a second call finds kNothing and leaves the registry alone.
    if (rc == ERROR_SUCCESS) m_IniFile.SetNwCategoryWizardShow("");
}
