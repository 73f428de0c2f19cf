#pragma once
#include <windows.h>

// Private window messages of the program.
#define WM_NOTIFY_MOUSEHOOK (WM_USER + 999)  // 0x7E7, from OC_Hook
