#include "ModeSetDlg.h"
#include "Messages.h"
#include "Orbicast5Dlg.h"
#include "PanelRules.h"
#include "SkinDialog.h"
#include "../res/resource.h"

namespace {
const UINT kBackground = 269;

struct ButtonPictureSet {
    UINT normal, pressed, hover, disabled;
};
const ButtonPictureSet kWholePictures = {267, 265, 268, 266};
const ButtonPictureSet kQuadPictures[4] = {
    {211, 209, 212, 210}, {215, 213, 216, 214}, {219, 217, 220, 218}, {223, 221, 224, 222}};

void Place(CWnd& w, int x, int y, int cx, int cy) {
    if (w.m_hWnd) ::SetWindowPos(w.m_hWnd, nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}
}  // namespace

CModeSetDlg::CModeSetDlg(COrbicast5Dlg* main) : CDialog(IDD_MODESET_DIALOG, main), m_pMain(main) {}

CModeSetDlg::~CModeSetDlg() {
    for (HBITMAP& b : m_hPicture)
        if (b) ::DeleteObject(b);
    if (m_hBackground) ::DeleteObject(m_hBackground);
}

void CModeSetDlg::DoDataExchange(BOOL save) {
    CDialog::DoDataExchange(save);
    DDX_Control(IDC_MODE_WHOLE, m_btnWhole);
    DDX_Control(IDC_MODE_QUAD1, m_btnQuad[0]);
    DDX_Control(IDC_MODE_QUAD2, m_btnQuad[1]);
    DDX_Control(IDC_MODE_QUAD3, m_btnQuad[2]);
    DDX_Control(IDC_MODE_QUAD4, m_btnQuad[3]);
    DDX_Control(IDC_MODE_STATE, m_btnState);
}

HBITMAP CModeSetDlg::Picture(UINT id) const {
    // Id 207 is entry 2 of the table. Id 269 yields null although it is in range, because the
    // background is kept apart in m_hBackground.
    return id >= kFirstPicture && id <= kLastPicture ? m_hPicture[id - kFirstPicture] : nullptr;
}

BOOL CModeSetDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (m_pMain && m_pMain->m_bLayeredWindow) {
        ModifyStyleEx(0, WS_EX_LAYERED);
        ::SetLayeredWindowAttributes(m_hWnd, 0, 255, LWA_ALPHA);
    }
    // Without the skin library the bar has no pictures; the buttons still work.
    if (HMODULE res = AfxLoadLibrary("OC_Resdll.dll")) {
        for (UINT id = kFirstPicture; id <= kLastPicture; ++id)
            if (id != kBackground) m_hPicture[id - kFirstPicture] = LoadSkinPicture(res, id);
        m_hBackground = LoadSkinPicture(res, kBackground);
        ::FreeLibrary(res);
        SizeWindowToBitmap(m_hWnd, m_hBackground);
    }

    m_wndSeparator.SubclassDlgItem(IDC_MODE_SEPARATOR, this);
    void (*const clicks[5])(DWORD) = {&OnButton1PCClicked, &OnButtonQuad1Clicked, &OnButtonQuad2Clicked,
                                      &OnButtonQuad3Clicked, &OnButtonQuad4Clicked};
    CBitmapBtn* buttons[5] = {&m_btnWhole, &m_btnQuad[0], &m_btnQuad[1], &m_btnQuad[2], &m_btnQuad[3]};
    for (int i = 0; i < 5; ++i) {
        const ButtonPictureSet& p = i == 0 ? kWholePictures : kQuadPictures[i - 1];
        CBitmapBtn& b = *buttons[i];
        b.m_nStretchWidth = b.m_nStretchHeight = 32;
        b.m_hBmpNormal = Picture(p.normal);
        b.m_hBmpPressed = Picture(p.pressed);
        b.m_hBmpHover = Picture(p.hover);
        b.m_hBmpDisabled = Picture(p.disabled);
        b.m_dwCallbackParam = reinterpret_cast<DWORD>(this);
        b.m_pfnClick = clicks[i];
        b.ShowWindow(SW_SHOW);
    }
    m_btnState.m_nStretchWidth = m_btnState.m_nStretchHeight = 32;
    LayoutButtons(1);
    Place(m_wndSeparator, 161, 2, 2, 30);
    m_nStatePicture = 207;
    m_btnState.m_hBmpNormal = m_btnState.m_hBmpPressed = m_btnState.m_hBmpHover = m_btnState.m_hBmpDisabled =
        Picture(m_nStatePicture);
    return TRUE;
}

void CModeSetDlg::LayoutButtons(int leftToRight) {
    ModeBarPlaces p = ModeBarPlacesOf(leftToRight != 0);
    Place(m_btnWhole, p.whole, 1, 32, 32);
    for (int i = 0; i < 4; ++i) Place(m_btnQuad[i], p.quad[i], 1, 32, 32);
    Place(m_wndSeparator, p.separator, 2, 2, 31);
    Place(m_btnState, p.icon, 1, 32, 32);
}

LRESULT CModeSetDlg::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_MODESET_STATE) {
        m_nStatePicture = ModeStatePicture((unsigned)wParam);
        HBITMAP b = Picture(m_nStatePicture);
        m_btnState.m_hBmpNormal = m_btnState.m_hBmpPressed = m_btnState.m_hBmpHover = m_btnState.m_hBmpDisabled = b;
        if (m_btnState.m_hWnd) ::InvalidateRect(m_btnState.m_hWnd, nullptr, FALSE);
        return 0;
    }
    if (msg == WM_NOTIFY_MOUSEHOOK) {
        // The casts to short keep the sign of coordinates left of or above the primary screen: a
        // word of 0xFFF6 becomes -10.
        POINT pt = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
        RECT rc;
        ::GetWindowRect(m_hWnd, &rc);
        bool inside = pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
        // The hook's wParam is the mouse message. A move inside the bar refreshes the main
        // dialog's tick, and a press outside hides the bar.
        if (wParam == WM_MOUSEMOVE && inside && m_pMain) m_pMain->m_dwModeBarTick = ::GetTickCount();
        if (wParam == WM_LBUTTONDOWN && !inside && IsWindowVisible()) ShowWindow(SW_HIDE);
        return 0;
    }
    return CDialog::WindowProc(msg, wParam, lParam);
}

void CModeSetDlg::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    PaintSkinBitmap(dc, m_hBackground);
    ::EndPaint(m_hWnd, &ps);
}

void CModeSetDlg::OnModeClicked(int mode, int position) {
    m_dwPrevClickTick = m_dwLastClickTick;
    m_dwLastClickTick = ::GetTickCount();
    // An ignored click still counts as the last one, so 750 ms must pass since any click. Of
    // clicks at 10000, 10500 and 11000 after a long pause the first acts; one at 11800 acts again.
    if (m_dwLastClickTick - m_dwPrevClickTick < 750) return;
    COrbicast5Dlg* d = m_pMain;
    if (!d) return;
    // Another moderator is present, so message 21 is requested and neither the display fields nor
    // the play state change.
    if (d->m_bModeratorPresent == 1 && d->m_bModeratorIsSelf == 0) {
        d->m_nMessageID = 21;
        d->PostMessage(WM_PJT_CONNECT_MESSAGE);
        return;
    }
    ModeBarAction action =
        ModeBarActionOf(d->m_nPlayState, d->m_nDisplayMode, d->m_nDisplayPosition, mode, position);
    if (action == kModeBarNothing) return;
    d->m_bStartFromModeBar = 1;
    // Pause is pressed while the display fields still hold the old mode.
    if (action == kModeBarResumeChangeStart) d->PressPauseButton();
    if (action != kModeBarStart) {
        // The old mode and position are saved before the new ones replace them; the other order
        // would lose them. kModeBarStart skips this block and starts with the fields as they are.
        d->m_nActiveDisplayMode = d->m_nDisplayMode;
        d->m_nActiveDisplayPosition = d->m_nDisplayPosition;
        d->m_nDisplayMode = mode;
        d->m_nDisplayPosition = position;
    }
    d->PressStartButton();
}

#define MODE_CLICK(name, mode, position) \
    void CModeSetDlg::name(DWORD param) { \
        if (CModeSetDlg* bar = reinterpret_cast<CModeSetDlg*>(param)) bar->OnModeClicked(mode, position); \
    }
MODE_CLICK(OnButton1PCClicked, 1, 1)
MODE_CLICK(OnButtonQuad1Clicked, 4, 1)
MODE_CLICK(OnButtonQuad2Clicked, 4, 2)
MODE_CLICK(OnButtonQuad3Clicked, 4, 3)
MODE_CLICK(OnButtonQuad4Clicked, 4, 4)
#undef MODE_CLICK
