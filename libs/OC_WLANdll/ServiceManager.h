#pragma once
// Queries, starts and stops a Windows service by name.
#include <windows.h>
#include <string>
#include <vector>
#include "framework/CmdTarget.h"

class CServiceManager : public CCmdTarget {
public:
    int  GetServiceStatus(const char* name);
    void StartService(const char* name);
    void StopService(const char* name);

    // The waits on an open service; the tests drive them with a scripted manager.
    bool  StartServiceAndWait(SC_HANDLE service);
    DWORD StopServiceAndWait(SC_HANDLE manager, SC_HANDLE service);

protected:
    // The service control manager and the clock.
    virtual BOOL  Query(SC_HANDLE service, SERVICE_STATUS_PROCESS& status);
    virtual BOOL  Start(SC_HANDLE service);
    virtual BOOL  SendStop(SC_HANDLE service);
    virtual DWORD ListActiveDependents(SC_HANDLE service, std::vector<std::string>& names);
    virtual SC_HANDLE OpenForStop(SC_HANDLE manager, const char* name);
    virtual void  Close(SC_HANDLE handle);
    virtual void  Pause(DWORD ms);
    virtual DWORD Now();

private:
    DWORD StopDependentServices(SC_HANDLE manager, SC_HANDLE service, DWORD start);
    // Waits until the service reports stopped, within the stop limit.
    DWORD WaitStopped(SC_HANDLE service, SERVICE_STATUS_PROCESS& status, DWORD start, bool useWaitHint);
};
