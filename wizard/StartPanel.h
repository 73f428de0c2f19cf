#pragma once
// A method panel of the start page: a modeless child dialog with the common
// skin. The page sets both pointers before it creates the panel.
#include "../app/SkinDialog.h"

class COrbicast5Dlg;

// Controls of the start page that its panels read or write.
const int kPageConnectButton = 1031;
const int kPageListRadio = 1001;

class CStartPanel : public CSkinDialog {
public:
    CStartPanel(UINT templateId, UINT backgroundId) : CSkinDialog(templateId, backgroundId) {}

    BOOL OnInitDialog() override;
    // A panel is not dragged: every point is its client area.
    LRESULT OnNcHitTest(POINT) override { return HTCLIENT; }

    COrbicast5Dlg* m_pMainDlg = nullptr;
    CWnd* m_pPage = nullptr;

protected:
    void EnablePageConnect(BOOL enable);
    BOOL IsPageListChecked() const;
    // Sets a control's place in panel pixels and its font.
    void PlaceControl(int id, int x, int y, int width, int height, HFONT font);
};
