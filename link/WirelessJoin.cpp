// The main dialog's side of the wireless join: service preparation, leaving
// the network and the queries of the current wireless state.
#include "WirelessText.h"
#include "../app/Orbicast5Dlg.h"
#include "EngineLog.h"
#include "EngineProcess.h"
#include "EngineWire.h"
#include "ScopedLibrary.h"
#include "../libs/OC_WLANdll/APInfo.h"
#include <algorithm>
#include <cstring>

namespace {
// GetProcAddress returns an untyped pointer, so nothing checks these signatures against the
// libraries; a change in an export has to be followed here by hand.
typedef int(WINAPI* ServiceStatusFn)(const char*);
typedef void(WINAPI* ServiceFn)(const char*);
typedef int(WINAPI* VoidFn)();
typedef int(WINAPI* GuidFn)(const char*);
typedef int(WINAPI* GuidProfileFn)(const char*, const char*);
typedef int(WINAPI* Ssid2Fn)(const char*, char*, int*, int*, int*, int*, int*);
typedef int(WINAPI* SsidFn)(const char*, char*, int*);
typedef int(WINAPI* ValueFn)(const char*, int*);

// Has to equal the name element that wireless::ProfileXml writes, because profiles are deleted by
// this name.
const char kProfileName[] = "Orbicast";

// A null library gives a null function, so callers need to test only the function pointer.
template <class Fn>
Fn Bind(HMODULE lib, const char* name) {
    return lib ? reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(lib, name))) : nullptr;
}

// OC_WLANdll2, loaded around one use.
class Wlan2Library : public CScopedLibrary {
public:
    Wlan2Library() : CScopedLibrary("OC_WLANdll2.dll") {}
    template <class Fn>
    Fn Get(const char* name) const { return Bind<Fn>(name); }
};
}  // namespace

// Prepares the services according to the Windows generation. m_bWzcStopped records that a service
// was changed here, with opposite meanings: on Vista or later that Wlansvc was started, before it
// that WZCSVC was stopped. WlanExit reads it to undo just that change.
void COrbicast5Dlg::WlanInit() {
    EngineLog(this, 255, "Function : COrbicast5Dlg::WlanInit");
    if (!m_hWlanDll) return;
    ServiceStatusFn status = Bind<ServiceStatusFn>(m_hWlanDll, "OC_WLANdll_GetServiceStatus");
    ServiceFn start = Bind<ServiceFn>(m_hWlanDll, "OC_WLANdll_StartService");
    ServiceFn stop = Bind<ServiceFn>(m_hWlanDll, "OC_WLANdll_StopService");
    if (m_bVistaOrLater) {
        if (status && start && status("Wlansvc") == 0) {
            start("Wlansvc");
            m_bWzcStopped = 1;
        }
    } else if (status && start && stop) {
        // WZCSVC is stopped before VEXTREL4 is started; the flag is set only if it was running, so
        // a service that was already off is not started at exit.
        if (status("WZCSVC")) {
            stop("WZCSVC");
            m_bWzcStopped = 1;
        }
        start("VEXTREL4");
    }
}

void COrbicast5Dlg::WlanExit() {
    EngineLog(this, 255, "Function : COrbicast5Dlg::WlanExit");
    if (!m_hWlanDll) return;
    ServiceFn start = Bind<ServiceFn>(m_hWlanDll, "OC_WLANdll_StartService");
    ServiceFn stop = Bind<ServiceFn>(m_hWlanDll, "OC_WLANdll_StopService");
    if (m_bVistaOrLater) {
        if (m_bWzcStopped && stop) {
            stop("Wlansvc");
            m_bWzcStopped = 0;
        }
    } else {
        // The reverse order of WlanInit: VEXTREL4 goes first, then WZCSVC comes back if it had
        // been stopped. Clearing the flag keeps a second call from starting it again.
        if (stop) stop("VEXTREL4");
        if (m_bWzcStopped && start) {
            start("WZCSVC");
            m_bWzcStopped = 0;
        }
    }
}

BOOL COrbicast5Dlg::IsVEXTREL2Service() {
    BOOL result = FALSE;
    // On Vista or later the answer is FALSE without asking the library.
    if (!m_bVistaOrLater) {
        ServiceStatusFn status = Bind<ServiceStatusFn>(m_hWlanDll, "OC_WLANdll_GetServiceStatus");
        result = status && status("VEXTREL4") != 0;
    }
    EngineLog(this, 255, "Function : COrbicast5Dlg::IsVEXTREL2Service, bRet=%d", result);
    return result;
}

void COrbicast5Dlg::KeepWpaHelper(HANDLE process, HANDLE thread) {
    if (!process && !thread) return;
    // One helper at a time: a second join ends the earlier one.
    EndWpaHelper();
    bool late = false;
    {
        std::lock_guard<std::mutex> hold(m_pcChangeLock);
        m_hHelperProcess = process;
        m_hHelperThread = thread;
        late = m_bHelpersEnded != 0;
    }
    // Started after the exit ended the helpers: nobody else would end it.
    if (late) EndWpaHelper();
}

void COrbicast5Dlg::EndWpaHelper() {
    std::lock_guard<std::mutex> hold(m_pcChangeLock);
    if (m_hHelperProcess) {
        // A wait of 0 ms only asks whether the process still runs; WAIT_TIMEOUT means that it
        // does. A helper that has already exited just has its handle closed.
        if (::WaitForSingleObject(m_hHelperProcess, 0) == WAIT_TIMEOUT) ::TerminateProcess(m_hHelperProcess, 0);
        ::CloseHandle(m_hHelperProcess);
        m_hHelperProcess = nullptr;
    }
    if (m_hHelperThread) {
        ::CloseHandle(m_hHelperThread);
        m_hHelperThread = nullptr;
    }
}

void COrbicast5Dlg::KeepJoinedAdapter(int index) {
    std::lock_guard<std::mutex> hold(m_pcChangeLock);
    m_arrJoinedAdapter.erase(std::remove(m_arrJoinedAdapter.begin(), m_arrJoinedAdapter.end(), index),
                             m_arrJoinedAdapter.end());
    m_arrJoinedAdapter.push_back(index);
}

void COrbicast5Dlg::ForgetJoinedAdapter(int index) {
    std::lock_guard<std::mutex> hold(m_pcChangeLock);
    m_arrJoinedAdapter.erase(std::remove(m_arrJoinedAdapter.begin(), m_arrJoinedAdapter.end(), index),
                             m_arrJoinedAdapter.end());
}

int COrbicast5Dlg::JoinedAdapter() {
    std::lock_guard<std::mutex> hold(m_pcChangeLock);
    return m_arrJoinedAdapter.empty() ? -1 : m_arrJoinedAdapter.back();
}

std::vector<int> COrbicast5Dlg::JoinedAdapters() {
    std::lock_guard<std::mutex> hold(m_pcChangeLock);
    return m_arrJoinedAdapter;
}

void COrbicast5Dlg::DeleteJoinedProfile(bool leave) {
    for (int joined : JoinedAdapters()) {
        if (leave && m_bVistaOrLater && joined >= 0 && joined < 32) {
            Wlan2Library lib;
            if (GuidFn disconnect = lib.Get<GuidFn>("OC_WLAN_Disconect")) disconnect(m_AdapterInfo[joined].szGuid);
        }
        DeleteWirelessProfile(joined);
        ForgetJoinedAdapter(joined);
    }
}

// Remembers a file that holds a network key, so that DeleteKeyFiles can still remove it if the
// deletion right after its use fails.
void COrbicast5Dlg::KeepKeyFile(const std::string& path) {
    std::lock_guard<std::mutex> hold(m_pcChangeLock);
    m_arrKeyFile.push_back(path);
}

BOOL COrbicast5Dlg::DeleteKeyFile(const std::string& path) {
    BOOL gone = FALSE;
    for (int attempt = 0; attempt < 2 && !gone; ++attempt) {
        if (attempt) ::Sleep(100);
        // A file that is already missing counts as deleted, so its path leaves the list too.
        // Otherwise a second try follows after 100 ms, for a file that is still held open for a
        // moment.
        gone = ::DeleteFileA(path.c_str()) || ::GetLastError() == ERROR_FILE_NOT_FOUND;
    }
    if (!gone) {
        EngineLog(this, 2, "DeleteFile(%s) failed (%lu)", path.c_str(), ::GetLastError());
        return FALSE;
    }
    std::lock_guard<std::mutex> hold(m_pcChangeLock);
    // Reached only when the file is gone. After a failure the path stays listed and the next
    // DeleteKeyFiles tries it again.
    m_arrKeyFile.erase(std::remove(m_arrKeyFile.begin(), m_arrKeyFile.end(), path), m_arrKeyFile.end());
    return TRUE;
}

void COrbicast5Dlg::DeleteKeyFiles() {
    CAddressList files;
    {
        std::lock_guard<std::mutex> hold(m_pcChangeLock);
        // The loop works on a copy because DeleteKeyFile takes the same lock and erases from
        // m_arrKeyFile.
        files = m_arrKeyFile;
    }
    for (const std::string& path : files) DeleteKeyFile(path);
}

void COrbicast5Dlg::DisconnectWirelessLAN() {
    EngineLog(this, 255, "Function : COrbicast5Dlg::DisconnectWirelessLAN(%d)", 1);
    bool locked = m_hSessionListMutex && ::WaitForSingleObject(m_hSessionListMutex, INFINITE) == WAIT_OBJECT_0;
    for (const stSessionInfo& session : m_arrSessionInfo) {
        m_arrExpectedDisconnect.push_back(session.szAddress);
        SendEngineCommand(EngineDisconnectCommand(session.szAddress));
    }
    if (locked) ::ReleaseMutex(m_hSessionListMutex);

    DeleteTemporaryAddress();
    RestoreSwitchedAdapter();

    // The adapter that was joined, whichever is current now.
    int joined = JoinedAdapter();
    int index = joined >= 0 && joined < 32 ? joined : m_nCurrentAdapter;
    if (index >= 32) return;
    ForgetJoinedAdapter(index);
    const stAdapterInfo& adapter = m_AdapterInfo[index];
    if (m_bVistaOrLater) {
        Wlan2Library lib;
        if (GuidFn disconnect = lib.Get<GuidFn>("OC_WLAN_Disconect")) disconnect(adapter.szGuid);
        if (GuidProfileFn remove = lib.Get<GuidProfileFn>("OC_WLAN_DeleteProfile")) remove(adapter.szGuid, kProfileName);
    } else {
        if (VoidFn disconnect = Bind<VoidFn>(m_hWlanDll, "OC_WLANdll_Disconnect")) disconnect();
        EndWpaHelper();
        EndProcessesNamed(wireless::kHelperFile, 0);
    }
}

void COrbicast5Dlg::DeleteWirelessProfile(int index) {
    EngineLog(this, 255, "Function : COrbicast5Dlg::DeleteWirelessProfile(%d)", index);
    if (!m_bVistaOrLater || index < 0 || index >= 32) return;
    Wlan2Library lib;
    if (GuidProfileFn remove = lib.Get<GuidProfileFn>("OC_WLAN_DeleteProfile"))
        remove(m_AdapterInfo[index].szGuid, kProfileName);
}

BOOL COrbicast5Dlg::GetConnectedSSID(char ssid[33]) {
    EngineLog(this, 255, "Function : COrbicast5Dlg::GetConnectedSSID");
    if (m_nCurrentAdapter >= 32) return FALSE;
    const stAdapterInfo& adapter = m_AdapterInfo[m_nCurrentAdapter];
    // An SSID has at most 32 bytes; the 33rd leaves room for the terminator, which is set again
    // before the copy.
    char buffer[33] = {0};
    int length = 0;
    if (m_bVistaOrLater) {
        Wlan2Library lib;
        Ssid2Fn get = lib.Get<Ssid2Fn>("OC_WLAN_GetSSID");
        int infrastructure = 0, secure = 0, authentication = 0, cipher = 0;
        if (!get) return FALSE;
        get(adapter.szGuid, buffer, &length, &infrastructure, &secure, &authentication, &cipher);
        // Here the length alone decides: it starts at 0 and stays 0 if the library reports no
        // network.
        if (length == 0) return FALSE;
    } else {
        if (!m_hWlanDll || !IsVEXTREL2Service()) return FALSE;
        SsidFn get = Bind<SsidFn>(m_hWlanDll, "OC_WLANdll_GetSSID");
        if (!get || !get(adapter.szKey, buffer, &length) || length == 0) return FALSE;
    }
    buffer[32] = '\0';
    std::memcpy(ssid, buffer, 33);
    return TRUE;
}

// The outputs are also defaults: the caller sets them beforehand, and a query that cannot be made
// leaves them as they were.
void COrbicast5Dlg::GetCurrentWirelessSettings(int index, int* encryption, char* ssid, int* infrastructure) {
    EngineLog(this, 255, "Function : COrbicast5Dlg::GetCurrentWirelessSettings(%d)", index);
    if (index < 0 || index >= 32) return;
    const stAdapterInfo& adapter = m_AdapterInfo[index];
    if (m_bVistaOrLater) {
        Wlan2Library lib;
        Ssid2Fn get = lib.Get<Ssid2Fn>("OC_WLAN_GetSSID");
        char buffer[33] = {0};
        // The mode starts from the caller's value, so a library that does not set it leaves that
        // value in place.
        int length = 0, mode = *infrastructure, secure = 0, authentication = 0, cipher = 0;
        if (!get || !get(adapter.szGuid, buffer, &length, &mode, &secure, &authentication, &cipher)) return;
        if (length) std::memcpy(ssid, buffer, 33);
        *infrastructure = mode;
        *encryption = secure ? -2 : 0;
        return;
    }
    if (!m_hWlanDll || !IsVEXTREL2Service()) return;
    GetConnectedSSID(ssid);
    const char* key = adapter.szKey;
    if (ValueFn mode = Bind<ValueFn>(m_hWlanDll, "OC_WLANdll_GetInfrastructureMode")) mode(key, infrastructure);
    int authentication = 0;
    if (ValueFn auth = Bind<ValueFn>(m_hWlanDll, "OC_WLANdll_GetAuthenticationMode")) auth(key, &authentication);
    // Starts outside 1 to 3, so if the export is missing the result is -2, not 0.
    int status = -1;
    if (ValueFn get = Bind<ValueFn>(m_hWlanDll, "OC_WLANdll_GetEncryptionStatus")) get(key, &status);
    // 802.11 encryption disabled, key absent or not supported: none.
    *encryption = status == 1 || status == 2 || status == 3 ? 0 : -2;
}
