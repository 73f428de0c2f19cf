#include "WinApp.h"
#include <ole2.h>
#include <cstring>
#include <cstdlib>
#include <vector>

namespace {
CWinApp* g_app = nullptr;
char* HeapCopy(const char* s) {
    if (!s) return nullptr;
    size_t n = std::strlen(s) + 1;
    char* p = static_cast<char*>(std::malloc(n));
    if (p) std::memcpy(p, s, n);
    return p;
}
constexpr UINT kAppTitleString = 57344;
}  // namespace

CWinApp::CWinApp(const char* appName) : m_hInstance(::GetModuleHandleA(nullptr)) {
    // Set before the title is loaded, since AfxLoadString finds the resource module through it.
    g_app = this;
    if (appName) {
        m_pszAppName = HeapCopy(appName);
    } else {
        std::string title = AfxLoadString(kAppTitleString);
        if (title.empty()) {
            char path[MAX_PATH] = {0};
            ::GetModuleFileNameA(nullptr, path, MAX_PATH);
            const char* base = std::strrchr(path, '\\');
            // Without a title resource the program's file name serves: C:\apps\tool.exe gives
            // tool, and a.b.exe gives a.b.
            title = base ? base + 1 : path;
            size_t dot = title.rfind('.');
            if (dot != std::string::npos) title.resize(dot);
        }
        m_pszAppName = HeapCopy(title.c_str());
    }
}

CWinApp::~CWinApp() {
    std::free(m_pszAppName);
    std::free(m_pszProfileName);
    // Left alone if a later application object has taken its place.
    if (g_app == this) g_app = nullptr;
}

void CWinApp::SetProfileName(const char* path) {
    // The old copy is freed first, so path must not point into it.
    std::free(m_pszProfileName);
    m_pszProfileName = HeapCopy(path);
}

BOOL CWinApp::PumpMessage() {
    MSG msg;
    BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
    // GetMessage gives 0 for WM_QUIT, with the exit code in wParam, and -1 on error; both end the
    // loop.
    if (got <= 0) {
        m_nQuitCode = (int)msg.wParam;
        return FALSE;
    }
    if (!AfxPreTranslateMessage(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return TRUE;
}

int CWinApp::Run() {
    while (PumpMessage()) {
    }
    ExitInstance();
    return m_nQuitCode;
}

int CWinApp::DoMessageBox(const char* text, UINT type) {
    HWND owner = nullptr;
    // A hidden main window is not used as owner; the box then has none.
    if (m_pMainWnd && m_pMainWnd->m_hWnd && ::IsWindowVisible(m_pMainWnd->m_hWnd)) owner = m_pMainWnd->m_hWnd;
    return ::MessageBoxA(owner, text, m_pszAppName ? m_pszAppName : "", type);
}

CWinApp* AfxGetApp() { return g_app; }
CWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }
HINSTANCE AfxGetInstanceHandle() { return g_app ? g_app->m_hInstance : ::GetModuleHandleA(nullptr); }
HINSTANCE AfxGetResourceHandle() { return AfxGetInstanceHandle(); }

int AfxMessageBox(const char* text, UINT type) {
    if (g_app) return g_app->DoMessageBox(text, type);
    return ::MessageBoxA(nullptr, text, "", type);
}

BOOL AfxPreTranslateMessage(MSG* msg) {
    // Asks the window the message is for, then its parents, so the innermost object can consume it
    // first. The walk stops at the first window that isn't a child, because GetParent would go on
    // to the owner of a popup.
    for (HWND h = msg->hwnd; h; h = ::GetParent(h)) {
        CWnd* wnd = CWnd::FromHandlePermanent(h);
        if (wnd && wnd->PreTranslateMessage(msg)) return TRUE;
        if (!(::GetWindowLongA(h, GWL_STYLE) & WS_CHILD)) break;
    }
    return FALSE;
}

std::string AfxOwnFolder() {
    char path[MAX_PATH] = {0};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    char* slash = std::strrchr(path, '\\');
    if (slash) slash[1] = '\0';
    return path;
}

HMODULE AfxLoadLibrary(const char* name, DWORD flags) {
    HMODULE module = nullptr;
    if (!(flags & LOAD_LIBRARY_AS_DATAFILE) && ::GetModuleHandleExA(0, name, &module)) return module;
    std::string path = AfxOwnFolder() + name;
    return ::LoadLibraryExA(path.c_str(), nullptr, flags ? flags : LOAD_WITH_ALTERED_SEARCH_PATH);
}

void AfxSafeLibrarySearch() {
    typedef BOOL(WINAPI * SetDefaultDirsFn)(DWORD);
    typedef BOOL(WINAPI * SetDllDirectoryFn)(LPCSTR);
    HMODULE kernel = ::GetModuleHandleA("kernel32.dll");
    if (!kernel) return;
    SetDefaultDirsFn setDefault =
        reinterpret_cast<SetDefaultDirsFn>(reinterpret_cast<void*>(::GetProcAddress(kernel, "SetDefaultDllDirectories")));
    if (setDefault && setDefault(0x00001000 /* LOAD_LIBRARY_SEARCH_DEFAULT_DIRS */)) return;
    SetDllDirectoryFn setDirectory =
        reinterpret_cast<SetDllDirectoryFn>(reinterpret_cast<void*>(::GetProcAddress(kernel, "SetDllDirectoryA")));
    if (setDirectory) setDirectory("");
}

BOOL AfxStartOwnProgram(const char* file, const std::string& commandLine, DWORD flags, PROCESS_INFORMATION* process) {
    std::string exe = AfxOwnFolder() + file;
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    return ::CreateProcessA(exe.c_str(), line.data(), nullptr, nullptr, FALSE, flags, nullptr, nullptr, &startup,
                            process);
}
BOOL AfxFreeLibrary(HMODULE module) { return module ? ::FreeLibrary(module) : FALSE; }

BOOL AfxSocketInit() {
    static bool started = false;
    if (started) return TRUE;
    WSADATA data;
    if (::WSAStartup(MAKEWORD(2, 2), &data) != 0) return FALSE;
    // Set only on success, so a failed start can be tried again.
    started = true;
    return TRUE;
}

// S_FALSE, meaning OLE was already initialized on this thread, counts as success.
BOOL AfxOleInit() { return SUCCEEDED(::OleInitialize(nullptr)); }

std::string AfxLoadString(UINT id) {
    char buf[1024];
    int n = ::LoadStringA(AfxGetResourceHandle(), id, buf, sizeof(buf));
    // n doesn't count the terminator; a missing string gives 0 and so an empty result.
    return n > 0 ? std::string(buf, n) : std::string();
}

int AfxWinMain(HINSTANCE instance) {
    CWinApp* app = AfxGetApp();
    // The application object must be constructed before this call, for example as a global.
    if (!app) return -1;
    app->m_hInstance = instance;
    if (!AfxSocketInit()) return -1;
    // When InitInstance returns FALSE the loop is skipped and ExitInstance supplies the exit code;
    // after Run it is the code from WM_QUIT.
    if (!app->InitInstance()) return app->ExitInstance();
    return app->Run();
}
