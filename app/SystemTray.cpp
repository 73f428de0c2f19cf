/*
 * Keeps an icon in the notification area for the main dialog and turns mouse events on it into a
 * command or a popup menu. The shell sends WM_TRAY_NOTIFY to this window, which posts it on to
 * itself and acts on the posted copy. The window must exist and m_nIconID must be set before
 * AddIcon, since every record carries both.
 */
#include "SystemTray.h"
#include "MessageCatalog.h"
#include "Messages.h"
#include "../res/resource.h"
#include <cstring>

namespace {
const DWORD kShell5RecordSize = 504;  // NOTIFYICONDATA as Shell 5 knows it
}

BOOL CSystemTray::CreateTrayWindow(CWnd* parent) {
    const char* cls = AfxRegisterWndClass(0);
    RECT empty = {0, 0, 0, 0};
    return CreateEx(0, cls, "", WS_CHILD, empty, parent, (UINT_PTR)-1);
}

// The shell knows an icon by window and id together, so changing m_nIconID after AddIcon would
// make ModifyIcon and DeleteIcon miss it.
void CSystemTray::FillRecord(NOTIFYICONDATAA& nid) const {
    std::memset(&nid, 0, sizeof(nid));
    nid.cbSize = kShell5RecordSize;
    nid.hWnd = m_hWnd;
    nid.uID = (UINT)m_nIconID;
}

BOOL CSystemTray::AddIcon(const char* tip) {
    NOTIFYICONDATAA nid;
    FillRecord(nid);
    nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    nid.uCallbackMessage = WM_TRAY_NOTIFY;
    nid.hIcon = ::LoadIconA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(m_nIconID));
    ::lstrcpynA(nid.szTip, tip ? tip : "", sizeof(nid.szTip));
    return ::Shell_NotifyIconA(NIM_ADD, &nid);
}

BOOL CSystemTray::ModifyIcon(UINT iconResource) {
    NOTIFYICONDATAA nid;
    FillRecord(nid);
    nid.uFlags = NIF_ICON;
    nid.hIcon = ::LoadIconA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(iconResource));
    return ::Shell_NotifyIconA(NIM_MODIFY, &nid);
}

BOOL CSystemTray::DeleteIcon() {
    NOTIFYICONDATAA nid;
    FillRecord(nid);
    return ::Shell_NotifyIconA(NIM_DELETE, &nid);
}

LRESULT CSystemTray::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_TRAY_NOTIFY) {
        OnTrayNotify(wParam, lParam);
        return 0;
    }
    if (msg == WM_TRAY_NOTIFY_POSTED) {
        OnTrayNotifyPosted(wParam, lParam);
        return 0;
    }
    return CWnd::WindowProc(msg, wParam, lParam);
}

// Posting lets the shell's notification return before the menu starts its own message loop.
void CSystemTray::OnTrayNotify(WPARAM wParam, LPARAM lParam) { PostMessage(WM_TRAY_NOTIFY_POSTED, wParam, lParam); }

void CSystemTray::OnTrayNotifyPosted(WPARAM, LPARAM lParam) {
    HWND main = ::GetParent(m_hWnd);
    if (lParam == WM_LBUTTONDBLCLK)
        ::SendMessageA(main, WM_COMMAND, ID_TRAY_DISPLAY, 0);
    else if (lParam == WM_RBUTTONUP)
        ShowTrayMenu();
}

HMENU CSystemTray::FindSubMenu(HMENU menu, const char* text) {
    int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        char item[128] = {0};
        ::GetMenuStringA(menu, (UINT)i, item, sizeof(item), MF_BYPOSITION);
        if (::lstrcmpiA(item, text) == 0) return ::GetSubMenu(menu, i);
    }
    return nullptr;
}

void CSystemTray::ShowTrayMenu() {
    HWND main = ::GetParent(m_hWnd);
    // The menu is offered only while the main window is hidden.
    if (::IsWindowVisible(main)) return;
    HMENU menu = ::LoadMenuA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_TRAY_MENU));
    if (!menu) return;
    if (HMENU popup = FindSubMenu(menu, "_POPUP_NEW_")) {
        // FindSubMenu goes by the resource text, so the menu is localised only after the lookup.
        // The main window then comes to the foreground, as otherwise a tray menu stays open when
        // the user clicks elsewhere.
        LocaliseMenu(1, popup);
        ::SetForegroundWindow(main);
        POINT pt;
        ::GetCursorPos(&pt);
        ::TrackPopupMenu(popup, TPM_RIGHTBUTTON, pt.x, pt.y, 0, main, nullptr);
    }
    ::DestroyMenu(menu);
}
