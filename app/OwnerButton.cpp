/*
 * Paints the push button on a reflected WM_DRAWITEM: face, caption and raised edge form the base,
 * and the focused, pressed and disabled looks are drawn over it from itemState.
 */
#include "OwnerButton.h"

namespace {
void DrawCentredText(HDC dc, const std::string& text, RECT rc, COLORREF colour) {
    ::SetTextColor(dc, colour);
    ::DrawTextA(dc, text.c_str(), -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}
}  // namespace

void COwnerButton::DrawItem(LPDRAWITEMSTRUCT item) {
    HDC dc = item->hDC;
    RECT rc = item->rcItem;
    HBRUSH face = ::CreateSolidBrush(m_crFace);
    ::FillRect(dc, &rc, face);
    ::DeleteObject(face);
    std::string text = GetWindowText();
    int oldBk = ::SetBkMode(dc, TRANSPARENT);
    DrawCentredText(dc, text, rc, m_crText);
    ::DrawEdge(dc, &rc, EDGE_RAISED, BF_RECT);
    if (item->itemState & ODS_FOCUS) {
        // BF_RECT without BF_ADJUST leaves rc unchanged, so the sunken edge covers exactly the
        // raised one.
        if (item->itemState & ODS_SELECTED) ::DrawEdge(dc, &rc, EDGE_SUNKEN, BF_RECT);
        RECT focus = rc;
        ::InflateRect(&focus, -4, -4);
        ::DrawFocusRect(dc, &focus);
    } else if (item->itemState & ODS_DISABLED) {
        DrawCentredText(dc, text, rc, m_crDisabledText);
    }
    ::SetBkMode(dc, oldBk);
}
