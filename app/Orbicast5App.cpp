#include "Orbicast5App.h"
#include "MessageCatalog.h"
#include "Orbicast5Dlg.h"
#include "PlatformCalls.h"
#include <commctrl.h>
#include <shlobj.h>
#include <cstdio>
#include <cstring>

namespace {
const char kOtherEditionLookOnly[] = "OrbicastVelo.exe.zemholt";
const char kOlderEdition[] = "Orbi Cast.exe.zemholt";
const char kOtherEdition[] = "KOV Orbi Cast.exe.bexolt";
const char kEngineMutex[] = "PresenterforOrbicast mutex";
const char kEngineWindowClass[] = "CQMDialogforOC";

bool MutexExists(const char* name) {
    // Any failure to open counts as absent. The handle is closed at once, because an open handle
    // would itself keep the mutex alive.
    HANDLE h = ::OpenMutexA(MUTEX_ALL_ACCESS, FALSE, name);
    if (!h) return false;
    ::CloseHandle(h);
    return true;
}

// Creates a not-owned mutex into out; false only when it already exists
// (another process won the race). Any other failure leaves out NULL and
// the start goes on without the handle.
bool CreateOwnMutex(const char* name, HANDLE& out) {
    out = ::CreateMutexA(nullptr, FALSE, name);
    // Read directly after the creation, before another call such as CloseHandle can replace the
    // error code.
    bool exists = ::GetLastError() == ERROR_ALREADY_EXISTS;
    if (out && exists) {
        ::CloseHandle(out);
        out = nullptr;
    }
    return !exists;
}

bool IsDirectory(const std::string& path) {
    DWORD a = ::GetFileAttributesA(path.c_str());
    // INVALID_FILE_ATTRIBUTES has all bits set and would pass the directory test, so it is ruled
    // out first.
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

void ReleaseAndClose(HANDLE& h) {
    // A refused start leaves the later handles null; they are skipped here.
    if (!h) return;
    ::ReleaseMutex(h);
    ::CloseHandle(h);
    h = nullptr;
}
}  // namespace

std::string AppDataFolder() {
    char path[MAX_PATH] = {0};
    if (FAILED(::SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, 0, path))) return std::string();
    return path;
}

COrbicast5App* theOrbicastApp() { return static_cast<COrbicast5App*>(AfxGetApp()); }

COrbicast5App::COrbicast5App() = default;

bool COrbicast5App::RefuseLeftOverEngine() {
    if (!MutexExists(kEngineMutex)) return false;
    if (HWND engine = ::FindWindowA(kEngineWindowClass, nullptr)) {
        ::PostMessageA(engine, WM_CLOSE, 0, 0);
        // The wait polls every 100 ms for up to 10 seconds. The unsigned difference survives a
        // wrap of the tick counter: from 0xFFFFFF00 to 0x00000100 it gives 512.
        DWORD posted = ::GetTickCount();
        while (MutexExists(kEngineMutex) && ::GetTickCount() - posted < 10000) ::Sleep(100);
    }
    // True means the start must be refused. This last look covers both an engine that did not
    // close in time and a mutex without an engine window.
    return MutexExists(kEngineMutex);
}

BOOL COrbicast5App::InitInstance() {
    AfxSafeLibrarySearch();
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&icc);
    CWinApp::InitInstance();

    LoadMessageCatalog();

    if (MutexExists(kOtherEditionLookOnly)) {
        AfxMessageBox(MessageText(1, 230).c_str(), MB_OK);
        m_bCloseEngineAtExit = 0;
        return FALSE;
    }
    char own[MAX_PATH];
    std::snprintf(own, sizeof(own), "%s.exe.zemholt", m_pszAppName ? m_pszAppName : "");
    if (MutexExists(own) || !CreateOwnMutex(own, m_hAppMutex)) {
        m_bCloseEngineAtExit = 0;
        return FALSE;
    }
    if (MutexExists(kOlderEdition) || !CreateOwnMutex(kOlderEdition, m_hOlderEditionMutex)) {
        m_bCloseEngineAtExit = 1;
        return FALSE;
    }
    if (MutexExists(kOtherEdition) || !CreateOwnMutex(kOtherEdition, m_hOtherEditionMutex)) {
        m_bCloseEngineAtExit = 1;
        return FALSE;
    }

    if (RefuseLeftOverEngine()) {
        m_bCloseEngineAtExit = 1;
        return FALSE;
    }

    OSVERSIONINFOEXA ver{};
    ver.dwOSVersionInfoSize = sizeof(ver);
    if (Platform().GetVersionInfo(&ver) && ver.dwPlatformId == VER_PLATFORM_WIN32_NT && ver.dwMajorVersion == 6 &&
        ver.dwMinorVersion == 0 && ver.wServicePackMajor == 0) {
        std::string text = MessageText(1, 233) + MessageText(1, 234);
        AfxMessageBox(text.c_str(), MB_OK | MB_ICONERROR);
        m_bCloseEngineAtExit = 1;
        return FALSE;
    }

    if (!AfxOleInit()) {
        AfxMessageBox("Ole Initialization Failed", MB_OK);
        return FALSE;
    }

    SetupFilePaths();

    std::string language = MessageText(1, 232);
    m_nLanguage = language == "Japanese" ? 1 : language == "SChinese" ? 2 : 0;

    m_bDwmCompositionOff = 0;
    m_hDwmApi = ::LoadLibraryA("dwmapi.dll");

    char module[MAX_PATH] = {0}, drive[_MAX_DRIVE], dir[_MAX_DIR];
    ::GetModuleFileNameA(nullptr, module, MAX_PATH);
    _splitpath(module, drive, dir, nullptr, nullptr);
    m_strAccelSettingsPath = std::string(drive) + dir + "Orbicast.ini";

    if (!Platform().IsUserAdmin()) {
        AfxMessageBox(MessageText(1, 231).c_str(), MB_OK | MB_ICONINFORMATION);
        std::string appData = AppDataFolder();
        m_strAccelSettingsPath = appData + "\\Beamsuite\\Orbicast\\Orbicast.ini";
        std::string beamsuite = appData + "\\Beamsuite";
        if (IsDirectory(beamsuite) || ::CreateDirectoryA(beamsuite.c_str(), nullptr)) {
            std::string folder = beamsuite + "\\Orbicast";
            if (!IsDirectory(folder)) ::CreateDirectoryA(folder.c_str(), nullptr);
        }
    }

    SwitchAccelerationForTheRun();

    {
        COrbicast5Dlg* dlg = new COrbicast5Dlg;
        m_pMainWnd = dlg;
        dlg->DoModal();
        m_pMainWnd = nullptr;
        ReleaseMainDialog(dlg);
    }

    RestoreAccelerationAfterTheRun();
    if (m_bDwmCompositionOff && m_hDwmApi) {
        typedef HRESULT(WINAPI * EnableFn)(UINT);
        if (EnableFn enable = reinterpret_cast<EnableFn>(::GetProcAddress(m_hDwmApi, "DwmEnableComposition")))
            enable(1);
    }
    if (m_hDwmApi) {
        ::FreeLibrary(m_hDwmApi);
        m_hDwmApi = nullptr;
    }
    return FALSE;
}

void COrbicast5App::ReleaseMainDialog(COrbicast5Dlg* dlg) {
    if (!dlg->m_bWorkersLeft) delete dlg;
}

int COrbicast5App::ExitInstance() {
    ReleaseAndClose(m_hAppMutex);
    ReleaseAndClose(m_hOlderEditionMutex);
    ReleaseAndClose(m_hOtherEditionMutex);
    ::WSACleanup();
    FreeMessageCatalog();
    if (m_bCloseEngineAtExit) {
        if (HWND engine = ::FindWindowA(kEngineWindowClass, nullptr)) ::PostMessageA(engine, WM_CLOSE, 0, 0);
    }
    return CWinApp::ExitInstance();
}

void COrbicast5App::SetupFilePaths() {
    char module[MAX_PATH] = {0}, drive[_MAX_DRIVE], dir[_MAX_DIR], name[_MAX_FNAME];
    ::GetModuleFileNameA(nullptr, module, MAX_PATH);
    _splitpath(module, drive, dir, name, nullptr);
    char settings[MAX_PATH + 1], history[MAX_PATH + 1], profile[MAX_PATH + 1];
    std::snprintf(settings, sizeof(settings), "%s%s%s.ini", drive, dir, name);
    std::snprintf(history, sizeof(history), "%s%sHistory", drive, dir);
    std::snprintf(profile, sizeof(profile), "%s%sProfile", drive, dir);
    if (!Platform().IsUserAdmin()) {
        std::string appData = AppDataFolder();
        std::snprintf(settings, sizeof(settings), "%s\\Beamsuite\\Orbicast\\Orbicast.ini", appData.c_str());
        std::snprintf(history, sizeof(history), "%s\\Beamsuite\\Orbicast\\History", appData.c_str());
        std::snprintf(profile, sizeof(profile), "%s\\Beamsuite\\Orbicast\\Profile", appData.c_str());
    }
    SetProfileName(settings);
    m_strHistoryPath = history;
    m_strProfilePath = profile;
}

void COrbicast5App::SwitchAccelerationForTheRun() {
    m_nSavedAccelLevel = 5;
    m_bChangeAccel = (int)::GetPrivateProfileIntA("HARDWAREACCELERATION", "ChangeAccel", 1,
                                                  m_strAccelSettingsPath.c_str());
    if (m_bChangeAccel) SetAccelerationLevel(5);
}

void COrbicast5App::RestoreAccelerationAfterTheRun() {
    if (m_bChangeAccel) SetAccelerationLevel(m_nSavedAccelLevel);
}

BOOL COrbicast5App::SetAccelerationLevel(int level) {
    OSVERSIONINFOEXA ver{};
    ver.dwOSVersionInfoSize = sizeof(ver);
    // On the NT platform only version 5.1, Windows XP, goes on; version 6.0, for example, returns
    // here.
    if (Platform().GetVersionInfo(&ver) && ver.dwPlatformId == VER_PLATFORM_WIN32_NT &&
        !(ver.dwMajorVersion == 5 && ver.dwMinorVersion == 1))
        return FALSE;

    HKEY video = nullptr;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, "HARDWARE\\DEVICEMAP\\VIDEO", 0, KEY_ALL_ACCESS, &video) != ERROR_SUCCESS)
        return FALSE;
    char device[512] = {0};
    // One byte less than the zeroed buffer, because a registry string may come without its
    // terminator.
    DWORD size = sizeof(device) - 1, type = 0;
    LONG r = ::RegQueryValueExA(video, "\\Device\\Video0", nullptr, &type, reinterpret_cast<BYTE*>(device), &size);
    ::RegCloseKey(video);
    // The value holds a kernel path, but RegOpenKeyExA wants one relative to HKEY_LOCAL_MACHINE:
    // "\Registry\Machine\System\X" becomes "System\X". A text of 18 characters or fewer leaves no
    // key name.
    const size_t prefix = 18;  // "\Registry\Machine\"
    if (r != ERROR_SUCCESS || std::strlen(device) <= prefix) return FALSE;
    const char* deviceKey = device + prefix;

    HKEY key = nullptr;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, deviceKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return FALSE;
    DWORD current = 0;
    size = sizeof(current);
    if (::RegQueryValueExA(key, "Acceleration.Level", nullptr, &type, reinterpret_cast<BYTE*>(&current), &size) !=
        ERROR_SUCCESS)
        current = 0;
    ::RegCloseKey(key);
    // Nothing is written when the level already fits, and m_nSavedAccelLevel keeps its value. A
    // missing value was read as 0.
    if ((int)current == level) return FALSE;

    m_nSavedAccelLevel = (int)current;
    if (::RegCreateKeyExA(HKEY_LOCAL_MACHINE, deviceKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return FALSE;
    // Level 0 stands for no value, matching the read above, so a missing entry is restored as
    // missing.
    if (level == 0) {
        ::RegDeleteValueA(key, "Acceleration.Level");
    } else {
        DWORD value = (DWORD)level;
        if (::RegSetValueExA(key, "Acceleration.Level", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                             sizeof(value)) != ERROR_SUCCESS) {
            ::RegCloseKey(key);
            return FALSE;
        }
    }
    ::RegCloseKey(key);
    // Reached only past the early returns, so the display is not reset when the level was already
    // right or could not be written.
    Platform().ResetDisplayFromRegistry();
    return TRUE;
}
