#pragma once
#include "../framework/WinHeaders.h"
#include <cstdint>
#include <vector>

// Region rectangles are collected in blocks of this many before each block
// becomes a region of its own.
const size_t kRegionBlockRects = 200;

// Runs of pixels that differ from key, row by row from the top, each row left
// to right. pixels is a bottom-up 32-bit image (width x height, first pixel =
// bottom-left). Each block holds at most kRegionBlockRects rectangles.
std::vector<std::vector<RECT>> RegionBlocksFromPixels(const uint32_t* pixels, int width, int height, uint32_t key);

// The key in the pixel order of a 32-bit DIB (red and blue swapped).
uint32_t PixelKeyFromColorRef(COLORREF key);

// Window region of every pixel not of colour key (0xFFFFFFFF: the colour of the
// bottom-left pixel). NULL when nothing is left or on failure; the caller owns it.
HRGN CreateRegionFromBitmap(HBITMAP bitmap, COLORREF key);
