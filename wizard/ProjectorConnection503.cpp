/*
 * Takes one subnet mask from the user and closes only with a code that tells the caller what to do
 * next. UpdateButtons keeps Connect off until the mask is complete and usable, and
 * OnConnectClicked applies the same test before it stores anything. The mask goes to the first
 * connect target as a number and to the main dialog as text.
 */
#include "ProjectorConnection503.h"
#include "../app/DottedAddress.h"
#include "../app/Orbicast5Dlg.h"
#include "../res/resource.h"
#include "AddressEntry.h"
#include "WizardSkin.h"

CProjectorConnection503::CProjectorConnection503(COrbicast5Dlg* main)
    : CWizardPage(IDD_PJT_CONNECTION_503, SKIN_PAGE_503, main) {}

void CProjectorConnection503::DoDataExchange(BOOL save) {
    CWizardPage::DoDataExchange(save);
    DDX_Control(IDC_PAGE_BACK, m_btnBack);
    DDX_Control(IDC_PAGE_CONNECT, m_btnConnect);
    DDX_Control(IDC_PAGE_EXIT, m_btnExit);
}

BOOL CProjectorConnection503::OnInitDialog() {
    CWizardPage::OnInitDialog();
    Buttons({&m_btnBack, &m_btnConnect, &m_btnExit});
    int guidance = m_pMain ? m_pMain->m_nGuidanceKind : 255;
    unsigned first = guidance == 0 ? 89 : guidance == 1 ? 92 : 86;
    const PagePlace places[] = {
        {IDC_PAGE_TITLE, 0, 51, 5, 200, 16},
        {IDC_PAGE_LINE1, 63, 54, 29, 440, 18},
        {IDC_MASK_LABEL, 41, 54, 55, 110, 18},
        {IDC_MASK_COLON, kNoText, 164, 55, 15, 18},
        {IDC_MASK_EDIT, kNoText, 179, 55, 175, 18},
        {IDC_PAGE_LINE2, first, 54, 240, 440, 18},
        {IDC_PAGE_LINE3, first + 1, 54, 258, 440, 18},
        {IDC_PAGE_LINE4, first + 2, 54, 276, 440, 18},
        {IDC_PAGE_BACK, 67, 212, 312, 88, 21},
        {IDC_PAGE_CONNECT, 39, 309, 312, 88, 21},
        {IDC_PAGE_EXIT, 8, 406, 312, 88, 21},
    };
    SetUpPage(places, sizeof(places) / sizeof(places[0]), true);
    UpdateButtons();
    return TRUE;
}

// A zero or broken mask would make every address look like the projector's subnet.
void CProjectorConnection503::UpdateButtons() {
    HWND mask = GetDlgItem(IDC_MASK_EDIT);
    EnableControl(IDC_PAGE_CONNECT, AddressFilled(mask) && IsUsableMask(AddressValue(mask)));
}

void CProjectorConnection503::OnConnectClicked() {
    HWND mask = GetDlgItem(IDC_MASK_EDIT);
    // Tested again here, so a call that does not depend on the button's state cannot store a bad
    // mask.
    if (!AddressFilled(mask) || !IsUsableMask(AddressValue(mask))) return;
    std::string text = AddressText(AddressValue(mask));
    if (m_pMain) {
        stConnectIpData first{};
        // Reads, changes and writes back the target so its other fields survive. With an empty
        // target array only the text below is kept.
        if (m_pMain->m_arrConnectTarget.GetAt(0, &first)) {
            ParseDottedAddress(text, &first.dwProjectorSubnetMask);
            m_pMain->m_arrConnectTarget.SetAt(0, first);
        }
        m_pMain->m_strProjectorSubnetMask = text;
    }
    EndDialog(7);
}

bool CProjectorConnection503::EnterPresses(int id) {
    return id == IDC_PAGE_CONNECT || id == IDC_PAGE_BACK || id == IDC_PAGE_EXIT;
}

BOOL CProjectorConnection503::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDC_PAGE_CONNECT: OnConnectClicked(); return TRUE;
        case IDC_PAGE_BACK: EndDialog(5); return TRUE;
        case IDC_PAGE_EXIT: EndDialog(0); return TRUE;
        default: break;
        }
    }
    return CWizardPage::OnCommand(wParam, lParam);
}
