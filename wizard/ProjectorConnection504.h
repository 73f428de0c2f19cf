#pragma once
#include "WirelessPage.h"

// The manual wireless page: network mode, name, encryption and key of the
// whole wireless network, left in the main dialog's members. Ends with
// 4 next, 5 back, 0 exit.
class CProjectorConnection504 : public CWirelessPage {
public:
    explicit CProjectorConnection504(COrbicast5Dlg* main = nullptr);
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnModeChanged();

protected:
    void OnEncryptionChanged() override;
    BOOL ForwardAllowed() override;
    void OnForward() override;

private:
    int SelectedMode() const;
    void ShowGuidance(int mode);
    int m_nCurrentCode = -1;  // kept across a change of mode
};
