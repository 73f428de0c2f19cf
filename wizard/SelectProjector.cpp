/*
 * Fills a combo box with the addresses of the main dialog's sessions and hands the chosen one back
 * through that dialog. OnInitDialog loads the list once, so sessions that change while the picker
 * is open do not show. Both the OK button and Enter on it end in OnOkClicked, which stores the
 * text before the dialog closes.
 */
#include "SelectProjector.h"
#include "PageLayout.h"
#include "../app/Orbicast5Dlg.h"
#include "../app/PanelRules.h"
#include "../res/resource.h"

CSelectProjector::CSelectProjector(COrbicast5Dlg* main)
    : CSkinDialog(IDD_SELECT_PROJECTOR, 301, main), m_pMain(main) {
    m_rcCloseBox = {209, 5, 224, 20};
    m_nTitleID = IDC_PICK_TITLE;
}

void CSelectProjector::DoDataExchange(BOOL save) {
    CSkinDialog::DoDataExchange(save);
    DDX_Control(IDC_PICK_OK, m_btnOK);
    DDX_Control(IDC_PICK_CANCEL, m_btnCancel);
}

BOOL CSelectProjector::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    m_btnOK.m_crFace = m_btnCancel.m_crFace = 0xCCCCCC;
    const PagePlace places[] = {
        {IDC_PICK_TITLE, kNoText, 12, 5, 180, 16},
        {IDC_PICK_COMBO, kNoText, 24, 44, 192, 200},
        {IDC_PICK_OK, 15, 40, 90, 80, 21},
        {IDC_PICK_CANCEL, 182, 128, 90, 80, 21},
        {IDOK, kNoText, 40, 90, 80, 21},
    };
    PlaceControls(m_hWnd, places, sizeof(places) / sizeof(places[0]), IDC_PICK_TITLE, m_hTitleFont, m_hBodyFont);
    HWND combo = GetDlgItem(IDC_PICK_COMBO);
    ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    std::vector<std::string> addresses;
    // Without a main dialog the list simply stays empty.
    if (m_pMain)
        for (const stSessionInfo& s : m_pMain->m_arrSessionInfo) addresses.push_back(s.szAddress);
    for (const std::string& a : NaturalOrder(addresses))
        ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(a.c_str()));
    // The first address in natural order is preselected; an empty list gets no selection.
    if (!addresses.empty()) ::SendMessageA(combo, CB_SETCURSEL, 0, 0);
    return TRUE;
}

BOOL CSelectProjector::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        if (LOWORD(wParam) == IDC_PICK_OK) {
            OnOkClicked();
            return TRUE;
        }
        if (LOWORD(wParam) == IDC_PICK_CANCEL) {
            EndDialog(kCancelled);
            return TRUE;
        }
    }
    return CSkinDialog::OnCommand(wParam, lParam);
}

void CSelectProjector::OnOkClicked() {
    // The buffer holds 63 characters and the terminator; longer text is cut.
    char text[64] = {0};
    ::GetDlgItemTextA(m_hWnd, IDC_PICK_COMBO, text, sizeof(text));
    if (m_pMain) m_pMain->m_strSelectedProjector = text;
    EndDialog(kChosen);
}

// Enter arrives here through OnOK and acts on the focused button. With the focus elsewhere, such
// as in the combo box, nothing happens and the picker stays open.
void CSelectProjector::OnBnClickedOk() {
    HWND focus = ::GetFocus();
    if (focus && focus == m_btnOK.m_hWnd)
        OnOkClicked();
    else if (focus && focus == m_btnCancel.m_hWnd)
        EndDialog(kCancelled);
}
