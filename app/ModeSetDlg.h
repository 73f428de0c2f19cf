#pragma once
#include "BitmapBtn.h"
#include "BtnModeSeparator.h"

class COrbicast5Dlg;

// The floating bar of the whole-image and quadrant buttons, with the state
// icon of the quadrants the projector reports as occupied.
class CModeSetDlg : public CDialog {
public:
    explicit CModeSetDlg(COrbicast5Dlg* main);
    ~CModeSetDlg() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(BOOL save) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    void OnOK() override {}
    void OnCancel() override {}

    // Places the buttons left to right (non-zero) or right to left.
    void LayoutButtons(int leftToRight);

    static void OnButton1PCClicked(DWORD param);
    static void OnButtonQuad1Clicked(DWORD param);
    static void OnButtonQuad2Clicked(DWORD param);
    static void OnButtonQuad3Clicked(DWORD param);
    static void OnButtonQuad4Clicked(DWORD param);

    CBtnModeSeparator m_wndSeparator;
    CBitmapBtn m_btnWhole, m_btnQuad[4];
    CBitmapBtn m_btnState;
    DWORD m_dwPrevClickTick = 0, m_dwLastClickTick = 0;
    UINT m_nStatePicture = 207;  // the state icon's bitmap id
    // A loaded picture of the bar (205 to 273), or NULL.
    HBITMAP Picture(UINT id) const;

private:
    // A click of the button with this split (1, 1) or (4, n).
    void OnModeClicked(int mode, int position);

    static const UINT kFirstPicture = 205, kLastPicture = 273;
    HBITMAP m_hPicture[kLastPicture - kFirstPicture + 1] = {};
    HBITMAP m_hBackground = nullptr;
    COrbicast5Dlg* m_pMain;
};
