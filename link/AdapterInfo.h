#pragma once

// One network adapter of the PC.
struct stAdapterInfo {
    int bExist;
    int bEnable;
    int bWireless;
    char szDescription[260];
    char szKey[260];             // GUID text with braces
    char szConnectionName[260];  // network-connection name
    char szGuid[64];             // GUID text without braces
};
