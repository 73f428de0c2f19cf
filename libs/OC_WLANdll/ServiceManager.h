#pragma once
// Queries, starts and stops a Windows service by name.
#include <windows.h>
#include "framework/CmdTarget.h"

class CServiceManager : public CCmdTarget {
public:
    int  GetServiceStatus(const char* name);
    void StartService(const char* name);
    void StopService(const char* name);

private:
    bool  StartServiceAndWait(SC_HANDLE service);
    DWORD StopServiceAndWait(SC_HANDLE manager, SC_HANDLE service);
    DWORD StopDependentServices(SC_HANDLE manager, SC_HANDLE service, DWORD start);
    // Waits until the service reports stopped, within the stop limit.
    DWORD WaitStopped(SC_HANDLE service, SERVICE_STATUS_PROCESS& status, DWORD start);
};
