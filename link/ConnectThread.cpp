#include "ConnectThread.h"
#include "AddressPlan.h"
#include "AdapterList.h"
#include "EngineLog.h"
#include "HiddenCommand.h"
#include "../app/DottedAddress.h"
#include "../app/Messages.h"
#include "../app/Orbicast5App.h"
#include "../app/Orbicast5Dlg.h"
#include "../app/PlatformCalls.h"
#include <cstdarg>
#include <cstdio>

namespace {
const DWORD kWaitLimit = 30000;
const DWORD kPollInterval = 100;
const DWORD kAddressCheckInterval = 500;

// Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFF00 to 0x00000100 gives
// 0x200, which is 512 ms.
DWORD Elapsed(DWORD since) { return ::GetTickCount() - since; }

void SetResult(BOOL value) {
    if (COrbicast5App* app = theOrbicastApp()) app->m_bConnectThredResult = value;
}

DWORD HostOrder(const std::string& dotted) {
    DWORD value = 0;
    return ParseDottedAddress(dotted, &value) ? ntohl(value) : 0;
}

std::string Dotted(DWORD networkOrder) { return FormatDottedAddress(networkOrder); }

typedef int(WINAPI* AdapterStatusFn)(const char*);
}  // namespace

void CConnectThread::Log(const char* format, ...) {
    if (!m_pMainDlg) return;
    va_list args;
    va_start(args, format);
    EngineLogV(m_pMainDlg, 2, format, args);
    va_end(args);
}

// The slot is cleared only while it still names this thread, since a newer thread may have taken
// it.
CConnectThread::~CConnectThread() {
    if (m_hWlanDllHold) ::FreeLibrary(m_hWlanDllHold);
    if (!m_pMainDlg) return;
    std::lock_guard<std::mutex> hold(m_pMainDlg->m_threadSlotLock);
    if (m_pMainDlg->m_pConnectThread == this) m_pMainDlg->m_pConnectThread = nullptr;
}

// Posts the first step instead of calling it, so the steps run from the message loop once this
// returns. The DHCP check comes first because the later steps wait for the address that the
// adapter then gets.
BOOL CConnectThread::InitInstance() {
    Log("Function : CConnectThread::InitInstance, nFlag=%d", m_nConnectKind);
    CheckAdapterDhcp();
    switch (m_nConnectKind) {
    case 0:
        PostThreadMessage(m_bVistaOrLater ? kStepNativeJoin : kStepLegacyJoin, 0, 0);
        break;
    case 1:
        PostThreadMessage(kStepAddress, 0, 0);
        break;
    case 2:
        // Kind 2 has nothing to set up and ends at once as a success.
        SetResult(TRUE);
        Log("m_bConnectThredResult:TRUE");
        Quit();
        break;
    case 3:
        PostThreadMessage(kStepAddGiven, 0, 0);
        break;
    default:
        Log("ConnectFail(1)");
        FailureEnd();
        break;
    }
    return TRUE;
}

BOOL CConnectThread::PreTranslateMessage(MSG* msg) {
    if (msg->hwnd != nullptr || msg->message < kStepNativeJoin || msg->message > kStepAddGiven ||
        msg->message == kStepUnused)
        return CWinThread::PreTranslateMessage(msg);
    Log("Function : CConnectThread::PreTranslateMessage(WM_USER+%u)", msg->message - WM_USER);
    // A cancel (or the exit) between two steps starts no further one.
    if (m_bCancel) {
        CancelEnd();
        return TRUE;
    }
    switch (msg->message) {
    case kStepNativeJoin: NativeJoin(); break;
    case kStepLegacyJoin: LegacyJoin(); break;
    case kStepLinkWait: LinkWait(); break;
    case kStepAddress: AddressStep(); break;
    case kStepAddTemporary: AddTemporaryAddress(); break;
    case kStepArpWait: WaitProjectorArp(); break;
    case kStepAddGiven: AddGivenAddress(); break;
    }
    return TRUE;
}

// Every ending comes through here. The report must be queued before the running flag is cleared:
// ConnectThreadPoll acts on the cleared flag, and a new thread may start from then on.
int CConnectThread::ExitInstance() {
    Log("Function : CConnectThread::ExitInstance");
    DeleteHelperFile();
    DeleteUnjoinedProfile();
    // The main dialog took the helper over when it started.
    ConnectThreadReport report(m_report);
    m_hHelperProcess = m_hHelperThread = nullptr;
    if (m_pMainDlg) m_pMainDlg->QueueConnectReport(m_nSerial, report);
    if (COrbicast5App* app = theOrbicastApp()) app->m_bConnectThreadRunning = 0;
    return CWinThread::ExitInstance();
}

// Sleeps in slices of at most 100 ms so that a cancel is seen soon. On FALSE, CancelEnd has
// already run, and the caller just has to return.
BOOL CConnectThread::SleepUnlessCancelled(DWORD ms) {
    for (DWORD start = ::GetTickCount(); Elapsed(start) < ms;) {
        if (m_bCancel) {
            CancelEnd();
            return FALSE;
        }
        DWORD left = ms - Elapsed(start);
        ::Sleep(left < kPollInterval ? left : kPollInterval);
    }
    // Catches a cancel that came during the last slice, or with a wait of 0 ms.
    if (m_bCancel) {
        CancelEnd();
        return FALSE;
    }
    return TRUE;
}

// Ends the attempt well. The dialog takes the address and mask from the report and hands them to
// SetPCSettings.
void CConnectThread::SucceedWith(const std::string& address, const std::string& mask) {
    m_report.bSetPCSettings = 1;
    m_report.strPCAddress = address;
    m_report.strPCMask = mask;
    Quit();
    SetResult(TRUE);
    Log("m_bConnectThredResult:TRUE");
}

// Ends the attempt with an error: the dialog hides the panel, notes the targets as timed out and
// shows its connect message.
void CConnectThread::FailureEnd() {
    m_report.bFailed = 1;
    m_report.bHidePanel = 1;
    m_report.bBringToFront = 1;
    SetResult(FALSE);
    Quit();
}

// Ends without filling in the report, so the dialog has no message to show.
void CConnectThread::CancelEnd() {
    SetResult(FALSE);
    Log("m_bConnectThredResult:FALSE(Connect Cancel)");
    Quit();
}

void CConnectThread::LinkWait() {
    for (;;) {
        if (m_bCancel) {
            DeleteHelperFile();
            return CancelEnd();
        }
        BOOL connected = FALSE;
        if (HMODULE lib = AfxLoadLibrary("OC_NwAdapter.dll")) {
            AdapterStatusFn status = (AdapterStatusFn)(void*)::GetProcAddress(lib, "OC_GetAdapterStatus");
            connected = status && status(m_strAdapterKey.c_str()) != 0;
            ::FreeLibrary(lib);
        }
        if (connected) {
            DeleteHelperFile();
            PostThreadMessage(kStepAddress, 0, 0);
            SetResult(FALSE);
            Log("m_bConnectThredResult:FALSE(Code=10020)");
            m_bProfileStored = 0;  // joined: leaving the network deletes it
            if (m_pMainDlg) {
                m_pMainDlg->m_bWirelessConnected = 1;
                // The address step that follows sees a cancel.
                DWORD wait = (DWORD)m_pMainDlg->m_nWirelessWaitTime;
                for (DWORD start = ::GetTickCount(); !m_bCancel && Elapsed(start) < wait;) {
                    DWORD left = wait - Elapsed(start);
                    ::Sleep(left < kPollInterval ? left : kPollInterval);
                }
            }
            return;
        }
        if (Elapsed(m_dwLinkWaitStart) > kWaitLimit) {
            DeleteHelperFile();
            Log("ConnectFail(11)");
            return FailureEnd();
        }
        ::Sleep(kPollInterval);
    }
}

void CConnectThread::AddressStep() {
    DWORD address = 0, mask = 0;
    for (DWORD start = ::GetTickCount();;) {
        if (m_bCancel) return CancelEnd();
        m_pMainDlg->GetCurrentAddress(m_strAdapterKey.c_str(), &address, &mask);
        if (address && mask) break;
        if (Elapsed(start) > kWaitLimit) return FailureEnd();
        ::Sleep(kPollInterval);
    }
    BOOL reachable = ProbeControlPort();
    if (m_bCancel) return CancelEnd();
    if (reachable) {
        // The address the adapter holds now: it may have changed during the probe.
        m_pMainDlg->GetCurrentAddress(m_strAdapterKey.c_str(), &address, &mask);
        return SucceedWith(Dotted(address), Dotted(mask));
    }
    if (IsInsideProjectorSubnet()) {
        m_pMainDlg->GetCurrentAddress(m_strAdapterKey.c_str(), &address, &mask);
        m_strPCAddress = Dotted(address);
        m_strPCMask = Dotted(mask);
        m_dwArpWaitStart = ::GetTickCount();
        PostThreadMessage(kStepArpWait, 0, 0);
        return;
    }
    if (m_nConnectKind == 0 && m_nNetworkType == 2) {
        Log("ConnectFail(2)");
        return FailureEnd();
    }
    PlanTemporaryAddress();
}

// Tests within about a second whether the projector's host can be reached on port 9720. The socket
// is non-blocking because a plain connect could wait much longer, and it is closed again without
// sending anything.
BOOL CConnectThread::ProbeControlPort() {
    SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) return FALSE;
    u_long nonBlocking = 1;
    if (::ioctlsocket(s, FIONBIO, &nonBlocking) != 0) {
        ::closesocket(s);
        return FALSE;
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(9720);
    to.sin_addr.s_addr = ::inet_addr(m_strProjectorAddress.c_str());
    BOOL reachable = FALSE;
    if (::connect(s, (sockaddr*)&to, sizeof(to)) == 0) {
        reachable = TRUE;
    } else {
        int error = ::WSAGetLastError();
        if (error == WSAEWOULDBLOCK) {
            fd_set writable, failed;
            FD_ZERO(&writable);
            FD_ZERO(&failed);
            FD_SET(s, &writable);
            // Winsock reports a failed non-blocking connect in the exception set, not in the
            // writable one, so both are watched.
            FD_SET(s, &failed);
            timeval wait{1, 0};
            int n = ::select(0, nullptr, &writable, &failed, &wait);
            if (n > 0 && FD_ISSET(s, &writable)) {
                reachable = TRUE;
            } else if (n > 0) {
                int soError = 0;
                int len = sizeof(soError);
                ::getsockopt(s, SOL_SOCKET, SO_ERROR, (char*)&soError, &len);
                // The real cause replaces WSAEWOULDBLOCK, which lets the refusal test below work.
                // After a timeout the old value stays and the host counts as unreachable.
                error = soError;
            }
        }
        // A refusal is an answer from the host.
        if (error == WSAECONNREFUSED) reachable = TRUE;
    }
    ::closesocket(s);
    return reachable;
}

// Looks at every address of the adapter, not just the first, since a further one may already lie
// in the projector's subnet.
BOOL CConnectThread::IsInsideProjectorSubnet() {
    DWORD projector = HostOrder(m_strProjectorAddress), projectorMask = HostOrder(m_strProjectorMask);
    CAdapterList list;
    const IP_ADAPTER_INFO* adapter = list.Find(m_strAdapterKey.c_str(), true);
    if (!adapter) return FALSE;
    for (const IP_ADDR_STRING* a = &adapter->IpAddressList; a; a = a->Next)
        if (AddressInProjectorSubnet(ntohl(::inet_addr(a->IpAddress.String)), ntohl(::inet_addr(a->IpMask.String)),
                                     projector, projectorMask))
            return TRUE;
    return FALSE;
}

void CConnectThread::CheckAdapterDhcp() {
    CAdapterList list;
    const IP_ADAPTER_INFO* adapter = list.Find(m_strAdapterKey.c_str(), true);
    SwitchToDhcpIfStatic(adapter != nullptr, adapter && adapter->DhcpEnabled);
}

void CConnectThread::SwitchToDhcpIfStatic(bool found, bool dhcpEnabled) {
    // Fixed settings saved by an earlier attempt stay until they are restored:
    // one switch at a time, so another adapter's switch puts the first one back.
    // Cancelled (or the exit under way): nothing more is changed.
    bool needed = found && m_nNetworkType == 2 && !dhcpEnabled && !m_bCancel;
    std::string switched;
    bool inUse = false;
    {
        std::lock_guard<std::mutex> lock(m_pMainDlg->m_savedAddressLock);
        if (m_pMainDlg->m_bSwitchedToDhcp) switched = m_pMainDlg->m_strSwitchedAdapterKey;
        inUse = m_pMainDlg->m_bSwitchInUse != 0;
    }
    if (!switched.empty() && (!needed || switched == m_strAdapterKey)) return;
    // A switch a connected session uses stays until that session ends.
    if (!switched.empty() && inUse) {
        Log("CheckAdapterDhcp : %s is in use, %s is not switched", switched.c_str(), m_strAdapterKey.c_str());
        return;
    }
    if (!switched.empty() && !m_pMainDlg->RestoreStaticAddresses(switched.c_str())) {
        Log("CheckAdapterDhcp : %s is still switched, %s is not", switched.c_str(), m_strAdapterKey.c_str());
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_pMainDlg->m_savedAddressLock);
        if (m_pMainDlg->m_bSwitchedToDhcp) return;
        m_pMainDlg->m_arrSavedIPAddress.clear();
        m_pMainDlg->m_arrSavedSubnetMask.clear();
        m_pMainDlg->m_arrSavedGateway.clear();
        m_pMainDlg->m_arrSavedGatewayMetric.clear();
    }
    if (!needed) return;
    SaveStaticAddresses(m_strAdapterKey);
    HANDLE process = nullptr;
    if (SetAdapterDhcp(m_strAdapterKey, &process)) {
        std::lock_guard<std::mutex> lock(m_pMainDlg->m_savedAddressLock);
        m_pMainDlg->m_bSwitchedToDhcp = 1;
        m_pMainDlg->m_strSwitchedAdapterKey = m_strAdapterKey;
        m_pMainDlg->m_nSwitchOwner = m_nSerial;
        m_pMainDlg->m_bSwitchInUse = 0;
        if (m_pMainDlg->m_hDhcpSwitch) ::CloseHandle(m_pMainDlg->m_hDhcpSwitch);
        m_pMainDlg->m_hDhcpSwitch = process;
    }
}

// Reads the four lists from the adapter's TCP/IP registry key. A key that cannot be opened leaves
// them empty.
void CConnectThread::SaveStaticAddresses(const std::string& key) {
    std::string path = "SYSTEM\\CurrentControlSet\\services\\Tcpip\\Parameters\\Interfaces\\" + key;
    HKEY hkey = nullptr;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &hkey) != ERROR_SUCCESS) return;
    const char* names[4] = {"IPAddress", "SubnetMask", "DefaultGateway", "DefaultGatewayMetric"};
    CAddressList* lists[4] = {&m_pMainDlg->m_arrSavedIPAddress, &m_pMainDlg->m_arrSavedSubnetMask,
                              &m_pMainDlg->m_arrSavedGateway, &m_pMainDlg->m_arrSavedGatewayMetric};
    for (int i = 0; i < 4; ++i) {
        DWORD size = 0;
        // The first value that cannot be read ends the loop, but the lists before it stay: without
        // a gateway value, address and mask are still saved.
        if (::RegQueryValueExA(hkey, names[i], nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS) break;
        // One zero byte more than asked for, because registry strings need not be stored with
        // their terminator.
        std::vector<char> data(size + 1, '\0');
        if (::RegQueryValueExA(hkey, names[i], nullptr, nullptr, (BYTE*)data.data(), &size) != ERROR_SUCCESS) break;
        std::lock_guard<std::mutex> lock(m_pMainDlg->m_savedAddressLock);
        for (const std::string& s : ParseMultiString(data.data(), size)) lists[i]->push_back(s);
    }
    ::RegCloseKey(hkey);
}

BOOL CConnectThread::SetAdapterDhcp(const std::string& key, HANDLE* process) {
    for (const stAdapterInfo& a : m_pMainDlg->m_AdapterInfo) {
        if (key != a.szKey) continue;
        std::string line = NetshDhcpCommand(a.szConnectionName);
        if (line.empty()) return FALSE;
        return StartNetshCommand(line, nullptr, 0, process);
    }
    return FALSE;
}

void CConnectThread::PlanTemporaryAddress() {
    if (m_bCancel) return CancelEnd();
    if (!Platform().IsUserAdmin()) {
        m_report.bHidePanel = 1;
        m_report.nMessageID = 3;
        SetResult(FALSE);
        Log("m_bConnectThredResult:FALSE(Code=10022)");
        return Quit();
    }
    if (m_pMainDlg->m_dwNteContext != 0) {
        m_report.bHidePanel = 1;
        m_report.bBringToFront = 1;
        m_report.nMessageID = 15;
        m_report.nMessageDetail = (BYTE)m_pMainDlg->GetSwitcherMixKind();
        SetResult(FALSE);
        Log("m_bConnectThredResult:FALSE(Code=10023)");
        return Quit();
    }
    CAdapterList list;
    if (!FindInterface(list)) return;
    m_arrCandidate.clear();
    DWORD mask = HostOrder(m_strProjectorMask);
    int method = m_pMainDlg->m_nConnectMethod;
    if (method == 2 || method == 3) {
        m_arrCandidate.push_back(htonl(HostOrder(m_strPCAddress)));
        mask = HostOrder(m_strPCMask);
    } else {
        SYSTEMTIME now;
        Platform().GetLocalTime(&now);
        std::vector<DWORD> hosts;
        if (!PlanCandidates(HostOrder(m_strProjectorAddress), mask, now.wMinute, now.wSecond, list.Addresses(),
                            &hosts) ||
            hosts.empty()) {
            Log("ConnectFail(14)");
            return FailureEnd();
        }
        for (DWORD h : hosts) m_arrCandidate.push_back(htonl(h));
    }
    m_dwCandidateMask = htonl(mask);
    if (m_bCancel) return CancelEnd();
    if (m_bAddAddressWithoutAsking) {
        PostThreadMessage(kStepAddTemporary, 0, 0);
        return;
    }
    m_report.bAskAddress = 1;
    m_report.dwGivenPCAddress = ntohl(m_arrCandidate[0]);
    m_report.dwGivenPCMask = mask;
    SetResult(FALSE);
    Log("m_bConnectThredResult:FALSE(Code=10025)");
    Quit();
}

// On FALSE the attempt has already been ended through FailureEnd, so callers return without more.
BOOL CConnectThread::FindInterface(CAdapterList& list) {
    const IP_ADAPTER_INFO* adapter = list.Find(m_strAdapterKey.c_str(), true);
    if (!adapter) {
        Log("ConnectFail(13)");
        FailureEnd();
        return FALSE;
    }
    m_nInterfaceIndex = adapter->Index;
    return TRUE;
}

// Keeps the context when the deletion fails, so the next TryAddAddress starts by trying again.
void CConnectThread::DeleteLeftContext() {
    if (m_leftContext && Platform().DeleteIPAddress(m_leftContext) == NO_ERROR) {
        m_pMainDlg->ForgetNteContext(m_leftContext);
        m_leftContext = 0;
    }
}

// Adds one address and waits until the system lists it. TRUE means the ARP step is posted; FALSE
// with cancelled set means the attempt has ended, and without it that the next candidate may be
// tried.
BOOL CConnectThread::TryAddAddress(DWORD address, DWORD mask, BOOL* cancelled) {
    *cancelled = FALSE;
    DeleteLeftContext();
    m_dwCandidate = address;
    ULONG context = 0, instance = 0;
    if (Platform().AddIPAddress(address, mask, m_nInterfaceIndex, &context, &instance) != NO_ERROR) return FALSE;
    // Known to the main dialog at once: the exit deletes it whatever happens to this thread.
    m_pMainDlg->KeepNteContext(context);
    // Ten checks, 500 ms apart, give a new address about 5 seconds to appear in the table.
    for (int check = 0; check < 10; ++check) {
        if (IsAddressOnInterface(address, mask, m_nInterfaceIndex)) {
            ::PostMessageA(m_pMainDlg->m_hWnd, WM_NOTIFY_NTECONTEXT, 0, (LPARAM)context);
            m_strPCAddress = Dotted(address);
            m_strPCMask = Dotted(mask);
            m_dwArpWaitStart = ::GetTickCount();
            PostThreadMessage(kStepArpWait, 0, 0);
            return TRUE;
        }
        if (!SleepUnlessCancelled(kAddressCheckInterval)) {
            *cancelled = TRUE;
            m_leftContext = context;
            DeleteLeftContext();
            return FALSE;
        }
    }
    // The address never showed up, so it is removed before another one is tried.
    m_leftContext = context;
    DeleteLeftContext();
    return FALSE;
}

// Tries the candidates in order until one is accepted, with a 500 ms pause after a refused one.
// Running out of them is a failure.
void CConnectThread::AddTemporaryAddress() {
    for (DWORD candidate : m_arrCandidate) {
        if (m_bCancel) return CancelEnd();
        BOOL cancelled = FALSE;
        if (TryAddAddress(candidate, m_dwCandidateMask, &cancelled) || cancelled) return;
        if (!SleepUnlessCancelled(kAddressCheckInterval)) return;
    }
    Log("ConnectFail(14)");
    FailureEnd();
}

// Adds the one address carried over from the dialog; there is no second candidate, so a refusal
// ends the attempt.
void CConnectThread::AddGivenAddress() {
    CAdapterList list;
    if (!FindInterface(list)) return;
    m_dwCandidateMask = htonl(m_dwGivenMask);
    if (m_bCancel) return CancelEnd();
    BOOL cancelled = FALSE;
    if (TryAddAddress(htonl(m_dwGivenAddress), m_dwCandidateMask, &cancelled) || cancelled) return;
    Log("ConnectFail(15)");
    FailureEnd();
}

// Address, mask and interface must all match, so the same address on another adapter does not
// count. A table that cannot be read gives FALSE, and TryAddAddress simply checks again.
BOOL CConnectThread::IsAddressOnInterface(DWORD address, DWORD mask, DWORD interfaceIndex) {
    std::vector<unsigned char> buffer(sizeof(MIB_IPADDRTABLE));
    ULONG size = (ULONG)buffer.size();
    DWORD rc = Platform().GetIpAddrTable(buffer.data(), &size, FALSE);
    // The first buffer has room for one row; a longer table reports its size and is read once
    // more.
    if (rc == ERROR_INSUFFICIENT_BUFFER) {
        buffer.assign(size, 0);
        rc = Platform().GetIpAddrTable(buffer.data(), &size, FALSE);
    }
    if (rc != NO_ERROR) return FALSE;
    const MIB_IPADDRTABLE* table = (const MIB_IPADDRTABLE*)buffer.data();
    for (DWORD i = 0; i < table->dwNumEntries; ++i) {
        const MIB_IPADDRROW& row = table->table[i];
        if (row.dwAddr == address && row.dwIndex == interfaceIndex && row.dwMask == mask) return TRUE;
    }
    return FALSE;
}

// An ARP answer shows that the projector is on the same link, whatever its ports do. The 30
// seconds count from m_dwArpWaitStart, set by the step that posted this one.
void CConnectThread::WaitProjectorArp() {
    DWORD projector = ::inet_addr(m_strProjectorAddress.c_str());
    for (;;) {
        if (Elapsed(m_dwArpWaitStart) > kWaitLimit) {
            Log("ConnectFail(12)");
            return FailureEnd();
        }
        unsigned char mac[8] = {0};
        // Passes in the room for the answer and gets back its length; an Ethernet address takes 6
        // bytes.
        ULONG length = 6;
        if (Platform().SendARP(projector, 0, mac, &length) == NO_ERROR)
            return SucceedWith(m_strPCAddress, m_strPCMask);
        if (!SleepUnlessCancelled(kAddressCheckInterval)) return;
    }
}
