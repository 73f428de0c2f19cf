#include "AddressEntry.h"
#include <commctrl.h>
#include <cstdio>

void RegisterAddressControl() {
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_INTERNET_CLASSES};
    ::InitCommonControlsEx(&icc);
}

bool AddressFilled(HWND control) {
    DWORD value = 0;
    return control && ::SendMessageA(control, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&value)) == 4;
}

DWORD AddressValue(HWND control) {
    DWORD value = 0;
    if (control) ::SendMessageA(control, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&value));
    return value;
}

void SetAddressValue(HWND control, DWORD value) {
    if (control) ::SendMessageA(control, IPM_SETADDRESS, 0, (LPARAM)value);
}

std::string AddressText(DWORD v) {
    char text[16];
    std::snprintf(text, sizeof(text), "%d.%d.%d.%d", (int)(v >> 24), (int)((v >> 16) & 0xFF), (int)((v >> 8) & 0xFF),
                  (int)(v & 0xFF));
    return text;
}

DWORD HostOrder(DWORD n) {
    // Reverses the four bytes, 0x0100007F becoming 0x7F000001. Doing it twice restores the value,
    // which is why NetworkOrder can reuse it.
    return ((n & 0xFF) << 24) | ((n & 0xFF00) << 8) | ((n >> 8) & 0xFF00) | ((n >> 24) & 0xFF);
}

DWORD NetworkOrder(DWORD h) { return HostOrder(h); }

bool IsUsableMask(DWORD mask) {
    DWORD zeros = ~mask;
    return mask != 0 && (zeros & (zeros + 1)) == 0;
}

bool IsUnicastHostAddress(DWORD address) {
    DWORD first = address >> 24;
    return first != 0 && first != 127 && first < 224;
}

bool IsHostAddressUnder(DWORD address, DWORD mask) {
    DWORD host = address & ~mask;
    return IsUnicastHostAddress(address) && host != 0 && host != ~mask;
}

int CheckPCAddress(DWORD projector, DWORD projectorMask, DWORD address, DWORD mask) {
    if (address == projector) return 12;
    if (!IsUsableMask(mask) || !IsHostAddressUnder(address, mask)) return 0;
    // Each side's mask must put both addresses in one network, or one of them cannot answer.
    bool sameUnderOwn = (address & mask) == (projector & mask);
    bool sameUnderProjectors = (address & projectorMask) == (projector & projectorMask);
    return sameUnderOwn && sameUnderProjectors ? 3 : 11;
}
