#pragma once
#include "OwnerButton.h"
#include "SkinDialog.h"
#include <string>

class COrbicast5Dlg;

// The modeless options panel. It keeps no settings: every change is posted to
// the main dialog, which fills the controls at start and reads them back.
class COptionNew3Dlg : public CSkinDialog {
public:
    explicit COptionNew3Dlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(BOOL save) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    HBRUSH OnCtlColor(HDC dc, HWND control, UINT type) override;
    void OnClose() override;
    void OnOK() override;
    void OnCancel() override {}
    void OnShowWindow(BOOL show);

    // The current text of the user-name edit.
    std::string GetUserNameText() const;
    // The sound group (look: a SoundGroupLook of the sound rules).
    void ShowSoundGroup(int look, int soundOn);

    static const int kUserNameLimit = 20;
    COwnerButton m_btnClose;
    std::string m_strLastUserName;

private:
    COrbicast5Dlg* MainDialog() const;
    void Post(UINT msg) const;
    void CarryNameToModeratorRecords(const std::string& name);
};
