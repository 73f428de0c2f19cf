#pragma once
// Script and record of the stand-in Native Wi-Fi library (tests only).
#include <windows.h>
#include <wlanapi.h>

struct WlanStandInState {
    DWORD result;              // answer of every request but open and close
    DWORD queryResult;         // answer of WlanQueryInterface
    int openHandles;           // client handles open now
    int opens;                 // client handles opened in all
    int outstanding;           // answers handed out and not yet freed
    DWORD bssCount;
    WLAN_BSS_ENTRY bss[8];
    WLAN_CONNECTION_ATTRIBUTES current;
    DWORD phys;                // PHYs in the capability answer
    DWORD refuseRadioAt;       // PHY index whose radio-state set is refused (0xFFFFFFFF none)
    DWORD radioStateSize;      // size of the radio-state answer
    wchar_t profileXml[8192];  // text of the last WlanSetProfile
    char log[16384];           // one line per call
};

typedef WlanStandInState* (*StandInStateFn)();
