#pragma once
// The library's one command object: service control and the driver channel.
#include "NdisAccess.h"
#include "ServiceManager.h"

class CWLANCmd : public CCmdTarget {
public:
    CWLANCmd() : m_Ndis(m_OwnNdis) {}
    explicit CWLANCmd(CNdisAccess& ndis) : m_Ndis(ndis) {}

    // Up to three association tries, waiting between failed ones.
    int Connect(const char* adapter, const char* ssid, int networkType, int security,
                const char* key, const char* bssid);
    CServiceManager& Services() { return m_Services; }
    CNdisAccess& Ndis() { return m_Ndis; }

    DWORD m_nRetryWaitMs = 3000;

private:
    CServiceManager m_Services;
    CNdisAccess m_OwnNdis;
    CNdisAccess& m_Ndis;
};

// Waits, dispatching only the calling thread's paint messages.
void WaitPaintingOnly(DWORD ms);
