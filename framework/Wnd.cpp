#include "Wnd.h"
#include <map>
#include <mutex>
#include <cstdio>

namespace {
std::mutex g_mapLock;
std::map<HWND, CWnd*>& HandleMap() {
    static std::map<HWND, CWnd*> map;
    return map;
}

struct CurrentMessage {
    HWND hWnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};
thread_local CurrentMessage t_current{};
thread_local CWnd* t_creating = nullptr;
}  // namespace

CWnd::CWnd() = default;

CWnd::~CWnd() {
    if (m_hWnd) {
        HWND h = m_hWnd;
        if (m_pfnSuper) UnsubclassWindow(); else Detach();
        ::DestroyWindow(h);
    }
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
    std::lock_guard<std::mutex> lock(g_mapLock);
    auto it = HandleMap().find(hWnd);
    return it == HandleMap().end() ? nullptr : it->second;
}

BOOL CWnd::Attach(HWND hWnd) {
    if (!hWnd || m_hWnd) return FALSE;
    m_hWnd = hWnd;
    std::lock_guard<std::mutex> lock(g_mapLock);
    HandleMap()[hWnd] = this;
    return TRUE;
}

HWND CWnd::Detach() {
    HWND h = m_hWnd;
    if (h) {
        std::lock_guard<std::mutex> lock(g_mapLock);
        HandleMap().erase(h);
    }
    m_hWnd = nullptr;
    return h;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
    if (!Attach(hWnd)) return FALSE;
    PreSubclassWindow();
    m_pfnSuper = (WNDPROC)::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)&CWnd::StdWndProc);
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    HWND h = ::GetDlgItem(parent->m_hWnd, (int)id);
    return h ? SubclassWindow(h) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
    if (m_pfnSuper && m_hWnd) ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, (LONG_PTR)m_pfnSuper);
    m_pfnSuper = nullptr;
    return Detach();
}

LRESULT CWnd::Dispatch(CWnd* wnd, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    CurrentMessage saved = t_current;
    t_current = {hWnd, msg, wParam, lParam};
    LRESULT r = wnd->WindowProc(msg, wParam, lParam);
    t_current = saved;
    if (msg == WM_NCDESTROY) {
        // The window is gone: unbind, then let the object finish (it may delete itself).
        WNDPROC super = wnd->m_pfnSuper;
        if (super && (WNDPROC)::GetWindowLongPtrA(hWnd, GWLP_WNDPROC) == &CWnd::StdWndProc)
            ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)super);
        wnd->m_pfnSuper = nullptr;
        wnd->Detach();
        wnd->PostNcDestroy();
    }
    return r;
}

LRESULT CALLBACK CWnd::StdWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    CWnd* wnd = FromHandlePermanent(hWnd);
    if (!wnd) return ::DefWindowProcA(hWnd, msg, wParam, lParam);
    return Dispatch(wnd, hWnd, msg, wParam, lParam);
}

// Procedure of classes registered here: binds the window being created.
LRESULT CALLBACK AfxWndProcBase(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    CWnd* wnd = CWnd::FromHandlePermanent(hWnd);
    if (!wnd && t_creating) {
        wnd = t_creating;
        t_creating = nullptr;
        wnd->Attach(hWnd);
        wnd->m_pfnSuper = ::DefWindowProcA;
        ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)&CWnd::StdWndProc);
    }
    if (!wnd) return ::DefWindowProcA(hWnd, msg, wParam, lParam);
    return CWnd::Dispatch(wnd, hWnd, msg, wParam, lParam);
}

const char* AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
    static std::mutex lock;
    static std::map<std::string, bool> registered;
    static thread_local char name[96];
    std::snprintf(name, sizeof(name), "OcWnd:%x:%p:%p:%p", classStyle, (void*)cursor, (void*)background, (void*)icon);
    std::lock_guard<std::mutex> guard(lock);
    if (!registered[name]) {
        WNDCLASSA wc{};
        wc.style = classStyle;
        wc.lpfnWndProc = AfxWndProcBase;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.hCursor = cursor;
        wc.hbrBackground = background;
        wc.hIcon = icon;
        wc.lpszClassName = name;
        if (!::RegisterClassA(&wc) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return nullptr;
        registered[name] = true;
    }
    return name;
}

BOOL CWnd::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                    const RECT& rect, CWnd* parent, UINT_PTR id) {
    if (m_hWnd || !className) return FALSE;
    t_creating = this;
    HWND h = ::CreateWindowExA(exStyle, className, windowName, style, rect.left, rect.top,
                               rect.right - rect.left, rect.bottom - rect.top,
                               parent ? parent->m_hWnd : nullptr, (HMENU)id, ::GetModuleHandleA(nullptr), nullptr);
    t_creating = nullptr;
    if (!h) return FALSE;
    if (!m_hWnd) Attach(h);  // a class not registered here: bind without routing
    return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (m_pfnSuper) return ::CallWindowProcA(m_pfnSuper, m_hWnd, msg, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, msg, wParam, lParam);
}

LRESULT CWnd::Default() {
    return DefWindowProc(t_current.msg, t_current.wParam, t_current.lParam);
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

LRESULT CWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_COMMAND:
        if (OnCommand(wParam, lParam)) return 0;
        break;
    case WM_TIMER:
        OnTimer((UINT_PTR)wParam);
        return 0;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_CLOSE:
        OnClose();
        return 0;
    case WM_DESTROY:
        OnDestroy();
        return 0;
    case WM_QUERYENDSESSION:
        return OnQueryEndSession();
    case WM_NOTIFY: {
        const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
        CWnd* child = hdr ? FromHandlePermanent(hdr->hwndFrom) : nullptr;
        LRESULT result = 0;
        if (child && child != this && child->OnChildNotify(msg, wParam, lParam, &result)) return result;
        break;
    }
    default:
        break;
    }
    return DefWindowProc(msg, wParam, lParam);
}

BOOL CWnd::OnCommand(WPARAM, LPARAM) { return FALSE; }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnDestroy() { Default(); }
BOOL CWnd::OnQueryEndSession() { return (BOOL)Default(); }

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse) { return ::SetTimer(m_hWnd, id, elapse, nullptr); }
BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }

BOOL CWnd::DestroyWindow() { return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE; }

std::string CWnd::GetWindowText() const {
    int n = ::GetWindowTextLengthA(m_hWnd);
    std::string s(n + 1, '\0');
    n = ::GetWindowTextA(m_hWnd, &s[0], n + 1);
    s.resize(n > 0 ? n : 0);
    return s;
}

namespace {
BOOL ModifyWindowLong(HWND hWnd, int index, DWORD remove, DWORD add) {
    DWORD s = (DWORD)::GetWindowLongA(hWnd, index);
    DWORD n = (s & ~remove) | add;
    if (n == s) return FALSE;
    ::SetWindowLongA(hWnd, index, (LONG)n);
    return TRUE;
}
}  // namespace

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add) { return ModifyWindowLong(m_hWnd, GWL_STYLE, remove, add); }
BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add) { return ModifyWindowLong(m_hWnd, GWL_EXSTYLE, remove, add); }
