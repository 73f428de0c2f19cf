/*
 * Shows the password prompt and hands the typed text back in a fixed buffer. The caller sets
 * m_strAddress and m_strName before running the dialog, because OnInitDialog copies them into the
 * controls once. On OK the edit's text goes to m_szPassword, which the caller reads from the
 * object after the window has closed.
 */
#include "PasswordDlg.h"
#include "MessageCatalog.h"
#include "Orbicast5App.h"
#include "../res/resource.h"
#include <imm.h>

CPasswordDlg::CPasswordDlg(CWnd* parent) : CDialog(IDD_PASSWORD_DIALOG, parent) {}

CPasswordDlg::~CPasswordDlg() {
    // WM_SETFONT does not hand over the font, so it stays owned here and is freed with the dialog
    // object.
    if (m_hBodyFont) ::DeleteObject(m_hBodyFont);
}

void CPasswordDlg::DoDataExchange(BOOL save) {
    CDialog::DoDataExchange(save);
    DDX_Control(IDC_PWD_EDIT, m_edit);
    DDX_Control(IDC_PWD_PROMPT, m_prompt);
    DDX_Control(IDC_PWD_ADDRESS_LABEL, m_addressLabel);
    DDX_Control(IDC_PWD_ADDRESS_COLON, m_addressColon);
    DDX_Control(IDC_PWD_ADDRESS, m_address);
    DDX_Control(IDC_PWD_NAME_LABEL, m_nameLabel);
    DDX_Control(IDC_PWD_NAME_COLON, m_nameColon);
    DDX_Control(IDC_PWD_NAME, m_name);
    DDX_Control(IDC_PWD_PASSWORD_LABEL, m_passwordLabel);
    DDX_Control(IDOK, m_ok);
    DDX_Control(IDCANCEL, m_cancel);
}

std::string CPasswordDlg::ShownName(const std::string& name) {
    // Counts bytes: 23 pass unchanged, while exactly 24 keep their whole text and still gain the
    // dots.
    return name.size() < 24 ? name : name.substr(0, 24) + "...";
}

BOOL CPasswordDlg::OnInitDialog() {
    // The base call comes first so that the control members are bound before the messages below
    // are sent to them.
    CDialog::OnInitDialog();
    COrbicast5App* app = theOrbicastApp();
    if (app && app->m_nLanguage == 1)
        m_hBodyFont = ::CreateFontA(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, 128, 0, 0, 0, 0, "MS UI Gothic");
    else
        m_hBodyFont = ::CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Tahoma");
    for (CWnd* c : {&m_prompt, &m_addressLabel, &m_addressColon, &m_address, &m_nameLabel, &m_nameColon, &m_name,
                    &m_passwordLabel, &m_edit, &m_ok})
        c->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_hBodyFont), TRUE);

    m_prompt.SetWindowText(MessageText(1, 401).c_str());
    m_addressLabel.SetWindowText(MessageText(1, 37).c_str());
    m_nameLabel.SetWindowText(MessageText(1, 35).c_str());
    m_passwordLabel.SetWindowText(MessageText(1, 402).c_str());
    m_ok.SetWindowText(MessageText(1, 15).c_str());
    m_cancel.SetWindowText(MessageText(1, 182).c_str());
    m_address.SetWindowText(m_strAddress.c_str());
    m_name.SetWindowText(ShownName(m_strName).c_str());

    // 15 characters plus the terminator fill the 16 bytes of m_szPassword; raise the limit and the
    // array together.
    m_edit.SendMessage(EM_SETLIMITTEXT, kPasswordLimit);
    // Typing shows as stars, and removing the input context next turns the IME off for this edit.
    m_edit.SendMessage(EM_SETPASSWORDCHAR, '*');
    ::ImmAssociateContext(m_edit.m_hWnd, nullptr);
    return TRUE;
}

// The text is copied before EndDialog, while the edit still exists. Cancel does not come through
// here, so the buffer then keeps its zeros.
void CPasswordDlg::OnBnClickedOk() {
    ::GetWindowTextA(m_edit.m_hWnd, m_szPassword, sizeof(m_szPassword));
    EndDialog(IDOK);
}
