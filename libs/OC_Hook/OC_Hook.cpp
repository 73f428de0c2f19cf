// A mouse hook for all threads of the desktop: every mouse event is posted to
// the window titled "Orbicast" and passed on.
#include <windows.h>
#include "HookPoint.h"

#define WM_NOTIFY_MOUSEHOOK (WM_USER + 999)

namespace {
HINSTANCE g_hModule = nullptr;
// Per process on purpose: the section is not shared.
__attribute__((section(".shareda"))) HHOOK g_hHook = nullptr;

LRESULT CALLBACK MouseProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION) {
        HWND main = ::FindWindowA(nullptr, "Orbicast");
        if (main) {
            const MOUSEHOOKSTRUCT* m = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
            ::PostMessageA(main, WM_NOTIFY_MOUSEHOOK, wParam, PackHookPoint(m->pt.x, m->pt.y));
        }
    }
    return ::CallNextHookEx(g_hHook, code, wParam, lParam);
}
}  // namespace

extern "C" {
BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) g_hModule = instance;
    return TRUE;
}

HHOOK WINAPI OC_SetHook() {
    g_hHook = ::SetWindowsHookExA(WH_MOUSE, MouseProc, g_hModule, 0);
    if (g_hHook) {
        // The caller frees the library at once; pinned, the handle stays here
        // for OC_FreeHook at exit.
        HMODULE pinned = nullptr;
        ::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                             reinterpret_cast<LPCSTR>(&MouseProc), &pinned);
    }
    return g_hHook;
}

BOOL WINAPI OC_FreeHook() {
    if (!g_hHook) return FALSE;
    BOOL removed = ::UnhookWindowsHookEx(g_hHook);
    if (removed) g_hHook = nullptr;
    return removed;
}
}
