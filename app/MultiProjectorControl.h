#pragma once
#include "OwnerButton.h"
#include "SkinDialog.h"
#include <string>
#include <vector>

class COrbicast5Dlg;

// The projector list panel: Play, Stop and Disconnect for one projector of
// several, on the rows of g_ListMultiProjector.
class CMultiProjectorControl : public CSkinDialog {
public:
    explicit CMultiProjectorControl(COrbicast5Dlg* main);

    BOOL OnInitDialog() override;
    void DoDataExchange(BOOL save) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnClose() override;
    void OnDestroy() override;
    void OnOK() override { OnBnClickedOk(); }
    void OnCancel() override {}
    void OnBnClickedOk();
    void OnShowWindow(BOOL show);
    void OnColumnClick(int column);
    static int CALLBACK CompareListItems(LPARAM item1, LPARAM item2, LPARAM param);

    // The row commands (address in network byte order).
    void OnPlay(DWORD address);
    void OnStop(DWORD address);
    void OnDisconnect(DWORD address);
    // Hides the panel, enables the main window and brings it forward.
    void ClosePanel();

    COwnerButton m_btnClose;
    // One order flag per column for the whole process.
    static int s_nSortOrder[5];

private:
    void RefreshNames();
    COrbicast5Dlg* m_pMain;
};
