/*
 * Declares the dialog for picking the My Connection profile, which reads its rows from a profile
 * panel and writes the choice through its own CProfileFile.
 */
#pragma once
#include "../app/OwnerButton.h"
#include "../app/ProfileFile.h"
#include "../app/SkinDialog.h"
#include "../framework/ListCtrl.h"

class CProjectorConnection501Profile;

// Chooses the My Connection profile among the profile panel's profiles.
// Results: 3 after OK, 9 after Cancel or close.
class CMyConnectionDlg : public CSkinDialog {
public:
    explicit CMyConnectionDlg(CWnd* parent);

    BOOL OnInitDialog() override;
    void DoDataExchange(BOOL save) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override { OnBnClickedOk(); }
    void OnClose() override { EndDialog(9); }

    void OnProfileItemChanged(const NMLISTVIEW* change);
    void OnOkClicked();
    void OnBnClickedOk();

    COwnerButton m_btnCancel, m_btnOK;
    CProfileFile m_ProfileFile;
    // Set by the caller and not deleted by this class; the panel must outlive the dialog.
    CProjectorConnection501Profile* m_pProfilePanel = nullptr;
    CListCtrl m_listProfile;

private:
    // TRUE while the dialog itself changes check boxes, so the notices this causes are not taken
    // for the user's clicks.
    BOOL m_bUnchecking = FALSE;
};
