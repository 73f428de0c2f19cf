// The start page's Connect: the chosen method turns what the page left into
// the targets of one attempt, then a further page, a message or the start.
#include "../link/EngineWire.h"
#include "../wizard/MethodPanels.h"
#include "../wizard/PasscodeFormat.h"
#include "DottedAddress.h"
#include "Messages.h"
#include "Orbicast5Dlg.h"
#include "StoredValue.h"
#include <cstdio>
#include <cstring>

namespace {
// Indexed by wSubnetClass. Only 0 to 2 are valid, so PasscodeFromAnalysis tests for a value below
// 3 before it reads an entry.
const char* const kClassMask[3] = {"255.0.0.0", "255.255.0.0", "255.255.255.0"};

// The rest is zeroed, but model type and resolution code start at -1 because 0 would read as a
// real value. The picture-shape check skips a target whose resolution code is still -1.
stConnectIpData NewTarget() {
    stConnectIpData t{};
    t.nModelType = -1;
    t.nResolutionCode = -1;
    return t;
}

// Network type and security become -1 and not 0, since 0 is a value both can carry for a wireless
// target.
void ClearWireless(stConnectIpData& t) {
    t.nNetworkType = -1;
    t.szSSID[0] = '\0';
    t.nSecurity = -1;
    t.szKey[0] = '\0';
    t.szBSSID[0] = '\0';
}

// Text that does not parse gives 0, so a caller cannot tell a bad address from a zero one.
DWORD DottedValue(const std::string& text) {
    DWORD v = 0;
    return ParseDottedAddress(text, &v) ? v : 0;
}

// Method value 1 gives 2000 and 4 gives 5000. The methods add their outcome to this base, and the
// passcode and manual paths write their routes as literals such as 2003 or 5504, so the method
// constants and those literals must stay in step.
int RouteBase(int method) { return (method + 1) * 1000; }
}  // namespace

void COrbicast5Dlg::OnConnectMethodChosen() {
    // The refusal comes first, so a refused Connect leaves the route and the targets as they were.
    if (ModeratorRefusal()) return;
    switch (m_nConnectMethod) {
    case kMethodList: return ListMethod();
    case kMethodPasscode: return PasscodeMethod();
    case kMethodProfile:
    case kMethodHistory:
    case kMethodMyConnection: return StoredMethod(m_nConnectMethod);
    case kMethodManual: return ManualMethod();
    default: return LeaveWizard();
    }
}

// The adapter's state for a method: 1 disabled (kind 1), 2 wired without link
// (kind 2), 0 usable.
int COrbicast5Dlg::AdapterProblem() {
    // The index is not checked here. Callers first leave the wizard when m_nCurrentAdapter is 32
    // or more.
    const stAdapterInfo& a = m_AdapterInfo[m_nCurrentAdapter];
    if (!a.bEnable) return 1;
    // A wireless adapter without a link still counts as usable, because its network may be chosen
    // later on the way.
    if (!a.bWireless && !IsAdapterConnected()) return 2;
    return 0;
}

// ---- List ----

void COrbicast5Dlg::ListMethod() {
    m_nConnectRoute = RouteBase(kMethodList);
    std::vector<stConnectIpData> targets = m_arrConnectTarget.Snapshot();
    if (targets.empty()) {
        // With no target checked, Connect can still have work to do: ending the sessions whose
        // rows were unchecked.
        if (!m_arrUncheckedAddress.empty()) DisconnectUncheckedSessions();
        else UpdateButtonStates();
        // Nothing is started: the wizard must not stay active with Connect and Option greyed.
        return LeaveWizard();
    }
    // This path has no passcode. The same fixed pair as in StoredMethod and ManualMethod replaces
    // what an earlier passcode attempt left behind.
    m_strConnectPasscode = "FFFF";
    m_nPasscodeThirdCode = 0xFF;
    m_bFromMyConnection = 0;
    if (targets.size() == 1) {
        stConnectIpData t = targets[0];
        // A single target without a search record ends the wizard, while among several targets
        // such a one just stays as it was.
        if (!CompleteFromSearch(t)) return LeaveWizard();
        m_arrConnectTarget.SetAt(0, t);
        if ((t.dwProjectorAddress & t.dwProjectorSubnetMask) != (t.dwPCAddress & t.dwPCSubnetMask)) {
            // Another subnet: the connect thread changes the PC's address. A stuck attempt must end.
            SetConnectWatchdog();
            ConnectFunction(t.nAdapterIndex >= 0 && t.nAdapterIndex < 32 && m_AdapterInfo[t.nAdapterIndex].bWireless, 0);
            return;
        }
    } else {
        for (size_t i = 0; i < targets.size(); ++i) {
            stConnectIpData t = targets[i];
            // Works on a copy, which is written back only when a record matched. Several targets
            // get no subnet test.
            if (CompleteFromSearch(t)) m_arrConnectTarget.SetAt(i, t);
        }
    }
    StartListModelChecks();
    DisconnectUncheckedSessions();
}

// Fills the target from its search record; false when none matches.
bool COrbicast5Dlg::CompleteFromSearch(stConnectIpData& t) {
    const stDiscData* record = nullptr;
    for (const stDiscData& d : m_arrDiscData) {
        const unsigned char* b = reinterpret_cast<const unsigned char*>(&d.dwAddress);
        char text[16];
        std::snprintf(text, sizeof(text), "%d.%d.%d.%d", b[0], b[1], b[2], b[3]);
        if (DottedValue(text) == t.dwProjectorAddress) {
            record = &d;
            break;
        }
    }
    if (!record) return false;
    t.nAdapterIndex = record->nAdapterIndex;
    // A record may carry an index outside the table of 32 adapters. It is then never used as an
    // index, and the target is treated as wired.
    bool inTable = t.nAdapterIndex >= 0 && t.nAdapterIndex < 32;
    DWORD address = 0, mask = 0;
    GetCurrentAddress(inTable ? m_AdapterInfo[t.nAdapterIndex].szKey : "", &address, &mask);
    t.dwPCAddress = address;
    t.dwPCSubnetMask = mask;
    // No mask is taken from the search record. The projector is assumed to share the mask of the
    // PC's adapter.
    t.dwProjectorSubnetMask = mask;
    if (inTable && m_AdapterInfo[t.nAdapterIndex].bWireless) {
        if (!m_bWzcStopped) WlanInit();
        // The target takes over the network the adapter is on now. These starting values stand for
        // whatever the call does not fill in.
        int encryption = 0, infrastructure = 1;
        char ssid[33] = {0};
        GetCurrentWirelessSettings(t.nAdapterIndex, &encryption, ssid, &infrastructure);
        t.nNetworkType = infrastructure;
        CopyBounded(t.szSSID, sizeof(t.szSSID), ssid);
        t.nSecurity = encryption;
        t.szKey[0] = '\0';
        t.szBSSID[0] = '\0';
    } else {
        ClearWireless(t);
    }
    CopyBounded(t.szName, sizeof(t.szName), record->szName);
    return true;
}

void COrbicast5Dlg::StartListModelChecks() {
    if (RefusedWhileConnectThreadRuns("StartListModelChecks")) return;
    if (m_pConnection508 && m_pConnection508->m_hWnd && !m_pConnection508->IsWindowVisible()) ShowConnectingRows();
    // Must precede StartModelChecks: it clears the stopped flag, and while that flag is set
    // OnModelCheckReported ignores the reports of the checks.
    BeginAttempt();
    {
        // An earlier connect thread's end report is not this attempt's.
        std::lock_guard<std::mutex> hold(m_threadSlotLock);
        ++m_nConnectThreadSerial;
    }
    m_bWatchdogDuringPrompt = 0;
    SetConnectWatchdog();
    StartModelChecks();
}

// Unchecked search rows that are sessions are disconnected, as the user's own disconnect.
void COrbicast5Dlg::DisconnectUncheckedSessions() {
    for (const std::string& address : m_arrUncheckedAddress) {
        for (const stSessionInfo& s : m_arrSessionInfo) {
            if (address != s.szAddress) continue;
            m_bOwnDisconnect = 1;
            // The address is noted as expected before the command goes out. Only the first
            // matching session counts, so an address gets one command, and one without a session
            // gets none.
            m_arrExpectedDisconnect.push_back(address);
            SendEngineCommand(EngineDisconnectCommand(address));
            break;
        }
    }
}

// ---- Passcode ----

stConnectIpData COrbicast5Dlg::PasscodeTarget() {
    // Emptying the list here lets ResumePasscodeMethod run after PasscodeMethod has already added
    // a target, and still end with a single one.
    m_arrConnectTarget.RemoveAll();
    stConnectIpData t = NewTarget();
    t.nAdapterIndex = m_nCurrentAdapter;
    GetCurrentAddress(m_AdapterInfo[m_nCurrentAdapter].szKey, &t.dwPCAddress, &t.dwPCSubnetMask);
    return t;
}

void COrbicast5Dlg::PasscodeMethod() {
    m_nConnectRoute = RouteBase(kMethodPasscode);
    m_bFromMyConnection = 0;
    if (m_nCurrentAdapter >= 32) return LeaveWizard();
    stConnectIpData t = PasscodeTarget();
    if (int problem = AdapterProblem()) {
        // Gives 2001 for a disabled adapter and 2002 for a wired one without link. The target is
        // added although nothing starts yet.
        m_nConnectRoute = 2000 + problem;
        ClearWireless(t);
        m_arrConnectTarget.Add(t);
        ShowMessageKind(problem);
        return;
    }
    PasscodeFromAnalysis(t);
}

void COrbicast5Dlg::ResumePasscodeMethod() {
    if (m_nCurrentAdapter >= 32) return LeaveWizard();
    // Goes on behind the adapter test, so a problem already shown to the user is not raised a
    // second time.
    PasscodeFromAnalysis(PasscodeTarget());
}

void COrbicast5Dlg::PasscodeFromAnalysis(stConnectIpData t) {
    stPasscodeInfo p{};
    if (!AnalyzePasscode(&p)) {
        m_nConnectRoute = 2003;
        ShowMessageKind(5);
        return;
    }
    bool wireless = IsCurrentAdapterWireless() != FALSE;
    // Exactly one of the two flags set means the passcode describes a wireless network, which a
    // wired adapter cannot join. Both set or both clear may go on over a wire.
    if (!wireless && ((p.wFlagA == 1 && p.wFlagB == 0) || (p.wFlagA == 0 && p.wFlagB == 1))) {
        m_nConnectRoute = 2004;
        ClearWireless(t);
        m_arrConnectTarget.Add(t);
        // Groups the codes as PasscodeNetwork does for its guidance: 1 to 3 give 0, 5 gives 1, the
        // rest 0xFF.
        int detail = p.wSSIDCode >= 1 && p.wSSIDCode <= 3 ? 0 : p.wSSIDCode == 5 ? 1 : 0xFF;
        ShowMessageKind(7, detail);
        return;
    }
    m_nPasscodeThirdCode = (BYTE)p.wThirdCode;
    // Only the last four characters are sent on: "ABCDEFGH" gives "EFGH". A shorter passcode is
    // used whole.
    m_strConnectPasscode = m_strPasscode.size() >= 4 ? m_strPasscode.substr(m_strPasscode.size() - 4) : m_strPasscode;
    char address[16];
    std::snprintf(address, sizeof(address), "%d.%d.%d.%d", p.byAddress[0], p.byAddress[1], p.byAddress[2],
                  p.byAddress[3]);
    m_strProjectorAddress = address;
    t.dwProjectorAddress = DottedValue(m_strProjectorAddress);
    if (p.wSubnetClass < 3) {
        m_strProjectorSubnetMask = kClassMask[p.wSubnetClass];
        m_bAskSubnetMask = 0;
    } else if (!wireless) {
        // The passcode leaves the mask open. A wired adapter has nothing else to ask, so page 503
        // takes over with the target's mask still 0, while a wireless one asks for it together
        // with the network on page 502.
        m_nConnectRoute = 2503;
        ClearWireless(t);
        m_arrConnectTarget.Add(t);
        PostMessage(WM_PJT_CONNECT_503, 0, 0);
        return;
    } else {
        m_strProjectorSubnetMask = "0.0.0.0";
        m_bAskSubnetMask = 1;
    }
    t.dwProjectorSubnetMask = m_bAskSubnetMask ? 0 : DottedValue(m_strProjectorSubnetMask);
    if (!wireless) {
        ClearWireless(t);
        m_arrConnectTarget.Add(t);
        return ConnectGate(2006, 2005);
    }
    // The passcode tells nothing about the network here, so type and name are both asked for, with
    // type 1 as the starting choice.
    if (p.wFlagA == 0 && p.wFlagB == 0) {
        m_bAskNetwork = 1;
        m_nNetworkType = 1;
        m_nConnectRoute = 2502;
        ClearWireless(t);
        t.nNetworkType = 1;
        m_arrConnectTarget.Add(t);
        if (!m_bWzcStopped) WlanInit();
        m_bAskSSID = 1;
        m_nGuidanceKind = 255;
        m_bKeyOnlyPrompt = 0;
        PostMessage(WM_PJT_CONNECT_502, 0, 0);
        return;
    }
    // Has to run before the target is filled: it decides m_bAskSSID, on which both the copying of
    // the name and the choice of page 502 depend.
    PasscodeNetwork(p);
    m_nEncryption = p.wFlagC == 1 ? 1 : 0;
    m_bAskKey = p.wFlagC == 1 ? 1 : 0;
    ClearWireless(t);
    t.nNetworkType = m_nNetworkType;
    if (!m_bAskSSID) CopyBounded(t.szSSID, sizeof(t.szSSID), m_strSSID);
    // -2 marks a key that is still to be given, and 0 a network without encryption.
    t.nSecurity = m_bAskKey ? -2 : 0;
    m_arrConnectTarget.Add(t);
    if (m_bAskSSID || m_bAskKey || m_bAskSubnetMask) {
        m_bAskNetwork = 0;
        m_nConnectRoute = 2502;
        if (!m_bWzcStopped) WlanInit();
        m_bKeyOnlyPrompt = 0;
        PostMessage(WM_PJT_CONNECT_502, 0, 0);
        return;
    }
    ConnectGate(2006, 2005);
}

// The passcode's network type and name, and whether page 502 asks for the name.
void COrbicast5Dlg::PasscodeNetwork(const stPasscodeInfo& p) {
    auto ask = [this] {
        m_strSSID.clear();
        m_bAskSSID = 1;
        m_nGuidanceKind = 255;
    };
    auto preset = [this](int entry, int guidance) {
        m_strSSID = m_strDefaultSSID[entry];
        m_bAskSSID = 0;
        m_nGuidanceKind = guidance;
    };
    // m_strDefaultSSID: Default1 to Default5, then Default_SAP.
    if (p.wFlagA == 0) {
        // wFlagB is not 0 at this point, since the caller has already handled both flags being 0.
        m_nNetworkType = 2;
        if (p.wSSIDCode == 0) preset(5, 255);
        else ask();
        return;
    }
    m_nNetworkType = p.wFlagB;
    switch (p.wSSIDCode) {
    case 0: preset(0, 255); break;
    case 1: preset(1, 0); break;
    case 2: preset(2, 0); break;
    case 3: preset(3, 0); break;
    // Entry and code part here: code 4 has no preset name, so code 5 uses entry 4.
    case 5: preset(4, 1); break;
    default: ask(); break;  // 4, and 7, which names no network: the user gives it
    }
}

// ---- Profile, History, My Connection ----

void COrbicast5Dlg::StoredMethod(int method) {
    int base = RouteBase(method);
    m_nConnectRoute = base;
    m_strConnectPasscode = "FFFF";
    m_nPasscodeThirdCode = 0xFF;
    m_bFromMyConnection = method == kMethodMyConnection ? 1 : 0;
    // Emptied before the adapter test, so that leaving the wizard keeps no target of an earlier
    // attempt.
    m_arrConnectTarget.RemoveAll();
    // A profile whose adapter is not in the table names no adapter to use.
    if (m_nCurrentAdapter >= 32) return LeaveWizard();
    stConnectIpData t = NewTarget();
    t.dwProjectorAddress = DottedValue(m_strProjectorAddress);
    t.dwProjectorSubnetMask = DottedValue(m_strProjectorSubnetMask);
    t.dwPCAddress = DottedValue(m_strPCAddress);
    t.dwPCSubnetMask = DottedValue(m_strPCSubnetMask);
    t.nAdapterIndex = m_nCurrentAdapter;
    // A history entry gets no password. If the projector asks for one, OnModelCheckReported finds
    // the field empty and prompts.
    if (method != kMethodHistory) CopyBounded(t.szConnectPassword, sizeof(t.szConnectPassword), m_strAuthPassword);
    if (IsCurrentAdapterWireless()) {
        t.nNetworkType = m_nNetworkType;
        CopyBounded(t.szSSID, sizeof(t.szSSID), m_strSSID);
        CopyBounded(t.szBSSID, sizeof(t.szBSSID), m_strBSSID);
        t.nSecurity = m_nEncryption;
        CopyBounded(t.szKey, sizeof(t.szKey), m_strNetworkKey);
    } else {
        ClearWireless(t);
    }
    m_arrConnectTarget.Add(t);
    if (int problem = AdapterProblem()) {
        // With a base of 3000, an adapter without link gives route 3002. The gate's routes 3003
        // and 3004 follow on from there.
        m_nConnectRoute = base + problem;
        ShowMessageKind(problem);
        return;
    }
    ConnectGate(base + 4, base + 3, method == kMethodHistory);
}

// ---- Manual ----

void COrbicast5Dlg::ManualMethod() {
    m_nConnectRoute = RouteBase(kMethodManual);
    m_strConnectPasscode = "FFFF";
    m_nPasscodeThirdCode = 0xFF;
    m_bFromMyConnection = 0;
    if (m_nCurrentAdapter >= 32) return LeaveWizard();
    if (int problem = AdapterProblem()) {
        m_nConnectRoute = 5000 + problem;
        ShowMessageKind(problem);
        return;
    }
    ManualNextPage();
}

// Wireless settings first (page 504) on a wireless adapter, else the addresses (page 505).
void COrbicast5Dlg::ManualNextPage() {
    if (IsCurrentAdapterWireless()) {
        if (!m_bWzcStopped) WlanInit();
        // Page 504 starts from empty settings, so an earlier attempt's name and key are not
        // carried into this one.
        m_strSSID.clear();
        m_nEncryption = 0;
        m_strNetworkKey.clear();
        m_nNetworkType = 0;
        m_nConnectRoute = 5504;
        PostMessage(WM_PJT_CONNECT_504, 0, 0);
        return;
    }
    m_nConnectRoute = 5505;
    PostMessage(WM_PJT_CONNECT_505, 0, 0);
}
