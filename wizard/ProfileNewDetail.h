#pragma once
#include "../app/OwnerButton.h"
#include "../app/SkinDialog.h"

class COrbicast5Dlg;

// One saved connection shown read-only: a profile (source 0) from the profile
// panel's editing fields, or a history entry (any other source) from the
// history panel's detail fields. Always ends with 3.
class CProfileNewDetail : public CSkinDialog {
public:
    explicit CProfileNewDetail(CWnd* parent);

    BOOL OnInitDialog() override;
    void DoDataExchange(BOOL save) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnClose() override { EndDialog(3); }

    COrbicast5Dlg* m_pMainDlg = nullptr;
    CWnd* m_pOwner = nullptr;
    int m_nSource = 0;

    COwnerButton m_btnOK;
};
