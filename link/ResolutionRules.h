#pragma once
// Whether a target takes the same picture shape as the reference target.

// 1 compatible, 0 not. The reference: its switcher resolution code, switcher
// output width and height, resolution code; the tested target: its
// resolution code, switcher output width and height.
int ResolutionCompatible(int refSwitcherResolution, int refWidth, int refHeight, int refCode, int code, int width,
                         int height);
