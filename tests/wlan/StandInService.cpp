// A service of our own for the service-control tests: reports one start
// checkpoint, runs until told to stop.
#include <windows.h>

static SERVICE_STATUS_HANDLE g_handle;
static SERVICE_STATUS g_status;
// Set by Handler and waited on by ServiceMain, which are the two sides of a stop.
static HANDLE g_stop;

static void Report(DWORD state, DWORD checkPoint, DWORD waitHint) {
    g_status.dwServiceType = SERVICE_WIN32_OWN_PROCESS;
    g_status.dwCurrentState = state;
    // The service manager delivers a stop only while it is accepted, so none arrives before the
    // service runs.
    g_status.dwControlsAccepted = state == SERVICE_RUNNING ? SERVICE_ACCEPT_STOP : 0;
    g_status.dwCheckPoint = checkPoint;
    g_status.dwWaitHint = waitHint;
    SetServiceStatus(g_handle, &g_status);
}

static DWORD WINAPI Handler(DWORD control, DWORD, LPVOID, LPVOID) {
    if (control == SERVICE_CONTROL_STOP) {
        // Reported before the event is set; otherwise ServiceMain could report stopped first and
        // be overwritten by pending.
        Report(SERVICE_STOP_PENDING, 1, 3000);
        SetEvent(g_stop);
    }
    return NO_ERROR;
}

static void WINAPI ServiceMain(DWORD, LPSTR*) {
    g_handle = RegisterServiceCtrlHandlerExA("", Handler, nullptr);
    // Must exist before the running state is reported, since a stop can arrive from then on.
    g_stop = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    Report(SERVICE_START_PENDING, 1, 3000);
    Sleep(300);
    Report(SERVICE_RUNNING, 0, 0);
    WaitForSingleObject(g_stop, INFINITE);
    Report(SERVICE_STOPPED, 0, 0);
}

int main() {
    SERVICE_TABLE_ENTRYA table[] = {{(LPSTR) "", ServiceMain}, {nullptr, nullptr}};
    return StartServiceCtrlDispatcherA(table) ? 0 : 1;
}
