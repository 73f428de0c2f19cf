// The connection wizard's step driver: one page per step message, the next
// step decided from the page's result, and the way out of the wizard.
#include "../link/AdapterList.h"
#include "../link/EngineWire.h"
#include "../link/ProjectorThreads.h"
#include "../wizard/ProjectorConnection501.h"
#include "../wizard/ProjectorConnection503.h"
#include "../wizard/ProjectorConnection505.h"
#include "../wizard/ProjectorConnection506.h"
#include "../wizard/ProjectorConnection508.h"
#include "../wizard/ProjectorConnection509.h"
#include "DottedAddress.h"
#include "Messages.h"
#include "Orbicast5Dlg.h"
#include <cstring>

namespace {
const UINT kTimerConnectWatchdog = 500;
const UINT kWatchdogMs = 60000;
const size_t kMaxTargets = 12;
const UINT kSkinIndicatorIdle = 198;

// The quadrant states are 4 to 7, alone or with bit 0x80 set: 5 and 0x85 both pass, 3 and 0x88 do
// not.
bool IsQuadrantState(int state) { return (state >= 4 && state <= 7) || (state >= 0x84 && state <= 0x87); }

bool InList(const CAddressList& list, const std::string& address) {
    for (const std::string& a : list)
        if (a == address) return true;
    return false;
}

// Compared as IPv4 values, as the step's current-connection test does.
bool InListAsValue(const CAddressList& list, DWORD address) {
    for (const std::string& a : list) {
        DWORD v = 0;
        if (ParseDottedAddress(a, &v) && v == address) return true;
    }
    return false;
}
}  // namespace

// TRUE means the message was a wizard step and is dealt with; FALSE leaves it to the caller. A
// page handler runs its page to the end and asks for a further step by posting its message, so one
// page is off the stack before the next opens.
BOOL COrbicast5Dlg::OnWizardStep(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PJT_CONNECT_501: OnPjtConnect501(wParam, lParam); return TRUE;
    case WM_PJT_CONNECT_502: OnPjtConnect502(wParam, lParam); return TRUE;
    case WM_PJT_CONNECT_503: OnPjtConnect503(wParam, lParam); return TRUE;
    case WM_PJT_CONNECT_504: OnPjtConnect504(wParam, lParam); return TRUE;
    case WM_PJT_CONNECT_505: OnPjtConnect505(wParam, lParam); return TRUE;
    case WM_PJT_CONNECT_506: OnPjtConnect506(wParam, lParam); return TRUE;
    case WM_PJT_CONNECT_507: OnPjtConnect507(wParam, lParam); return TRUE;
    case WM_PJT_CONNECT_508: return TRUE;  // the connecting panel is modeless
    case WM_PJT_CONNECT_509: OnPjtConnect509(wParam, lParam); return TRUE;
    case WM_PJT_CONNECT_MESSAGE: OnPjtConnectMessage(wParam, lParam); return TRUE;
    default: return FALSE;
    }
}

// The bound keeps the index inside the 32 adapter entries. TakeCurrentConnection casts an index of
// -1 to WORD, which gives 65535, and that counts as not wireless here.
BOOL COrbicast5Dlg::IsCurrentAdapterWireless() {
    return m_nCurrentAdapter < 32 && m_AdapterInfo[m_nCurrentAdapter].bWireless ? TRUE : FALSE;
}

// A button that is still enabled is left alone; only a disabled one has its state and text colour
// reset before it is enabled.
void COrbicast5Dlg::EnableAfterWizard(CBitmapBtn& button) {
    if (!button.m_hWnd || ::IsWindowEnabled(button.m_hWnd)) return;
    button.m_nState = 0;
    button.m_crText = 0;
    ::EnableWindow(button.m_hWnd, TRUE);
}

// The way out for page results that their step does not act on. With m_nConnectState 1 only
// buttons are restored; in any other state the indicator also returns to its idle picture and the
// tray icon is updated.
void COrbicast5Dlg::LeaveWizard() {
    m_bWizardActive = 0;
    EnableAfterWizard(m_btnConnect);
    EnableAfterWizard(m_btnOption);
    if (m_nConnectState == 1) {
        EnableAfterWizard(m_btnWeb);
        return;
    }
    m_nIndicatorState = 1;
    if (m_btnIndicator.m_hWnd) {
        HBITMAP idle = SkinBitmap(kSkinIndicatorIdle);
        m_btnIndicator.m_hBmpNormal = m_btnIndicator.m_hBmpPressed = idle;
        m_btnIndicator.m_hBmpHover = m_btnIndicator.m_hBmpDisabled = idle;
        m_btnIndicator.SetToolTipText("");
        ::InvalidateRect(m_btnIndicator.m_hWnd, nullptr, TRUE);
    }
    UpdateTrayIcon();
}

// Stores what to show and posts the message step, which runs after the current handler has
// returned. A negative detail leaves the earlier m_nMessageDetail in place.
void COrbicast5Dlg::ShowMessageKind(int kind, int detail) {
    m_nMessageID = kind;
    if (detail >= 0) m_nMessageDetail = (BYTE)detail;
    PostMessage(WM_PJT_CONNECT_MESSAGE, 0, 0);
}

void COrbicast5Dlg::EndWizard() {
    m_bWizardActive = 0;
    UpdateButtonStates();
}

void COrbicast5Dlg::SetConnectWatchdog() { SetTimer(kTimerConnectWatchdog, kWatchdogMs); }

// Refuses while a moderator other than this side is present, unless m_bStopByModerator is set.
// TRUE means message 21 is already posted, so the caller has only to return.
BOOL COrbicast5Dlg::ModeratorRefusal() {
    if (m_bModeratorPresent != 1 || m_bModeratorIsSelf != 0 || m_bStopByModerator != 0) return FALSE;
    ShowMessageKind(21);
    return TRUE;
}

// The last checks before connecting, in order: open sessions, a wireless link to another network,
// then the history key. The first that applies ends the gate without connecting. Page 502 passes
// 2006 and 2005, so open sessions set m_nConnectRoute to 2006 and another network sets it to 2005;
// a negative sessionsRoute keeps the route as it is.
void COrbicast5Dlg::ConnectGate(int sessionsRoute, int otherNetworkRoute, BOOL historyKeyCheck) {
    BOOL wireless = IsCurrentAdapterWireless();
    if (wireless && !m_bWzcStopped) WlanInit();
    int mode = 0;
    if (!m_arrSessionInfo.empty()) {
        if (sessionsRoute >= 0) m_nConnectRoute = sessionsRoute;
        ShowMessageKind(14, (BYTE)GetSwitcherMixKind());
        return;
    }
    if (wireless && IsAdapterConnected()) {
        // A matching SSID turns mode from 0 to 255. A failed query is treated like another
        // network.
        char ssid[33] = {0};
        if (GetConnectedSSID(ssid) && m_strSSID == ssid) {
            mode = 255;
        } else {
            m_nConnectRoute = otherNetworkRoute;
            ShowMessageKind(4, GetTargetsSwitcherFlag());
            return;
        }
    }
    if (historyKeyCheck && HistoryKeyCheck()) return;
    SetConnectWatchdog();
    ConnectFunction(wireless, mode);
}

// The common frame of the steps: watchdog off, trace, the page, its result traced.
int COrbicast5Dlg::StepFrame(int step, WPARAM wParam, LPARAM lParam, const std::function<INT_PTR()>& runPage) {
    // A page may stay open longer than the 60 seconds, and the timer would fire through its
    // message loop. The result handlers set the watchdog again when they start connecting.
    KillTimer(kTimerConnectWatchdog);
    TraceFormat(255, "Function : COrbicast5Dlg::OnPjtConnect%d(%ld, %ld)", step, (long)wParam, (long)lParam);
    int result = (int)runPage();
    TraceFormat(255, step == 502 ? "DLG Return :  %d" : "DLG Return : %d", result);
    return result;
}

void COrbicast5Dlg::OnPjtConnect501(WPARAM wParam, LPARAM lParam) {
    OnPage501Result(StepFrame(501, wParam, lParam, [this] {
        CProjectorConnection501 page(this);
        return page.DoModal();
    }));
}

// Only 7 goes on; any other result closes the wizard.
void COrbicast5Dlg::OnPage501Result(int result) {
    if (result == 7) return OnConnectMethodChosen();
    m_bWizardActive = 0;
    UpdateButtonStates();
}

// One page per step; a page that is not there ends as its close box would.
INT_PTR COrbicast5Dlg::RunMethodPage(int page) {
    switch (page) {
    case 502: return RunWirelessSettingsPage();
    case 503: return RunPage503();
    case 504: return RunManualWirelessPage();
    case 505: return RunPage505();
    case 506: return RunPage506();
    case 507: return RunPage507();
    default: return 0;
    }
}

INT_PTR COrbicast5Dlg::RunPage503() {
    CProjectorConnection503 page(this);
    return page.DoModal();
}

INT_PTR COrbicast5Dlg::RunPage505() {
    CProjectorConnection505 page(this);
    return page.DoModal();
}

INT_PTR COrbicast5Dlg::RunPage506() {
    CProjectorConnection506 page(this);
    page.m_dwGivenPCAddress = m_dwGivenPCAddress;
    page.m_dwGivenPCMask = m_dwGivenPCMask;
    return page.DoModal();
}

INT_PTR COrbicast5Dlg::RunPage507() {
    CProjectorConnection507 page(this);
    return page.DoModal();
}

void COrbicast5Dlg::OnPjtConnect502(WPARAM wParam, LPARAM lParam) {
    OnPage502Result(StepFrame(502, wParam, lParam, [this] { return RunMethodPage(502); }), TRUE);
}

void COrbicast5Dlg::OnPjtConnect503(WPARAM wParam, LPARAM lParam) {
    OnPage502Result(StepFrame(503, wParam, lParam, [this] { return RunMethodPage(503); }), FALSE);
}

// Shared by 502 and 503: 5 goes back to the first page, 7 goes on to connect, anything else
// leaves. The moderator test runs ahead of the one for an empty target list, so a refusal is shown
// even with no target.
void COrbicast5Dlg::OnPage502Result(int result, BOOL emptyTest) {
    if (result == 5) {
        m_bWizardReenter = 1;
        PostMessage(WM_PJT_CONNECT_501, 0, 0);
        return;
    }
    if (result != 7) return LeaveWizard();
    if (ModeratorRefusal()) return;
    if (emptyTest && m_arrConnectTarget.empty()) return LeaveWizard();
    ConnectGate(2006, 2005);
}

void COrbicast5Dlg::OnPjtConnect504(WPARAM wParam, LPARAM lParam) {
    OnPage504Result(StepFrame(504, wParam, lParam, [this] { return RunMethodPage(504); }));
}

void COrbicast5Dlg::OnPage504Result(int result) {
    if (result == 4) {
        PostMessage(WM_PJT_CONNECT_505, 0, 0);
    } else if (result == 5) {
        m_bWizardReenter = 1;
        PostMessage(WM_PJT_CONNECT_501, 0, 0);
    } else {
        LeaveWizard();
    }
}

void COrbicast5Dlg::OnPjtConnect505(WPARAM wParam, LPARAM lParam) {
    OnPage505Result(StepFrame(505, wParam, lParam, [this] { return RunMethodPage(505); }));
}

// Back means 504 on a wireless adapter and 501 on any other. For 7 the session test comes first,
// so open sessions give message 14 even with too many targets; 12 targets still pass, 13 give
// message 15.
void COrbicast5Dlg::OnPage505Result(int result) {
    if (result == 5) {
        m_bWizardReenter = 1;
        PostMessage(IsCurrentAdapterWireless() ? WM_PJT_CONNECT_504 : WM_PJT_CONNECT_501, 0, 0);
        return;
    }
    if (result != 7) return LeaveWizard();
    if (ModeratorRefusal()) return;
    if (!m_arrSessionInfo.empty()) {
        ShowMessageKind(14, (BYTE)GetSwitcherMixKind());
        return;
    }
    if (m_arrConnectTarget.size() > kMaxTargets) {
        ShowMessageKind(15, (BYTE)GetSwitcherMixKind());
        return;
    }
    ConnectGate(-1, 5003);
}

void COrbicast5Dlg::OnPjtConnect506(WPARAM wParam, LPARAM lParam) {
    // The connecting panel is hidden while the page is up; result 1 shows it again before
    // connecting.
    OnPage506Result(StepFrame(506, wParam, lParam, [this] {
        if (m_pConnection508 && m_pConnection508->m_hWnd && m_pConnection508->IsWindowVisible())
            m_pConnection508->ShowWindow(SW_HIDE);
        return RunMethodPage(506);
    }));
}

// 1 connects with mode 2 unless a moderator forbids it. 2 returns to 505 only for route 5505 and
// otherwise closes the wizard. 10 opens page 507, whose 9 leads back here.
void COrbicast5Dlg::OnPage506Result(int result) {
    switch (result) {
    case 1:
        if (ModeratorRefusal()) return;
        if (m_pConnection508 && m_pConnection508->m_hWnd && !m_pConnection508->IsWindowVisible()) {
            CenterOnMainWindow(m_pConnection508->m_hWnd);
            m_pConnection508->ShowWindow(SW_SHOW);
        }
        SetConnectWatchdog();
        ConnectFunction(IsCurrentAdapterWireless(), 2);
        return;
    case 2:
        if (m_nConnectRoute == 5505) {
            m_bWizardReenter = 1;
            PostMessage(WM_PJT_CONNECT_505, 0, 0);
            return;
        }
        m_bWizardActive = 0;
        UpdateButtonStates();
        return;
    case 10: PostMessage(WM_PJT_CONNECT_507, 0, 0); return;
    default: LeaveWizard(); return;
    }
}

void COrbicast5Dlg::OnPjtConnect507(WPARAM wParam, LPARAM lParam) {
    OnPage507Result(StepFrame(507, wParam, lParam, [this] { return RunMethodPage(507); }));
}

void COrbicast5Dlg::OnPage507Result(int result) {
    switch (result) {
    case 3:
        SetConnectWatchdog();
        ConnectFunction(IsCurrentAdapterWireless(), 2);
        return;
    case 9: PostMessage(WM_PJT_CONNECT_506, 0, 0); return;
    case 11:
        ShowMessageKind(13);
        return;
    case 12:
        ShowMessageKind(6);
        return;
    default: LeaveWizard(); return;
    }
}

// Half the difference in size is added to the main window's corner: a main window from 100 to 900
// and a panel 300 wide give x = 100 + (800 - 300) / 2 = 350. A wider panel starts left of the main
// window.
void COrbicast5Dlg::CenterOnMainWindow(HWND window) {
    RECT self, base;
    if (!::GetWindowRect(window, &self) || !::GetWindowRect(m_hWnd, &base)) return;
    int x = base.left + ((base.right - base.left) - (self.right - self.left)) / 2;
    int y = base.top + ((base.bottom - base.top) - (self.bottom - self.top)) / 2;
    ::SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL COrbicast5Dlg::GetCurrentAddress2(const char* key, DWORD projectorAddress, DWORD projectorMask, DWORD* address,
                                       DWORD* mask) {
    TraceFormat(255, "Function : COrbicast5Dlg::GetCurrentAddress2(%s, %ld, %ld)", key, (long)projectorAddress,
          (long)projectorMask);
    *address = 0;
    *mask = 0;
    CAdapterList list;
    const IP_ADAPTER_INFO* adapter = list.Find(key, false);
    if (!adapter) return FALSE;
    for (const IP_ADDR_STRING* s = &adapter->IpAddressList; s; s = s->Next) {
        DWORD a = 0, m = 0;
        if (!ParseDottedAddress(s->IpAddress.String, &a) || !ParseDottedAddress(s->IpMask.String, &m)) continue;
        if ((a & m) == (projectorAddress & projectorMask)) {
            *address = a;
            *mask = m;
            return TRUE;
        }
    }
    return FALSE;
}

// The targets of the attempt that ended neither failed, cancelled nor
// unreached, and are not marked no-Connect.
std::vector<size_t> COrbicast5Dlg::RemainingTargets() {
    // The result holds indexes taken from a snapshot, so they are good only while
    // m_arrConnectTarget is unchanged.
    std::vector<size_t> out;
    std::vector<stConnectIpData> targets = m_arrConnectTarget.Snapshot();
    for (size_t i = 0; i < targets.size(); ++i) {
        DWORD a = targets[i].dwProjectorAddress;
        if (targets[i].bNoConnect == 1 || InListAsValue(m_arrFailedAddress, a) ||
            InListAsValue(m_arrCancelledAddress, a) || InListAsValue(m_arrTimeoutAddress, a))
            continue;
        out.push_back(i);
    }
    return out;
}

void COrbicast5Dlg::TakeCurrentConnection(const stConnectIpData& t) {
    // Goes in first because IsCurrentAdapterWireless reads it further down, where it decides
    // whether the wireless fields are filled or cleared.
    m_nCurrentAdapter = (WORD)t.nAdapterIndex;
    m_strProjectorAddress = FormatDottedAddress(t.dwProjectorAddress);
    m_strProjectorSubnetMask = FormatDottedAddress(t.dwProjectorSubnetMask);
    const char* key = t.nAdapterIndex >= 0 && t.nAdapterIndex < 32 ? m_AdapterInfo[t.nAdapterIndex].szKey : "";
    DWORD address = 0, mask = 0;
    // If no address shares the projector's subnet, GetCurrentAddress supplies one instead.
    if (!GetCurrentAddress2(key, t.dwProjectorAddress, t.dwProjectorSubnetMask, &address, &mask))
        GetCurrentAddress(key, &address, &mask);
    m_strPCAddress = FormatDottedAddress(address);
    m_strPCSubnetMask = FormatDottedAddress(mask);
    m_strAuthPassword = t.szConnectPassword;
    if (IsCurrentAdapterWireless()) {
        m_nNetworkType = t.nNetworkType;
        m_strSSID = t.szSSID;
        m_strBSSID = t.szBSSID;
        m_nEncryption = t.nSecurity;
        m_strNetworkKey = t.szKey;
    } else {
        m_nNetworkType = -1;
        m_strSSID.clear();
        m_strBSSID.clear();
        m_nEncryption = -1;
        m_strNetworkKey.clear();
    }
    WriteHistoryFile();
}

void COrbicast5Dlg::OnPjtConnect509(WPARAM wParam, LPARAM lParam) {
    OnPage509Result(StepFrame(509, wParam, lParam, [this] {
        BeforePage509();
        CProjectorConnection509 page(this);
        INT_PTR result = page.DoModal();
        // The page is a local object, so the member must not point to it once this returns.
        m_pConnection509 = nullptr;
        return result;
    }));
}

// With several sessions, those in a quadrant are told to stop. A single target left by
// RemainingTargets becomes the current connection; with none or several the current values stay.
void COrbicast5Dlg::BeforePage509() {
    m_bConnecting = 0;
    if (m_arrSessionInfo.size() > 1) {
        for (const stSessionInfo& s : m_arrSessionInfo)
            if (IsQuadrantState(s.nState)) SendEngineCommand(EngineStopCommand(s.szAddress));
    }
    HideConnectingPanel();
    m_arrExpectedDisconnect.clear();
    std::vector<size_t> remaining = RemainingTargets();
    if (remaining.size() == 1) TakeCurrentConnection(m_arrConnectTarget[remaining[0]]);
    if (m_arrSessionInfo.size() == 1) SendEngineCommand(EngineSetConfCtrlCommand(0, m_arrSessionInfo[0].szAddress));
}

void COrbicast5Dlg::OnPage509Result(int result) {
    // Ended by the end of a dialog below it: as its close box.
    if (result < 0) result = 0;
    m_bWizardActive = 0;
    switch (result) {
    case 0: UpdateButtonStates(); break;
    case 13: StartDisplay(); break;
    case 113:
        RegisterMyConnection();
        StartDisplay();
        break;
    case 100:
        RegisterMyConnection();
        UpdateButtonStates();
        break;
    default: break;
    }
}

void COrbicast5Dlg::StartDisplay() {
    if (m_bExiting) return;
    if (m_arrSessionInfo.size() > 1 && m_nDisplayMode != 1) {
        std::vector<stSessionInfo> sessions = m_arrSessionInfo;
        for (const stSessionInfo& s : sessions) {
            if (!IsQuadrantState(s.nState)) continue;
            DWORD address = 0;
            ParseDottedAddress(s.szAddress, &address);
            SendMessage(WM_MULTIPROJECTOR_4PC_TO_1PC, (WPARAM)s.nIndex, (LPARAM)address);
        }
        m_nDisplayMode = 1;
        m_nDisplayPosition = 1;
    }
    int k = 0;
    for (const stConnectIpData& t : m_arrConnectTarget.Snapshot()) {
        std::string address = FormatDottedAddress(t.dwProjectorAddress);
        if (InList(m_arrTimeoutAddress, address) || InList(m_arrFailedAddress, address) ||
            InList(m_arrCancelledAddress, address) || t.byDisplay != 1 || k >= (int)kMaxTargets)
            continue;
        if (StartShowDisplay(k, address)) ++k;
    }
    m_bPlayFromPanel = m_arrSessionInfo.size() > 1 && k == 1 ? 1 : 0;
}
