#pragma once
#include "OwnerDraw.h"
#include <string>

// The one tooltip control of all bitmap buttons of the process.
extern HWND g_ToolTip;

// A skinned push button drawn from four bitmaps (the owner keeps them).
class CBitmapBtn : public COwnerDrawWnd {
public:
    CBitmapBtn();
    ~CBitmapBtn() override;

    int m_bTracking = 0;
    HBITMAP m_hBmpNormal = nullptr, m_hBmpPressed = nullptr, m_hBmpHover = nullptr, m_hBmpDisabled = nullptr;
    int m_nState = 0;  // 0 normal, 1 pressed, 2 hover, 3 disabled
    DWORD m_dwCallbackParam = 0;
    RECT m_rcIcon = {0, 0, 0, 0};
    WORD m_nIconID = 0;
    int m_nStretchWidth = 0, m_nStretchHeight = 0;
    BYTE m_bPressed = 0;
    std::string m_strCaption;
    COLORREF m_crText = 0;
    HRGN m_hRegion = nullptr;  // owned
    const char* m_pszFontFace = "Arial";
    void (*m_pfnClick)(DWORD) = nullptr;

    void DrawItem(LPDRAWITEMSTRUCT item) override;
    virtual BOOL CreateWithRegion(const char* caption, HRGN region, CWnd* parent, UINT id);
    virtual void OnMouseLeave();
    virtual void OnMouseHover();
    virtual void OnLButtonDown(UINT flags, POINT pt);
    virtual void OnLButtonUp(UINT flags, POINT pt);
    virtual int OnCreate(LPCREATESTRUCT cs);
    virtual BOOL OnEraseBkgnd(HDC dc);
    virtual void OnMouseMove(UINT flags, POINT pt);
    virtual void OnKillFocus(HWND newFocus);

    void PreSubclassWindow() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    void CallClickHandler();
    // Inside the button: its client rectangle, or with a region its region.
    BOOL IsPointInside(POINT client) const;
    // Tooltip text of this button in g_ToolTip.
    void SetToolTipText(const char* text);
    std::string m_strToolTip;  // the last text given

protected:
    HBITMAP StateBitmap() const;
    void DrawBitmapAndCaption(LPDRAWITEMSTRUCT item);
};
