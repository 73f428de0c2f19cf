#pragma once
#include "OwnerButton.h"
#include "SkinDialog.h"
#include <string>

// The about box: the program's name and version on the skin.
class CAboutDlg : public CSkinDialog {
public:
    explicit CAboutDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void DoDataExchange(BOOL save) override;
    void OnCloseBox() override { EndDialog(IDOK); }
    void OnCancel() override {}

    COwnerButton m_btnOK;
    // "%d.%02d.%04d" of the product version of module (0.00.0000 without one).
    static std::string ProgramVersionText(HMODULE module);
};
