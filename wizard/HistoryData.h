#pragma once
#include "StoreTime.h"
#include <windows.h>

// One history entry in memory.
struct stHistoryData {
    char szSSID[33];
    int nEncryption;
    char szNetworkKey[64];  // decoded
    int nNetworkMode;
    DWORD dwProjectorIP;    // network byte order
    DWORD dwProjectorMask;  // network byte order
    char szProjectorName[65];
    int nProjectorDHCP;
    DWORD dwPCIP;    // network byte order
    DWORD dwPCMask;  // network byte order
    stStoreTime tmLastConnected;
    int nEntryNumber;  // 1-based, per adapter
    char szAPMacAddress[13];
    char szAdapterKey[260];
    char szAuthPassword[16];  // decoded
};
