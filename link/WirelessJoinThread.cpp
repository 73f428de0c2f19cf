// The connect thread's wireless join steps.
#include "ConnectThread.h"
#include "PrivateTempFile.h"
#include "ScopedLibrary.h"
#include "WirelessText.h"
#include "../app/Orbicast5Dlg.h"
#include <vector>

namespace {
typedef int(WINAPI* NativeConnectFn)(const char*, const char*, int, const char*, const char*);
typedef int(WINAPI* SetProfileFn)(const char*, const char*);
typedef int(WINAPI* LegacyConnectFn)(const char*, const char*, int, int, const char*, const char*);

const char kProfileName[] = "Orbicast";
// Upper bound for the profile text: 4095 bytes pass, 4096 are refused.
const size_t kProfileBuffer = 4096;
}  // namespace

void CConnectThread::NativeJoin() {
    if (m_pMainDlg) m_pMainDlg->DeleteWirelessProfile(m_nAdapterIndex);
    if (m_bCancel) return CancelEnd();
    if (!WriteWirelessProfile(m_strAdapterGuid, m_nNetworkType, m_nSecurity, m_strSSID, m_strNetworkKey)) {
        Log("ConnectFail(3)");
        return FailureEnd();
    }
    // The profile stored is deleted as the thread ends.
    if (m_bCancel) return CancelEnd();
    int connected = 0;
    {
        CScopedLibrary lib("OC_WLANdll2.dll");
        if (!lib.loaded()) {
            Log("ConnectFail(4)");
            return FailureEnd();
        }
        NativeConnectFn connect = lib.Bind<NativeConnectFn>("OC_WLAN_Connect");
        if (!connect) {
            Log("ConnectFail(5)");
            return FailureEnd();
        }
        // An ad hoc network is joined without a BSSID.
        bool adhoc = m_nNetworkType == 0;
        connected = connect(m_strAdapterGuid.c_str(), m_strSSID.c_str(), adhoc ? 0 : m_nNetworkType, kProfileName,
                            adhoc ? "" : m_strBSSID.c_str());
        // Cancelled while the join ran: the network it joined is left again.
        typedef int(WINAPI * DisconnectFn)(const char*);
        DisconnectFn leave = lib.Bind<DisconnectFn>("OC_WLAN_Disconect");
        if (m_bCancel && connected && leave) leave(m_strAdapterGuid.c_str());
    }
    if (m_bCancel) return CancelEnd();
    if (!connected) {
        Log("ConnectFail(6)");
        return FailureEnd();  // the stored profile is deleted as the thread ends
    }
    m_dwLinkWaitStart = ::GetTickCount();
    PostThreadMessage(kStepLinkWait, 0, 0);
}

// Hands the profile to the library by way of a temporary file. FALSE covers an unknown security
// kind (empty XML), a text that is too long, a file that could not be written and a refusal by the
// library.
BOOL CConnectThread::WriteWirelessProfile(const std::string& guid, int networkType, int security,
                                          const std::string& ssid, const std::string& key) {
    std::string xml = wireless::ProfileXml(networkType, security, ssid, key);
    if (xml.empty() || xml.size() >= kProfileBuffer) return FALSE;
    std::string path;
    if (!WritePrivateTempFile("ocw", ".xml", xml, &path)) return FALSE;
    // The file holds the key in the clear: gone as soon as the library has read it,
    // and known to the main dialog until then.
    if (m_pMainDlg) m_pMainDlg->KeepKeyFile(path);
    // Starts as FALSE and the file is deleted on both outcomes, so a refused profile leaves no key
    // behind on this path.
    BOOL stored = FALSE;
    {
        CScopedLibrary lib("OC_WLANdll2.dll");
        SetProfileFn store = lib.Bind<SetProfileFn>("OC_WLAN_SetProfile");
        stored = store && store(guid.c_str(), path.c_str()) != 0;
    }
    if (m_pMainDlg)
        m_pMainDlg->DeleteKeyFile(path);
    else
        ::DeleteFileA(path.c_str());
    // The flag and the adapter index are kept only with a main dialog, since DeleteUnjoinedProfile
    // removes the profile through it.
    if (stored && m_pMainDlg) {
        m_bProfileStored = 1;
        m_pMainDlg->KeepJoinedAdapter(m_nAdapterIndex);
    }
    return stored;
}

void CConnectThread::LegacyJoin() {
    if (m_bCancel) return CancelEnd();
    if (m_nSecurity >= 3 && m_nSecurity <= 6) {
        StartWpaHelper(m_strAdapterKey, m_strSSID, m_strNetworkKey);
        m_dwLinkWaitStart = ::GetTickCount();
        PostThreadMessage(kStepLinkWait, 0, 0);
        return;
    }
    if (m_nSecurity < 0 || m_nSecurity > 6) {
        Log("ConnectFail(10)");
        return FailureEnd();
    }
    std::string key = wireless::LibraryWepKey(m_nSecurity, m_strNetworkKey);
    if (!m_hWlanDll) {
        Log("ConnectFail(7)");
        return FailureEnd();
    }
    LegacyConnectFn connect =
        reinterpret_cast<LegacyConnectFn>(reinterpret_cast<void*>(::GetProcAddress(m_hWlanDll, "OC_WLANdll_Connect")));
    if (!connect) {
        Log("ConnectFail(8)");
        return FailureEnd();
    }
    bool adhoc = m_nNetworkType == 0;
    if (!connect(m_strAdapterKey.c_str(), m_strSSID.c_str(), adhoc ? 0 : m_nNetworkType, m_nSecurity, key.c_str(),
                 adhoc ? "" : m_strBSSID.c_str())) {
        Log("ConnectFail(9)");
        return FailureEnd();
    }
    m_dwLinkWaitStart = ::GetTickCount();
    PostThreadMessage(kStepLinkWait, 0, 0);
}

BOOL CConnectThread::StartWpaHelper(const std::string& adapterKey, const std::string& ssid, const std::string& key) {
    m_hHelperProcess = m_hHelperThread = nullptr;
    // The adapter key goes on the helper's command line and the network into its
    // file: only a real adapter key, and texts that stay inside their quotes.
    if (!wireless::IsBracedGuid(adapterKey)) return FALSE;
    if (!wireless::FitsNetworkBlock(ssid) || !wireless::FitsNetworkBlock(key)) return FALSE;
    DeleteHelperFile();
    if (!WritePrivateTempFile("ocn", ".conf", wireless::NetworkBlock(ssid, key), &m_strHelperFile)) return FALSE;
    if (m_pMainDlg) m_pMainDlg->KeepKeyFile(m_strHelperFile);
    std::string command = wireless::HelperCommandLine(adapterKey, m_strHelperFile);
    PROCESS_INFORMATION process{};
    // By full path from the program's own folder, never through the search path.
    if (AfxStartOwnProgram(wireless::kHelperFile, command, CREATE_NO_WINDOW, &process)) {
        m_hHelperProcess = process.hProcess;
        m_hHelperThread = process.hThread;
        // The main dialog owns it from its start (and ends an earlier one).
        if (m_pMainDlg) m_pMainDlg->KeepWpaHelper(process.hProcess, process.hThread);
    }
    return TRUE;
}

void CConnectThread::DeleteHelperFile() {
    if (m_strHelperFile.empty()) return;
    if (m_pMainDlg)
        m_pMainDlg->DeleteKeyFile(m_strHelperFile);  // kept for the exit when it stays
    else
        ::DeleteFileA(m_strHelperFile.c_str());
    // Cleared whether or not the deletion worked, which makes a second call do nothing; a path
    // that failed remains in the main dialog's list.
    m_strHelperFile.clear();
}

void CConnectThread::DeleteUnjoinedProfile() {
    if (!m_bProfileStored || !m_pMainDlg) return;
    m_bProfileStored = 0;
    m_pMainDlg->DeleteWirelessProfile(m_nAdapterIndex);
    m_pMainDlg->ForgetJoinedAdapter(m_nAdapterIndex);
}
