#pragma once
#include "../framework/WinHeaders.h"

// Layout of the main window's two screens and its caption hit test.
const WORD kScreenAdvanced = 1146;
const WORD kScreenEasy = 1147;

struct MainHitResult {
    bool caption;    // drag the window (HTCAPTION)
    bool closeBox;   // with normal handling: the point is in the close box
    bool minimizeBox;
};

inline bool InBox(POINT p, int left, int top, int right, int bottom) {
    return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
}

// p in client coordinates; inCaptionRgn: the point is not of the caption colour.
inline MainHitResult MainWindowHitTest(POINT p, bool inCaptionRgn, WORD screenMode) {
    MainHitResult r = {false, false, false};
    bool onScreen = screenMode == kScreenAdvanced || screenMode == kScreenEasy;
    if (!inCaptionRgn && onScreen) {
        bool easy = screenMode == kScreenEasy;
        bool exempt = InBox(p, 81, 6, 103, 19) || InBox(p, 54, 6, 77, 19) || InBox(p, 7, 73, 22, 88) ||
                      (easy ? InBox(p, 7, 91, 50, 118) : InBox(p, 7, 219, 50, 246));
        if (!exempt) {
            r.caption = true;
            return r;
        }
    }
    r.closeBox = InBox(p, 81, 6, 103, 19);
    r.minimizeBox = InBox(p, 54, 6, 77, 19);
    return r;
}

// x or y of the restore place, 0 when it is off the screen's width or height.
inline POINT TrayRestorePlace(const RECT& restore, int screenWidth, int screenHeight) {
    POINT p = {restore.left, restore.top};
    if (p.x >= screenWidth) p.x = 0;
    if (p.y >= screenHeight) p.y = 0;
    return p;
}

// Tray icon resource for an indicator state 1 to 4 (0 for any other).
inline UINT TrayIconForIndicator(WORD state) {
    switch (state) {
    case 1: return 141;
    case 2: return 140;
    case 3: return 143;
    case 4: return 142;
    default: return 0;
    }
}
