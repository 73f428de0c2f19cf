#pragma once
#include "../app/OwnerButton.h"
#include "../app/SkinDialog.h"
#include "MethodPanels.h"

class COrbicast5Dlg;

// The wizard's start page: six connection methods, each with its panel.
// Ends with 7 Connect (m_nConnectMethod and the panel's selection left in
// the main dialog) or 0 Exit and the close box.
class CProjectorConnection501 : public CSkinDialog {
public:
    explicit CProjectorConnection501(COrbicast5Dlg* main);
    ~CProjectorConnection501() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(BOOL save) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnClose() override { EndDialog(0); }
    void OnConnectClicked();
    // The radio handlers of the six methods.
    void ChooseMethod(int method);

    // What the page offers its panels.
    void EnableConnect(BOOL enable);
    COrbicast5Dlg* MainDialog() const { return m_pMain; }
    CSkinDialog* Panel(int method) const { return method >= 0 && method < kMethodCount ? m_pPanel[method] : nullptr; }
    // The panel's answers to the page, when it gives them.
    CMethodPanel* Actions(int method) const { return dynamic_cast<CMethodPanel*>(Panel(method)); }
    static int RadioId(int method);
    // The My Connection radio and its note on a page, by the marked profile's adapter.
    static void CheckMyConnection(HWND page, COrbicast5Dlg* main);

    COwnerButton m_btnExit, m_btnConnect;

private:
    COrbicast5Dlg* m_pMain;
    CSkinDialog* m_pPanel[kMethodCount] = {};
};
