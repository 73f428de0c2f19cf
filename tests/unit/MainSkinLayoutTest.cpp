/*
 * Checks three pure functions of the main window's skin: what a point hits, where the window
 * returns from the tray and which tray icon belongs to an indicator state. They take all they need
 * as arguments, so no window is created.
 */
#include "app/MainSkinLayout.h"
#include <gtest/gtest.h>

TEST(MainSkinLayout, OnlyCaptionColouredPointsOutsideTheBoxesDragTheWindow) {
    // A true inCaptionRgn marks a point that is not orange, so it cannot drag the window. The box
    // edges are inclusive: x = 103 still hits the close box, while 104 is caption again. The
    // toggle blocks dragging on both screens, but each plate does so on its own screen alone.
    struct Case {
        POINT p;
        bool inCaptionRgn;
        WORD screen;
        bool caption, close, minimize;
    } cases[] = {
        {{30, 40}, false, kScreenAdvanced, true, false, false},   // orange side
        {{30, 40}, true, kScreenAdvanced, false, false, false},   // not orange
        {{81, 6}, false, kScreenAdvanced, false, true, false},    // close box corners, inclusive
        {{103, 19}, false, kScreenAdvanced, false, true, false},
        {{104, 19}, false, kScreenAdvanced, true, false, false},
        {{90, 10}, true, kScreenEasy, false, true, false},        // close glyph itself
        {{54, 6}, false, kScreenAdvanced, false, false, true},    // minimise box
        {{77, 19}, false, kScreenEasy, false, false, true},
        {{7, 73}, false, kScreenAdvanced, false, false, false},   // screen toggle
        {{22, 88}, false, kScreenEasy, false, false, false},
        {{7, 219}, false, kScreenAdvanced, false, false, false},  // plate of the Advanced screen
        {{7, 219}, false, kScreenEasy, true, false, false},
        {{50, 118}, false, kScreenEasy, false, false, false},     // plate of the Easy screen
        {{50, 118}, false, kScreenAdvanced, true, false, false},
        {{30, 40}, false, 0, false, false, false},                // on neither screen
    };
    for (const Case& c : cases) {
        MainHitResult r = MainWindowHitTest(c.p, c.inCaptionRgn, c.screen);
        EXPECT_EQ(c.caption, r.caption) << c.p.x << "," << c.p.y << " screen " << c.screen;
        EXPECT_EQ(c.close, r.closeBox) << c.p.x << "," << c.p.y;
        EXPECT_EQ(c.minimize, r.minimizeBox) << c.p.x << "," << c.p.y;
    }
}

TEST(MainSkinLayout, RestorePlaceOffTheScreenFallsBackToZero) {
    EXPECT_EQ(100, TrayRestorePlace(RECT{100, 200, 212, 520}, 1024, 768).x);
    EXPECT_EQ(200, TrayRestorePlace(RECT{100, 200, 212, 520}, 1024, 768).y);
    // Valid places run from 0 to size - 1, so x = 1024 on a screen 1024 wide is already outside,
    // while y = 767 of 768 is still inside.
    EXPECT_EQ(0, TrayRestorePlace(RECT{1024, 200, 0, 0}, 1024, 768).x);
    EXPECT_EQ(0, TrayRestorePlace(RECT{10, 768, 0, 0}, 1024, 768).y);
    EXPECT_EQ(10, TrayRestorePlace(RECT{10, 767, 0, 0}, 1024, 768).x);
}

TEST(MainSkinLayout, TrayIconFollowsTheIndicator) {
    // The icons do not follow the order of the states, so they cannot be computed by adding an
    // offset. State 0 has no icon and gives 0.
    EXPECT_EQ(141u, TrayIconForIndicator(1));
    EXPECT_EQ(140u, TrayIconForIndicator(2));
    EXPECT_EQ(143u, TrayIconForIndicator(3));
    EXPECT_EQ(142u, TrayIconForIndicator(4));
    EXPECT_EQ(0u, TrayIconForIndicator(0));
}
