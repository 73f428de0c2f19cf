#pragma once
#include "../app/OwnerButton.h"
#include "../app/SkinDialog.h"

class COrbicast5Dlg;

// The modal picker of one connected projector for the web page: 3 with the
// address in the main dialog's m_strSelectedProjector, 9 cancelled.
class CSelectProjector : public CSkinDialog {
public:
    explicit CSelectProjector(COrbicast5Dlg* main);

    BOOL OnInitDialog() override;
    void DoDataExchange(BOOL save) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnClose() override { EndDialog(kCancelled); }
    void OnOK() override { OnBnClickedOk(); }
    void OnOkClicked();
    void OnBnClickedOk();

    static const int kChosen = 3, kCancelled = 9;
    COwnerButton m_btnOK, m_btnCancel;

private:
    COrbicast5Dlg* m_pMain;
};
