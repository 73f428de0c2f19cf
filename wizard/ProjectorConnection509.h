#pragma once
#include "../app/OwnerButton.h"
#include "../app/SkinDialog.h"

class COrbicast5Dlg;

// The display selection page: the connected projectors, which of them show
// the PC's screen, and whether the one connection is kept as My Connection.
// Ends with 13 display, 113 display and save, 100 save only, 0 nothing.
class CProjectorConnection509 : public CSkinDialog {
public:
    explicit CProjectorConnection509(COrbicast5Dlg* main);
    ~CProjectorConnection509() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(BOOL save) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnTimer(UINT_PTR id) override;
    void OnDestroy() override;
    void OnOK() override;
    void OnClose() override { End(0); }
    void OnDisplayClicked();
    void OnExitClicked();

    COwnerButton m_btnDisplay, m_btnExit;

private:
    COrbicast5Dlg* m_pMain;
    bool IsListed(const std::string& address) const;
    bool IsRowChecked(int row) const;
    int RowCount() const;
    // Asks to replace an existing My Connection; TRUE when there is none or Yes.
    BOOL ReplaceMyConnection();
    void End(int result);
};
