#pragma once
// A later page of the connection wizard: the common skin with its close box,
// the main dialog whose members it reads and writes, and a 100 ms timer that
// enables the forward buttons as the inputs change.
#include "../app/OwnerButton.h"
#include "../app/SkinDialog.h"
#include "PageLayout.h"

class COrbicast5Dlg;

class CWizardPage : public CSkinDialog {
public:
    CWizardPage(UINT templateId, UINT skinId, COrbicast5Dlg* main);

    void OnTimer(UINT_PTR id) override;
    void OnDestroy() override;
    // Enter acts on the focused button.
    void OnOK() override;

protected:
    // Places the controls and starts the input timer when there are inputs.
    void SetUpPage(const PagePlace* places, size_t count, bool inputTimer);
    // The inputs changed (every 100 ms): enable the buttons they allow.
    virtual void UpdateButtons() {}
    // Whether Enter presses this button when it has the focus.
    virtual bool EnterPresses(int buttonId) = 0;
    void EnableControl(int id, bool enable);
    // Owner-drawn buttons with the pages' grey face.
    void Buttons(std::initializer_list<COwnerButton*> buttons);

    COrbicast5Dlg* m_pMain;
};
