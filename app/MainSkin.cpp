// The main window's skin: bitmaps, the two screens, painting, caption
// dragging, close and minimise boxes, the tray icon and the mouse hook.
#include "Orbicast5Dlg.h"
#include "AboutDlg.h"
#include "MainSkinLayout.h"
#include "MessageCatalog.h"
#include "ModeSetDlg.h"
#include "Messages.h"
#include "OwnerDraw.h"
#include "SkinDialog.h"
#include "SkinRegion.h"
#include "../res/resource.h"
#include <windowsx.h>

namespace {
// One row of the table that SetupMainButtons copies into a button. The member pointer lets one
// loop reach the buttons of the dialog it runs on. The four picture ids go through SkinBitmap, and
// action later receives the dialog pointer as its DWORD.
struct ButtonSetup {
    CBitmapBtn COrbicast5Dlg::*member;
    int width, height;
    UINT normal, hover, pressed, disabled;
    void (*action)(DWORD);
    UINT tooltip;  // 0: none
};

// The picture ids stand in field order (normal, hover, pressed, disabled), not in rising order:
// the Moderator, Web and Disconnect rows begin with the higher pair. A row that repeats one id
// looks the same in every state.
const ButtonSetup kButtons[] = {
    {&COrbicast5Dlg::m_btnStart, 48, 32, 104, 105, 106, 107, &COrbicast5Dlg::OnButtonStartClicked, 214},
    {&COrbicast5Dlg::m_btnPause, 48, 32, 112, 113, 114, 115, &COrbicast5Dlg::OnButtonPauseClicked, 216},
    {&COrbicast5Dlg::m_btnMode, 48, 32, 116, 117, 118, 119, &COrbicast5Dlg::OnButtonModeClicked, 217},
    {&COrbicast5Dlg::m_btnConnect, 48, 32, 184, 185, 186, 187, &COrbicast5Dlg::OnButtonConnectClicked, 39},
    {&COrbicast5Dlg::m_btnModerator, 48, 32, 289, 290, 287, 288, &COrbicast5Dlg::OnButtonModeratorClicked, 306},
    {&COrbicast5Dlg::m_btnOption, 48, 32, 180, 181, 182, 183, &COrbicast5Dlg::OnButtonOptionClicked, 218},
    {&COrbicast5Dlg::m_btnWeb, 48, 32, 279, 280, 277, 278, &COrbicast5Dlg::OnButtonWebClicked, 220},
    {&COrbicast5Dlg::m_btnInfo, 48, 32, 188, 189, 190, 191, &COrbicast5Dlg::OnButtonInfoClicked, 219},
    {&COrbicast5Dlg::m_btnDisconnect, 48, 32, 285, 286, 283, 284, &COrbicast5Dlg::OnButtonDisconnectClicked, 310},
    {&COrbicast5Dlg::m_btnScreenMode, 16, 16, 196, 196, 196, 196, &COrbicast5Dlg::OnButtonScreenModeClicked, 0},
    {&COrbicast5Dlg::m_btnIndicator, 44, 28, 198, 198, 198, 198, nullptr, 0},
};

// Buttons of the column, top to bottom, with their y; the Easy screen shows the first four.
struct ColumnPlace {
    CBitmapBtn COrbicast5Dlg::*member;
    int y;
    bool onEasy;
};
// The rows are 32 apart, the height BuildScreen gives each button, so they touch without
// overlapping: 25 + 32 = 57. A button moved or added here needs the following y values shifted as
// well.
const ColumnPlace kColumn[] = {
    {&COrbicast5Dlg::m_btnStart, 25, true},       {&COrbicast5Dlg::m_btnPause, 57, true},
    {&COrbicast5Dlg::m_btnMode, 89, true},        {&COrbicast5Dlg::m_btnModerator, 121, true},
    {&COrbicast5Dlg::m_btnConnect, 153, false},   {&COrbicast5Dlg::m_btnOption, 185, false},
    {&COrbicast5Dlg::m_btnWeb, 217, false},       {&COrbicast5Dlg::m_btnInfo, 249, false},
    {&COrbicast5Dlg::m_btnDisconnect, 281, false},
};

// A button whose window does not exist is skipped. Position and visibility are both set each time,
// because the same buttons serve both screens.
void PlaceButton(CBitmapBtn& b, int x, int y, int w, int h, bool show) {
    if (!b.m_hWnd) return;
    ::SetWindowPos(b.m_hWnd, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
    b.ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void SetAllLooks(CBitmapBtn& b, HBITMAP bmp) {
    b.m_hBmpNormal = b.m_hBmpPressed = b.m_hBmpHover = b.m_hBmpDisabled = bmp;
}

// Every id of the skin table of the main window.
const UINT kSkinIds[] = {104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 124,
                         125, 126, 127, 156, 157, 158, 159, 168, 169, 170, 171, 176, 177, 178, 179, 293, 294,
                         291, 292, 180, 181, 182, 183, 184, 185, 186, 187, 188, 189, 190, 191, 289, 290, 287,
                         288, 285, 286, 283, 284, 279, 280, 277, 278, 198, 199, 200, 201, 196, 197};

// A null handle or a failed query gives 0 by 0, so callers need no check of their own.
SIZE BitmapSize(HBITMAP bmp) {
    BITMAP bm;
    if (bmp && ::GetObjectA(bmp, sizeof(bm), &bm)) return SIZE{bm.bmWidth, bm.bmHeight};
    return SIZE{0, 0};
}
}  // namespace

void COrbicast5Dlg::LoadResourceData() {
    m_hResourceDll = AfxLoadLibrary("OC_Resdll.dll");
    if (!m_hResourceDll) return;
    m_hBmpAdvanced = LoadSkinPicture(m_hResourceDll, 103);
    m_sizeAdvanced = BitmapSize(m_hBmpAdvanced);
    m_hBmpEasy = LoadSkinPicture(m_hResourceDll, 102);
    m_sizeEasy = BitmapSize(m_hBmpEasy);
    for (UINT id : kSkinIds) m_hSkinBitmap[id] = LoadSkinPicture(m_hResourceDll, id);
    ::FreeLibrary(m_hResourceDll);
    m_hResourceDll = nullptr;
}

// Each handle is cleared after deletion, which makes a second call harmless. The copies that
// SetupMainButtons put into the buttons are not cleared here, so no button may draw with them
// afterwards.
void COrbicast5Dlg::DeleteResourceHandle() {
    for (HBITMAP& b : m_hSkinBitmap) {
        if (b) ::DeleteObject(b);
        b = nullptr;
    }
    for (HBITMAP* b : {&m_hBmpAdvanced, &m_hBmpEasy}) {
        if (*b) ::DeleteObject(*b);
        *b = nullptr;
    }
}

void COrbicast5Dlg::SetupMainButtons() {
    for (const ButtonSetup& s : kButtons) {
        CBitmapBtn& b = this->*s.member;
        b.m_nStretchWidth = s.width;
        b.m_nStretchHeight = s.height;
        b.m_hBmpNormal = SkinBitmap(s.normal);
        b.m_hBmpHover = SkinBitmap(s.hover);
        b.m_hBmpPressed = SkinBitmap(s.pressed);
        b.m_hBmpDisabled = SkinBitmap(s.disabled);
        b.m_pfnClick = s.action;
        // The click callback takes just a DWORD, so the dialog pointer travels as one and the
        // static OnButton...Clicked functions cast it back. This round trip needs 32-bit pointers.
        b.m_dwCallbackParam = reinterpret_cast<DWORD>(this);
        b.SetToolTipText(s.tooltip ? MessageText(1, s.tooltip).c_str() : "");
    }
    // Starting state of the indicator; UpdateTrayIcon turns 1 into icon resource 141.
    m_nIndicatorState = 1;
}

namespace {
// Without a skin picture the window takes the size that holds every shown
// control, with the margin the column has on its left.
void SizeWindowToShownControls(HWND wnd) {
    const int margin = 7;
    int right = 0, bottom = 0;
    for (HWND child = ::GetWindow(wnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        // The child's own style bit is read, not IsWindowVisible, which would also report false
        // while the parent window is still hidden.
        if (!(::GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE)) continue;
        RECT rc;
        ::GetWindowRect(child, &rc);
        ::MapWindowPoints(nullptr, wnd, reinterpret_cast<POINT*>(&rc), 2);
        if (rc.right > right) right = rc.right;
        if (rc.bottom > bottom) bottom = rc.bottom;
    }
    // This is the client size, which AdjustWindowRectEx then widens by the frame. With just the
    // column and the two small buttons shown, the right edge is 57 + 48 = 105, giving a width of
    // 112. The Easy screen's lowest button ends at 121 + 32 = 153, giving a height of 160.
    RECT frame = {0, 0, right + margin, bottom + margin};
    ::AdjustWindowRectEx(&frame, (DWORD)::GetWindowLongA(wnd, GWL_STYLE), FALSE,
                         (DWORD)::GetWindowLongA(wnd, GWL_EXSTYLE));
    ::SetWindowPos(wnd, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Both screens are one window with the same child buttons; switching changes the region, size,
// places and visibility. The mode must be set before the final UpdateWindow, because OnPaint picks
// its background by it. The result is 1 in every case.
int BuildScreen(COrbicast5Dlg& d, bool easy) {
    HBITMAP background = easy ? d.m_hBmpEasy : d.m_hBmpAdvanced;
    ApplySkinWindowRegion(d.m_hWnd, background);
    d.m_hCaptionRgn = ApplySkinCaptionRegion(d.m_hWnd, background);
    SizeWindowToBitmap(d.m_hWnd, background);
    for (const ColumnPlace& c : kColumn) PlaceButton(d.*c.member, 57, c.y, 48, 32, !easy || c.onEasy);
    d.m_nScreenMode = easy ? kScreenEasy : kScreenAdvanced;
    SetAllLooks(d.m_btnScreenMode, d.SkinBitmap(easy ? 197 : 196));
    PlaceButton(d.m_btnScreenMode, 7, 73, 16, 16, true);
    PlaceButton(d.m_btnIndicator, 7, easy ? 123 : 283, 44, 28, true);
    // This has to follow the PlaceButton calls, since it measures the children that are visible at
    // that moment.
    if (!background) SizeWindowToShownControls(d.m_hWnd);
    ::InvalidateRect(d.m_hWnd, nullptr, TRUE);
    ::UpdateWindow(d.m_hWnd);
    return 1;
}
}  // namespace

int COrbicast5Dlg::CreateAdvancedScreen() { return BuildScreen(*this, false); }
int COrbicast5Dlg::CreateEasyScreen() { return BuildScreen(*this, true); }

void COrbicast5Dlg::InstallMouseHook() {
    if (HMODULE hook = AfxLoadLibrary("OC_Hook.dll")) {
        typedef HHOOK(WINAPI * SetHookFn)();
        if (SetHookFn set = reinterpret_cast<SetHookFn>(::GetProcAddress(hook, "OC_SetHook"))) set();
        ::FreeLibrary(hook);
    }
}

void COrbicast5Dlg::RemoveMouseHook() {
    if (HMODULE hook = AfxLoadLibrary("OC_Hook.dll")) {
        typedef BOOL(WINAPI * FreeHookFn)();
        if (FreeHookFn unhook = reinterpret_cast<FreeHookFn>(::GetProcAddress(hook, "OC_FreeHook"))) unhook();
        ::FreeLibrary(hook);
    }
}

// The icon id is set before AddIcon, and the same title serves the window and the tray icon. If
// the tray window cannot be created, neither step is done.
void COrbicast5Dlg::CreateTrayIcon() {
    m_SystemTray.m_nIconID = IDI_TRAY_IDLE;
    if (!m_SystemTray.CreateTrayWindow(this)) return;
    std::string title = AfxLoadString(IDS_APP_TITLE);
    SetWindowText(title.c_str());
    m_SystemTray.AddIcon(title.c_str());
}

void COrbicast5Dlg::UpdateTrayIcon() {
    // A state outside 1 to 4 maps to 0, which leaves the current icon in place.
    if (UINT icon = TrayIconForIndicator(m_nIndicatorState)) m_SystemTray.ModifyIcon(icon);
}

// BeginPaint and EndPaint must both run on either path: they validate the update region, and
// without that Windows would keep sending WM_PAINT.
void COrbicast5Dlg::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    if (::IsIconic(m_hWnd)) {
        RECT rc;
        ::GetClientRect(m_hWnd, &rc);
        int cx = ::GetSystemMetrics(SM_CXICON), cy = ::GetSystemMetrics(SM_CYICON);
        ::DrawIcon(dc, (rc.right - cx + 1) / 2, (rc.bottom - cy + 1) / 2, m_hIcon);
    } else {
        PaintSkinBitmap(dc, m_nScreenMode == kScreenEasy ? m_hBmpEasy : m_hBmpAdvanced);
    }
    ::EndPaint(m_hWnd, &ps);
}

// Besides answering the hit test, this records which box the pointer is over; OnLButtonDown and
// OnLButtonUp read those flags and ignore their own coordinates. The point is converted first
// because the boxes are given in client coordinates: client point (90, 10) lies within 81 to 103
// by 6 to 19, the close box.
LRESULT COrbicast5Dlg::OnNcHitTest(POINT screen) {
    POINT p = screen;
    ::ScreenToClient(m_hWnd, &p);
    // Without a caption region the whole client area counts as inside it.
    bool inCaption = !m_hCaptionRgn || ::PtInRegion(m_hCaptionRgn, p.x, p.y);
    MainHitResult hit = MainWindowHitTest(p, inCaption, m_nScreenMode);
    // Answering HTCAPTION makes Windows treat the spot as a title bar and drag the window itself.
    if (hit.caption) return HTCAPTION;
    m_bCloseBoxHover = hit.closeBox;
    m_bMinimizeBoxHover = hit.minimizeBox;
    return Default();
}

void COrbicast5Dlg::OnLButtonDown(UINT, POINT) {
    m_bCloseBoxPressed = m_bCloseBoxHover;
    m_bMinimizeBoxPressed = m_bMinimizeBoxHover;
    Default();
}

// A box acts just when both press and release fall on it, so a user can slide off to cancel. The
// next press overwrites both pressed flags.
void COrbicast5Dlg::OnLButtonUp(UINT, POINT) {
    if (m_bCloseBoxPressed && m_bCloseBoxHover) {
        m_bConfirmClose = 1;
        SendMessage(WM_CLOSE);
        m_bCloseBoxPressed = 0;
    }
    if (m_bMinimizeBoxPressed && m_bMinimizeBoxHover) {
        SendMessage(WM_SYSCOMMAND, SC_MINIMIZE);
        m_bMinimizeBoxPressed = 0;
    }
    // WM_CLOSE was sent, not posted, so the window may already be destroyed here; default handling
    // runs only while a handle is left.
    if (m_hWnd) Default();
}

void COrbicast5Dlg::OnMove(int, int) {
    Default();
    if (IsModeBarVisible()) HideModeBar();
}

void COrbicast5Dlg::OnDisplayChange(UINT, int, int) {
    if (m_bLogEnabled) WriteLog("Function : COrbicast5Dlg::OnDisplayChange", 255, this);
}

LRESULT COrbicast5Dlg::OnMouseHook(WPARAM wParam, LPARAM lParam) {
    if (!IsModeBarVisible()) return 0;
    // The casts to short keep coordinates left of or above the primary screen negative: a low word
    // of 0xFFF6 becomes -10, not 65526.
    POINT pt = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
    switch (wParam) {
    case WM_MOUSEMOVE: m_pModeSetDlg->PostMessage(WM_NOTIFY_MOUSEHOOK, WM_MOUSEMOVE, lParam); break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN: {
        // An empty rectangle that no point can satisfy (at least 0 and at most -1), so without a
        // Mode button window each press counts as outside it.
        RECT mode = {0, 0, -1, -1};
        if (m_btnMode.m_hWnd) ::GetWindowRect(m_btnMode.m_hWnd, &mode);
        bool onMode = pt.x >= mode.left && pt.x <= mode.right && pt.y >= mode.top && pt.y <= mode.bottom;
        // The four kinds of press are all passed on as WM_LBUTTONDOWN. A press on the Mode button
        // is held back, leaving it to that button's own click action.
        if (!onMode) m_pModeSetDlg->PostMessage(WM_NOTIFY_MOUSEHOOK, WM_LBUTTONDOWN, lParam);
        break;
    }
    default: break;
    }
    return 0;
}

void COrbicast5Dlg::OnTrayDisplay() {
    POINT at = TrayRestorePlace(m_rcRestore, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    // TrayRestorePlace zeroes a coordinate that lies beyond the screen, and a zero in either one
    // skips the move. A saved left of 2000 on a 1920-wide screen becomes 0, so the window is shown
    // where it already is.
    if (at.x && at.y)
        ::SetWindowPos(m_hWnd, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(SW_SHOWNORMAL);
    BringToForeground();
}

void COrbicast5Dlg::OnTrayExit() {
    m_bConfirmClose = 1;
    // Posted, so the tray command finishes before the window starts to close.
    PostMessage(WM_CLOSE);
}

// TRUE means the message is finished and *result is its reply; FALSE lets WindowProc carry on. The
// point is decoded for every message but has meaning only for the mouse and move cases.
BOOL COrbicast5Dlg::HandleSkinMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    *result = 0;
    switch (msg) {
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of a system command internally, so they are masked off
        // before comparing: 0xF022 still counts as SC_MINIMIZE, 0xF020.
        if ((wParam & 0xFFF0) != SC_MINIMIZE) return FALSE;
        if (m_bLogEnabled) WriteLog("Function : COrbicast5Dlg::WindowProc(WM_SYSCOMMAND[SC_MINIMIZE])", 255, this);
        ::GetWindowRect(m_hWnd, &m_rcRestore);
        // Minimising hides the window, leaving the tray icon to bring it back. The rectangle has
        // to be saved beforehand, since OnTrayDisplay restores from it.
        ShowWindow(SW_HIDE);
        *result = 1;
        return TRUE;
    case WM_NCHITTEST: *result = OnNcHitTest(pt); return TRUE;
    case WM_LBUTTONDOWN: OnLButtonDown((UINT)wParam, pt); return TRUE;
    case WM_LBUTTONUP: OnLButtonUp((UINT)wParam, pt); return TRUE;
    case WM_MOVE: OnMove(pt.x, pt.y); return TRUE;
    case WM_DISPLAYCHANGE: OnDisplayChange((UINT)wParam, LOWORD(lParam), HIWORD(lParam)); return TRUE;
    case WM_QUERYDRAGICON: *result = reinterpret_cast<LRESULT>(OnQueryDragIcon()); return TRUE;
    case WM_NOTIFY_MOUSEHOOK: *result = OnMouseHook(wParam, lParam); return TRUE;
    case WM_ERASEBKGND:
        *result = TRUE;
        // With a picture, erasing is reported as done, which avoids flicker before OnPaint covers
        // the area. Without one, FALSE lets the default handling fill the background.
        return (m_nScreenMode == kScreenEasy ? m_hBmpEasy : m_hBmpAdvanced) != nullptr;
    case WM_DRAWITEM: *result = TRUE; return ReflectDrawItem(lParam);
    case WM_COMMAND:
        if (LOWORD(wParam) == ID_TRAY_DISPLAY) { OnTrayDisplay(); return TRUE; }
        if (LOWORD(wParam) == ID_TRAY_EXIT) { OnTrayExit(); return TRUE; }
        return FALSE;
    default: return FALSE;
    }
}

// The other button actions are in MainButtons.cpp.
void COrbicast5Dlg::OnButtonInfoClicked(DWORD param) {
    COrbicast5Dlg* dlg = reinterpret_cast<COrbicast5Dlg*>(param);
    if (!dlg) return;
    dlg->HideModeBar();
    CAboutDlg about(dlg);
    about.DoModal();
}

void COrbicast5Dlg::OnButtonScreenModeClicked(DWORD param) {
    COrbicast5Dlg* dlg = reinterpret_cast<COrbicast5Dlg*>(param);
    if (!dlg) return;
    // Any mode other than Advanced leads to the Advanced screen.
    if (dlg->m_nScreenMode == kScreenAdvanced)
        dlg->CreateEasyScreen();
    else
        dlg->CreateAdvancedScreen();
}
