// The wizard's message step: the message page for m_nMessageID, then the
// action its answer asks for.
#include "../link/ProjectorThreads.h"
#include "../wizard/MessageLines.h"
#include "../wizard/ProjectorConnectionMessage.h"
#include "DottedAddress.h"
#include "MessageCatalog.h"
#include "Messages.h"
#include "Orbicast5Dlg.h"

namespace {
const UINT kTimerConnectWatchdog = 500;
const size_t kMaxTargets = 12;
enum Answer { kClosed = 0, kYes = 1, kNo = 2, kOK = 3 };

bool InList(const CAddressList& list, const std::string& address) {
    for (const std::string& a : list)
        if (a == address) return true;
    return false;
}

// The kinds whose page shows OK alone: their close box answers OK.
bool IsOKOnlyKind(int kind) {
    // The listed kinds keep a closed page distinct from OK. Kind 9 gives true; kinds 4 and 24 give
    // false, 24 because it lies outside 0 to 23.
    switch (kind) {
    case 0: case 1: case 4: case 14: case 15: case 16: case 17: return false;
    default: return kind >= 0 && kind <= 23;
    }
}
}  // namespace

void COrbicast5Dlg::OnPjtConnectMessage(WPARAM wParam, LPARAM lParam) {
    TraceFormat(255, "Function : COrbicast5Dlg::OnPjtConnectMessage(%ld, %ld), MessageID : %d", (long)wParam,
                (long)lParam, m_nMessageID);
    if (m_bMessagePageOpen && m_nMessagePageKind == 9 && m_nMessageID == 10 && m_pMessagePage)
        m_pMessagePage->SendMessage(WM_MESSAGEPAGE_END, 0, 0);
    const int kind = m_nMessageID;
    // A page that ends the attempt or asks how it goes on stops its watchdog.
    if (kind == 3 || kind == 9 || kind == 15 || kind == 20)
        KillTimer(kTimerConnectWatchdog);
    int answer;
    {
        CProjectorConnectionMessage page(this);
        page.m_nMessageID = kind;
        page.m_nMessageDetail = m_nMessageDetail;
        m_bMessagePageOpen = 1;
        answer = (int)page.DoModal();
        m_bMessagePageOpen = 0;
        TraceFormat(255, "DLG Return : %ld", (long)answer);
    }
    // The answer is to the page's own kind; a kind-9 page ended for a kind 10
    // over it is answered as kind 10.
    OnMessageAnswer(kind == 9 && m_nMessageID == 10 ? 10 : kind, answer);
}

void COrbicast5Dlg::BackToStartPage() {
    m_bWizardReenter = 1;
    PostMessage(WM_PJT_CONNECT_501, 0, 0);
}

void COrbicast5Dlg::OnMessageAnswer(int kind, int answer) {
    // A page the exit ended starts nothing.
    if (m_bExiting) return;
    // A page ended by the end of a dialog below it (-1) was closed.
    if (answer < 0) answer = kClosed;
    if (answer == kClosed && IsOKOnlyKind(kind)) answer = kOK;
    switch (kind) {
    case 0:
        KillTimer(kTimerConnectWatchdog);
        SetConnectWatchdog();
        return;
    case 1:
        KillTimer(kTimerConnectWatchdog);
        if (answer != kYes) return BackToStartPage();
        if (ModeratorRefusal()) return;
        return EnableAdapterAndResume();
    case 2: case 5: case 7:
        KillTimer(kTimerConnectWatchdog);
        if (answer == kOK) BackToStartPage();
        return;
    case 3:
        KillTimer(kTimerConnectWatchdog);
        if (answer == kOK) EndWizard();
        return;
    case 4:
        KillTimer(kTimerConnectWatchdog);
        // Closing the question answers No: the wizard must not stay active with nothing open.
        if (answer != kYes) return BackToStartPage();
        if (ModeratorRefusal()) return;
        DisconnectWirelessLAN();
        if (m_nConnectRoute == 4003 && HistoryKeyCheck()) return;
        SetConnectWatchdog();
        ConnectFunction(IsCurrentAdapterWireless(), 0);
        return;
    case 6: case 13:
        KillTimer(kTimerConnectWatchdog);
        if (answer != kOK) return;
        m_bWizardReenter = 1;
        PostMessage(WM_PJT_CONNECT_507, 0, 0);
        return;
    case 8: case 22: case 23:
        if (answer == kOK) UpdateButtonStates();
        return;
    case 9:
        KillTimer(kTimerConnectWatchdog);
        if (answer == kOK) PartialSuccessCheck();
        return;
    case 10:
        KillTimer(kTimerConnectWatchdog);
        if (answer == kOK) EndWizard();
        m_bMaxConnectionError = 0;
        return;
    case 14:
        KillTimer(kTimerConnectWatchdog);
        if (answer == kYes) {
            if (ModeratorRefusal()) return;
            return DisconnectAndResume();
        }
        if (answer == kNo) {
            if (ModeratorRefusal()) return;
            return AddToConnection();
        }
        EndWizard();
        return;
    case 15:
        KillTimer(kTimerConnectWatchdog);
        if (answer != kYes) return EndWizard();
        if (ModeratorRefusal()) return;
        m_btnDisconnect.CallClickHandler();
        ::Sleep(2000);
        if (IsCurrentAdapterWireless() && !m_bWzcStopped) WlanInit();
        // The attempt's arrays, timers and threads hold 12 targets.
        while (m_arrConnectTarget.size() > kMaxTargets) m_arrConnectTarget.RemoveAt(m_arrConnectTarget.size() - 1);
        SetConnectWatchdog();
        ConnectFunction(IsCurrentAdapterWireless(), 0);
        return;
    case 16: case 17: {
        if (answer != kYes || ModeratorRefusal() || m_arrSessionInfo.size() != 1) return;
        const char* address = m_arrSessionInfo[0].szAddress;
        if ((kind == 16 ? SetSlideshowStop(address) : SetInputLAN(address)) == 1) m_btnStart.CallClickHandler();
        return;
    }
    case 20: case 21:
        if (kind == 20) KillTimer(kTimerConnectWatchdog);
        // The wizard ends here: it must not stay active with Connect and Option greyed.
        if (answer == kOK) EndWizard();
        return;
    default: return;  // 11, 12, 18, 19 and unknown kinds
    }
}

// Diverts a wireless attempt to the key prompt when the first target's nSecurity is -2. TRUE means
// the prompt message was posted and the caller must not connect. The route is then already 4502,
// so callers compare m_nConnectRoute before the call.
BOOL COrbicast5Dlg::HistoryKeyCheck() {
    stConnectIpData first{};
    if (!m_arrConnectTarget.GetAt(0, &first) || !IsCurrentAdapterWireless() || first.nSecurity != -2) return FALSE;
    m_bAskSSID = 0;
    m_bAskKey = 1;
    m_bAskSubnetMask = 0;
    m_bAskNetwork = 0;
    m_nGuidanceKind = 255;
    m_bKeyOnlyPrompt = 1;
    m_nConnectRoute = 4502;
    PostMessage(WM_PJT_CONNECT_502, 0, 0);
    return TRUE;
}

void COrbicast5Dlg::EnableAdapterAndResume() {
    if (m_nCurrentAdapter >= 32) return BackToStartPage();
    stAdapterInfo& adapter = m_AdapterInfo[m_nCurrentAdapter];
    if (!EnableAdapter(adapter.szKey)) {
        std::string text = MessageText(1, 221);
        ::MessageBoxA(m_hWnd, text.c_str(), "Orbicast", MB_OK | MB_ICONEXCLAMATION);
        return BackToStartPage();
    }
    adapter.bEnable = 1;
    m_arrEnabledAdapter.push_back(adapter.szKey);
    if (!adapter.bWireless) {
        ::Sleep(m_bVistaOrLater ? 5000 : 2000);
        // Without a link on the wired adapter, the five listed routes move one step, such as 3001
        // to 3002, and message 2 takes over from the resume below.
        if (!IsAdapterConnected()) {
            switch (m_nConnectRoute) {
            case 2001: case 3001: case 4001: case 5001: case 6001: m_nConnectRoute += 1; break;
            default: break;
            }
            ShowMessageKind(2);
            return;
        }
    } else {
        // Waits up to 10 seconds for the adapter, then goes on either way. The unsigned
        // subtraction survives the tick counter's wrap: from 0xFFFFFF00 to 0x00000100 it gives
        // 512.
        for (DWORD start = ::GetTickCount(); !IsAdapterEnable(adapter.szKey) && ::GetTickCount() - start < 10000;)
            ::Sleep(10);
        ::Sleep(m_bVistaOrLater ? 5000 : 2000);
        if (!m_bWzcStopped) WlanInit();
    }
    switch (m_nConnectRoute) {
    case 2001: ResumePasscodeMethod(); return;
    case 3001: case 4001: case 6001: {
        int route = m_nConnectRoute;
        // Route 4001 passes 4004 and 4003 here, the numbers that DisconnectAndResume and message
        // kind 4 test before HistoryKeyCheck.
        ConnectGate(route + 3, route + 2, route == 4001);
        return;
    }
    case 5001: ManualNextPage(); return;
    default: return;
    }
}

void COrbicast5Dlg::DisconnectAndResume() {
    m_btnDisconnect.CallClickHandler();
    ::Sleep(2000);
    if (!m_bWzcStopped && IsCurrentAdapterWireless()) WlanInit();
    if (m_nConnectRoute == 4004 && HistoryKeyCheck()) return;
    SetConnectWatchdog();
    ConnectFunction(IsCurrentAdapterWireless(), 0);
}

void COrbicast5Dlg::AddToConnection() {
    stConnectIpData target{};
    // Several new targets cannot be added: the wizard ends instead of staying active.
    if (m_arrConnectTarget.size() != 1 || !m_arrConnectTarget.GetAt(0, &target)) return EndWizard();
    // The first connected entry that matches decides. The same projector address ends the wizard;
    // a wireless entry with network type 0 on the target's adapter asks message 15, whose Yes
    // disconnects before connecting. With no match the attempt starts.
    for (const stConnectIpData& c : m_arrConnectedTarget.Snapshot()) {
        if (c.dwProjectorAddress == target.dwProjectorAddress) return EndWizard();
        bool adapterWireless = c.nAdapterIndex >= 0 && c.nAdapterIndex < 32 && m_AdapterInfo[c.nAdapterIndex].bWireless;
        if (adapterWireless && c.nNetworkType == 0 && c.nAdapterIndex == target.nAdapterIndex) {
            ShowMessageKind(15, (BYTE)GetSwitcherMixKind());
            return;
        }
    }
    SetConnectWatchdog();
    ConnectFunction(IsCurrentAdapterWireless(), 0);
}

void COrbicast5Dlg::PartialSuccessCheck() {
    if (m_bConnectFailed != 1 || RemainingTargets().empty()) return EndWizard();
    std::vector<stConnectIpData> targets = m_arrConnectTarget.Snapshot();
    std::vector<stConnectIpData> connected = m_arrConnectedTarget.Snapshot();
    size_t slot = 0;
    for (size_t i = 0; i < targets.size() && slot < kMaxTargets; ++i) {
        std::string address = FormatDottedAddress(targets[i].dwProjectorAddress);
        if (InList(m_arrTimeoutAddress, address) || InList(m_arrFailedAddress, address)) continue;
        bool isConnected = false;
        for (const stConnectIpData& c : connected) isConnected = isConnected || c.dwProjectorAddress == targets[i].dwProjectorAddress;
        if (!isConnected) continue;
        if (StartStatusCheck((int)i, address)) ++slot;
    }
    if (!m_arrConnectedTarget.empty()) {
        PostMessage(WM_PJT_CONNECT_509, 0, 0);
        return;
    }
    HideConnectingPanel();
    EndWizard();
}
