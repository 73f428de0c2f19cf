#pragma once
#include <windows.h>

// Private window messages of the program.
#define WM_NOTIFY_VOQDISCONNECT (WM_USER + 501)        // 0x5F5, engine parser: link to a projector lost
#define WM_NOTIFY_QMPRESENTER_CONNECT (WM_USER + 521)  // 0x609, listener: engine connected
#define WM_NOTIFY_MOUSEHOOK (WM_USER + 999)  // 0x7E7, from OC_Hook
#define WM_TRAY_NOTIFY (WM_USER + 105)         // 0x469, tray icon callback
#define WM_TRAY_NOTIFY_POSTED (WM_USER + 106)  // 0x46A, its re-post
