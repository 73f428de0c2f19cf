#include "ServiceManager.h"
#include <vector>
#include "ServiceWait.h"

static bool QueryStatus(SC_HANDLE service, SERVICE_STATUS_PROCESS& status) {
    DWORD needed = 0;
    return QueryServiceStatusEx(service, SC_STATUS_PROCESS_INFO, (BYTE*)&status, sizeof status, &needed) != 0;
}

int CServiceManager::GetServiceStatus(const char* name) {
    SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT);
    if (!manager) return 0;
    int result = 0;
    SC_HANDLE service = OpenServiceA(manager, name, SERVICE_QUERY_STATUS);
    if (service) {
        SERVICE_STATUS_PROCESS status = {};
        if (QueryStatus(service, status) && status.dwCurrentState != SERVICE_STOPPED) result = 1;
        CloseServiceHandle(service);
    }
    CloseServiceHandle(manager);
    return result;
}

void CServiceManager::StartService(const char* name) {
    SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT);
    if (!manager) return;
    SC_HANDLE service = OpenServiceA(manager, name, SERVICE_ALL_ACCESS);
    if (service) {
        StartServiceAndWait(service);
        CloseServiceHandle(service);
    }
    CloseServiceHandle(manager);
}

void CServiceManager::StopService(const char* name) {
    SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT);
    if (!manager) return;
    SC_HANDLE service = OpenServiceA(manager, name,
                                     SERVICE_STOP | SERVICE_QUERY_STATUS | SERVICE_ENUMERATE_DEPENDENTS);
    if (service) {
        StopServiceAndWait(manager, service);
        CloseServiceHandle(service);
    }
    CloseServiceHandle(manager);
}

bool CServiceManager::StartServiceAndWait(SC_HANDLE service) {
    if (!::StartServiceA(service, 0, nullptr)) return false;
    SERVICE_STATUS_PROCESS status = {};
    if (!QueryStatus(service, status)) return false;
    DWORD since = GetTickCount();
    DWORD checkPoint = status.dwCheckPoint;
    while (status.dwCurrentState == SERVICE_START_PENDING) {
        Sleep(svc::StartPollInterval(status.dwWaitHint));
        if (!QueryStatus(service, status)) return false;
        if (status.dwCheckPoint > checkPoint) {
            since = GetTickCount();
            checkPoint = status.dwCheckPoint;
        } else if (GetTickCount() - since > status.dwWaitHint) {
            return false;
        }
    }
    return status.dwCurrentState == SERVICE_RUNNING;
}

DWORD CServiceManager::WaitStopped(SC_HANDLE service, SERVICE_STATUS_PROCESS& status, DWORD start) {
    while (status.dwCurrentState != SERVICE_STOPPED) {
        DWORD pause = svc::BoundedPause(status.dwWaitHint, GetTickCount() - start, svc::kStopLimitMs);
        if (pause == 0) return ERROR_TIMEOUT;
        Sleep(pause);
        if (!QueryStatus(service, status)) return GetLastError();
    }
    return ERROR_SUCCESS;
}

DWORD CServiceManager::StopServiceAndWait(SC_HANDLE manager, SC_HANDLE service) {
    DWORD start = GetTickCount();
    SERVICE_STATUS_PROCESS status = {};
    if (!QueryStatus(service, status)) return GetLastError();
    if (status.dwCurrentState == SERVICE_STOPPED) return ERROR_SUCCESS;
    if (status.dwCurrentState == SERVICE_STOP_PENDING) return WaitStopped(service, status, start);

    DWORD error = StopDependentServices(manager, service, start);
    if (error != ERROR_SUCCESS) return error;

    SERVICE_STATUS plain = {};
    if (!ControlService(service, SERVICE_CONTROL_STOP, &plain)) return GetLastError();
    if (!QueryStatus(service, status)) return GetLastError();
    // Polls with a short pause, not the service's own wait hint.
    while (status.dwCurrentState != SERVICE_STOPPED) {
        DWORD pause = svc::BoundedPause(svc::kMinPauseMs, GetTickCount() - start, svc::kStopLimitMs);
        if (pause == 0) return ERROR_TIMEOUT;
        Sleep(pause);
        if (!QueryStatus(service, status)) return GetLastError();
    }
    return ERROR_SUCCESS;
}

DWORD CServiceManager::StopDependentServices(SC_HANDLE manager, SC_HANDLE service, DWORD start) {
    DWORD needed = 0, count = 0;
    if (EnumDependentServicesA(service, SERVICE_ACTIVE, nullptr, 0, &needed, &count)) return ERROR_SUCCESS;
    if (GetLastError() != ERROR_MORE_DATA) return GetLastError();
    std::vector<BYTE> buffer(needed);
    ENUM_SERVICE_STATUSA* list = (ENUM_SERVICE_STATUSA*)buffer.data();
    if (!EnumDependentServicesA(service, SERVICE_ACTIVE, list, needed, &needed, &count)) return GetLastError();
    for (DWORD i = 0; i < count; ++i) {
        SC_HANDLE dependent = OpenServiceA(manager, list[i].lpServiceName, SERVICE_STOP | SERVICE_QUERY_STATUS);
        if (!dependent) return GetLastError();
        DWORD error = ERROR_SUCCESS;
        SERVICE_STATUS plain = {};
        SERVICE_STATUS_PROCESS status = {};
        if (!ControlService(dependent, SERVICE_CONTROL_STOP, &plain) || !QueryStatus(dependent, status))
            error = GetLastError();
        else
            error = WaitStopped(dependent, status, start);
        CloseServiceHandle(dependent);
        if (error != ERROR_SUCCESS) return error;
    }
    return ERROR_SUCCESS;
}
