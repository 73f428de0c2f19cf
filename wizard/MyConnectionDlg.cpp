#include "MyConnectionDlg.h"
#include "AccessPointScan.h"
#include "PageLayout.h"
#include "../app/MessageCatalog.h"
#include "ProjectorConnection501Profile.h"
#include "WizardSkin.h"
#include "../app/Orbicast5Dlg.h"
#include "../res/resource.h"
#include <cstring>

CMyConnectionDlg::CMyConnectionDlg(CWnd* parent) : CSkinDialog(IDD_MY_CONNECTION, SKIN_MY_CONNECTION, parent) {
    m_rcCloseBox = {454, 5, 469, 20};
    m_nTitleID = IDC_MC_TITLE;
}

void CMyConnectionDlg::DoDataExchange(BOOL save) {
    CSkinDialog::DoDataExchange(save);
    DDX_Control(IDC_MC_OK, m_btnOK);
    DDX_Control(IDC_MC_CANCEL, m_btnCancel);
    DDX_Control(IDC_MC_LIST, m_listProfile);
}

BOOL CMyConnectionDlg::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    m_btnOK.m_crFace = m_btnCancel.m_crFace = 0xCCCCCC;
    m_btnOK.m_crText = m_btnCancel.m_crText = 0;
    const PagePlace places[] = {
        {IDC_MC_TITLE, 186, 51, 5, 200, 16},     {IDC_MC_LABEL, 243, 54, 56, 400, 18},
        {IDC_MC_LIST, kNoText, 54, 74, 400, 200}, {IDC_MC_OK, 15, 269, 297, 88, 21},
        {IDC_MC_CANCEL, 182, 366, 297, 88, 21},
    };
    PlaceControls(m_hWnd, places, sizeof(places) / sizeof(places[0]), IDC_MC_TITLE, m_hTitleFont, m_hBodyFont);
    // The request keeps the template's font.
    ::SetWindowPos(GetDlgItem(IDC_MC_NOTE), nullptr, 54, 29, 400, 18, SWP_NOZORDER | SWP_NOACTIVATE);
    ::SetDlgItemTextA(m_hWnd, IDC_MC_NOTE, MessageText(1, 302).c_str());
    ::SetWindowPos(GetDlgItem(IDOK), nullptr, 269, 297, 88, 21, SWP_NOZORDER | SWP_NOACTIVATE);
    CenterOnWindow(m_hWnd, m_pProfilePanel ? ::GetAncestor(m_pProfilePanel->m_hWnd, GA_ROOT) : nullptr);

    m_listProfile.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    RECT rc;
    ::GetClientRect(m_listProfile.m_hWnd, &rc);
    // The columns share the width 3 to 7. Dividing first rounds down, so they cannot exceed the
    // client width: 396 gives 39, and columns of 117 and 273.
    int tenth = (rc.right - rc.left) / 10;
    AddListColumn(m_listProfile.m_hWnd, 0, 95, 3 * tenth);
    AddListColumn(m_listProfile.m_hWnd, 1, 175, 7 * tenth);

    CProjectorConnection501Profile* panel = m_pProfilePanel;
    COrbicast5Dlg* main = panel ? panel->m_pMainDlg : nullptr;
    if (!panel || !main) return TRUE;
    std::string myConnection = m_ProfileFile.GetMyConnection();
    // The name the file holds in the stored section; the tick below needs it as well as the
    // section, since a section number alone could belong to a different profile in the panel's
    // copy.
    std::string myName = myConnection.empty() ? std::string() : m_ProfileFile.GetProfileNameInSection(myConnection.c_str());
    // The loop over the adapter table stops at 32 entries even if the count is larger.
    int adapters = main->m_nAdapterCount < 32 ? main->m_nAdapterCount : 32;
    // Ticking a row sends a change notice back to this dialog; the flag keeps OnProfileItemChanged
    // out until the list is filled.
    m_bUnchecking = TRUE;
    for (int row = 0; row < panel->m_list.GetItemCount(); ++row) {
        // The row's own record; rows of two same-named profiles each keep theirs.
        int record = panel->FindRowRecord(row);
        if (record < 0) continue;
        const stProfileData& p = panel->m_arrProfile[record];
        bool absent = false;
        const stAdapterInfo* first = nullptr;
        for (int a = 0; a < adapters; ++a) {
            const stAdapterInfo& info = main->m_AdapterInfo[a];
            if (std::strcmp(info.szKey, p.szAdapterKey) != 0) continue;
            if (!first) first = &info;
            // The search goes on after the first match, because one entry with this key that is
            // not present is enough to hide the profile. A key that no adapter has does not hide
            // it; such a row gets an empty description.
            absent = absent || !info.bExist;
        }
        if (absent) continue;
        int item = m_listProfile.InsertItem(m_listProfile.GetItemCount(), p.szProfileName, 0);
        m_listProfile.SetItemText(item, 1, first ? first->szDescription : "");
        // Stores the record index, not the row number, as the two drift apart once a row is
        // skipped: if the panel's first row is left out, its second becomes item 0 here but keeps
        // its own record.
        m_listProfile.SetItemData(item, static_cast<DWORD_PTR>(record));
        if (!myConnection.empty() && CStoreFile::EntrySection(p.szAdapterKey, p.nProfileNumber) == myConnection &&
            myName == p.szProfileName)
            m_listProfile.SetCheck(item, TRUE);
    }
    m_bUnchecking = FALSE;
    return TRUE;
}

LRESULT CMyConnectionDlg::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NOTIFY) {
        const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
        // The sender and code are checked before the cast, since only some notices carry an
        // NMLISTVIEW. The notice still goes on to the base class afterwards.
        if (hdr && hdr->idFrom == IDC_MC_LIST && hdr->code == LVN_ITEMCHANGED)
            OnProfileItemChanged(reinterpret_cast<const NMLISTVIEW*>(lParam));
    }
    return CSkinDialog::WindowProc(msg, wParam, lParam);
}

void CMyConnectionDlg::OnProfileItemChanged(const NMLISTVIEW* change) {
    // Clearing the other rows raises further notices while this method is still running; the flag
    // makes those return at once.
    if (m_bUnchecking || !CheckTurnedOn(change)) return;
    m_bUnchecking = TRUE;
    UncheckOtherRows(m_listProfile.m_hWnd, change->iItem);
    m_bUnchecking = FALSE;
}

void CMyConnectionDlg::OnOkClicked() {
    int row = -1;
    for (int r = 0; r < m_listProfile.GetItemCount() && row < 0; ++r)
        if (m_listProfile.GetCheck(r)) row = r;
    if (row < 0) {
        m_ProfileFile.WriteString("General", "MyConnection", "");
        EndDialog(3);
        return;
    }
    CProjectorConnection501Profile* panel = m_pProfilePanel;
    COrbicast5Dlg* main = panel ? panel->m_pMainDlg : nullptr;
    int record = static_cast<int>(m_listProfile.GetItemData(row));
    if (!main || record < 0 || record >= panel->m_nProfileCount) {
        EndDialog(3);
        return;
    }
    // The row's own section, when the file still holds it under that name.
    const stProfileData& p = panel->m_arrProfile[record];
    std::string name = m_listProfile.GetItemText(row, 0);
    bool known = FindAdapterIndex(main->m_AdapterInfo, main->m_nAdapterCount, p.szAdapterKey) >= 0;
    if (known && p.nProfileNumber >= 1 && m_ProfileFile.HasEntry(p.szAdapterKey, "ProfileCount", p.nProfileNumber) &&
        m_ProfileFile.GetProfileName(p.szAdapterKey, p.nProfileNumber) == name)
        m_ProfileFile.WriteString("General", "MyConnection",
                                  CStoreFile::EntrySection(p.szAdapterKey, p.nProfileNumber).c_str());
    EndDialog(3);
}

// OnOK leads here, and the focus decides which button was meant. With the focus elsewhere, such as
// in the list, nothing happens and the dialog stays open.
void CMyConnectionDlg::OnBnClickedOk() {
    HWND focus = ::GetFocus();
    if (focus == m_btnOK.m_hWnd) OnOkClicked();
    else if (focus == m_btnCancel.m_hWnd) EndDialog(9);
}

BOOL CMyConnectionDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        if (LOWORD(wParam) == IDC_MC_OK) {
            OnOkClicked();
            // Returning TRUE here keeps the click from the base class once the dialog has been
            // told to end.
            return TRUE;
        }
        if (LOWORD(wParam) == IDC_MC_CANCEL) {
            EndDialog(9);
            return TRUE;
        }
    }
    return CSkinDialog::OnCommand(wParam, lParam);
}
