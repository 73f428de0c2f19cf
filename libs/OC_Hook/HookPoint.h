#pragma once
#include <windows.h>

// The cursor position as WM_NOTIFY_MOUSEHOOK carries it: y in the high and x in
// the low 16 bits, each its own half, so a negative x leaves y intact.
inline LPARAM PackHookPoint(LONG x, LONG y) {
    return (LPARAM)(((DWORD)(WORD)(SHORT)y << 16) | (DWORD)(WORD)(SHORT)x);
}
