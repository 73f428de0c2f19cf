/*
 * Shows one message of the connection wizard and returns the button pressed as the dialog result.
 * m_nMessageID and m_nMessageDetail must be set before the dialog is created, because OnInitDialog
 * reads them once. It copies the main dialog's state into a MessageContext, lets
 * BuildMessageLayout choose lines and buttons, and hands the result to ShowLayout. The page then
 * registers itself and its kind in the main dialog, and WM_MESSAGEPAGE_END can close it from
 * outside.
 */
#include "ProjectorConnectionMessage.h"
#include "../app/MessageCatalog.h"
#include "../app/Messages.h"
#include "../app/Orbicast5Dlg.h"
#include "../res/resource.h"
#include "PageLayout.h"
#include "WizardSkin.h"

namespace {
const COLORREF kButtonFace = 0xCCCCCC;

// Passes the layout builder's requests on to the message catalog, so the builder depends only on
// the CMessageTexts interface.
class CCatalogTexts : public CMessageTexts {
public:
    std::string Text(unsigned n) override { return MessageText(1, n); }
    std::string TextWith(unsigned n, const std::string& s) override { return MessageText(1, n, s); }
    std::string TextWithNumber(unsigned n, int v) override { return MessageText(1, n, v); }
};
}  // namespace

// The order matters: entry k receives layout.lines[k] and is placed as the k-th line from the top.
const int CProjectorConnectionMessage::kLineIds[MessageLayout::kLines] = {
    IDC_PAGE_LINE1, IDC_PAGE_LINE2, IDC_PAGE_LINE3,  IDC_PAGE_LINE4,  IDC_PAGE_LINE5,  IDC_PAGE_LINE6,  IDC_PAGE_LINE7,
    IDC_PAGE_LINE8, IDC_PAGE_LINE9, IDC_PAGE_LINE10, IDC_PAGE_LINE11, IDC_PAGE_LINE12, IDC_PAGE_LINE13, IDC_PAGE_LINE14};

CProjectorConnectionMessage::CProjectorConnectionMessage(COrbicast5Dlg* main)
    : CSkinDialog(IDD_PJT_CONNECTION_MESSAGE, SKIN_PAGE, main), m_pMain(main) {
    m_rcCloseBox = {484, 5, 499, 20};
    m_nTitleID = IDC_PAGE_TITLE;
}

CProjectorConnectionMessage::~CProjectorConnectionMessage() {
    if (m_pMain) {
        m_pMain->m_pMessagePage = nullptr;
        // -1 means that no page is open; 0 would not do, because m_nMessageID itself starts at 0.
        m_pMain->m_nMessagePageKind = -1;
    }
}

void CProjectorConnectionMessage::DoDataExchange(BOOL save) {
    CSkinDialog::DoDataExchange(save);
    DDX_Control(IDC_MSG_OK, m_btnOK);
    DDX_Control(IDC_MSG_YES, m_btnYes);
    DDX_Control(IDC_MSG_NO, m_btnNo);
}

BOOL CProjectorConnectionMessage::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    for (COwnerButton* b : {&m_btnOK, &m_btnYes, &m_btnNo}) b->m_crFace = kButtonFace;

    // The first six entries are fixed and the text lines follow from index 6. OK, No and IDOK
    // share one position, which works because ShowLayout shows either OK or No there and moves the
    // buttons apart when it needs all three.
    PagePlace places[MessageLayout::kLines + 6] = {
        {IDC_PAGE_TITLE, kMessageTitleText, 51, 5, 200, 16},
        {IDC_MSG_OK, kMessageOKText, 406, 312, 88, 21},
        {IDC_MSG_YES, kMessageYesText, 309, 312, 88, 21},
        {IDC_MSG_NO, kMessageNoText, 406, 312, 88, 21},
        {IDOK, kNoText, 406, 312, 88, 21},
        {IDC_MSG_CHECK, kMessageCheckText, 54, 101, 440, 18},
    };
    // Lines are 18 pixels apart: k = 4 gives 29 + 72 = 101, the very position of the check box, so
    // only one of the two may be visible.
    for (int k = 0; k < MessageLayout::kLines; ++k) places[6 + k] = {kLineIds[k], kNoText, 54, 29 + 18 * k, 440, 18};
    PlaceControls(m_hWnd, places, sizeof(places) / sizeof(places[0]), IDC_PAGE_TITLE, m_hTitleFont, m_hBodyFont);
    ::ShowWindow(GetDlgItem(IDC_MSG_CHECK), SW_HIDE);
    ::ShowWindow(GetDlgItem(IDC_PAGE_LINE5), SW_SHOW);
    CenterOnWindow(m_hWnd, m_pMain ? m_pMain->m_hWnd : nullptr);

    MessageContext context;
    // Without a main dialog the context keeps its defaults and the message is still built.
    if (m_pMain) {
        COrbicast5Dlg& d = *m_pMain;
        context.passcode = d.m_strPasscode;
        context.messageAddress = d.m_strMessageAddress;
        context.sessionCount = d.m_arrSessionInfo.size();
        context.playFromPanel = d.m_bPlayFromPanel;
        context.timeoutAddress = d.m_arrTimeoutAddress;
        context.failedAddress = d.m_arrFailedAddress;
        context.passwordInvalidAddress = d.m_arrPasswordInvalidAddress;
        context.targets = d.m_arrConnectTarget.Snapshot();
        context.maxConnection = d.m_nMaxConnection;
        context.moderatorProjector = d.m_strModeratorProjector;
    }
    CCatalogTexts texts;
    MessageLayout layout = BuildMessageLayout(m_nMessageID, m_nMessageDetail, context, texts);
    // For kind 8 the flag is copied back after the layout is built; other kinds leave the main
    // dialog's value alone.
    if (m_pMain && m_nMessageID == 8) m_pMain->m_bPlayFromPanel = context.playFromPanel;
    // Kind 9 keeps the detail from the layout in the public member, replacing the value the caller
    // set.
    if (m_nMessageID == 9) m_nMessageDetail = layout.detail;
    ShowLayout(layout);

    if (m_pMain) {
        m_pMain->m_pMessagePage = this;
        m_pMain->m_nMessagePageKind = m_nMessageID;
    }
    return TRUE;
}

void CProjectorConnectionMessage::ShowLayout(const MessageLayout& layout) {
    // Every line is written, including empty ones, so no text from the dialog template remains.
    for (int k = 0; k < MessageLayout::kLines; ++k) ::SetDlgItemTextA(m_hWnd, kLineIds[k], layout.lines[k].c_str());
    if (layout.showCheckBox) {
        ::ShowWindow(GetDlgItem(IDC_PAGE_LINE5), SW_HIDE);
        ::ShowWindow(GetDlgItem(IDC_MSG_CHECK), SW_SHOW);
    }
    // Two tests cover three cases: OK alone fails the second, Yes and No alone fail the first, and
    // the three-button layout passes both.
    bool ok = layout.buttons != kMessageButtonsYesNo, yesNo = layout.buttons != kMessageButtonsOK;
    m_btnOK.ShowWindow(ok ? SW_SHOW : SW_HIDE);
    m_btnYes.ShowWindow(yesNo ? SW_SHOW : SW_HIDE);
    m_btnNo.ShowWindow(yesNo ? SW_SHOW : SW_HIDE);
    // Yes, No and OK move to x = 212, 309 and 406, which leaves 9 pixels between buttons 88 wide.
    // OK gets another caption here but still ends with 3.
    if (layout.buttons == kMessageButtonsThree) {
        ::SetWindowPos(m_btnYes.m_hWnd, nullptr, 212, 312, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ::SetWindowPos(m_btnNo.m_hWnd, nullptr, 309, 312, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ::SetWindowPos(m_btnOK.m_hWnd, nullptr, 406, 312, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_btnOK.SetWindowText(MessageText(1, kMessageThirdButtonText).c_str());
    }
}

LRESULT CProjectorConnectionMessage::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Ends with the same result as OK, so the caller cannot tell a forced end from a click.
    if (msg == WM_MESSAGEPAGE_END) {
        EndDialog(3);
        return Default();
    }
    return CSkinDialog::WindowProc(msg, wParam, lParam);
}

BOOL CProjectorConnectionMessage::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDC_MSG_OK: EndDialog(3); return TRUE;
        case IDC_MSG_YES: EndDialog(1); return TRUE;
        case IDC_MSG_NO: EndDialog(2); return TRUE;
        default: break;
        }
    }
    return CSkinDialog::OnCommand(wParam, lParam);
}

// Ends with the focused button's result; with the focus elsewhere the page stays open, as the base
// handler is not called.
void CProjectorConnectionMessage::OnOK() {
    HWND focus = ::GetFocus();
    if (focus == m_btnOK.m_hWnd) EndDialog(3);
    else if (focus == m_btnYes.m_hWnd) EndDialog(1);
    else if (focus == m_btnNo.m_hWnd) EndDialog(2);
}

// Looks for an exact match among the addresses whose password was refused; without a main dialog
// the answer is FALSE.
BOOL CProjectorConnectionMessage::IsInStringList(const std::string& text) {
    if (!m_pMain) return FALSE;
    for (const std::string& s : m_pMain->m_arrPasswordInvalidAddress)
        if (s == text) return TRUE;
    return FALSE;
}
