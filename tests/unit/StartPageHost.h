#pragma once
// A plain window in the start page's place: it holds the page's Connect
// button (1031) and List radio button (1001), and hosts a panel as its child.
#include "framework/Afx.h"
#include "wizard/StartPanel.h"
#include <gtest/gtest.h>

class StartPageHost {
public:
    StartPageHost() {
        RECT rc = {50, 50, 560, 420};
        page.CreateEx(0, AfxRegisterWndClass(0), "Page", WS_POPUP | WS_VISIBLE, rc, nullptr, 0);
        connect = ::CreateWindowExA(0, "BUTTON", "Connect", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 309, 312, 88, 21,
                                    page.m_hWnd, (HMENU)(INT_PTR)kPageConnectButton, nullptr, nullptr);
        listRadio = ::CreateWindowExA(0, "BUTTON", "List", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, 54, 49, 130,
                                      18, page.m_hWnd, (HMENU)(INT_PTR)kPageListRadio, nullptr, nullptr);
        ::EnableWindow(connect, FALSE);
    }
    ~StartPageHost() { page.DestroyWindow(); }
    // Creates the panel as the page does: pointers first, then placed and shown.
    bool Host(CStartPanel& panel, UINT templateId, COrbicast5Dlg* main) {
        panel.m_pMainDlg = main;
        panel.m_pPage = &page;
        if (!panel.Create(templateId, &page)) return false;
        ::SetWindowPos(panel.m_hWnd, nullptr, 190, 50, 310, 240, SWP_NOZORDER);
        panel.ShowWindow(SW_SHOW);
        return true;
    }
    bool ConnectEnabled() const { return ::IsWindowEnabled(connect) != FALSE; }
    CWnd page;
    HWND connect = nullptr, listRadio = nullptr;
};
