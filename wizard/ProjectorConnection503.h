#pragma once
#include "WizardPage.h"

// The subnet mask page: the projector's mask when the passcode does not carry
// it. Ends with 7 Connect (the mask in the first target and the main dialog),
// 5 Back or 0 Exit and the close box.
class CProjectorConnection503 : public CWizardPage {
public:
    explicit CProjectorConnection503(COrbicast5Dlg* main);

    BOOL OnInitDialog() override;
    void DoDataExchange(BOOL save) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnClose() override { EndDialog(0); }
    void OnConnectClicked();

    COwnerButton m_btnBack, m_btnConnect, m_btnExit;

protected:
    void UpdateButtons() override;
    bool EnterPresses(int buttonId) override;
};
