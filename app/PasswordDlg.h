#pragma once
// Placeholder until the prompt's own change lands.
#include "../framework/Afx.h"
#include <string>
class CPasswordDlg : public CDialog {
public:
    CPasswordDlg() : CDialog(218) {}
    char m_szPassword[16] = {0};
    std::string m_strAddress, m_strName;
};
