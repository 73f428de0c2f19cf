// Wireless library of the driver path: flat exports over one command object.
#include <winsock2.h>
#include "WLANCmd.h"

namespace {

// The library's application object: sockets for the library and its one command object.
class COC_WLANdllApp {
public:
    bool InitInstance() {
        WSADATA data;
        if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return false;
        m_bSockets = true;
        m_pCmd = new CWLANCmd;
        return true;
    }
    void ExitInstance() {
        delete m_pCmd;   // disassociates and closes a channel left open
        m_pCmd = nullptr;
        if (m_bSockets) WSACleanup();
        m_bSockets = false;
    }
    CWLANCmd* m_pCmd = nullptr;

private:
    bool m_bSockets = false;
};

COC_WLANdllApp theApp;
CWLANCmd*& g_pCmd = theApp.m_pCmd;

}  // namespace

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    // No UI while the loader lock is held: a failed start just fails the load.
    if (reason == DLL_PROCESS_ATTACH) return theApp.InitInstance() ? TRUE : FALSE;
    if (reason == DLL_PROCESS_DETACH) theApp.ExitInstance();
    return TRUE;
}

extern "C" {

int WINAPI OC_WLANdll_Connect(const char* adapter, const char* ssid, int networkType, int security,
                              const char* key, const char* bssid) {
    return g_pCmd->Connect(adapter, ssid, networkType, security, key, bssid);
}

int WINAPI OC_WLANdll_Disconnect() {
    g_pCmd->Ndis().Disconnect();
    return 1;
}

int WINAPI OC_WLANdll_Exit() {
    g_pCmd->Services().StopService("VEXTREL4");
    g_pCmd->Services().StartService("WZCSVC");
    return 1;
}

int WINAPI OC_WLANdll_GetAPList(const char* adapter, stAPInfo** list, int* count) {
    g_pCmd->Ndis().GetAPList(adapter, list, count);
    return 1;
}

int WINAPI OC_WLANdll_GetAuthenticationMode(const char* adapter, int* mode) {
    g_pCmd->Ndis().GetAuthenticationMode(adapter, mode);
    return 1;
}

int WINAPI OC_WLANdll_GetEncryptionStatus(const char* adapter, int* status) {
    g_pCmd->Ndis().GetEncryptionStatus(adapter, status);
    return 1;
}

int WINAPI OC_WLANdll_GetInfrastructureMode(const char* adapter, int* mode) {
    g_pCmd->Ndis().GetInfrastructureMode(adapter, mode);
    return 1;
}

int WINAPI OC_WLANdll_GetSSID(const char* adapter, char* ssid, int* length) {
    g_pCmd->Ndis().GetSSID(adapter, ssid, length);
    return 1;
}

int WINAPI OC_WLANdll_GetServiceStatus(const char* name) {
    return g_pCmd->Services().GetServiceStatus(name);
}

int WINAPI OC_WLANdll_Init() {
    g_pCmd->Services().StopService("WZCSVC");
    g_pCmd->Services().StartService("VEXTREL4");
    return 1;
}

void WINAPI OC_WLANdll_StartService(const char* name) { g_pCmd->Services().StartService(name); }

void WINAPI OC_WLANdll_StopService(const char* name) { g_pCmd->Services().StopService(name); }

}  // extern "C"
