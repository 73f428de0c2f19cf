#pragma once
#include "../app/OwnerButton.h"
#include "../app/SkinDialog.h"
#include "../link/ConnectIpData.h"
#include <vector>

class COrbicast5Dlg;

// The modeless connecting panel: the targets of the attempt under way, one
// row each with its status, and Cancel.
class CProjectorConnection508 : public CSkinDialog {
public:
    explicit CProjectorConnection508(COrbicast5Dlg* main);

    BOOL OnInitDialog() override;
    void DoDataExchange(BOOL save) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    // The close box cancels as Cancel does: without it the attempt would
    // run on with neither its watchdog nor the panel.
    void OnClose() override { OnCancelClicked(); }
    void OnCancelClicked();

    // Start of an attempt: when the panel is hidden, one row per target with
    // the connecting status, centred on the main window and shown. A visible
    // panel keeps its rows.
    void StartAttempt(const std::vector<stConnectIpData>& targets);

    COwnerButton m_btnCancel;

private:
    COrbicast5Dlg* m_pMain;
};

// The start of an attempt on a connecting panel's window (its list 1072):
// when hidden, one row per target with the connecting status, centred on
// main and shown; a visible panel keeps its rows.
void ShowConnectingPanel(HWND panel, HWND main, const std::vector<stConnectIpData>& targets);
