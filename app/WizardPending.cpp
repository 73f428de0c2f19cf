// Placeholders until the wireless join lands.
#include "Orbicast5Dlg.h"

void COrbicast5Dlg::WlanInit() {}
void COrbicast5Dlg::DisconnectWirelessLAN() {}
// Always clears ssid and returns FALSE, so ConnectGate never finds a wireless adapter on the
// wanted network.
BOOL COrbicast5Dlg::GetConnectedSSID(char ssid[33]) {
    ssid[0] = '\0';
    return FALSE;
}
void COrbicast5Dlg::GetCurrentWirelessSettings(int, int*, char ssid[33], int*) { ssid[0] = '\0'; }
