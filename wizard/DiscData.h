#pragma once
#include <cstdint>

// One projector found by the search, or already connected.
struct stDiscData {
    uint32_t dwAddress;  // network byte order
    unsigned char byMac[6];
    char szName[65];
    char szType[3];  // "RN" or "RW"
    char szExtra1[33];
    char szExtra2[65];
    int nAdapterIndex;  // -1 none
    int nState;         // 0 found by the search, 1 from the connected targets
};
