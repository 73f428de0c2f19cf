#include "app/SkinRegion.h"
#include <gtest/gtest.h>
#include <cstring>
#include <vector>

namespace {
const uint32_t kKey = 0x00FFFF00;  // COLORREF 0x00FFFF (yellow) in DIB order
const uint32_t kInk = 0x00102030;

// A 24-bit-free way to make a real bitmap: a 32-bit DIB section from bottom-up pixels.
HBITMAP MakeBitmap(const std::vector<uint32_t>& bottomUp, int w, int h) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bmp = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bmp) std::memcpy(bits, bottomUp.data(), bottomUp.size() * 4);
    return bmp;
}

DWORD RectCount(HRGN rgn) {
    DWORD size = ::GetRegionData(rgn, 0, nullptr);
    std::vector<BYTE> data(size);
    ::GetRegionData(rgn, size, reinterpret_cast<RGNDATA*>(data.data()));
    return reinterpret_cast<RGNDATA*>(data.data())->rdh.nCount;
}
}  // namespace

TEST(SkinRegion, KeyTurnsFromColorRefIntoPixelOrder) {
    EXPECT_EQ(0x00FFFF00u, PixelKeyFromColorRef(0x00FFFF));
    EXPECT_EQ(0x00EC8A01u, PixelKeyFromColorRef(0x018AEC));
    EXPECT_EQ(0x00EF8A00u, PixelKeyFromColorRef(0x008AEF));
}

TEST(SkinRegion, RunsAreScannedFromTheTopRowAndBlockedByTwoHundred) {
    // 3 x 2: top row "K I I", bottom row "I K I" (stored bottom row first).
    std::vector<uint32_t> px = {kInk, kKey, kInk, kKey, kInk, kInk};
    auto blocks = RegionBlocksFromPixels(px.data(), 3, 2, kKey);
    ASSERT_EQ(1u, blocks.size());
    ASSERT_EQ(3u, blocks[0].size());
    EXPECT_EQ(1, blocks[0][0].left); EXPECT_EQ(3, blocks[0][0].right); EXPECT_EQ(0, blocks[0][0].top);
    EXPECT_EQ(0, blocks[0][1].left); EXPECT_EQ(1, blocks[0][1].right); EXPECT_EQ(1, blocks[0][1].top);
    EXPECT_EQ(2, blocks[0][2].left); EXPECT_EQ(3, blocks[0][2].right); EXPECT_EQ(2, blocks[0][2].bottom);

    // 201 x 1 alternating ink and key: 101 one-pixel runs, one block.
    std::vector<uint32_t> stripes(201);
    for (int x = 0; x < 201; ++x) stripes[x] = x % 2 ? kKey : kInk;
    blocks = RegionBlocksFromPixels(stripes.data(), 201, 1, kKey);
    ASSERT_EQ(1u, blocks.size());
    EXPECT_EQ(101u, blocks[0].size());

    // 401 rows of one run each: blocks of 200, 200 and 1.
    std::vector<uint32_t> column(401, kInk);
    blocks = RegionBlocksFromPixels(column.data(), 1, 401, kKey);
    ASSERT_EQ(3u, blocks.size());
    EXPECT_EQ(200u, blocks[0].size());
    EXPECT_EQ(200u, blocks[1].size());
    EXPECT_EQ(1u, blocks[2].size());
    EXPECT_EQ(400, blocks[2][0].top);
}

TEST(SkinRegion, BitmapOfOnlyTheKeyGivesNoRegion) {
    HBITMAP bmp = MakeBitmap(std::vector<uint32_t>(16 * 8, kKey), 16, 8);
    ASSERT_NE(nullptr, bmp);
    EXPECT_EQ(nullptr, CreateRegionFromBitmap(bmp, 0x00FFFF));
    EXPECT_EQ(nullptr, CreateRegionFromBitmap(nullptr, 0x00FFFF));
    ::DeleteObject(bmp);
}

TEST(SkinRegion, KeyOfAllOnesTakesTheBottomLeftPixel) {
    // 4 x 2: bottom row all blue, top row red at x 1..2, else blue.
    const uint32_t blue = 0x000000FF, red = 0x00FF0000;
    std::vector<uint32_t> px = {blue, blue, blue, blue, blue, red, red, blue};
    HBITMAP bmp = MakeBitmap(px, 4, 2);
    HRGN rgn = CreateRegionFromBitmap(bmp, 0xFFFFFFFF);
    ASSERT_NE(nullptr, rgn);
    RECT box;
    ::GetRgnBox(rgn, &box);
    EXPECT_EQ(1, box.left); EXPECT_EQ(0, box.top); EXPECT_EQ(3, box.right); EXPECT_EQ(1, box.bottom);
    EXPECT_TRUE(::PtInRegion(rgn, 1, 0));
    EXPECT_FALSE(::PtInRegion(rgn, 0, 1));
    ::DeleteObject(rgn);
    ::DeleteObject(bmp);
}

TEST(SkinRegion, RegionsFromManyBlocksCoverEveryRun) {
    std::vector<uint32_t> stripes(201);
    for (int x = 0; x < 201; ++x) stripes[x] = x % 2 ? kKey : kInk;
    HBITMAP bmp = MakeBitmap(stripes, 201, 1);
    HRGN rgn = CreateRegionFromBitmap(bmp, 0x00FFFF);
    ASSERT_NE(nullptr, rgn);
    EXPECT_EQ(101u, RectCount(rgn));
    ::DeleteObject(rgn);
    ::DeleteObject(bmp);

    // 401 rows, each with the run one pixel further right: three blocks united.
    std::vector<uint32_t> diagonal(4 * 401, kKey);
    for (int row = 0; row < 401; ++row) diagonal[(400 - row) * 4 + row % 4] = kInk;  // row counted from the top
    bmp = MakeBitmap(diagonal, 4, 401);
    rgn = CreateRegionFromBitmap(bmp, 0x00FFFF);
    ASSERT_NE(nullptr, rgn);
    for (int row : {0, 199, 200, 399, 400}) {
        EXPECT_TRUE(::PtInRegion(rgn, row % 4, row)) << row;
        EXPECT_FALSE(::PtInRegion(rgn, (row + 1) % 4, row)) << row;
    }
    ::DeleteObject(rgn);
    ::DeleteObject(bmp);
}
