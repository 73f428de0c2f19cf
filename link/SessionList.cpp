// Session and client lists reported by the engine.
#include "../app/DottedAddress.h"
#include "../app/Messages.h"
#include "../app/Orbicast5Dlg.h"
#include "EngineLog.h"
#include "EngineNotifyRules.h"
#include <algorithm>
#include <cstring>

void COrbicast5Dlg::OnUpdateSessionListStart() {
    EngineLog(this, 1, "Recv : UpdateSessionList_Start");
    // A counted lock: the owning thread takes it again without waiting.
    if (m_hSessionListMutex) ::WaitForSingleObject(m_hSessionListMutex, INFINITE);
    // A second "_Start" before an "_End": the last complete list stays the one compared.
    if (!m_bSessionListOpen) m_arrPrevSessionInfo = m_arrSessionInfo;
    m_bSessionListOpen = 1;
    m_arrSessionInfo.clear();
}

void COrbicast5Dlg::OnUpdateSessionList(const std::vector<std::string>& fields) {
    stSessionInfo s;
    std::memset(&s, 0, sizeof(s));
    CopyField(s.szName, TextField(fields, 1));
    s.nNumber = IntField(fields, 2);
    CopyField(s.szAddress, TextField(fields, 3));
    s.nState = IntField(fields, 4);
    s.nIndex = IntField(fields, 5);
    EngineLog(this, 1, "Recv : UpdateSessionList[%d](%s, %d, %s, %d)", s.nIndex, s.szName, s.nNumber, s.szAddress,
              s.nState);
    m_arrSessionInfo.push_back(s);
}

namespace {
// Returns right after the removal, so a second target with the same address stays in the list.
void RemoveFirstTarget(CTargetList& targets, const std::string& address) {
    for (size_t i = 0; i < targets.size(); ++i)
        if (FormatDottedAddress(targets[i].dwProjectorAddress) == address) {
            targets.RemoveAt(i);
            return;
        }
}
}  // namespace

void COrbicast5Dlg::OnUpdateSessionListEnd() {
    // Each complete list is compared once: a repeated "_End" reports nothing again.
    std::vector<std::string> vanished;
    if (m_bSessionListOpen) vanished = VanishedSessions(m_arrPrevSessionInfo, m_arrSessionInfo);
    m_bSessionListOpen = 0;
    for (const std::string& gone : vanished) {
        if (DeleteProjectorRow(gone)) UpdateModeButton();
        RemoveFirstTarget(m_arrConnectedTarget, gone);
        // A session the user disconnected is no failed target: its notice is used up there.
        bool expected = std::find(m_arrExpectedDisconnect.begin(), m_arrExpectedDisconnect.end(), gone) !=
                        m_arrExpectedDisconnect.end();
        PostMessage(m_bConnecting && !expected ? WM_NOTIFY_VOQCONNECT_ERROR : WM_DISCONNECT_PROJECTOR, 0,
                    (LPARAM)AddressValue(gone));
    }
    EngineLog(this, 1, "Recv : UpdateSessionList_End");
    if (m_hSessionListMutex) ::ReleaseMutex(m_hSessionListMutex);

    size_t n = m_arrSessionInfo.size();
    if (n == 0) {
        if (m_bOwnDisconnect) {
            m_nConnectState = 0;
            m_bOwnDisconnect = 0;
        } else {
            m_nConnectState = 2;
        }
        m_nPlayState = 0;
        UpdateButtonStates();
    } else {
        if (n == 1 && IsProjectorListVisible()) {
            HideProjectorList();
            ::EnableWindow(m_hWnd, TRUE);
            BringToForeground();
        }
        m_nConnectState = 1;
        // Connected again: a later loss is reported anew by either kind of report.
        m_bEngineDisconnect = 0;
        m_bEngineLinkError = 0;
        m_nPlayState = PlayStateOf(m_arrSessionInfo, m_bPaused);
        UpdateButtonStates();
        for (const stSessionInfo& s : m_arrSessionInfo) {
            std::string name = s.szName;
            for (const stConnectIpData& t : m_arrConnectedTarget.Snapshot())
                if (FormatDottedAddress(t.dwProjectorAddress) == s.szAddress && name != t.szName) {
                    name = t.szName;
                    break;
                }
            bool showing = IsShowingState(s.nState);
            if (s.nState != 0 && !showing) continue;
            if (!SetProjectorRowIcon(s.szAddress, showing ? 1 : 0)) AddProjectorRow(s.szAddress, name, showing ? 1 : 0);
        }
    }

    for (size_t i = m_arrConnectedTarget.size(); i-- > 0;) {
        std::string address = FormatDottedAddress(m_arrConnectedTarget[i].dwProjectorAddress);
        bool found = false;
        for (const stSessionInfo& s : m_arrSessionInfo)
            if (address == s.szAddress) found = true;
        if (!found) m_arrConnectedTarget.RemoveAt(i);
    }

    if (n == 0) {
        m_bModeratorPresent = 0;
        m_bModeratorIsSelf = 0;
        m_bModerator = 0;
        // What belonged to the sessions ends with the last of them.
        m_bPaused = 0;
        m_bDisconnectAfterModeratorOff = 0;
        m_bModeratorReleased = 0;
        m_arrClientUserName.clear();
        if (IsProjectorListVisible()) {
            HideProjectorList();
            ::EnableWindow(m_hWnd, TRUE);
            BringToForeground();
        }
        if (HasModeratorPanel()) {
            SetModeratorSelectedProjector(-1);
            if (IsModeratorPanelVisible()) {
                HideModeratorPanel();
                ::EnableWindow(m_hWnd, TRUE);
                BringToForeground();
            }
        }
    }
    ApplySoundRules();
}

// m_bSoundSent remembers what the engine was last told, so a command goes out only on a change:
// two updates in a row that both decide "on" send SendSoundCapture(1) once. Nothing is sent unless
// m_bSoundOn is 1.
void COrbicast5Dlg::ApplySoundRules() {
    if (!HasOptionPanel()) return;
    SoundDecision d = DecideSound(m_arrSessionInfo, m_arrConnectedTarget);
    if (d.look != kSoundGroupUnchanged) ShowSoundGroup(d.look);
    if (d.step == kSoundStepOn && m_bSoundOn == 1 && m_bSoundSent == 0) {
        SendSoundCapture(1);
        m_bSoundSent = 1;
    } else if (d.step == kSoundStepOff && m_bSoundOn == 1 && m_bSoundSent == 1) {
        SendSoundCapture(0);
        m_bSoundSent = 0;
    }
}

void COrbicast5Dlg::OnUpdateClientListStart() {
    EngineLog(this, 1, "Recv : UpdateClientList_Start");
    for (auto& list : m_arrClientInfo) list.clear();
}

void COrbicast5Dlg::OnUpdateClientList(const std::vector<std::string>& fields) {
    stClientInfo c;
    std::memset(&c, 0, sizeof(c));
    CopyField(c.szAddress, TextField(fields, 1));
    CopyField(c.szName, TextField(fields, 2));
    c.nState = IntField(fields, 3);
    int index = IntField(fields, 4, -1);
    EngineLog(this, 1, "Recv : UpdateClientList[%d](%s, %s, %d)", index, c.szAddress, c.szName, c.nState);
    // An index outside 0 to 11 is logged but not stored, as there is no list for it.
    if (index >= 0 && index < 12) m_arrClientInfo[index].push_back(c);
}

void COrbicast5Dlg::OnUpdateClientListEnd() {
    EngineLog(this, 1, "Recv : UpdateClientList_End");
    if (HasModeratorPanel()) ModeratorClientListUpdated();
}

// The two reports carry their fields in opposite order: address first with notify, user name first
// without. Both end in the same table, which holds one entry per address.
void COrbicast5Dlg::OnUserName(const std::vector<std::string>& fields, BOOL notify) {
    std::string address, user;
    if (notify) {
        address = AddressNumberField(fields, 1);
        user = TextField(fields, 2);
        EngineLog(this, 1, "Recv : UpdateUserNameNotify(%s, %s, %d)", address.c_str(), user.c_str(),
                  IntField(fields, 3));
    } else {
        user = TextField(fields, 1);
        address = AddressNumberField(fields, 2);
        EngineLog(this, 1, "Recv : UserName(%s, %s)", user.c_str(), address.c_str());
    }
    stClientUserName entry;
    std::memset(&entry, 0, sizeof(entry));
    CopyField(entry.szAddress, address);
    CopyField(entry.szUserName, user);
    bool found = false;
    // A known address has its name replaced in place; only an unknown one adds an entry.
    for (stClientUserName& e : m_arrClientUserName)
        if (std::strcmp(e.szAddress, entry.szAddress) == 0) {
            if (std::strcmp(e.szUserName, entry.szUserName) != 0) std::memcpy(e.szUserName, entry.szUserName, sizeof(e.szUserName));
            found = true;
            break;
        }
    if (!found) m_arrClientUserName.push_back(entry);
    if (HasModeratorPanel()) ModeratorSetClientUserName(address, entry.szUserName, notify);
}
