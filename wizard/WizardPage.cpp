/*
 * Provides the set-up, the polling and the Enter key of the later wizard pages. Once its window
 * exists, a derived page calls SetUpPage; if it asked for the timer, each tick calls its
 * UpdateButtons, which can use EnableControl. Destroying the window stops the timer.
 */
#include "WizardPage.h"
#include "../app/Orbicast5Dlg.h"
#include "../res/resource.h"
#include "AddressEntry.h"

namespace {
const UINT_PTR kInputTimer = 1;
const UINT kInputPeriodMs = 100;
}  // namespace

CWizardPage::CWizardPage(UINT templateId, UINT skinId, COrbicast5Dlg* main)
    : CSkinDialog(templateId, skinId, main), m_pMain(main) {
    m_rcCloseBox = {484, 5, 499, 20};
    m_nTitleID = IDC_PAGE_TITLE;
    RegisterAddressControl();
}

void CWizardPage::SetUpPage(const PagePlace* places, size_t count, bool inputTimer) {
    PlaceControls(m_hWnd, places, count, IDC_PAGE_TITLE, m_hTitleFont, m_hBodyFont);
    CenterOnWindow(m_hWnd, m_pMain ? m_pMain->m_hWnd : nullptr);
    if (inputTimer) SetTimer(kInputTimer, kInputPeriodMs);
}

void CWizardPage::Buttons(std::initializer_list<COwnerButton*> buttons) {
    for (COwnerButton* b : buttons) b->m_crFace = 0xCCCCCC;
}

void CWizardPage::OnTimer(UINT_PTR id) {
    if (id == kInputTimer) UpdateButtons();
}

void CWizardPage::OnDestroy() {
    KillTimer(kInputTimer);
    CSkinDialog::OnDestroy();
}

void CWizardPage::EnableControl(int id, bool enable) {
    HWND control = GetDlgItem(id);
    // Comparing first avoids redundant EnableWindow calls from the repeated timer ticks.
    if (control && (::IsWindowEnabled(control) != FALSE) != enable) ::EnableWindow(control, enable);
}

void CWizardPage::OnOK() {
    HWND focus = ::GetFocus();
    // Only an enabled direct child of the page can be pressed.
    if (!focus || ::GetParent(focus) != m_hWnd || !::IsWindowEnabled(focus)) return;
    int id = ::GetDlgCtrlID(focus);
    // Sending the button's own click message makes Enter take the same path as the mouse.
    if (EnterPresses(id)) SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(focus));
}
