/*
 * Checks how a skin bitmap shapes a window and which controls are drawn over it without a
 * background. A small picture with one yellow column and one orange row goes through the window
 * region and caption region calls, and single points are then tested against the results. The
 * regions are found again through the window properties "region" and "caption", and the tests
 * follow who owns each handle as they are replaced and released. The control colour test calls the
 * handler directly, with no dialog shown.
 */
#include "app/SkinDialog.h"
#include <gtest/gtest.h>
#include <cstring>
#include <vector>

namespace {
// 8 x 4: a yellow cut-away left column, an orange caption top row, grey rest.
HBITMAP SkinPicture() {
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 8, -4, 1, 32, BI_RGB};  // top-down for easy filling
    void* bits = nullptr;
    HBITMAP bmp = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    uint32_t* px = static_cast<uint32_t*>(bits);
    // Pixels are 0x00RRGGBB. The column is tested first, so the top left corner is yellow, not
    // orange.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            px[y * 8 + x] = x == 0 ? 0xFFFF00 : (y == 0 ? 0xEC8A01 : 0x808080);
    return bmp;
}
}  // namespace

TEST(SkinDialogBase, RegionsComeFromTheKeysAndTheWindowOwnsItsRegion) {
    HWND w = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, w);
    HBITMAP bmp = SkinPicture();
    ApplySkinWindowRegion(w, bmp);
    HRGN first = static_cast<HRGN>(::GetPropA(w, "region"));
    ASSERT_NE(nullptr, first);
    HRGN caption = ApplySkinCaptionRegion(w, bmp);
    ASSERT_NE(nullptr, caption);
    EXPECT_EQ(caption, ::GetPropA(w, "caption"));
    // The caption region holds what is not the key colour, so a point on the orange row lies
    // outside it.
    EXPECT_FALSE(::PtInRegion(caption, 3, 0)) << "the orange row is the caption";
    EXPECT_TRUE(::PtInRegion(caption, 3, 2));

    // GetWindowRgn copies into a region that must already exist; it returns ERROR when the window
    // has none.
    HRGN now = ::CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(ERROR, ::GetWindowRgn(w, now));
    EXPECT_FALSE(::PtInRegion(now, 0, 1)) << "yellow is cut away";
    EXPECT_TRUE(::PtInRegion(now, 1, 1));

    // A second screen: the system frees the first region, the property names the new one.
    ApplySkinWindowRegion(w, bmp);
    EXPECT_NE(first, ::GetPropA(w, "region"));
    // Without a background the window keeps its region.
    ApplySkinWindowRegion(w, nullptr);
    EXPECT_EQ(nullptr, ::GetPropA(w, "region"));
    EXPECT_NE(ERROR, ::GetWindowRgn(w, now));

    ReleaseSkinRegions(w);
    EXPECT_EQ(nullptr, ::GetPropA(w, "caption"));
    EXPECT_NE(ERROR, ::GetWindowRgn(w, now)) << "the window's own region is left to the system";
    ::DeleteObject(now);
    ::DestroyWindow(w);
    ::DeleteObject(bmp);
}

TEST(SkinDialogBase, CaptionKeyFollowsTheDisplayDepth) {
    HDC dc = ::GetDC(nullptr);
    int bits = ::GetDeviceCaps(dc, BITSPIXEL);
    ::ReleaseDC(nullptr, dc);
    // The expected key depends on the display of the machine, so one run checks only one of the
    // two.
    EXPECT_EQ(bits == 16 ? kSkinCaptionKey16 : kSkinCaptionKey, SkinCaptionKey());
}

TEST(SkinDialogBase, OnlyStaticTextsAndCheckBoxesAreDrawnTransparent) {
    HWND parent = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, parent);
    struct Case {
        const char* cls;
        DWORD style;
        bool transparent;
    } cases[] = {
        {"STATIC", SS_LEFT, true},
        {"Button", BS_AUTOCHECKBOX, true},
        {"Button", BS_CHECKBOX, true},
        {"Button", BS_AUTO3STATE, true},
        {"EDIT", ES_READONLY, false},  // changing text over a hollow brush paints over itself
        {"EDIT", WS_DISABLED, false},
        {"Button", BS_PUSHBUTTON, false},
        {"Button", BS_GROUPBOX, false},
    };
    CSkinDialog dlg(100, 0);
    HDC dc = ::CreateCompatibleDC(nullptr);
    for (const Case& c : cases) {
        HWND control = ::CreateWindowExA(0, c.cls, "text", WS_CHILD | WS_VISIBLE | c.style, 0, 0, 50, 20, parent,
                                         nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, control);
        ::SetBkMode(dc, OPAQUE);
        // Read-only and disabled edits send WM_CTLCOLORSTATIC too, so the message cannot tell them
        // from static texts; class and style must.
        HBRUSH brush = dlg.OnCtlColor(dc, control, WM_CTLCOLORSTATIC);
        EXPECT_EQ(c.transparent, brush == ::GetStockObject(HOLLOW_BRUSH)) << c.cls << " " << c.style;
        // The mode is set back to OPAQUE before each call, or a transparent case would carry over
        // into the next.
        EXPECT_EQ(c.transparent ? TRANSPARENT : OPAQUE, ::GetBkMode(dc)) << c.cls << " " << c.style;
        ::DestroyWindow(control);
    }
    ::DeleteDC(dc);
    ::DestroyWindow(parent);
}
