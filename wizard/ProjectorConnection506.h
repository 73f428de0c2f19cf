#pragma once
#include "WizardPage.h"

// Whether to add the proposed address to the PC: 1 Yes, 2 No and the close
// box, 10 Change.
class CProjectorConnection506 : public CWizardPage {
public:
    explicit CProjectorConnection506(COrbicast5Dlg* main);

    BOOL OnInitDialog() override;
    void DoDataExchange(BOOL save) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnClose() override { EndDialog(2); }
    void OnYesClicked();
    void OnChangeClicked() { EndDialog(10); }

    // The proposal, host byte order (the step copies them in).
    DWORD m_dwGivenPCAddress = 0, m_dwGivenPCMask = 0;
    COwnerButton m_btnChange, m_btnYes, m_btnNo;

protected:
    bool EnterPresses(int buttonId) override;
};

// The PC address to add, typed by the user: 3 accepted, 11 not on the
// projector's subnet, 12 the projector's own address, 9 Cancel and the close
// box.
class CProjectorConnection507 : public CWizardPage {
public:
    explicit CProjectorConnection507(COrbicast5Dlg* main);

    BOOL OnInitDialog() override;
    void DoDataExchange(BOOL save) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnClose() override { EndDialog(9); }
    void OnOkClicked();

    COwnerButton m_btnOK, m_btnCancel;

protected:
    void UpdateButtons() override;
    bool EnterPresses(int buttonId) override;

private:
    // The result of the entered values, 0 while they are refused or incomplete.
    int Check() const;
};
