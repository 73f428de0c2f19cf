#pragma once
#include "../framework/Afx.h"

// Colour keys of the skin (COLORREF).
const COLORREF kSkinCutKey = 0x00FFFF;        // cut away from the window
const COLORREF kSkinCaptionKey = 0x018AEC;    // caption colour
const COLORREF kSkinCaptionKey16 = 0x008AEF;  // the same at 16 bits per pixel

// The caption key for the screen's colour depth, asked from OC_Display.
COLORREF SkinCaptionKey();
// One bitmap of OC_Resdll (the library is loaded and freed around it), or NULL.
HBITMAP LoadSkinBitmap(UINT id);
// One picture of an already loaded skin library; NULL when it is not there.
HBITMAP LoadSkinPicture(HMODULE library, UINT id);
// Makes the window's region from the background and stores it as "region".
// The window owns a region it was given, so the old one is never deleted here;
// without a background or a region the window keeps its previous region.
void ApplySkinWindowRegion(HWND wnd, HBITMAP background);
// Replaces the "caption" property (deleting the old region) by a region of
// every background pixel that is not the caption key; returns it (the window
// property holds it; ReleaseSkinRegions deletes it).
HRGN ApplySkinCaptionRegion(HWND wnd, HBITMAP background);
// On destruction: deletes the caption region, forgets the window's own region.
void ReleaseSkinRegions(HWND wnd);
// Sizes the window to the bitmap, position and z-order unchanged.
void SizeWindowToBitmap(HWND wnd, HBITMAP bitmap);
// Copies bitmap 1:1 to (0, 0) of dc.
void PaintSkinBitmap(HDC dc, HBITMAP bitmap);

// Static texts and check boxes: the controls drawn transparent on the skin.
bool TakesSkinTransparency(HWND control);

// A dialog with the common skin: background, shape, caption dragging, close box.
class CSkinDialog : public CDialog {
public:
    CSkinDialog(UINT templateId, UINT backgroundId, CWnd* parent = nullptr);
    ~CSkinDialog() override;

    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    void OnDestroy() override;
    void OnCancel() override {}

    virtual LRESULT OnNcHitTest(POINT screen);
    virtual HBRUSH OnCtlColor(HDC dc, HWND control, UINT type);
    // The close box ends the dialog; pages override it.
    virtual void OnCloseBox() { SendMessage(WM_CLOSE); }

    UINT m_nBackgroundID;
    HBITMAP m_hBackground = nullptr;
    SIZE m_sizeBackground = {0, 0};
    HRGN m_hCaptionRgn = nullptr;
    RECT m_rcCloseBox = {0, 0, 0, 0};  // client coordinates, bounds inclusive
    int m_bCloseBoxHover = 0, m_bCloseBoxPressed = 0;
    HFONT m_hTitleFont = nullptr, m_hBodyFont = nullptr;
    UINT m_nTitleID = 0;  // the static drawn in white

protected:
    BOOL InCloseBox(POINT client) const;
};
