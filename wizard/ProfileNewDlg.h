#pragma once
#include "../app/EncryptionKeyEdit.h"
#include "../app/OwnerButton.h"
#include "../app/SkinDialog.h"
#include "../framework/ListCtrl.h"
#include "ProfileData.h"
#include "ScanSSID.h"
#include <string>

class COrbicast5Dlg;
class CProjectorConnection501Profile;

// Creates or changes one connection profile in the profile panel's editing
// fields. Results: 3 OK (fields written), 9 Cancel or close.
class CProfileNewDlg : public CSkinDialog, public CScanSSIDOwner {
public:
    static const UINT_PTR kTimerID = 1;

    explicit CProfileNewDlg(CWnd* parent);

    BOOL OnInitDialog() override;
    void DoDataExchange(BOOL save) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnTimer(UINT_PTR id) override;
    void OnDestroy() override;
    void OnOK() override;
    void OnClose() override { EndDialog(9); }

    void OnAdapterItemChanged(const NMLISTVIEW* change);
    void OnNetworkModeSelChange();
    void OnEncryptionSelChange();
    void OnScanClicked();
    void OnClearClicked();
    void OnOkClicked();
    // Whether OK may be pressed with what the controls hold now.
    BOOL InputComplete() const;

    COrbicast5Dlg* m_pMainDlg = nullptr;
    CProjectorConnection501Profile* m_pOwner = nullptr;
    std::string m_strAPMacAddress;  // from the last scan
    int m_nEncryption = -1;         // code of the current item

    CListCtrl m_listAdapter;
    COwnerButton m_btnScan, m_btnClear, m_btnOK, m_btnCancel;
    CEncryptionKeyEdit m_editKey;

private:
    // The table index of the checked row's adapter (by connection name and
    // description); -1 when no row is checked or no adapter matches.
    int CheckedAdapter() const;
    void FillEncryptionList(int mode);
    void SelectEncryption(int code);
    void EnableWireless(BOOL enable);
    void EnableAddresses(BOOL enable);
    void ClearWireless();
    void ClearAddresses();
    void SetAddress(int id, DWORD networkOrder);
    bool GetAddress(int id, DWORD* networkOrder) const;
    // The profile as OK would store it.
    stProfileData Entered(int adapter) const;
    bool Ask(unsigned first, unsigned second);
    BOOL m_bUnchecking = FALSE;
};
