#pragma once
#include "../framework/Afx.h"

// An edit control for network keys: no context menu, cut, copy or paste.
class CEncryptionKeyEdit : public CWnd {
public:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
        switch (msg) {
        case WM_CONTEXTMENU:
        case WM_CUT:
        case WM_COPY:
        case WM_PASTE:
            return 1;
        default:
            return CWnd::WindowProc(msg, wParam, lParam);
        }
    }
};
