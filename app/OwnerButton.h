#pragma once
#include "OwnerDraw.h"

// A flat owner-drawn push button.
class COwnerButton : public COwnerDrawWnd {
public:
    COLORREF m_crText = 0;
    COLORREF m_crFace = 0xC0C0C0;
    COLORREF m_crDisabledText = 0x808080;

    // The button types are values, not separate flags, so the whole type field is cleared before
    // BS_OWNERDRAW goes in.
    void PreSubclassWindow() override { ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW); }
    void DrawItem(LPDRAWITEMSTRUCT item) override;
};
