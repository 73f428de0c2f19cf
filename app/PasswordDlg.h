#pragma once
#include "../framework/Afx.h"
#include <string>

// The modal prompt for one projector's connect password.
class CPasswordDlg : public CDialog {
public:
    explicit CPasswordDlg(CWnd* parent = nullptr);
    ~CPasswordDlg() override;

    char m_szPassword[16] = {0};  // filled on OK only
    std::string m_strAddress;
    std::string m_strName;

    BOOL OnInitDialog() override;
    void DoDataExchange(BOOL save) override;
    void OnOK() override { OnBnClickedOk(); }
    void OnBnClickedOk();

    // The name as the prompt shows it: 24 characters or more are cut to 24 and "...".
    static std::string ShownName(const std::string& name);

    static const int kPasswordLimit = 15;

private:
    HFONT m_hBodyFont = nullptr;
    CWnd m_edit, m_prompt, m_addressLabel, m_addressColon, m_address, m_nameLabel, m_nameColon, m_name,
        m_passwordLabel, m_ok, m_cancel;
};
