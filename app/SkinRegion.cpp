/*
 * Turns a bitmap into a region of the pixels that differ from a colour key. The pixels are read as
 * a 32-bit bottom-up image, split into one-row runs gathered in blocks, and each block becomes a
 * small region that is merged into the result.
 */
#include "SkinRegion.h"
#include <cstring>

// COLORREF keeps red in the low byte, a DIB pixel keeps blue there: 0x018AEC becomes 0xEC8A01.
uint32_t PixelKeyFromColorRef(COLORREF key) {
    return ((key & 0xFF) << 16) | (key & 0xFF00) | ((key >> 16) & 0xFF);
}

std::vector<std::vector<RECT>> RegionBlocksFromPixels(const uint32_t* pixels, int width, int height, uint32_t key) {
    std::vector<std::vector<RECT>> blocks;
    std::vector<RECT> block;
    block.reserve(kRegionBlockRects);
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = pixels + (size_t)(height - 1 - y) * width;  // bottom-up storage
        int x = 0;
        while (x < width) {
            while (x < width && row[x] == key) ++x;
            if (x >= width) break;
            int start = x;
            while (x < width && row[x] != key) ++x;
            // Right and bottom are exclusive: pixels 3 to 5 of row 0 give {3, 0, 6, 1}. With 450
            // runs the blocks hold 200, 200 and 50 rectangles.
            block.push_back(RECT{start, y, x, y + 1});
            if (block.size() == kRegionBlockRects) {
                blocks.push_back(block);
                block.clear();
            }
        }
    }
    if (!block.empty()) blocks.push_back(block);
    return blocks;
}

namespace {
// rects must not be empty, as front() is read, nor exceed kRegionBlockRects, for which the buffer
// is sized. The caller's blocks meet both conditions.
HRGN RegionFromBlock(const std::vector<RECT>& rects) {
    std::vector<BYTE> data(sizeof(RGNDATAHEADER) + kRegionBlockRects * sizeof(RECT));
    RGNDATA* rgn = reinterpret_cast<RGNDATA*>(data.data());
    rgn->rdh.dwSize = sizeof(RGNDATAHEADER);
    rgn->rdh.iType = RDH_RECTANGLES;
    rgn->rdh.nCount = (DWORD)rects.size();
    rgn->rdh.nRgnSize = 0;
    RECT bound = rects.front();
    for (const RECT& r : rects) {
        if (r.left < bound.left) bound.left = r.left;
        if (r.top < bound.top) bound.top = r.top;
        if (r.right > bound.right) bound.right = r.right;
        if (r.bottom > bound.bottom) bound.bottom = r.bottom;
    }
    rgn->rdh.rcBound = bound;
    std::memcpy(rgn->Buffer, rects.data(), rects.size() * sizeof(RECT));
    return ::ExtCreateRegion(nullptr, (DWORD)data.size(), rgn);
}
}  // namespace

HRGN CreateRegionFromBitmap(HBITMAP bitmap, COLORREF key) {
    BITMAP bm;
    if (!bitmap || !::GetObjectA(bitmap, sizeof(bm), &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return nullptr;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = bm.bmWidth;
    bi.bmiHeader.biHeight = bm.bmHeight;  // bottom-up
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    std::vector<uint32_t> pixels((size_t)bm.bmWidth * bm.bmHeight);
    HDC dc = ::CreateCompatibleDC(nullptr);
    int lines = ::GetDIBits(dc, bitmap, 0, bm.bmHeight, pixels.data(), &bi, DIB_RGB_COLORS);
    ::DeleteDC(dc);
    if (lines != bm.bmHeight) return nullptr;
    // The top byte of a 32-bit BI_RGB pixel carries no colour and may hold anything; left in, it
    // would make the comparison with the key fail.
    for (uint32_t& p : pixels) p &= 0x00FFFFFF;
    uint32_t pixelKey = key == 0xFFFFFFFF ? pixels[0] : PixelKeyFromColorRef(key);

    HRGN result = nullptr;
    for (const std::vector<RECT>& block : RegionBlocksFromPixels(pixels.data(), bm.bmWidth, bm.bmHeight, pixelKey)) {
        HRGN part = RegionFromBlock(block);
        // One failed block discards what was merged so far, so the caller gets a complete region
        // or none.
        if (!part) {
            if (result) ::DeleteObject(result);
            return nullptr;
        }
        if (!result) {
            result = part;
        } else {
            ::CombineRgn(result, result, part, RGN_OR);
            ::DeleteObject(part);
        }
    }
    return result;
}
