#pragma once
// One access point, the same 52-byte record in both wireless libraries.
#include <windows.h>

#pragma pack(push, 1)
struct stAPInfo {
    BYTE BSSID[6];
    BYTE reserved1[6];
    char SSID[33];
    BYTE reserved2[3];
    int  infrastructure;   // 1 infrastructure, 0 ad hoc
};
#pragma pack(pop)
static_assert(sizeof(stAPInfo) == 52, "stAPInfo is 52 bytes");
