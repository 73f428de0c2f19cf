#pragma once
#include "../framework/Afx.h"

// A control that draws itself: its parent hands WM_DRAWITEM back to it.
class COwnerDrawWnd : public CWnd {
public:
    virtual void DrawItem(LPDRAWITEMSTRUCT item) = 0;
};

// For a parent's WindowProc: TRUE when the item belongs to a bound owner-drawn control.
inline BOOL ReflectDrawItem(LPARAM lParam) {
    LPDRAWITEMSTRUCT item = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
    if (!item || item->CtlType != ODT_BUTTON) return FALSE;
    COwnerDrawWnd* wnd = dynamic_cast<COwnerDrawWnd*>(CWnd::FromHandlePermanent(item->hwndItem));
    if (!wnd) return FALSE;
    wnd->DrawItem(item);
    return TRUE;
}
