/*
 * Looks up services by name, then starts or stops them and polls their status until the change is
 * complete or time runs out. The public calls by name open the handles and pass them to the
 * waiting methods, whose results they drop. A start may go on as long as the service reports
 * progress, while a stop and the stops of its dependents share one fixed limit. System calls and
 * the clock used by the waits sit behind virtual methods.
 */
#include "ServiceManager.h"
#include "ServiceWait.h"

BOOL CServiceManager::Query(SC_HANDLE service, SERVICE_STATUS_PROCESS& status) {
    DWORD needed = 0;
    return QueryServiceStatusEx(service, SC_STATUS_PROCESS_INFO, (BYTE*)&status, sizeof status, &needed);
}

BOOL CServiceManager::Start(SC_HANDLE service) { return ::StartServiceA(service, 0, nullptr); }

BOOL CServiceManager::SendStop(SC_HANDLE service) {
    SERVICE_STATUS plain = {};
    return ControlService(service, SERVICE_CONTROL_STOP, &plain);
}

// Success with an empty buffer means there are no active dependents. Otherwise the call reports
// the bytes needed and is repeated; the names are copied out because the buffer ends with this
// method.
DWORD CServiceManager::ListActiveDependents(SC_HANDLE service, std::vector<std::string>& names) {
    DWORD needed = 0, count = 0;
    if (EnumDependentServicesA(service, SERVICE_ACTIVE, nullptr, 0, &needed, &count)) return ERROR_SUCCESS;
    if (GetLastError() != ERROR_MORE_DATA) return GetLastError();
    std::vector<BYTE> buffer(needed);
    ENUM_SERVICE_STATUSA* list = (ENUM_SERVICE_STATUSA*)buffer.data();
    if (!EnumDependentServicesA(service, SERVICE_ACTIVE, list, needed, &needed, &count)) return GetLastError();
    for (DWORD i = 0; i < count; ++i) names.push_back(list[i].lpServiceName);
    return ERROR_SUCCESS;
}

SC_HANDLE CServiceManager::OpenForStop(SC_HANDLE manager, const char* name) {
    return OpenServiceA(manager, name, SERVICE_STOP | SERVICE_QUERY_STATUS);
}

void CServiceManager::Close(SC_HANDLE handle) { CloseServiceHandle(handle); }

void CServiceManager::Pause(DWORD ms) { Sleep(ms); }

// The tick count wraps after about 49.7 days; unsigned differences such as Now() - start stay
// right across one wrap.
DWORD CServiceManager::Now() { return GetTickCount(); }

// Gives 1 for every state but stopped, so a paused or still starting service counts too. A service
// that cannot be opened or queried gives 0.
int CServiceManager::GetServiceStatus(const char* name) {
    SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT);
    if (!manager) return 0;
    int result = 0;
    SC_HANDLE service = OpenServiceA(manager, name, SERVICE_QUERY_STATUS);
    if (service) {
        SERVICE_STATUS_PROCESS status = {};
        if (Query(service, status) && status.dwCurrentState != SERVICE_STOPPED) result = 1;
        Close(service);
    }
    Close(manager);
    return result;
}

void CServiceManager::StartService(const char* name) {
    SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT);
    if (!manager) return;
    SC_HANDLE service = OpenServiceA(manager, name, SERVICE_ALL_ACCESS);
    if (service) {
        StartServiceAndWait(service);
        Close(service);
    }
    Close(manager);
}

// The right to enumerate dependents is needed because they have to be stopped before the service
// itself.
void CServiceManager::StopService(const char* name) {
    SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT);
    if (!manager) return;
    SC_HANDLE service = OpenServiceA(manager, name,
                                     SERVICE_STOP | SERVICE_QUERY_STATUS | SERVICE_ENUMERATE_DEPENDENTS);
    if (service) {
        StopServiceAndWait(manager, service);
        Close(service);
    }
    Close(manager);
}

// Returns true only if the service ends up running. One that already runs gives false, because the
// start request itself fails.
bool CServiceManager::StartServiceAndWait(SC_HANDLE service) {
    if (!Start(service)) return false;
    SERVICE_STATUS_PROCESS status = {};
    if (!Query(service, status)) return false;
    DWORD since = Now();
    DWORD checkPoint = status.dwCheckPoint;
    while (status.dwCurrentState == SERVICE_START_PENDING) {
        Pause(svc::StartPollInterval(status.dwWaitHint));
        if (!Query(service, status)) return false;
        // A higher check point is progress and restarts the clock. Without it the wait ends once
        // more than the wait hint has passed: with a hint of 0, the first poll after 1000 ms is
        // the last unless the check point has moved.
        if (status.dwCheckPoint > checkPoint) {
            since = Now();
            checkPoint = status.dwCheckPoint;
        } else if (Now() - since > status.dwWaitHint) {
            break;
        }
    }
    return status.dwCurrentState == SERVICE_RUNNING;
}

// The limit counts from start, not from this call. At 9950 ms elapsed the pause is cut to 50 ms,
// and if the service has still not stopped after that, ERROR_TIMEOUT is returned.
DWORD CServiceManager::WaitStopped(SC_HANDLE service, SERVICE_STATUS_PROCESS& status, DWORD start,
                                   bool useWaitHint) {
    while (status.dwCurrentState != SERVICE_STOPPED) {
        DWORD wanted = useWaitHint ? status.dwWaitHint : svc::kMinPauseMs;
        DWORD pause = svc::BoundedPause(wanted, Now() - start, svc::kStopLimitMs);
        if (pause == 0) return ERROR_TIMEOUT;
        Pause(pause);
        if (!Query(service, status)) return GetLastError();
    }
    return ERROR_SUCCESS;
}

DWORD CServiceManager::StopServiceAndWait(SC_HANDLE manager, SC_HANDLE service) {
    DWORD start = Now();
    SERVICE_STATUS_PROCESS status = {};
    if (!Query(service, status)) return GetLastError();
    if (status.dwCurrentState == SERVICE_STOPPED) return ERROR_SUCCESS;
    // A stop is already under way, so none is sent and only the wait remains.
    if (status.dwCurrentState == SERVICE_STOP_PENDING) return WaitStopped(service, status, start, true);

    // Windows refuses to stop a service while others that depend on it are running.
    DWORD error = StopDependentServices(manager, service, start);
    if (error != ERROR_SUCCESS) return error;

    if (!SendStop(service) || !Query(service, status)) return GetLastError();
    // Polled with a short pause, not the service's own wait hint.
    return WaitStopped(service, status, start, false);
}

// Stops the dependents one after another in the order listed, waiting for each. The first error
// ends the loop and keeps the main service from being stopped; start is passed on, so every wait
// draws on the same limit.
DWORD CServiceManager::StopDependentServices(SC_HANDLE manager, SC_HANDLE service, DWORD start) {
    std::vector<std::string> names;
    DWORD error = ListActiveDependents(service, names);
    for (size_t i = 0; error == ERROR_SUCCESS && i < names.size(); ++i) {
        SC_HANDLE dependent = OpenForStop(manager, names[i].c_str());
        if (!dependent) return GetLastError();
        SERVICE_STATUS_PROCESS status = {};
        if (!SendStop(dependent) || !Query(dependent, status))
            error = GetLastError();
        else
            error = WaitStopped(dependent, status, start, true);
        Close(dependent);
    }
    return error;
}
