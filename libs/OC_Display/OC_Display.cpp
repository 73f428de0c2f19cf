// Questions about the primary display, and its mode change.
#include <windows.h>

namespace {
const int kModeTableSize = 1000;
DEVMODEA g_modes[kModeTableSize];

int ScreenCaps(int index) {
    HDC dc = ::GetDC(nullptr);
    int value = ::GetDeviceCaps(dc, index);
    ::ReleaseDC(nullptr, dc);
    return value;
}
}  // namespace

extern "C" {
int OC_GetDisplayWidth() { return ScreenCaps(HORZRES); }
int OC_GetDisplayHeight() { return ScreenCaps(VERTRES); }
int OC_GetDisplayBit() { return ScreenCaps(BITSPIXEL); }

// Note: -1 and -2 share their values with the display API's own results
// (DISP_CHANGE_FAILED, DISP_CHANGE_BADMODE); callers cannot tell them apart.
LONG WINAPI OC_ChangeDisplayMode(int width, int height, int bits) {
    for (DEVMODEA& m : g_modes) m.dmSize = sizeof(DEVMODEA);
    int count = 0;
    while (count < kModeTableSize && ::EnumDisplaySettingsExA(nullptr, count, &g_modes[count], EDS_RAWMODE)) ++count;
    DEVMODEA* match = nullptr;
    for (int i = 0; i < count && !match; ++i) {
        if ((int)g_modes[i].dmPelsWidth == width && (int)g_modes[i].dmPelsHeight == height &&
            (int)g_modes[i].dmBitsPerPel == bits)
            match = &g_modes[i];
    }
    if (!match) return -2;
    match->dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL;
    if (::ChangeDisplaySettingsA(match, CDS_TEST) != DISP_CHANGE_SUCCESSFUL) return -1;
    return ::ChangeDisplaySettingsA(match, CDS_UPDATEREGISTRY);
}
}
