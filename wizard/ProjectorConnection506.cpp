/*
 * Runs two dialogs about the PC's own address: one shows a proposed address and mask and asks for
 * consent, the other lets the user type them. Both report through the EndDialog code, so the
 * caller decides what happens next. The second tests its input against the projector's address and
 * mask through Check, which serves both the OK button's state and the click itself. Addresses are
 * handled in host byte order here, and values taken from targets or dotted text are converted
 * first.
 */
#include "ProjectorConnection506.h"
#include "../app/DottedAddress.h"
#include "../app/Orbicast5Dlg.h"
#include "../res/resource.h"
#include "AddressEntry.h"
#include "WizardSkin.h"

CProjectorConnection506::CProjectorConnection506(COrbicast5Dlg* main)
    : CWizardPage(IDD_PJT_CONNECTION_506, SKIN_PAGE_506, main) {}

void CProjectorConnection506::DoDataExchange(BOOL save) {
    CWizardPage::DoDataExchange(save);
    DDX_Control(IDC_PAGE_CHANGE, m_btnChange);
    DDX_Control(IDC_MSG_YES, m_btnYes);
    DDX_Control(IDC_MSG_NO, m_btnNo);
}

BOOL CProjectorConnection506::OnInitDialog() {
    CWizardPage::OnInitDialog();
    Buttons({&m_btnChange, &m_btnYes, &m_btnNo});
    const PagePlace places[] = {
        {IDC_PAGE_TITLE, 0, 51, 5, 200, 16},
        {IDC_PAGE_LINE1, 169, 54, 29, 440, 18},
        {IDC_PAGE_LINE2, kNoText, 54, 47, 440, 18},
        {IDC_ADDR_LABEL, 37, 74, 65, 110, 18},
        {IDC_ADDR_COLON, kNoText, 184, 65, 15, 18},
        {IDC_ADDR_VALUE, kNoText, 199, 65, 120, 18},
        {IDC_MASK_LABEL, 41, 74, 92, 110, 18},
        {IDC_MASK_COLON, kNoText, 184, 92, 15, 18},
        {IDC_MASK_VALUE, kNoText, 199, 92, 120, 18},
        {IDC_PAGE_CHANGE, 168, 319, 76, 86, 21},
        {IDC_PAGE_QUESTION, 170, 54, 101, 440, 18},
        {IDC_PAGE_NOASK, 171, 54, 119, 440, 40},
        {IDC_MSG_YES, 4, 309, 312, 88, 21},
        {IDC_MSG_NO, 5, 406, 312, 88, 21},
    };
    // The texts below are read from m_dwGivenPCAddress and m_dwGivenPCMask once, so both must be
    // set before the dialog is opened. They are in host byte order, as AddressText expects.
    SetUpPage(places, sizeof(places) / sizeof(places[0]), false);
    ::SetDlgItemTextA(m_hWnd, IDC_PAGE_LINE2, "");
    ::SetDlgItemTextA(m_hWnd, IDC_ADDR_VALUE, AddressText(m_dwGivenPCAddress).c_str());
    ::SetDlgItemTextA(m_hWnd, IDC_MASK_VALUE, AddressText(m_dwGivenPCMask).c_str());
    ::CheckDlgButton(m_hWnd, IDC_PAGE_NOASK, BST_UNCHECKED);
    return TRUE;
}

// The check box is saved only with Yes, and in both directions: an unchecked box writes the option
// as off. No closes with 2 and leaves the option alone.
void CProjectorConnection506::OnYesClicked() {
    if (m_pMain)
        m_pMain->SetOptionCheck(IDC_OPT_NETCONFIRM, ::IsDlgButtonChecked(m_hWnd, IDC_PAGE_NOASK) == BST_CHECKED);
    EndDialog(1);
}

// The Change button is left out, so it does not count among the buttons Enter may press.
bool CProjectorConnection506::EnterPresses(int id) { return id == IDC_MSG_YES || id == IDC_MSG_NO; }

BOOL CProjectorConnection506::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDC_MSG_YES: OnYesClicked(); return TRUE;
        case IDC_MSG_NO: EndDialog(2); return TRUE;
        case IDC_PAGE_CHANGE: OnChangeClicked(); return TRUE;
        default: break;
        }
    }
    return CWizardPage::OnCommand(wParam, lParam);
}

CProjectorConnection507::CProjectorConnection507(COrbicast5Dlg* main)
    : CWizardPage(IDD_PJT_CONNECTION_507, SKIN_PAGE_507, main) {}

void CProjectorConnection507::DoDataExchange(BOOL save) {
    CWizardPage::DoDataExchange(save);
    DDX_Control(IDC_MSG_OK, m_btnOK);
    DDX_Control(IDC_PAGE_CANCEL, m_btnCancel);
}

BOOL CProjectorConnection507::OnInitDialog() {
    CWizardPage::OnInitDialog();
    Buttons({&m_btnOK, &m_btnCancel});
    const PagePlace places[] = {
        {IDC_PAGE_TITLE, 0, 51, 5, 200, 16},
        {IDC_PAGE_LINE1, 63, 54, 29, 440, 18},
        {IDC_ADDR_LABEL, 37, 54, 55, 110, 18},
        {IDC_ADDR_COLON, kNoText, 164, 55, 15, 18},
        {IDC_ADDR_EDIT, kNoText, 179, 55, 175, 18},
        {IDC_MASK_LABEL, 41, 54, 81, 110, 18},
        {IDC_MASK_COLON, kNoText, 164, 81, 15, 18},
        {IDC_MASK_EDIT, kNoText, 179, 81, 175, 18},
        {IDC_PAGE_LINE2, 172, 54, 240, 440, 18},
        {IDC_MSG_OK, 15, 309, 312, 88, 21},
        {IDC_PAGE_CANCEL, 182, 406, 312, 88, 21},
    };
    SetUpPage(places, sizeof(places) / sizeof(places[0]), true);
    UpdateButtons();
    return TRUE;
}

// Returns 0 when there is no main dialog or either box is incomplete; otherwise the result of
// CheckPCAddress is passed on unchanged.
int CProjectorConnection507::Check() const {
    HWND address = GetDlgItem(IDC_ADDR_EDIT), mask = GetDlgItem(IDC_MASK_EDIT);
    if (!m_pMain || !AddressFilled(address) || !AddressFilled(mask)) return 0;
    DWORD p = 0, pm = 0;
    // The List and Manual routes leave the current connection's texts unset:
    // their projector is the first target.
    int method = m_pMain->m_nConnectRoute / 1000;
    // Integer division keeps the thousands of the route: 5012 gives 5 and reads the first target,
    // while 2001 gives 2 and reads the texts. Routes 1 and 5 also fall back to the texts when the
    // target array is empty.
    stConnectIpData first{};
    if ((method == 1 || method == 5) && m_pMain->m_arrConnectTarget.GetAt(0, &first)) {
        p = first.dwProjectorAddress;
        pm = first.dwProjectorSubnetMask;
    } else {
        ParseDottedAddress(m_pMain->m_strProjectorAddress, &p);
        ParseDottedAddress(m_pMain->m_strProjectorSubnetMask, &pm);
    }
    // Target fields and parsed texts are in network byte order, the boxes in host order, so the
    // projector's pair is converted to match.
    return CheckPCAddress(HostOrder(p), HostOrder(pm), AddressValue(address), AddressValue(mask));
}

// A refused address or mask would be handed to netsh as the PC's new address.
void CProjectorConnection507::UpdateButtons() { EnableControl(IDC_MSG_OK, Check() != 0); }

void CProjectorConnection507::OnOkClicked() {
    int result = Check();
    if (result == 0) return;
    // Only result 3 stores the typed address and mask for later use; other nonzero results just
    // close the page with their code. Check returns 0 without a main dialog, so m_pMain is set
    // when this is reached.
    if (result == 3) {
        m_pMain->m_dwGivenPCAddress = AddressValue(GetDlgItem(IDC_ADDR_EDIT));
        m_pMain->m_dwGivenPCMask = AddressValue(GetDlgItem(IDC_MASK_EDIT));
    }
    EndDialog(result);
}

bool CProjectorConnection507::EnterPresses(int id) { return id == IDC_MSG_OK || id == IDC_PAGE_CANCEL; }

BOOL CProjectorConnection507::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDC_MSG_OK: OnOkClicked(); return TRUE;
        // Cancel has its own code, 9, and stores nothing.
        case IDC_PAGE_CANCEL: EndDialog(9); return TRUE;
        default: break;
        }
    }
    return CWizardPage::OnCommand(wParam, lParam);
}
