/*
 * Connects with retries while the calling thread keeps repainting. The wait follows the last
 * failed try too, so with 3000 ms a hopeless call takes at least nine seconds.
 */
#include "WLANCmd.h"

void WaitPaintingOnly(DWORD ms) {
    DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessageA(&msg);
        DWORD elapsed = GetTickCount() - start;
        if (elapsed >= ms) return;
        DWORD left = ms - elapsed;
        // Wakes for a paint or after 50 ms at most.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, left < 50 ? left : 50, QS_PAINT);
    }
}

int CWLANCmd::Connect(const char* adapter, const char* ssid, int networkType, int security,
                      const char* key, const char* bssid) {
    m_Ndis.Disconnect();
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (m_Ndis.Connect(adapter, ssid, networkType, security, key, bssid)) return 1;
        WaitPaintingOnly(m_nRetryWaitMs);
    }
    return 0;
}
