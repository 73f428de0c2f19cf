#pragma once
#include "WizardPage.h"
#include <string>
#include <vector>

// The address list page of manual entry: up to 12 projector addresses and one
// mask for them all. Ends with 7 Connect (the targets rebuilt from the list),
// 5 Back or 0 Exit and the close box.
class CProjectorConnection505 : public CWizardPage {
public:
    static const int kMaxAddresses = 12;

    explicit CProjectorConnection505(COrbicast5Dlg* main);

    BOOL OnInitDialog() override;
    void DoDataExchange(BOOL save) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnClose() override { EndDialog(0); }
    void OnAddClicked();
    void OnRemoveClicked();
    void OnConnectClicked();
    std::vector<std::string> Entries() const;

    COwnerButton m_btnAdd, m_btnRemove, m_btnBack, m_btnConnect, m_btnExit;

protected:
    void UpdateButtons() override;
    bool EnterPresses(int buttonId) override;

private:
    bool MaskUsable() const;
    bool EntriesUsable() const;
};
