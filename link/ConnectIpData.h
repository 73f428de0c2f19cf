#pragma once
#include "../framework/WinHeaders.h"

// One connection target. IPv4 values in network byte order. A plain value:
// copied in and out of its arrays whole.
struct stConnectIpData {
    DWORD dwProjectorAddress;
    int nModelType;       // -1 unknown
    int nResolutionCode;  // 0-31, -1 unknown
    int nSessionState;
    char szName[65];
    BYTE byDisplay;              // chosen for display
    BYTE bySave;                 // to be saved as My Connection
    BYTE byInputSource;          // 11 is LAN
    BYTE byPresenterModeEnable;
    BYTE bySlideshowState;
    char szStatusText[64];
    BYTE byModeratorState;
    DWORD dwProjectorSubnetMask;
    DWORD dwPCAddress;
    DWORD dwPCSubnetMask;
    int nAdapterIndex;  // index in the adapter table
    int nNetworkType;   // -1 wired, 0 ad hoc, 1 infrastructure, 2 projector's access point
    char szSSID[33];
    int nSecurity;  // -1 wired, 0 open, 1-6 encryption codes
    char szKey[64];
    char szBSSID[13];  // 12 hexadecimal digits or empty
    int bNameReceived;
    int bReachable;
    int bSwitcher;
    int nSwitcherResolution;  // ((width / 8) << 8) | (height / 8); 0xFFFF error; -1 refused
    int nSwitcherWidth;
    int nSwitcherHeight;
    WORD wFeature[7];  // supported-feature flags; 0xFFFF not given
    WORD wAuthentication;
    char szConnectPassword[16];
    int bNoConnect;
};
