/*
 * Base for list panels in which at most one row can be checked and the page's Connect button
 * follows that row. WindowProc applies the one-check rule to list notifications before it calls
 * the derived class's hooks. Whether a row can be used is decided by going from row to record,
 * from there to its adapter key, and then to the adapter's place in the main dialog's table.
 */
#include "RecordListPanel.h"
#include "AccessPointScan.h"
#include "PageLayout.h"
#include "StartPanel.h"
#include "../app/MessageCatalog.h"

CRecordListPanel::CRecordListPanel(UINT templateId, int listId, int radioId)
    : CMethodPanel(templateId, 295), m_nListID(listId), m_nRadioID(radioId) {}

BOOL CRecordListPanel::OnInitDialog() {
    CMethodPanel::OnInitDialog();
    ModifyStyleEx(WS_EX_LAYERED, 0);  // a child of the page, which takes the style itself
    m_list.SubclassDlgItem(m_nListID, this);
    m_list.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    return TRUE;
}

LRESULT CRecordListPanel::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NOTIFY) {
        const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
        if (hdr && static_cast<int>(hdr->idFrom) == m_nListID) {
            // Unchecking the other rows makes the list send LVN_ITEMCHANGED again from inside the
            // call. The flag keeps those nested notices out: with row 0 checked, checking row 2
            // calls OnListItemChanged once, for row 2.
            if (hdr->code == LVN_ITEMCHANGED && !m_bUnchecking) {
                const NMLISTVIEW* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
                if (CheckTurnedOn(change)) {
                    m_bUnchecking = TRUE;
                    UncheckOtherRows(m_list.m_hWnd, change->iItem);
                    m_bUnchecking = FALSE;
                }
                OnListItemChanged(change);
            } else if (hdr->code == NM_RCLICK) {
                OnListRightClick();
            }
        }
    }
    return CMethodPanel::WindowProc(msg, wParam, lParam);
}

int CRecordListPanel::CheckedRow() const { return FirstCheckedRow(m_list.m_hWnd); }

BOOL CRecordListPanel::RowUsable(int row) const {
    if (row < 0) return FALSE;
    int record = FindRowRecord(row);
    return record < 0 || PlaceOf(RecordAdapterKey(record)) == kAdapterPresent;
}

// Gives rows with equal texts a running number: if rows 0, 1 and 3 match, row 3 gets 2.
int CRecordListPanel::SameTextsAbove(int row, int columns) const {
    int same = 0;
    for (int above = 0; above < row; ++above) {
        bool equal = true;
        for (int c = 0; c < columns && equal; ++c) equal = m_list.GetItemText(above, c) == m_list.GetItemText(row, c);
        same += equal ? 1 : 0;
    }
    return same;
}

int CRecordListPanel::SelectedRow() const { return m_list.GetNextItem(-1, LVNI_SELECTED); }

AdapterPlace CRecordListPanel::PlaceOf(const char* adapterKey) const {
    if (!m_pMainDlg) return kAdapterMissing;
    return FindAdapterPlace(m_pMainDlg->m_AdapterInfo, m_pMainDlg->m_nAdapterCount, adapterKey);
}

void CRecordListPanel::ShowRowMenu(UINT menuId, UINT command, BOOL enabled) {
    HMENU menu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(menuId));
    if (!menu) return;
    LocaliseMenu(1, menu);
    // The popup belongs to menu, so destroying menu at the end frees both. The chosen command
    // arrives at this window as WM_COMMAND.
    HMENU popup = ::GetSubMenu(menu, 0);
    ::EnableMenuItem(popup, command, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
    POINT at;
    ::GetCursorPos(&at);
    ::TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, m_hWnd, nullptr);
    ::DestroyMenu(menu);
}

BOOL CRecordListPanel::IsOwnMethodChecked() const {
    return m_pPage && m_pPage->m_hWnd && ::IsDlgButtonChecked(m_pPage->m_hWnd, m_nRadioID) == BST_CHECKED;
}

void CRecordListPanel::UpdatePageConnect() {
    // The Connect button is shared by the page's methods, so a panel whose method is not selected
    // must leave it alone.
    if (!IsOwnMethodChecked()) return;
    if (m_pPage && m_pPage->m_hWnd) ::EnableWindow(m_pPage->GetDlgItem(kPageConnectButton), CanConnect());
}
