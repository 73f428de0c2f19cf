#include "../app/Orbicast5Dlg.h"
#include "../app/DottedAddress.h"
#include "../app/Messages.h"
#include "../app/Orbicast5App.h"
#include "../app/PlatformCalls.h"
#include "AdapterList.h"
#include "AddressPlan.h"
#include "ConnectThread.h"
#include "../wizard/ProjectorConnection508.h"
#include "EngineLog.h"
#include "HiddenCommand.h"
#include "../app/MessageCatalog.h"
#include <commctrl.h>
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {
const UINT kTimerConnectThread = 12;
const DWORD kRestoreCommandWait = 15000;

// The thread clears the slot itself as it goes, under the same lock.
void SetConnectThreadSlot(COrbicast5Dlg* dlg, CConnectThread* thread) {
    std::lock_guard<std::mutex> hold(dlg->m_threadSlotLock);
    dlg->m_pConnectThread = thread;
}
}  // namespace

void COrbicast5Dlg::TimeoutAllTargets() {
    m_arrTimeoutAddress.clear();
    for (const stConnectIpData& t : m_arrConnectTarget.Snapshot())
        m_arrTimeoutAddress.push_back(FormatDottedAddress(t.dwProjectorAddress));
}

void COrbicast5Dlg::RefuseConnectStart(const char* code) {
    m_bConnectFailed = 0;
    m_nMessageID = 9;
    m_nMessageDetail = 0xFF;
    EngineLog(this, 2, "Connect Fail(Code=%s)", code);
    PumpMessages();
    PostMessage(WM_PJT_CONNECT_MESSAGE, 0, 0);
}

bool COrbicast5Dlg::RefusedWhileConnectThreadRuns(const char* who) {
    COrbicast5App* app = theOrbicastApp();
    if (!app || !app->m_bConnectThreadRunning) return false;
    EngineLog(this, 2, "%s : a connect thread still runs", who);
    TimeoutAllTargets();
    RefuseConnectStart("10006");
    return true;
}

void COrbicast5Dlg::ConnectFunction(int bWireless, int nMode) {
    EngineLog(this, 255, "Function : COrbicast5Dlg::ConnectFunction(%d, %d)", bWireless, nMode);
    if (m_bExiting) return;
    auto fail = [&](const char* code) { RefuseConnectStart(code); };
    stConnectIpData first{};
    if (!m_arrConnectTarget.GetAt(0, &first)) return fail("10005");
    // The target names its adapter; one outside the table cannot be used.
    int adapters = m_nAdapterCount < 32 ? m_nAdapterCount : 32;
    if (first.nAdapterIndex < 0 || first.nAdapterIndex >= adapters) {
        TimeoutAllTargets();
        return fail("10006");
    }
    // One connect thread at a time: a second attempt is refused while one runs.
    COrbicast5App* app = theOrbicastApp();
    if (RefusedWhileConnectThreadRuns("ConnectFunction")) return;
    CConnectThread* thread = AfxBeginThread<CConnectThread>(THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    if (!thread) {
        TimeoutAllTargets();
        return fail("10006");
    }
    BeginAttempt();
    KeepWorkerHandle(thread);
    if (app) app->m_bConnectThreadRunning = 1;
    {
        std::lock_guard<std::mutex> hold(m_threadSlotLock);
        m_pConnectThread = thread;
        thread->m_nSerial = ++m_nConnectThreadSerial;
    }

    const stAdapterInfo& adapter = m_AdapterInfo[first.nAdapterIndex];
    thread->m_pMainDlg = this;
    thread->m_strAdapterKey = adapter.szKey;
    thread->m_strAdapterGuid = adapter.szGuid;
    thread->m_strProjectorAddress = FormatDottedAddress(first.dwProjectorAddress);
    thread->m_strProjectorMask = FormatDottedAddress(first.dwProjectorSubnetMask);
    thread->m_strPCAddress = FormatDottedAddress(first.dwPCAddress);
    thread->m_strPCMask = FormatDottedAddress(first.dwPCSubnetMask);
    thread->m_hWlanDll = m_hWlanDll;
    // The join may still be inside OC_WLANdll when the exit frees the dialog's handle.
    char wlanPath[MAX_PATH] = {0};
    if (m_hWlanDll && ::GetModuleFileNameA(m_hWlanDll, wlanPath, MAX_PATH))
        thread->m_hWlanDllHold = ::LoadLibraryA(wlanPath);
    thread->m_bVistaOrLater = m_bVistaOrLater;
    thread->m_nAdapterIndex = first.nAdapterIndex;
    thread->m_bAddAddressWithoutAsking = IsNetworkConfirmSkipChecked();
    thread->m_nNetworkType = -1;
    thread->m_nSecurity = -1;
    switch (nMode) {
    case 0:
        if (bWireless) {
            thread->m_strSSID = first.szSSID;
            thread->m_nNetworkType = first.nNetworkType;
            thread->m_nSecurity = first.nSecurity;
            thread->m_strNetworkKey = first.szKey;
            thread->m_strBSSID = first.szBSSID;
            thread->m_nConnectKind = 0;
        } else {
            thread->m_nConnectKind = 1;
        }
        break;
    case 1: thread->m_nConnectKind = 2; break;
    case 2:
        thread->m_nConnectKind = 3;
        thread->m_dwGivenAddress = m_dwGivenPCAddress;
        thread->m_dwGivenMask = m_dwGivenPCMask;
        break;
    default: thread->m_nConnectKind = 1; break;
    }
    ShowConnectingRows();
    thread->ResumeThread();
    SetTimer(kTimerConnectThread, 100);
}

// A hidden connecting panel gets one row per target and is shown centred on
// the main window; a visible one keeps its rows.
void COrbicast5Dlg::ShowConnectingRows() {
    if (m_pConnection508) ShowConnectingPanel(m_pConnection508->m_hWnd, m_hWnd, m_arrConnectTarget.Snapshot());
}

void COrbicast5Dlg::ConnectThreadPoll() {
    COrbicast5App* app = theOrbicastApp();
    if (!app || app->m_bConnectThreadRunning) return;
    KillTimer(kTimerConnectThread);
    if (app->m_bConnectThredResult) {
        SetConnectThreadSlot(this, nullptr);
        if (!m_bAttemptStopped) {
            PostMessage(WM_CONFIRM_TARGETKIND, 0, 0);
            std::lock_guard<std::mutex> lock(m_savedAddressLock);
            // A session of this attempt will use its switch: it is put back when that session ends.
            if (m_bSwitchedToDhcp && m_nSwitchOwner == m_nConnectThreadSerial) m_bSwitchInUse = 1;
            return;
        }
    }
    // A failed, timed-out or cancelled attempt puts back the switch it made, never another's.
    RestoreSwitchOf(m_nConnectThreadSerial);
}

BOOL COrbicast5Dlg::OnConnectReport(UINT msg, WPARAM wParam, LPARAM lParam) {
    (void)wParam;
    if (msg == WM_NOTIFY_NTECONTEXT) {
        // Only a context the connect thread handed over: one posted from elsewhere changes nothing.
        std::lock_guard<std::mutex> hold(m_pcChangeLock);
        if (std::find(m_arrNteContext.begin(), m_arrNteContext.end(), (ULONG)lParam) != m_arrNteContext.end())
            m_dwNteContext = (DWORD)lParam;
        return TRUE;
    }
    if (msg != WM_CONNECTTHREAD_END) return FALSE;
    // The report waits in the queue; the message carries nothing of it.
    std::pair<unsigned, ConnectThreadReport> queued;
    {
        std::lock_guard<std::mutex> hold(m_reportLock);
        if (m_connectReports.empty()) return TRUE;
        queued = m_connectReports.front();
        m_connectReports.pop_front();
    }
    ConnectThreadReport* report = &queued.second;
    {
        // The report of an earlier thread leaves the current one and its attempt alone.
        std::lock_guard<std::mutex> hold(m_threadSlotLock);
        if (queued.first != m_nConnectThreadSerial) return TRUE;
        m_pConnectThread = nullptr;
    }
    if (report->bSetPCSettings) {
        DWORD address = 0, mask = 0;
        ParseDottedAddress(report->strPCAddress, &address);
        ParseDottedAddress(report->strPCMask, &mask);
        SetPCSettings(address, mask);
    }
    if (report->bHidePanel && m_pConnection508 && m_pConnection508->m_hWnd &&
        ::IsWindowVisible(m_pConnection508->m_hWnd)) {
        m_pConnection508->ShowWindow(SW_HIDE);
        if (report->bBringToFront) BringToForeground();
    }
    // A cancelled or timed-out attempt opens no page: the cancel leaves the wizard, the watchdog has its own page.
    if (m_bAttemptStopped) {
        if (m_bAttemptCancelled) EndAttemptWithoutConnection();
        return TRUE;
    }
    if (report->bFailed) {
        EndAttempt();
        m_bConnectFailed = 0;
        m_nMessageID = 9;
        m_nMessageDetail = 0xFF;
        TimeoutAllTargets();
        PostMessage(WM_PJT_CONNECT_MESSAGE, 0, 0);
    } else if (report->nMessageID >= 0) {
        EndAttempt();
        m_nMessageID = report->nMessageID;
        m_nMessageDetail = report->nMessageDetail;
        PostMessage(WM_PJT_CONNECT_MESSAGE, 0, 0);
    } else if (report->bAskAddress) {
        m_dwGivenPCAddress = report->dwGivenPCAddress;
        m_dwGivenPCMask = report->dwGivenPCMask;
        PostMessage(WM_PJT_CONNECT_506, 0, 0);
    }
    return TRUE;
}

// Called on the connect thread. The lock covers both the push and the post, so if the post fails,
// the last entry is still the one just added and can be taken off again.
BOOL COrbicast5Dlg::QueueConnectReport(unsigned serial, const ConnectThreadReport& report) {
    std::lock_guard<std::mutex> hold(m_reportLock);
    m_connectReports.emplace_back(serial, report);
    if (::PostMessageA(m_hWnd, WM_CONNECTTHREAD_END, 0, 0)) return TRUE;
    m_connectReports.pop_back();
    return FALSE;
}

// Gives the adapter's first address and mask in network byte order. FALSE means the adapter was
// not found; TRUE can still come with zeros, which AddressStep takes as not configured yet.
BOOL COrbicast5Dlg::GetCurrentAddress(const char* key, DWORD* address, DWORD* mask) {
    *address = 0;
    *mask = 0;
    EngineLog(this, 255, "Function : COrbicast5Dlg::GetCurrentAddress(%s)", key);
    CAdapterList list;
    const IP_ADAPTER_INFO* adapter = list.Find(key, false);
    if (!adapter) return FALSE;
    *address = ::inet_addr(adapter->IpAddressList.IpAddress.String);
    *mask = ::inet_addr(adapter->IpAddressList.IpMask.String);
    if (*address == INADDR_NONE) *address = 0;
    if (*mask == INADDR_NONE && std::strcmp(adapter->IpAddressList.IpMask.String, "255.255.255.255") != 0) *mask = 0;
    return TRUE;
}

void COrbicast5Dlg::GetLocalIPAddress() {
    EngineLog(this, 255, "Function : COrbicast5Dlg::GetLocalIPAddress");
    m_arrLocalAddress.clear();
    CAdapterList list;
    for (const IP_ADAPTER_INFO* a = list.First(); a; a = a->Next)
        for (const IP_ADDR_STRING* s = &a->IpAddressList; s; s = s->Next) {
            // Ten entries end both loops at once.
            if (m_arrLocalAddress.size() >= 10) return;
            if (std::strcmp(s->IpAddress.String, "0.0.0.0") != 0) m_arrLocalAddress.push_back(s->IpAddress.String);
        }
}

BOOL COrbicast5Dlg::SetPCSettings(DWORD address, DWORD mask) {
    EngineLog(this, 255, "Function : COrbicast5Dlg::SetPCSettings(%ld, %ld)", (long)address, (long)mask);
    m_strPCAddress = FormatDottedAddress(address);
    m_strPCSubnetMask = FormatDottedAddress(mask);
    return TRUE;
}

// The value that the targets share, 0 or 1, or 255 when there is no target or they differ. A
// single target's flag is passed on as it is, cut to a byte: -1 becomes 255.
BYTE COrbicast5Dlg::GetTargetsSwitcherFlag() {
    std::vector<stConnectIpData> targets = m_arrConnectTarget.Snapshot();
    if (targets.empty()) return 255;
    if (targets.size() == 1) return (BYTE)targets[0].bSwitcher;
    int common = targets[0].bSwitcher;
    if (common != 0 && common != 1) return 255;
    for (const stConnectIpData& t : targets)
        if (t.bSwitcher != common) return 255;
    return (BYTE)common;
}

namespace {
// Tells which kinds occur in the list. A flag other than 0 or 1 counts as both kinds, so the list
// is treated as mixed; an empty list leaves both false.
void ScanSwitchers(const std::vector<stConnectIpData>& list, bool* plain, bool* switcher) {
    *plain = *switcher = false;
    for (const stConnectIpData& t : list) {
        if (t.bSwitcher == 0) *plain = true;
        else if (t.bSwitcher == 1) *switcher = true;
        else {
            *plain = *switcher = true;
            return;
        }
    }
}
}  // namespace

// Packs two list kinds into one number, connected times 3 plus new, with 0 for plain, 1 for
// switcher and 2 for mixed. Connected plain with a new switcher gives 0 * 3 + 1 = 1; connected
// mixed with a new switcher gives 7. An empty list on either side, or mixed on both, gives -1.
signed char COrbicast5Dlg::GetSwitcherMixKind() {
    bool cPlain, cSwitcher, nPlain, nSwitcher;
    ScanSwitchers(m_arrConnectedTarget.Snapshot(), &cPlain, &cSwitcher);
    ScanSwitchers(m_arrConnectTarget.Snapshot(), &nPlain, &nSwitcher);
    int connected = cPlain && !cSwitcher ? 0 : !cPlain && cSwitcher ? 1 : cPlain && cSwitcher ? 2 : -1;
    int fresh = nPlain && !nSwitcher ? 0 : !nPlain && nSwitcher ? 1 : nPlain && nSwitcher ? 2 : -1;
    if (connected < 0 || fresh < 0) return -1;
    if (connected == 2 && fresh == 2) return -1;
    return (signed char)(connected * 3 + fresh);
}

BOOL COrbicast5Dlg::RestoreStaticAddresses(const char* key) {
    EngineLog(this, 255, "Function : COrbicast5Dlg::RestoreStaticAddresses(%s)", key);
    const stAdapterInfo* adapter = nullptr;
    for (const stAdapterInfo& a : m_AdapterInfo)
        if (std::strcmp(a.szKey, key) == 0) {
            adapter = &a;
            break;
        }
    if (!adapter || adapter->szConnectionName[0] == '\0') return FALSE;
    std::lock_guard<std::mutex> lock(m_savedAddressLock);
    // Never beside the switch: a DHCP switch that lands after the restore would lose the settings.
    if (m_hDhcpSwitch) {
        if (::WaitForSingleObject(m_hDhcpSwitch, kRestoreCommandWait) != WAIT_OBJECT_0) {
            EngineLog(this, 2, "RestoreStaticAddresses : the switch to DHCP still runs after %lu ms",
                      kRestoreCommandWait);
            return FALSE;
        }
        ::CloseHandle(m_hDhcpSwitch);
        m_hDhcpSwitch = nullptr;
    }
    int rejected = 0;
    std::vector<std::string> lines =
        NetshRestoreCommands(adapter->szConnectionName, m_arrSavedIPAddress, m_arrSavedSubnetMask, m_arrSavedGateway,
                             m_arrSavedGatewayMetric, &rejected);
    // In order, each awaited: a later "add" must not run before the "static".
    // The first line that fails stops the restore; the saved settings stay for another try.
    for (const std::string& line : lines) {
        DWORD code = 0;
        if (!StartNetshCommand(line, &code, kRestoreCommandWait)) {
            EngineLog(this, 2, "%s : not started", line.c_str());
            return FALSE;
        }
        if (code == STILL_ACTIVE)
            EngineLog(this, 2, "%s : still running after %lu ms", line.c_str(), kRestoreCommandWait);
        else
            EngineLog(this, 2, "%s : exit code %lu", line.c_str(), code);
        if (code != 0) return FALSE;
    }
    if (rejected) {
        EngineLog(this, 2, "RestoreStaticAddresses : %d saved value(s) refused", rejected);
        return FALSE;
    }
    m_bSwitchedToDhcp = 0;
    m_nSwitchOwner = 0;
    m_bSwitchInUse = 0;
    m_arrSavedIPAddress.clear();
    m_arrSavedSubnetMask.clear();
    m_arrSavedGateway.clear();
    m_arrSavedGatewayMetric.clear();
    return TRUE;
}

// The key is copied out and the lock released first, because RestoreStaticAddresses takes the same
// lock itself.
void COrbicast5Dlg::RestoreSwitchedAdapter() {
    std::string switched;
    {
        std::lock_guard<std::mutex> lock(m_savedAddressLock);
        if (m_bSwitchedToDhcp) switched = m_strSwitchedAdapterKey;
    }
    // The adapter that was switched, whichever is current now.
    if (!switched.empty()) RestoreStaticAddresses(switched.c_str());
}

void COrbicast5Dlg::RestoreSwitchOf(unsigned serial) {
    std::string switched;
    {
        std::lock_guard<std::mutex> lock(m_savedAddressLock);
        if (m_bSwitchedToDhcp && m_nSwitchOwner == serial) switched = m_strSwitchedAdapterKey;
    }
    if (!switched.empty()) RestoreStaticAddresses(switched.c_str());
}

void COrbicast5Dlg::RestoreUnusedSwitch() {
    COrbicast5App* app = theOrbicastApp();
    if (m_bExiting || !m_arrSessionInfo.empty() || (app && app->m_bConnectThreadRunning)) return;
    RestoreSwitchedAdapter();
}

// Deletes the temporary address in use. If the system refuses, the context is kept, so that a
// later call can try again; a context of 0 means there is none.
void COrbicast5Dlg::DeleteTemporaryAddress() {
    if (m_dwNteContext != 0 && Platform().DeleteIPAddress(m_dwNteContext) == NO_ERROR) {
        ForgetNteContext(m_dwNteContext);
        m_dwNteContext = 0;
    }
}

// The connect thread calls this right after adding an address. A context already listed is not
// added twice, and OnConnectReport accepts only contexts found in this list.
void COrbicast5Dlg::KeepNteContext(ULONG context) {
    std::lock_guard<std::mutex> hold(m_pcChangeLock);
    if (std::find(m_arrNteContext.begin(), m_arrNteContext.end(), context) == m_arrNteContext.end())
        m_arrNteContext.push_back(context);
}

void COrbicast5Dlg::ForgetNteContext(ULONG context) {
    std::lock_guard<std::mutex> hold(m_pcChangeLock);
    m_arrNteContext.erase(std::remove(m_arrNteContext.begin(), m_arrNteContext.end(), context), m_arrNteContext.end());
}

// Removes the current temporary address first, then those still listed, such as one left by an
// attempt that ended before its context was taken over.
void COrbicast5Dlg::DeleteTemporaryAddresses() {
    DeleteTemporaryAddress();
    std::vector<ULONG> left;
    {
        std::lock_guard<std::mutex> hold(m_pcChangeLock);
        // The loop works on a copy, because ForgetNteContext takes this lock and erases from the
        // list while the loop runs.
        left = m_arrNteContext;
    }
    for (ULONG context : left) {
        if (Platform().DeleteIPAddress(context) == NO_ERROR)
            ForgetNteContext(context);
        else
            EngineLog(this, 2, "DeleteIPAddress(%lu) failed", context);
    }
}
