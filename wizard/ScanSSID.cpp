#include "ScanSSID.h"
#include "AccessPointScan.h"
#include "PageLayout.h"
#include "WizardSkin.h"
#include "../app/MessageCatalog.h"
#include "../app/Orbicast5Dlg.h"
#include "../res/resource.h"

CScanSSID::CScanSSID(CWnd* pParent) : CSkinDialog(IDD_SCAN_SSID, SKIN_SCAN_SSID, pParent) {
    m_rcCloseBox = {330, 5, 345, 20};
    m_nTitleID = IDC_PAGE_LINE1;
}

void CScanSSID::DoDataExchange(BOOL save) {
    CSkinDialog::DoDataExchange(save);
    DDX_Control(IDC_WLAN_FIND, m_btnFind);
    DDX_Control(IDC_SCAN_OK, m_btnOk);
    DDX_Control(IDC_SCAN_CANCEL, m_btnCancel);
}

BOOL CScanSSID::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    for (COwnerButton* b : {&m_btnFind, &m_btnOk, &m_btnCancel}) {
        b->m_crFace = 0xCCCCCC;
        b->m_crText = 0;
        b->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_hBodyFont), TRUE);
    }
    ::SendMessageA(GetDlgItem(IDC_PAGE_LINE1), WM_SETFONT, reinterpret_cast<WPARAM>(m_hTitleFont), TRUE);
    ::SendMessageA(GetDlgItem(IDC_WLAN_AP_LIST), WM_SETFONT, reinterpret_cast<WPARAM>(m_hBodyFont), TRUE);
    SetWindowText(MessageText(1, 15).c_str());
    m_btnCancel.SetWindowText(MessageText(1, 182).c_str());
    m_btnFind.SetWindowText(MessageText(1, 33).c_str());
    ::SetDlgItemTextA(m_hWnd, IDC_PAGE_LINE1, MessageText(1, 340).c_str());

    HWND list = GetDlgItem(IDC_WLAN_AP_LIST);
    int width = SetUpCheckList(list);
    // Both shares round down, so a pixel may stay free: a width of 301 gives 180 and 120.
    AddListColumn(list, 0, 64, width * 3 / 5);
    AddListColumn(list, 1, 252, width * 2 / 5);
    CenterOnWindow(m_hWnd, m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr);
    // Comes last because the scan needs the list columns to be in place.
    Scan();
    return TRUE;
}

void CScanSSID::Scan() {
    HWND list = GetDlgItem(IDC_WLAN_AP_LIST);
    ::EnableWindow(m_btnFind.m_hWnd, FALSE);
    ListView_DeleteAllItems(list);
    m_arrScannedSSID.clear();
    if (m_pMainDlg && m_nAdapterIndex < 32 && m_pMainDlg->m_AdapterInfo[m_nAdapterIndex].bWireless == 1) {
        if (!m_pMainDlg->m_bWzcStopped) m_pMainDlg->WlanInit();
        AddAccessPointRows(list, ScanAccessPoints(m_pMainDlg, m_nAdapterIndex), &m_arrScannedSSID);
    }
    ::EnableWindow(m_btnOk.m_hWnd, FirstCheckedRow(list) >= 0);
    ::EnableWindow(m_btnFind.m_hWnd, TRUE);
}

void CScanSSID::OnFindClicked() { Scan(); }

void CScanSSID::OnApListItemChanged(const NMLISTVIEW* change) {
    HWND list = GetDlgItem(IDC_WLAN_AP_LIST);
    // Unchecking other rows brings this handler in again, but those changes turn a check off, so
    // CheckTurnedOn stops the recursion without a flag.
    if (CheckTurnedOn(change)) UncheckOtherRows(list, change->iItem);
    ::EnableWindow(m_btnOk.m_hWnd, FirstCheckedRow(list) >= 0);
}

void CScanSSID::OnOkClicked() {
    HWND list = GetDlgItem(IDC_WLAN_AP_LIST);
    int row = FirstCheckedRow(list);
    if (row >= 0 && m_pOwner) {
        m_pOwner->m_strScanSSID = ScannedSSID(list, row, m_arrScannedSSID);
        m_pOwner->m_strScanBSSID = ListItemText(list, row, 1);
    }
    EndDialog(3);
}

// Acts only when OK or Cancel has the focus; otherwise the dialog stays open.
void CScanSSID::OnBnClickedOk() {
    HWND focus = ::GetFocus();
    if (focus == m_btnOk.m_hWnd) OnOkClicked();
    else if (focus == m_btnCancel.m_hWnd) EndDialog(9);
}

BOOL CScanSSID::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDC_WLAN_FIND: OnFindClicked(); return TRUE;
        case IDC_SCAN_OK: OnOkClicked(); return TRUE;
        case IDC_SCAN_CANCEL: EndDialog(9); return TRUE;
        }
    }
    return CSkinDialog::OnCommand(wParam, lParam);
}

LRESULT CScanSSID::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NOTIFY) {
        const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
        if (hdr && hdr->idFrom == IDC_WLAN_AP_LIST && hdr->code == LVN_ITEMCHANGED)
            OnApListItemChanged(reinterpret_cast<const NMLISTVIEW*>(lParam));
    }
    // The list notification still goes on to the base class after it has been handled here.
    return CSkinDialog::WindowProc(msg, wParam, lParam);
}
