#include "app/BitmapBtn.h"
#include <gtest/gtest.h>

namespace {
int g_clicks = 0;
void CountClick(DWORD param) { g_clicks += (int)param; }

LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

class BitmapButton : public ::testing::Test {
protected:
    void SetUp() override {
        parent = ::CreateWindowExA(0, "STATIC", "parent", WS_POPUP, 10, 10, 200, 100, nullptr, nullptr,
                                   nullptr, nullptr);
        ASSERT_NE(nullptr, parent);
        HWND h = ::CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_VISIBLE, 10, 10, 48, 32, parent,
                                   (HMENU)1011, nullptr, nullptr);
        ASSERT_TRUE(button.SubclassWindow(h));
        button.m_pfnClick = CountClick;
        button.m_dwCallbackParam = 1;
        g_clicks = 0;
    }
    void TearDown() override {
        button.DestroyWindow();
        ::DestroyWindow(parent);
    }
    LRESULT Send(UINT msg, LPARAM lp, WPARAM wp = 0) { return ::SendMessageA(button.m_hWnd, msg, wp, lp); }
    HWND parent = nullptr;
    CBitmapBtn button;
};
}  // namespace

TEST_F(BitmapButton, PressAndReleaseInsideCallsTheCallbackOnce) {
    EXPECT_TRUE(::GetWindowLongA(button.m_hWnd, GWL_STYLE) & BS_OWNERDRAW);
    Send(WM_MOUSEMOVE, At(5, 5));
    EXPECT_EQ(2, button.m_nState);  // hover
    EXPECT_EQ(button.m_hWnd, ::GetCapture());
    Send(WM_LBUTTONDOWN, At(5, 5), MK_LBUTTON);
    EXPECT_EQ(1, button.m_nState);
    Send(WM_LBUTTONUP, At(6, 6));
    EXPECT_EQ(1, g_clicks);
    EXPECT_EQ(0, button.m_nState);
    // The second press of a double click comes as WM_LBUTTONDBLCLK: the
    // first press, still noted while the pointer stays, makes it a click.
    Send(WM_LBUTTONDBLCLK, At(6, 6), MK_LBUTTON);
    Send(WM_LBUTTONUP, At(6, 6));
    EXPECT_EQ(2, g_clicks);
}

TEST_F(BitmapButton, PressMoveOutAndReleaseCallsNothing) {
    Send(WM_MOUSEMOVE, At(5, 5));
    Send(WM_LBUTTONDOWN, At(5, 5), MK_LBUTTON);
    Send(WM_MOUSEMOVE, At(100, 5), MK_LBUTTON);  // outside the 48 x 32 button
    EXPECT_EQ(0, button.m_nState);
    EXPECT_EQ(0, button.m_bTracking);
    EXPECT_NE(button.m_hWnd, ::GetCapture());
    Send(WM_LBUTTONUP, At(100, 5));
    EXPECT_EQ(0, g_clicks);
    // Back in and released without a new press: still nothing.
    Send(WM_MOUSEMOVE, At(5, 5));
    Send(WM_LBUTTONUP, At(5, 5));
    EXPECT_EQ(0, g_clicks);
}

TEST_F(BitmapButton, DisabledLookSurvivesLeavingAndCodeCanClick) {
    Send(WM_MOUSEMOVE, At(5, 5));
    button.m_nState = 3;  // greyed by the owner while the pointer is over it
    Send(WM_MOUSEMOVE, At(100, 5));
    EXPECT_EQ(3, button.m_nState);
    EXPECT_EQ(0, button.m_bTracking);
    button.CallClickHandler();
    EXPECT_EQ(1, g_clicks);
    button.m_pfnClick = nullptr;
    button.CallClickHandler();
    EXPECT_EQ(1, g_clicks);
}

TEST_F(BitmapButton, RegionButtonIsHitOnlyInsideItsRegion) {
    CBitmapBtn round;
    CWnd owner;
    owner.Attach(parent);
    HRGN rgn = ::CreateEllipticRgn(100, 50, 140, 90);  // moved to (0, 0) by the button
    ASSERT_TRUE(round.CreateWithRegion("", rgn, &owner, 7));
    owner.Detach();
    RECT box, rc;
    ::GetRgnBox(rgn, &box);
    ::DeleteObject(rgn);  // the button keeps a copy
    ::GetWindowRect(round.m_hWnd, &rc);
    EXPECT_EQ(box.right - box.left, rc.right - rc.left);
    EXPECT_TRUE(round.IsPointInside(POINT{20, 20}));
    EXPECT_FALSE(round.IsPointInside(POINT{1, 1}));  // corner cut by the ellipse
    round.DestroyWindow();
}
