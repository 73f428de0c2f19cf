/*
 * Turns a Windows button into an owner-drawn one with a picture per state and an optional region,
 * icon and caption. WindowProc routes mouse and focus messages to handlers that keep m_nState, and
 * DrawItem paints from that state. Hover works through mouse capture: the button captures the
 * mouse on entry, so that it also receives the move that leaves it. A release after a noted press
 * runs the click callback.
 */
#include "BitmapBtn.h"
#include <commctrl.h>
#include <windowsx.h>
#undef SubclassWindow

HWND g_ToolTip = nullptr;

CBitmapBtn::CBitmapBtn() = default;

CBitmapBtn::~CBitmapBtn() {
    if (m_hRegion) ::DeleteObject(m_hRegion);
}

void CBitmapBtn::PreSubclassWindow() {
    if (!g_ToolTip) {
        g_ToolTip = ::CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd, nullptr,
                                      ::GetModuleHandleA(nullptr), nullptr);
    }
    if (g_ToolTip) {
        TOOLINFOA ti{};
        ti.cbSize = sizeof(ti);
        // With TTF_IDISHWND the tool is the whole window named by uId. SetToolTipText must give
        // the same hwnd and uId pair, or the tooltip control won't find the tool.
        ti.uFlags = TTF_IDISHWND;
        ti.hwnd = ::GetParent(m_hWnd);
        ti.uId = reinterpret_cast<UINT_PTR>(m_hWnd);
        // Until a text is set, the tooltip asks the parent window for it by notification.
        ti.lpszText = LPSTR_TEXTCALLBACKA;
        ::SendMessageA(g_ToolTip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
        ::SendMessageA(g_ToolTip, TTM_SETMAXTIPWIDTH, 0, 640);
    }
    // Button types are values in shared low bits, not separate flags, so the old type is cleared
    // before the new one is set.
    ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
}

void CBitmapBtn::SetToolTipText(const char* text) {
    m_strToolTip = text ? text : "";
    // Without a window only m_strToolTip changes, so call this after the button has been
    // subclassed to have the tooltip updated.
    if (!g_ToolTip || !m_hWnd) return;
    TOOLINFOA ti{};
    ti.cbSize = sizeof(ti);
    ti.uFlags = TTF_IDISHWND;
    ti.hwnd = ::GetParent(m_hWnd);
    ti.uId = reinterpret_cast<UINT_PTR>(m_hWnd);
    ti.lpszText = const_cast<char*>(text);
    ::SendMessageA(g_ToolTip, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&ti));
}

BOOL CBitmapBtn::PreTranslateMessage(MSG* msg) {
    // The tool was added without TTF_SUBCLASS, so the tooltip sees the mouse only through messages
    // relayed here. The message still continues to the base class.
    if (g_ToolTip && msg->message >= WM_MOUSEMOVE && msg->message <= 0x020D)
        ::SendMessageA(g_ToolTip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg));
    return COwnerDrawWnd::PreTranslateMessage(msg);
}

LRESULT CBitmapBtn::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    // The signed macros matter: under capture the pointer can lie left of or above the button, and
    // -1 must not turn into 65535. Only the mouse cases use pt.
    POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (msg) {
    case WM_MOUSEMOVE: OnMouseMove((UINT)wParam, pt); return 0;
    case WM_LBUTTONDOWN: OnLButtonDown((UINT)wParam, pt); return 0;
    case WM_LBUTTONUP: OnLButtonUp((UINT)wParam, pt); return 0;
    case WM_ERASEBKGND: return OnEraseBkgnd(reinterpret_cast<HDC>(wParam));
    case WM_CREATE: return OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam));
    case WM_KILLFOCUS: OnKillFocus(reinterpret_cast<HWND>(wParam)); return 0;
    default: return COwnerDrawWnd::WindowProc(msg, wParam, lParam);
    }
}

BOOL CBitmapBtn::IsPointInside(POINT client) const {
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    if (!m_hRegion) return ::PtInRect(&rc, client);
    // GetWindowRgn copies into an existing region, hence the empty one made first. If the window
    // has no region set, the answer stays FALSE.
    HRGN current = ::CreateRectRgn(0, 0, 0, 0);
    BOOL inside = FALSE;
    if (::GetWindowRgn(m_hWnd, current) != ERROR) {
        RECT box;
        ::GetRgnBox(current, &box);
        inside = ::PtInRegion(current, client.x, client.y) && ::PtInRect(&box, client);
    }
    ::DeleteObject(current);
    return inside;
}

void CBitmapBtn::OnMouseMove(UINT, POINT pt) {
    BOOL inside = IsPointInside(pt);
    if (m_bTracking && ::GetCapture() == m_hWnd && !inside) {
        OnMouseLeave();
    } else if (!m_bTracking && inside) {
        OnMouseHover();
    }
    Default();
}

void CBitmapBtn::OnMouseHover() {
    m_bTracking = 1;
    m_nState = 2;
    ::SetCapture(m_hWnd);
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CBitmapBtn::OnMouseLeave() {
    // Another window may have taken the capture, for instance before the focus is lost; then
    // neither the state nor the capture is touched.
    if (::GetCapture() != m_hWnd) return;
    if (m_nState != 3) m_nState = 0;
    m_bTracking = 0;
    // Dragging off the button drops the press, so releasing the mouse outside doesn't count as a
    // click.
    m_bPressed = 0;
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ::ReleaseCapture();
}

void CBitmapBtn::OnKillFocus(HWND) {
    if (m_bTracking) OnMouseLeave();
    Default();
}

void CBitmapBtn::OnLButtonDown(UINT, POINT) {
    m_bPressed = 1;
    // Set before Default, so that anything the system button draws while handling the press
    // already uses the pressed bitmap.
    m_nState = 1;
    Default();
}

void CBitmapBtn::OnLButtonUp(UINT, POINT) {
    m_nState = 0;
    // The press stays noted until the pointer leaves, so the second press of
    // a double click, which comes as WM_LBUTTONDBLCLK, clicks as well.
    if (m_bPressed) CallClickHandler();
    // The click handler may have destroyed the window; the message is passed on only if it still
    // exists.
    if (m_hWnd) Default();
}

BOOL CBitmapBtn::OnEraseBkgnd(HDC) { return TRUE; }

int CBitmapBtn::OnCreate(LPCREATESTRUCT) {
    LRESULT r = Default();
    if (r != -1 && m_hRegion) {
        HRGN copy = ::CreateRectRgn(0, 0, 0, 0);
        ::CombineRgn(copy, m_hRegion, nullptr, RGN_COPY);
        ::SetWindowRgn(m_hWnd, copy, TRUE);  // the window owns the copy
    }
    return (int)r;
}

BOOL CBitmapBtn::CreateWithRegion(const char* caption, HRGN region, CWnd* parent, UINT id) {
    if (m_hRegion) ::DeleteObject(m_hRegion);
    m_hRegion = nullptr;
    // The region's box gives the window size: a box from (10, 20) to (90, 45) makes an 80 x 25
    // button, and the region is shifted by (-10, -20) to start at the window's origin. Without a
    // region the window starts as 0 x 0 and has to be sized afterwards.
    RECT box = {0, 0, 0, 0};
    if (region) {
        m_hRegion = ::CreateRectRgn(0, 0, 0, 0);
        ::CombineRgn(m_hRegion, region, nullptr, RGN_COPY);
        ::GetRgnBox(m_hRegion, &box);
        ::OffsetRgn(m_hRegion, -box.left, -box.top);
    }
    HWND h = ::CreateWindowExA(0, "BUTTON", caption, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 0, 0,
                               box.right - box.left, box.bottom - box.top, parent ? parent->m_hWnd : nullptr,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), ::GetModuleHandleA(nullptr),
                               nullptr);
    if (!h || !SubclassWindow(h)) return FALSE;
    // The window was made before it was bound here: apply what creation does.
    if (m_hRegion) {
        HRGN copy = ::CreateRectRgn(0, 0, 0, 0);
        ::CombineRgn(copy, m_hRegion, nullptr, RGN_COPY);
        ::SetWindowRgn(m_hWnd, copy, TRUE);
    }
    return TRUE;
}

void CBitmapBtn::CallClickHandler() {
    if (m_pfnClick) m_pfnClick(m_dwCallbackParam);
}

HBITMAP CBitmapBtn::StateBitmap() const {
    // There is no fallback: a state whose bitmap is null is drawn without a picture.
    switch (m_nState) {
    case 1: return m_hBmpPressed;
    case 2: return m_hBmpHover;
    case 3: return m_hBmpDisabled;
    default: return m_hBmpNormal;
    }
}

void CBitmapBtn::DrawItem(LPDRAWITEMSTRUCT item) { DrawBitmapAndCaption(item); }

void CBitmapBtn::DrawBitmapAndCaption(LPDRAWITEMSTRUCT item) {
    HDC dc = item->hDC;
    const RECT& rc = item->rcItem;
    HBITMAP bmp = StateBitmap();
    if (m_hRegion) {
        // Selecting a clip region copies it, so the temporary one can be deleted right away. The
        // clip is lifted again before the icon and caption are drawn.
        HRGN clip = ::CreateRectRgn(0, 0, 0, 0);
        if (::GetWindowRgn(m_hWnd, clip) != ERROR) ::SelectClipRgn(dc, clip);
        ::DeleteObject(clip);
    }
    if (bmp) {
        HDC mem = ::CreateCompatibleDC(dc);
        HGDIOBJ old = ::SelectObject(mem, bmp);
        BITMAP bm;
        ::GetObjectA(bmp, sizeof(bm), &bm);
        // A nonzero stretch width scales the whole bitmap to the stretch size; zero copies it
        // unscaled, cut to the item rectangle.
        if (m_nStretchWidth) {
            int oldMode = ::SetStretchBltMode(dc, HALFTONE);
            ::StretchBlt(dc, 0, 0, m_nStretchWidth, m_nStretchHeight, mem, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
            ::SetStretchBltMode(dc, oldMode);
        } else {
            ::BitBlt(dc, 0, 0, rc.right - rc.left, rc.bottom - rc.top, mem, 0, 0, SRCCOPY);
        }
        ::SelectObject(mem, old);
        ::DeleteDC(mem);
    }
    ::SelectClipRgn(dc, nullptr);
    // An all-zero rectangle means no icon. Only left and top place the icon; right is where the
    // caption's area begins.
    if (m_rcIcon.left || m_rcIcon.top || m_rcIcon.right || m_rcIcon.bottom) {
        // LR_SHARED leaves the icon to the system, so it is not destroyed here although each paint
        // asks for it.
        HICON icon = (HICON)::LoadImageA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(m_nIconID), IMAGE_ICON, 0, 0,
                                         LR_DEFAULTSIZE | LR_SHARED);
        int shift = m_nState == 1 ? 1 : 0;
        if (icon) ::DrawIconEx(dc, m_rcIcon.left + shift, m_rcIcon.top + shift, icon, 0, 0, 0, nullptr, DI_NORMAL);
    }
    if (!m_strCaption.empty()) {
        // A negative height asks for a character height of 11 pixels, not a cell height.
        HFONT font = ::CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0,
                                   VARIABLE_PITCH | FF_SWISS, m_pszFontFace);
        HGDIOBJ oldFont = ::SelectObject(dc, font);
        ::SetTextColor(dc, m_crText);
        int oldBk = ::SetBkMode(dc, TRANSPARENT);
        RECT text = rc;
        // The caption is centred in what the icon leaves: an item 100 wide with the icon's right
        // at 20 centres it between 20 and 100.
        text.left += m_rcIcon.right;
        text.top += 3;
        ::DrawTextA(dc, m_strCaption.c_str(), -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
        ::SetBkMode(dc, oldBk);
        ::SelectObject(dc, oldFont);
        ::DeleteObject(font);
    }
}
