#pragma once
#include "../framework/Afx.h"

// Hidden child window of the main dialog that owns the notification-area icon.
class CSystemTray : public CWnd {
public:
    int m_nIconID = -1;

    // Creates the hidden tray window as a child of parent.
    BOOL CreateTrayWindow(CWnd* parent);
    BOOL AddIcon(const char* tip);
    BOOL ModifyIcon(UINT iconResource);
    BOOL DeleteIcon();
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnTrayNotify(WPARAM wParam, LPARAM lParam);
    void OnTrayNotifyPosted(WPARAM wParam, LPARAM lParam);
    void ShowTrayMenu();
    static HMENU FindSubMenu(HMENU menu, const char* text);

private:
    void FillRecord(NOTIFYICONDATAA& nid) const;
};
