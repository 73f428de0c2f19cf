/*
 * Gives the start page's panels their access to the page's own controls and a shared adapter list
 * with check boxes. FillAdapterList writes the rows from the main dialog's adapter table,
 * KeepOneChecked answers the list's change notifications, and CheckedAdapter turns the checked row
 * back into a table index. The page and main dialog pointers are tested before use, so a panel
 * without them does nothing or reports no choice.
 */
#include "StartPanel.h"
#include "../app/MessageCatalog.h"
#include "../app/Orbicast5Dlg.h"
#include <cstring>

BOOL CStartPanel::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    ModifyStyleEx(WS_EX_LAYERED, 0);  // a child of the page, which takes the style itself
    return TRUE;
}

void CStartPanel::EnablePageConnect(BOOL enable) {
    if (m_pPage && m_pPage->m_hWnd) ::EnableWindow(m_pPage->GetDlgItem(kPageConnectButton), enable);
}

BOOL CStartPanel::IsPageListChecked() const {
    return m_pPage && m_pPage->m_hWnd && ::IsDlgButtonChecked(m_pPage->m_hWnd, kPageListRadio) == BST_CHECKED;
}

void CStartPanel::PlaceControl(int id, int x, int y, int width, int height, HFONT font) {
    HWND control = GetDlgItem(id);
    if (!control) return;
    ::MoveWindow(control, x, y, width, height, TRUE);
    if (font) ::SendMessageA(control, WM_SETFONT, (WPARAM)font, TRUE);
}

BOOL CStartPanel::IsPageRadioChecked(int id) const {
    return m_pPage && m_pPage->m_hWnd && ::IsDlgButtonChecked(m_pPage->m_hWnd, id) == BST_CHECKED;
}

void CStartPanel::FillAdapterList(CListCtrl& list) {
    list.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    RECT rc;
    ::GetClientRect(list.m_hWnd, &rc);
    // Integer division rounds the first column down and the second takes the remainder: a width of
    // 301 gives 120 and 181.
    int width = rc.right - rc.left;
    list.InsertColumn(0, MessageText(1, 9).c_str(), width * 2 / 5);
    list.InsertColumn(1, MessageText(1, 10).c_str(), width - width * 2 / 5);
    if (!m_pMainDlg) return;
    const COrbicast5Dlg& main = *m_pMainDlg;
    // An index of 32 or more lies outside the table, so no row is then checked again.
    const char* currentKey = main.m_nCurrentAdapter < 32 ? main.m_AdapterInfo[main.m_nCurrentAdapter].szKey : nullptr;
    for (int i = 0; i < main.m_nAdapterCount && i < 32; ++i) {
        const stAdapterInfo& a = main.m_AdapterInfo[i];
        // Skipped entries make row numbers differ from table indexes, which is why CheckedAdapter
        // searches by text.
        if (!a.bExist) continue;
        int row = list.InsertItem(list.GetItemCount(), a.szConnectionName, 0);
        list.SetItemText(row, 1, a.szDescription);
        if (main.m_bWizardReenter && currentKey && std::strcmp(a.szKey, currentKey) == 0) list.SetCheck(row, TRUE);
    }
}

void CStartPanel::KeepOneChecked(CListCtrl& list, const NMLISTVIEW* change) {
    if (m_bUnchecking || !change || change->iItem < 0 || !(change->uChanged & LVIF_STATE)) return;
    // State image 2 is the checked box. Only a change from another image to it passes, so
    // selection changes and unchecking are ignored.
    if ((change->uNewState & LVIS_STATEIMAGEMASK) != INDEXTOSTATEIMAGEMASK(2) ||
        (change->uOldState & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2))
        return;
    // SetCheck makes the list send further change notifications before it returns; the flag turns
    // those nested calls away.
    m_bUnchecking = TRUE;
    for (int row = 0; row < list.GetItemCount(); ++row)
        if (row != change->iItem && list.GetCheck(row)) list.SetCheck(row, FALSE);
    m_bUnchecking = FALSE;
}

BOOL CStartPanel::AnyChecked(CListCtrl& list) {
    for (int row = 0; row < list.GetItemCount(); ++row)
        if (list.GetCheck(row)) return TRUE;
    return FALSE;
}

int CStartPanel::CheckedAdapter(CListCtrl& list) const {
    if (!m_pMainDlg) return -1;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        if (!list.GetCheck(row)) continue;
        std::string name = list.GetItemText(row, 0, 256), description = list.GetItemText(row, 1, 256);
        for (int i = 0; i < m_pMainDlg->m_nAdapterCount && i < 32; ++i) {
            const stAdapterInfo& a = m_pMainDlg->m_AdapterInfo[i];
            // Both texts must match; if two adapters share both, the lower index is returned.
            if (name == a.szConnectionName && description == a.szDescription) return i;
        }
        return -1;
    }
    return -1;
}
