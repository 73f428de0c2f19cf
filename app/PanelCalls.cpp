// Steps on the moderator panel, the projector list panel, the screen-mode
// bar and the projector picker, for the main dialog and the engine's reports.
#include "Orbicast5Dlg.h"
#include "ListControls.h"
#include "ModeSetDlg.h"
#include "ModeratorControl.h"
#include "Messages.h"
#include "MessageCatalog.h"
#include "MultiProjectorControl.h"
#include "../res/resource.h"
#include "../wizard/SelectProjector.h"

namespace {
// A panel object without a window counts as absent, so the steps below can be called at any stage
// of the panel's life.
bool Exists(const CWnd* panel) { return panel && panel->m_hWnd; }

// Gives the first row whose column 0 equals the address exactly, or -1 when nothing matches or the
// list has no window. Deleting a row shifts the ones after it, so the row is looked up afresh for
// each step and not kept.
int FindProjectorRow(const std::string& address) {
    if (!g_ListMultiProjector.m_hWnd) return -1;
    for (int row = 0; row < g_ListMultiProjector.GetItemCount(); ++row)
        if (g_ListMultiProjector.GetItemText(row, 0) == address) return row;
    return -1;
}
}  // namespace

BOOL COrbicast5Dlg::HasModeratorPanel() { return Exists(m_pModeratorControl); }
BOOL COrbicast5Dlg::IsModeratorPanelVisible() {
    return HasModeratorPanel() && m_pModeratorControl->IsWindowVisible();
}
void COrbicast5Dlg::ShowModeratorPanel() {
    if (!HasModeratorPanel()) return;
    // Centring comes before showing, so the panel does not appear at its old place and then jump.
    CentreOnMainWindow(m_pModeratorControl->m_hWnd);
    m_pModeratorControl->ShowWindow(SW_SHOW);
}
void COrbicast5Dlg::HideModeratorPanel() {
    if (HasModeratorPanel()) m_pModeratorControl->ShowWindow(SW_HIDE);
}
void COrbicast5Dlg::SetModeratorSelectedProjector(int index) {
    // Tests only the pointer, since storing a field needs no window.
    if (m_pModeratorControl) m_pModeratorControl->m_nSelectedProjector = index;
}
void COrbicast5Dlg::ModeratorRelease() {
    if (HasModeratorPanel()) m_pModeratorControl->OnButtonReleaseClicked();
}
void COrbicast5Dlg::ModeratorClientListUpdated() {
    // Sent, not posted: the panel's handler has run by the time this returns.
    if (HasModeratorPanel()) m_pModeratorControl->SendMessage(WM_MODERATOR_CLIENTLIST_UPDATED);
}
void COrbicast5Dlg::ModeratorSetClientUserName(const std::string& address, const std::string& userName, BOOL slots) {
    if (HasModeratorPanel()) m_pModeratorControl->SetClientUserName(address, userName, slots);
}
void COrbicast5Dlg::ModeratorKillBlinkTimers() {
    if (HasModeratorPanel()) m_pModeratorControl->KillBlinkTimers();
}
void COrbicast5Dlg::ModeratorRebuildSlotLabels() {
    if (HasModeratorPanel()) m_pModeratorControl->RebuildSlotLabels();
}
BOOL COrbicast5Dlg::ModeratorSlotIsOn(int slot) {
    // Slots run from 0 to 4. The range is tested before m_btnSlot is indexed, so -1 or 5 gives
    // FALSE, as does an absent panel.
    return HasModeratorPanel() && slot >= 0 && slot < 5 && m_pModeratorControl->m_btnSlot[slot].m_bOn;
}
void COrbicast5Dlg::ModeratorSetSlot(int slot, BOOL on) {
    if (HasModeratorPanel()) m_pModeratorControl->SetSlotQuietly(slot, on);
}
void COrbicast5Dlg::ModeratorClearClients() {
    // Works on the global list itself, so the list's own window is tested and not the panel's.
    if (g_ModeratorList.m_hWnd) g_ModeratorList.DeleteAllItems();
}

// TRUE means that a matching row was found and the delete was sent. If an address is listed twice,
// one call takes out the first row only.
BOOL COrbicast5Dlg::DeleteProjectorRow(const std::string& address) {
    int row = FindProjectorRow(address);
    if (row < 0) return FALSE;
    ::SendMessageA(g_ListMultiProjector.m_hWnd, LVM_DELETEITEM, (WPARAM)row, 0);
    return TRUE;
}
// FALSE means the address has no row; none is added here.
BOOL COrbicast5Dlg::SetProjectorRowIcon(const std::string& address, int showing) {
    int row = FindProjectorRow(address);
    if (row < 0) return FALSE;
    g_ListMultiProjector.SetRowIcon(row, address.c_str(), showing);
    return TRUE;
}
// Passes the row on without searching for the address. A caller that wants one row per address has
// to check first, for example by adding only when SetProjectorRowIcon returned FALSE.
void COrbicast5Dlg::AddProjectorRow(const std::string& address, const std::string& name, int showing) {
    if (g_ListMultiProjector.m_hWnd) g_ListMultiProjector.AddProjectorRow(address.c_str(), name.c_str(), showing);
}
BOOL COrbicast5Dlg::IsProjectorListVisible() {
    return Exists(m_pMultiProjectorControl) && m_pMultiProjectorControl->IsWindowVisible();
}
void COrbicast5Dlg::HideProjectorList() {
    if (Exists(m_pMultiProjectorControl)) m_pMultiProjectorControl->ShowWindow(SW_HIDE);
}
void COrbicast5Dlg::ShowProjectorList() {
    if (!Exists(m_pMultiProjectorControl)) return;
    CentreOnMainWindow(m_pMultiProjectorControl->m_hWnd);
    m_pMultiProjectorControl->ShowWindow(SW_SHOW);
}
void COrbicast5Dlg::SetProjectorListTexts(UINT title, UINT nameHeading) {
    if (!Exists(m_pMultiProjectorControl)) return;
    ::SetDlgItemTextA(m_pMultiProjectorControl->m_hWnd, IDC_PJLIST_TITLE, MessageText(1, title).c_str());
    // The title is already set here; only the column heading depends on the list window.
    if (!g_ListMultiProjector.m_hWnd) return;
    // 35 and 36 pick their own headings; any other value, 34 included, ends at heading 34.
    if (nameHeading == 35)
        g_ListMultiProjector.SetNameHeading35();
    else if (nameHeading == 36)
        g_ListMultiProjector.SetNameHeading36();
    else
        g_ListMultiProjector.SetNameHeading34();
}

int COrbicast5Dlg::RunProjectorPicker() {
    // The picker lives on the stack and DoModal blocks until it closes, so the end code is all
    // that is left for the caller.
    CSelectProjector picker(this);
    return (int)picker.DoModal();
}

void COrbicast5Dlg::PostModeSetState(WPARAM bits, LPARAM mode) {
    // Posted, so the caller goes on at once and the bar reacts later from its queue. Both
    // arguments therefore have to be plain values, not pointers to locals.
    if (Exists(m_pModeSetDlg)) m_pModeSetDlg->PostMessage(WM_MODESET_STATE, bits, mode);
}
BOOL COrbicast5Dlg::IsModeBarVisible() { return Exists(m_pModeSetDlg) && m_pModeSetDlg->IsWindowVisible(); }
void COrbicast5Dlg::HideModeBar() {
    if (Exists(m_pModeSetDlg)) m_pModeSetDlg->ShowWindow(SW_HIDE);
}
// Full window width, borders included, or 0 without a bar: edges at 100 and 295 give 195.
int COrbicast5Dlg::ModeBarWidth() {
    if (!Exists(m_pModeSetDlg)) return 0;
    RECT rc;
    ::GetWindowRect(m_pModeSetDlg->m_hWnd, &rc);
    return rc.right - rc.left;
}
void COrbicast5Dlg::ShowModeBarAt(POINT topLeft, BOOL leftToRight) {
    if (!Exists(m_pModeSetDlg)) return;
    // The buttons are arranged while the bar may still be hidden, then it is moved, then shown, so
    // it appears finished. SWP_NOSIZE makes the two zeros for width and height ignored.
    m_pModeSetDlg->LayoutButtons(leftToRight);
    ::SetWindowPos(m_pModeSetDlg->m_hWnd, nullptr, topLeft.x, topLeft.y, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_pModeSetDlg->ShowWindow(SW_SHOW);
}
