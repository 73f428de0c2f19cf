#pragma once
#include "../app/OwnerButton.h"
#include "../app/SkinDialog.h"
#include <commctrl.h>
#include <string>
#include <vector>

class COrbicast5Dlg;

// What the scan dialog hands back (the profile editor derives from it).
struct CScanSSIDOwner {
    std::string m_strScanSSID;
    std::string m_strScanBSSID;  // 12 hex digits, or empty
};

// The wireless networks in range of one adapter, one checked at most.
// Ends with 3 (the checked row, if any, taken over) or 9 (cancelled).
class CScanSSID : public CSkinDialog {
public:
    explicit CScanSSID(CWnd* pParent);

    COrbicast5Dlg* m_pMainDlg = nullptr;
    CScanSSIDOwner* m_pOwner = nullptr;
    WORD m_nAdapterIndex = 0xFFFF;

    BOOL OnInitDialog() override;
    void DoDataExchange(BOOL save) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override { OnBnClickedOk(); }
    void OnClose() override { EndDialog(9); }
    void OnFindClicked();
    void OnApListItemChanged(const NMLISTVIEW* change);
    void OnOkClicked();
    void OnBnClickedOk();

    COwnerButton m_btnFind, m_btnOk, m_btnCancel;

private:
    void Scan();
    std::vector<std::string> m_arrScannedSSID;  // by the rows' index
};
