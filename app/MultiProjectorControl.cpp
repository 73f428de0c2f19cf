/*
 * Runs the projector list panel, turning messages that carry a projector address into engine play,
 * stop and disconnect commands sent through the main dialog. The rows live in the global
 * g_ListMultiProjector, which is bound to the list control during data exchange and prepared in
 * OnInitDialog; names, sorting and cleanup then work on that shared object. Showing the panel
 * refreshes the names from the main dialog's connected targets. Closing only hides the window and
 * gives the main window back to the user.
 */
#include "MultiProjectorControl.h"
#include "DottedAddress.h"
#include "ListControls.h"
#include "MessageCatalog.h"
#include "Messages.h"
#include "Orbicast5Dlg.h"
#include "PanelRules.h"
#include "../link/ControlPortFrames.h"
#include "../link/EngineWire.h"
#include "../res/resource.h"
#include "../wizard/PageLayout.h"
#include <commctrl.h>

int CMultiProjectorControl::s_nSortOrder[5] = {1, 0, 0, 0, 0};

CMultiProjectorControl::CMultiProjectorControl(COrbicast5Dlg* main)
    : CSkinDialog(IDD_MULTIPROJECTOR_DIALOG, 101, main), m_pMain(main) {
    m_rcCloseBox = {484, 5, 499, 20};
    m_nTitleID = IDC_PJLIST_TITLE;
}

void CMultiProjectorControl::DoDataExchange(BOOL save) {
    CSkinDialog::DoDataExchange(save);
    DDX_Control(IDC_PJLIST_LIST, g_ListMultiProjector);
}

BOOL CMultiProjectorControl::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    m_btnClose.SubclassDlgItem(IDC_PANEL_CLOSE, this);
    m_btnClose.m_crFace = 0xCCCCCC;
    m_btnClose.m_crText = 0;
    const PagePlace places[] = {
        {IDC_PJLIST_TITLE, 311, 51, 5, 300, 16},
        {IDC_PJLIST_LABEL, 259, 54, 29, 440, 18},
        {IDC_PJLIST_LIST, kNoText, 54, 47, 440, 230},
        {IDC_PANEL_CLOSE, 197, 396, 312, 88, 21},
        {IDOK, kNoText, 396, 312, 88, 21},
    };
    PlaceControls(m_hWnd, places, sizeof(places) / sizeof(places[0]), IDC_PJLIST_TITLE, m_hTitleFont, m_hBodyFont);
    g_ListMultiProjector.m_pOwnerPanel = this;
    // The cast gives null when the application's main window is missing or of another class; the
    // dialog passed to the constructor then stands in.
    g_ListMultiProjector.m_pMainDlg = dynamic_cast<COrbicast5Dlg*>(AfxGetMainWnd());
    if (!g_ListMultiProjector.m_pMainDlg) g_ListMultiProjector.m_pMainDlg = m_pMain;
    g_ListMultiProjector.InitList();
    return TRUE;
}

LRESULT CMultiProjectorControl::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    // The three row commands take the address from lParam. They break out of the switch, so the
    // message still reaches the base class afterwards.
    case WM_MULTIPROJECTOR_PLAY: OnPlay((DWORD)lParam); break;
    case WM_MULTIPROJECTOR_STOP: OnStop((DWORD)lParam); break;
    case WM_MULTIPROJECTOR_DISCONNECT: OnDisconnect((DWORD)lParam); break;
    case WM_SHOWWINDOW: {
        // The base class handles the show first and its result is kept; the names are refreshed
        // after it.
        LRESULT r = CSkinDialog::WindowProc(msg, wParam, lParam);
        OnShowWindow((BOOL)wParam);
        return r;
    }
    case WM_NOTIFY: {
        const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
        if (hdr && hdr->idFrom == IDC_PJLIST_LIST && hdr->code == LVN_COLUMNCLICK) {
            OnColumnClick(reinterpret_cast<const NMLISTVIEW*>(lParam)->iSubItem);
            return 0;
        }
        break;
    }
    default: break;
    }
    return CSkinDialog::WindowProc(msg, wParam, lParam);
}

BOOL CMultiProjectorControl::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_PANEL_CLOSE) {
        ClosePanel();
        return TRUE;
    }
    return CSkinDialog::OnCommand(wParam, lParam);
}

void CMultiProjectorControl::ClosePanel() {
    ShowWindow(SW_HIDE);
    // A disabled window takes no mouse or keyboard input, so the main window is enabled before it
    // is brought forward.
    if (m_pMain && m_pMain->m_hWnd) {
        ::EnableWindow(m_pMain->m_hWnd, TRUE);
        m_pMain->BringToForeground();
    }
}

void CMultiProjectorControl::OnClose() { ClosePanel(); }

void CMultiProjectorControl::OnBnClickedOk() {
    // Enter arrives here as IDOK. It closes the panel only while the close button has the focus,
    // so Enter in the list does nothing.
    if (::GetFocus() == m_btnClose.m_hWnd) ClosePanel();
}

void CMultiProjectorControl::OnDestroy() {
    g_ListMultiProjector.DeleteImageList();
    // The list object is global and outlives the panel, so its pointer back is cleared, but only
    // if no other panel has taken the list over.
    if (g_ListMultiProjector.m_pOwnerPanel == this) g_ListMultiProjector.m_pOwnerPanel = nullptr;
    CSkinDialog::OnDestroy();
}

void CMultiProjectorControl::OnPlay(DWORD address) {
    if (!m_pMain) return;
    std::string dotted = FormatDottedAddress(address);
    // Each pass checks before it sets, so a projector already on the LAN input is not switched
    // again. If the second check succeeds, SetInputLAN has run once. After a third set there is no
    // further check and play is sent regardless.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (m_pMain->IsInputLAN(dotted.c_str()) == kInputLan) break;
        m_pMain->SetInputLAN(dotted.c_str());
    }
    m_pMain->m_bPlayFromPanel = 1;
    m_pMain->SendEngineCommand(EnginePlayCommand(dotted, 1));
}

void CMultiProjectorControl::OnStop(DWORD address) {
    if (m_pMain) m_pMain->SendEngineCommand(EngineStopCommand(FormatDottedAddress(address)));
}

void CMultiProjectorControl::OnDisconnect(DWORD address) {
    if (!m_pMain) return;
    std::string dotted = FormatDottedAddress(address);
    // Marked first, so that the session's end is not reported as unexpected.
    m_pMain->m_arrExpectedDisconnect.push_back(dotted);
    m_pMain->SendEngineCommand(EngineDisconnectCommand(dotted));
}

void CMultiProjectorControl::OnShowWindow(BOOL show) {
    if (show) RefreshNames();
}

void CMultiProjectorControl::RefreshNames() {
    if (!m_pMain || !g_ListMultiProjector.m_hWnd) return;
    // The loops run over this local copy, not over the shared target list.
    const std::vector<stConnectIpData> targets = m_pMain->m_arrConnectedTarget.Snapshot();
    for (int row = 0; row < g_ListMultiProjector.GetItemCount(); ++row) {
        std::string address = g_ListMultiProjector.GetItemText(row, 0);
        std::string name = g_ListMultiProjector.GetItemText(row, 1);
        // Targets are matched by the dotted address in column 0. The first match with a different
        // name is written and ends the search; a row without a match keeps its name.
        for (const stConnectIpData& t : targets)
            if (FormatDottedAddress(t.dwProjectorAddress) == address && name != t.szName) {
                g_ListMultiProjector.SetItemText(row, 1, t.szName);
                break;
            }
    }
}

void CMultiProjectorControl::OnColumnClick(int column) {
    // s_nSortOrder has five entries, so only columns 0 to 4 may index it.
    if (column < 0 || column > 4) return;
    // The order is advanced and stored before sorting. Being static, it carries over to a later
    // panel object.
    s_nSortOrder[column] = NextSortOrder(s_nSortOrder[column]);
    SortRowsByColumn(g_ListMultiProjector, column, s_nSortOrder[column], &CMultiProjectorControl::CompareListItems);
}

int CALLBACK CMultiProjectorControl::CompareListItems(LPARAM item1, LPARAM item2, LPARAM param) {
    return CompareSortTexts(item1, item2, param);
}
