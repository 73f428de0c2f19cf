#include "ProjectorConnection501Passcode.h"
#include "../app/MessageCatalog.h"
#include "../app/Orbicast5App.h"
#include "../app/Orbicast5Dlg.h"
#include "../res/resource.h"
#include <imm.h>
#include <cstring>

CProjectorConnection501Passcode::CProjectorConnection501Passcode() : CStartPanel(IDD_PAGE501_PASSCODE, 295) {}

void CProjectorConnection501Passcode::DoDataExchange(BOOL save) {
    CStartPanel::DoDataExchange(save);
    DDX_Control(IDC_PASSCODE_ADAPTERS, m_listAdapter);
    DDX_Control(IDC_PASSCODE_EDIT1, m_editPasscode[0]);
    DDX_Control(IDC_PASSCODE_EDIT2, m_editPasscode[1]);
    DDX_Control(IDC_PASSCODE_EDIT3, m_editPasscode[2]);
}

BOOL CProjectorConnection501Passcode::OnInitDialog() {
    CStartPanel::OnInitDialog();
    static const struct { int id; UINT number; } texts[] = {
        {IDC_PANEL_TITLE, 288}, {IDC_PASSCODE_NOTE, 289}, {IDC_PASSCODE_ENTER, 38},
        {IDC_PASSCODE_WHERE1, 246}, {IDC_PASSCODE_WHERE2, 247}, {IDC_PASSCODE_WHERE3, 248}};
    for (const auto& t : texts) ::SetDlgItemTextA(m_hWnd, t.id, MessageText(1, t.number).c_str());

    COrbicast5App* app = theOrbicastApp();
    int language = app ? app->m_nLanguage : 0;
    int up = (language == 1 || language == 2) ? 18 : 0;
    HFONT font = m_hBodyFont;
    PlaceControl(IDC_PANEL_TITLE, 4, 8, 300, 18, font);
    PlaceControl(IDC_PASSCODE_NOTE, 4, 26, 300, 18, nullptr);
    PlaceControl(IDC_PASSCODE_ADAPTERS, 4, 44 - up, 300, 75, font);
    PlaceControl(IDC_PASSCODE_ENTER, 4, 135 - up, 300, 18, font);
    PlaceControl(IDC_PASSCODE_EDIT1, 4, 153 - up, 53, 18, font);
    PlaceControl(IDC_PASSCODE_DASH1, 57, 153 - up, 15, 18, font);
    PlaceControl(IDC_PASSCODE_EDIT2, 72, 153 - up, 53, 18, font);
    PlaceControl(IDC_PASSCODE_DASH2, 125, 153 - up, 15, 18, font);
    PlaceControl(IDC_PASSCODE_EDIT3, 140, 153 - up, 53, 18, font);
    PlaceControl(IDC_PASSCODE_WHERE1, 4, 189 - up, 300, 18, font);
    PlaceControl(IDC_PASSCODE_WHERE2, 4, 207 - up, 300, 18, font);
    PlaceControl(IDC_PASSCODE_WHERE3, 4, 225 - up, 300, 18, font);

    m_listAdapter.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    RECT rc;
    ::GetClientRect(m_listAdapter.m_hWnd, &rc);
    int width = rc.right - rc.left;
    m_listAdapter.InsertColumn(0, MessageText(1, 9).c_str(), width * 2 / 5);
    m_listAdapter.InsertColumn(1, MessageText(1, 10).c_str(), width - width * 2 / 5);
    if (m_pMainDlg) {
        const COrbicast5Dlg& main = *m_pMainDlg;
        const char* currentKey = main.m_nCurrentAdapter < 32 ? main.m_AdapterInfo[main.m_nCurrentAdapter].szKey : nullptr;
        for (int i = 0; i < main.m_nAdapterCount && i < 32; ++i) {
            const stAdapterInfo& a = main.m_AdapterInfo[i];
            if (!a.bExist) continue;
            int row = m_listAdapter.InsertItem(m_listAdapter.GetItemCount(), a.szConnectionName, 0);
            m_listAdapter.SetItemText(row, 1, a.szDescription);
            if (main.m_bWizardReenter && currentKey && std::strcmp(a.szKey, currentKey) == 0)
                m_listAdapter.SetCheck(row, TRUE);
        }
    }
    for (CWnd& edit : m_editPasscode) {
        edit.SendMessage(EM_LIMITTEXT, 4);
        ::ImmAssociateContext(edit.m_hWnd, nullptr);
    }
    SetTimer(kTimerID, 100);
    return TRUE;
}

BOOL CProjectorConnection501Passcode::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == EN_CHANGE) {
        if (LOWORD(wParam) == IDC_PASSCODE_EDIT1) OnPasscode1Changed();
        else if (LOWORD(wParam) == IDC_PASSCODE_EDIT2) OnPasscode2Changed();
        return TRUE;
    }
    return CStartPanel::OnCommand(wParam, lParam);
}

LRESULT CProjectorConnection501Passcode::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NOTIFY) {
        const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
        if (hdr && hdr->idFrom == IDC_PASSCODE_ADAPTERS && hdr->code == LVN_ITEMCHANGED)
            OnAdapterItemChanged(reinterpret_cast<const NMLISTVIEW*>(lParam));
    }
    return CStartPanel::WindowProc(msg, wParam, lParam);
}

void CProjectorConnection501Passcode::OnAdapterItemChanged(const NMLISTVIEW* change) {
    if (m_bUnchecking || !change || change->iItem < 0 || !(change->uChanged & LVIF_STATE)) return;
    if ((change->uNewState & LVIS_STATEIMAGEMASK) != INDEXTOSTATEIMAGEMASK(2) ||
        (change->uOldState & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2))
        return;
    m_bUnchecking = TRUE;
    for (int row = 0; row < m_listAdapter.GetItemCount(); ++row)
        if (row != change->iItem && m_listAdapter.GetCheck(row)) m_listAdapter.SetCheck(row, FALSE);
    m_bUnchecking = FALSE;
}

void CProjectorConnection501Passcode::OnPasscode1Changed() {
    if (::GetWindowTextLengthA(m_editPasscode[0].m_hWnd) == 4) ::SetFocus(m_editPasscode[1].m_hWnd);
}

void CProjectorConnection501Passcode::OnPasscode2Changed() {
    if (::GetWindowTextLengthA(m_editPasscode[1].m_hWnd) == 4) ::SetFocus(m_editPasscode[2].m_hWnd);
}

void CProjectorConnection501Passcode::OnTimer(UINT_PTR id) {
    if (id != kTimerID) return CStartPanel::OnTimer(id);
    if (!IsWindowVisible()) return;
    bool checked = false;
    for (int row = 0; row < m_listAdapter.GetItemCount() && !checked; ++row) checked = m_listAdapter.GetCheck(row) != 0;
    bool full = true;
    for (CWnd& edit : m_editPasscode) full = full && ::GetWindowTextLengthA(edit.m_hWnd) == 4;
    EnablePageConnect(checked && full);
}

void CProjectorConnection501Passcode::OnDestroy() {
    KillTimer(kTimerID);
    CStartPanel::OnDestroy();
}
