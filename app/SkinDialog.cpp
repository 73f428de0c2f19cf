#include "SkinDialog.h"
#include "Orbicast5App.h"
#include "Orbicast5Dlg.h"
#include "OwnerDraw.h"
#include "SkinRegion.h"
#include <windowsx.h>

COLORREF SkinCaptionKey() {
    COLORREF key = kSkinCaptionKey;
    if (HMODULE display = AfxLoadLibrary("OC_Display.dll")) {
        typedef int (*BitFn)();
        BitFn bits = reinterpret_cast<BitFn>(::GetProcAddress(display, "OC_GetDisplayBit"));
        if (bits && bits() == 16) key = kSkinCaptionKey16;
        ::FreeLibrary(display);
    }
    return key;
}

// A section bitmap draws as a device bitmap does, and is made without the
// display round trip a device bitmap costs under Wine for each picture.
HBITMAP LoadSkinPicture(HMODULE library, UINT id) {
    return static_cast<HBITMAP>(::LoadImageA(library, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
}

HBITMAP LoadSkinBitmap(UINT id) {
    HMODULE res = AfxLoadLibrary("OC_Resdll.dll");
    if (!res) return nullptr;
    HBITMAP bmp = LoadSkinPicture(res, id);
    ::FreeLibrary(res);
    return bmp;
}

void ApplySkinWindowRegion(HWND wnd, HBITMAP background) {
    ::RemovePropA(wnd, "region");
    if (!background) return;
    if (HRGN region = CreateRegionFromBitmap(background, kSkinCutKey)) {
        ::SetWindowRgn(wnd, region, TRUE);  // frees the previous one
        ::SetPropA(wnd, "region", region);
    }
}

// Calling this again for the same window deletes the region returned before, so a kept handle such
// as m_hCaptionRgn has to be replaced by the new result, even when that is null.
HRGN ApplySkinCaptionRegion(HWND wnd, HBITMAP background) {
    if (HANDLE old = ::RemovePropA(wnd, "caption")) ::DeleteObject(old);
    if (!background) return nullptr;
    HRGN caption = CreateRegionFromBitmap(background, SkinCaptionKey());
    if (caption) ::SetPropA(wnd, "caption", caption);
    return caption;
}

void ReleaseSkinRegions(HWND wnd) {
    ::RemovePropA(wnd, "region");  // the window's own: the system frees it
    if (HANDLE caption = ::RemovePropA(wnd, "caption")) ::DeleteObject(caption);
}

void SizeWindowToBitmap(HWND wnd, HBITMAP bitmap) {
    BITMAP bm;
    if (!bitmap || !::GetObjectA(bitmap, sizeof(bm), &bm)) return;
    ::SetWindowPos(wnd, nullptr, 0, 0, bm.bmWidth, bm.bmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void PaintSkinBitmap(HDC dc, HBITMAP bitmap) {
    BITMAP bm;
    if (!bitmap || !::GetObjectA(bitmap, sizeof(bm), &bm)) return;
    HDC mem = ::CreateCompatibleDC(dc);
    // The old object goes back in before the DC is deleted, because GDI will not delete a bitmap
    // that is still selected.
    HGDIOBJ old = ::SelectObject(mem, bitmap);
    ::BitBlt(dc, 0, 0, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
}

CSkinDialog::CSkinDialog(UINT templateId, UINT backgroundId, CWnd* parent)
    : CDialog(templateId, parent), m_nBackgroundID(backgroundId) {}

// OnDestroy nulls m_hBackground after deleting it, so the bitmap is not deleted twice; the fonts
// are released only here.
CSkinDialog::~CSkinDialog() {
    if (m_hBackground) ::DeleteObject(m_hBackground);
    if (m_hTitleFont) ::DeleteObject(m_hTitleFont);
    if (m_hBodyFont) ::DeleteObject(m_hBodyFont);
}

BOOL CSkinDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    COrbicast5Dlg* main = dynamic_cast<COrbicast5Dlg*>(AfxGetMainWnd());
    // Alpha 255 means fully opaque; the call is still needed, since a layered window stays
    // invisible until its attributes are set.
    if (main && main->m_bLayeredWindow) {
        ModifyStyleEx(0, WS_EX_LAYERED);
        ::SetLayeredWindowAttributes(m_hWnd, 0, 255, LWA_ALPHA);
    }
    m_hBackground = LoadSkinBitmap(m_nBackgroundID);
    BITMAP bm;
    if (m_hBackground && ::GetObjectA(m_hBackground, sizeof(bm), &bm)) m_sizeBackground = {bm.bmWidth, bm.bmHeight};
    ApplySkinWindowRegion(m_hWnd, m_hBackground);
    m_hCaptionRgn = ApplySkinCaptionRegion(m_hWnd, m_hBackground);
    SizeWindowToBitmap(m_hWnd, m_hBackground);

    m_hTitleFont = ::CreateFontA(14, 0, 0, 0, FW_BOLD, 0, 0, 0, 128, 0, 0, 0, 0, "MS Shell Dlg");
    COrbicast5App* app = theOrbicastApp();
    if (app && app->m_nLanguage == 1)
        m_hBodyFont = ::CreateFontA(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, 128, 0, 0, 0, 0, "MS UI Gothic");
    else
        m_hBodyFont = ::CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Tahoma");
    return TRUE;
}

// The last test keeps an unset box from reacting: with {0, 0, 0, 0} the point (0, 0) passes all
// four inclusive comparisons and is rejected only because right and bottom are both zero.
BOOL CSkinDialog::InCloseBox(POINT p) const {
    return p.x >= m_rcCloseBox.left && p.x <= m_rcCloseBox.right && p.y >= m_rcCloseBox.top &&
           p.y <= m_rcCloseBox.bottom && (m_rcCloseBox.right || m_rcCloseBox.bottom);
}

// The caption region holds the pixels that are not caption-coloured, so a point outside it is
// reported as HTCAPTION and Windows drags the dialog by it. The close box takes precedence, even
// where it is drawn on caption colour. Without a region, no point is turned into a drag area here.
LRESULT CSkinDialog::OnNcHitTest(POINT screen) {
    POINT p = screen;
    ::ScreenToClient(m_hWnd, &p);
    bool inCaptionRgn = !m_hCaptionRgn || ::PtInRegion(m_hCaptionRgn, p.x, p.y);
    if (!inCaptionRgn && !InCloseBox(p)) return HTCAPTION;
    // Windows hit-tests before it delivers a button press, so this flag is current when
    // WM_LBUTTONDOWN copies it.
    m_bCloseBoxHover = InCloseBox(p);
    return Default();
}

bool TakesSkinTransparency(HWND control) {
    char cls[16] = {0};
    ::GetClassNameA(control, cls, sizeof(cls));
    if (lstrcmpiA(cls, "Static") == 0) return true;
    if (lstrcmpiA(cls, "Button") != 0) return false;
    // The mask leaves only the button kind, so extra style bits do not hide a check box; push and
    // radio buttons take the default.
    switch (::GetWindowLongA(control, GWL_STYLE) & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE: return true;
    default: return false;
    }
}

HBRUSH CSkinDialog::OnCtlColor(HDC dc, HWND control, UINT type) {
    // Read-only and disabled edits ask for the static colours too: a hollow
    // brush would let their changing text paint over itself.
    if (type != WM_CTLCOLORSTATIC && type != WM_CTLCOLORBTN) return nullptr;
    if (!TakesSkinTransparency(control)) return nullptr;
    ::SetBkMode(dc, TRANSPARENT);
    if (m_nTitleID && ::GetDlgCtrlID(control) == (int)m_nTitleID) ::SetTextColor(dc, RGB(255, 255, 255));
    return static_cast<HBRUSH>(::GetStockObject(HOLLOW_BRUSH));
}

LRESULT CSkinDialog::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_NCHITTEST:
        return OnNcHitTest(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_LBUTTONDOWN:
        m_bCloseBoxPressed = m_bCloseBoxHover;
        break;
    case WM_LBUTTONUP: {
        POINT p = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // A click counts only when press and release both fall in the box. The flag is cleared
        // before OnCloseBox because that call may end the dialog, and no member is touched after
        // it.
        if (m_bCloseBoxPressed && InCloseBox(p)) {
            m_bCloseBoxPressed = 0;
            OnCloseBox();
            return 0;
        }
        m_bCloseBoxPressed = 0;
        break;
    }
    case WM_ERASEBKGND:
        if (m_hBackground) return TRUE;
        break;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        if (HBRUSH b = OnCtlColor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam), msg))
            return reinterpret_cast<LRESULT>(b);
        break;
    case WM_DRAWITEM:
        if (ReflectDrawItem(lParam)) return TRUE;
        break;
    default:
        break;
    }
    return CDialog::WindowProc(msg, wParam, lParam);
}

void CSkinDialog::OnPaint() {
    // BeginPaint and EndPaint run even without a bitmap: they validate the area, and WM_PAINT
    // would otherwise keep coming.
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    PaintSkinBitmap(dc, m_hBackground);
    ::EndPaint(m_hWnd, &ps);
}

void CSkinDialog::OnDestroy() {
    ReleaseSkinRegions(m_hWnd);
    m_hCaptionRgn = nullptr;
    if (m_hBackground) ::DeleteObject(m_hBackground);
    m_hBackground = nullptr;
    Default();
}
