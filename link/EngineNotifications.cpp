// The engine's notifications other than the list runs.
#include "../app/DottedAddress.h"
#include "../app/Messages.h"
#include "../app/Orbicast5Dlg.h"
#include "EngineLog.h"
#include "EngineNotifyRules.h"
#include <cstdarg>
#include <cstdio>

// Returns before any formatting when logging is off, so a disabled log costs one test. The caller
// owns args and calls va_end itself, as EngineLog does; after this call args has been used up and
// must not be read again.
void EngineLogV(COrbicast5Dlg* dlg, int level, const char* format, va_list args) {
    if (!dlg->m_bLogEnabled) return;
    char line[2048];
    std::vsnprintf(line, sizeof(line), format, args);
    COrbicast5Dlg::WriteLog(line, level, dlg);
}

void EngineLog(COrbicast5Dlg* dlg, int level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    EngineLogV(dlg, level, format, args);
    va_end(args);
}

namespace {
// Texts in an unknown line that mean the engine lost its projector link.
const char* const kConnectionErrorTexts[] = {"Connection reset by peer.", "Software caused connection abort.",
                                              "The connection has been gracefully closed."};

int FindTarget(const CTargetList& targets, DWORD address) { return targets.Find(address); }
}  // namespace

// Needs at least one field, because fields[0] is read without a test, and SplitEngineFields
// returns none for a line made of tabs alone. The case numbers are places in kEngineKeywords
// counted from 1: "SetModerator_OK" is entry 8 of the array and arrives here as 9. Moving or
// inserting a keyword there means renumbering the cases here.
void COrbicast5Dlg::HandleEngineLine(const std::vector<std::string>& fields) {
    const std::string& key = fields[0];
    switch (EngineKeywordIndex(key)) {
    case 1: OnEngineConnectAt(fields); break;
    case 2: OnEngineDisconnect(fields); break;
    case 3: OnEngineStatus1(fields); break;
    case 4: OnEngineName(fields); break;
    case 5: OnEnginePresenterMode(fields); break;
    // These are the three SetNwPresenPsWd replies. They are recognised and dropped without a log
    // line; without the cases they would fall to default and be treated as unknown lines.
    case 6:
    case 7:
    case 8: break;
    case 9:
        EngineLog(this, 1, "Recv : SetModerator_OK");
        PostMessage(WM_SETMODERATOR_SUCCESS, 0, 0);
        break;
    case 10:
        EngineLog(this, 1, "Recv : SetModerator_NG");
        PostMessage(WM_SETMODERATOR_FAILED, 0, 0);
        break;
    case 11: OnEngineGetModerator(fields, FALSE); break;
    case 12: OnEngineGetModerator(fields, TRUE); break;
    case 13: OnUserName(fields, FALSE); break;
    case 14: OnUserName(fields, TRUE); break;
    case 15: OnUpdateSessionListStart(); break;
    case 16: OnUpdateSessionList(fields); break;
    case 17: OnUpdateSessionListEnd(); break;
    case 18: OnUpdateClientListStart(); break;
    case 19: OnUpdateClientList(fields); break;
    case 20: OnUpdateClientListEnd(); break;
    case 37: OnEngineMaxConnection(key); break;
    case 38: OnEnginePasswordInvalid(fields); break;
    case 39:
        EngineLog(this, 1, "Recv : 41000 (SetMulDisplayNotify[RegionID:%d])", IntField(fields, 1));
        NotifySetMultiDisplay(IntField(fields, 1));
        break;
    case 40:
        EngineLog(this, 1, "Recv : SetConfCtrlMode_ON");
        // SendMessage finishes the handler before this function returns, so the next engine line
        // already meets the new mode. The moderator results above are posted and handled later.
        SendMessage(WM_SETCONFCTRL_ON, 0, 0);
        break;
    case 41:
        EngineLog(this, 1, "Recv : SetConfCtrlMode_OFF");
        SendMessage(WM_SETCONFCTRL_OFF, 0, 0);
        break;
    case 42: OnEngineEnterConference(); break;
    case 43: OnEngineExitConference(); break;
    case 44: OnEngineOutputResolutionChange(fields); break;
    // Two kinds of key end up here: 21 to 36, the numeric codes from "10000" to "99999", and 0 for
    // a keyword outside the table. FindResultCode tells them apart by the text, not by the index.
    default:
        if (FindResultCode(key))
            OnEngineResultCode(fields);
        else
            OnEngineUnknownLine(key);
        break;
    }
}

void COrbicast5Dlg::OnEngineConnectAt(const std::vector<std::string>& fields) {
    std::string address = TextField(fields, 1);
    EngineLog(this, 1, "Recv : ConnectAt(%s)", address.c_str());
    // Only the answer to this attempt's "Connect" at the cursor moves the pacing on.
    int i = FindTarget(m_arrConnectTarget, AddressValue(address));
    if (i < 0 || i != m_nTargetCursor || !TargetInProgress(i, kStageAwaitingConnectAt)) {
        PostMessage(WM_NOTIFY_VOQCONNECT_SUCCESS, 0, (LPARAM)AddressValue(address));
        return;
    }
    KillTimer(400 + m_nTargetCursor);
    ++m_nTargetCursor;
    while (m_nTargetCursor < (int)m_arrConnectTarget.size() && !m_arrConnectTarget[m_nTargetCursor].bReachable)
        ++m_nTargetCursor;
    if (m_nTargetCursor < (int)m_arrConnectTarget.size()) SetTimer(1990, 100);
    PostMessage(WM_NOTIFY_VOQCONNECT_SUCCESS, 0, (LPARAM)AddressValue(address));
}

// A lost link can show up both as this line and as an error text in OnEngineUnknownLine. Each
// handler raises its own flag and posts only if the other's flag is down, so one of each, in
// either order, gives a single WM_NOTIFY_VOQDISCONNECT.
void COrbicast5Dlg::OnEngineDisconnect(const std::vector<std::string>& fields) {
    EngineLog(this, 1, "Recv : Disconnect(%s)", TextField(fields, 1).c_str());
    m_bEngineDisconnect = 1;
    if (!m_bEngineLinkError) PostMessage(WM_NOTIFY_VOQDISCONNECT, 0, 0);
}

void COrbicast5Dlg::OnEngineUnknownLine(const std::string& keyword) {
    EngineLog(this, 1, "Recv : %s", keyword.c_str());
    for (const char* text : kConnectionErrorTexts) {
        // The text may stand anywhere in the keyword. The break below ends the search at the first
        // hit, so a line holding two of the texts still posts once.
        if (keyword.find(text) == std::string::npos) continue;
        m_bEngineLinkError = 1;
        if (!m_bEngineDisconnect) PostMessage(WM_NOTIFY_VOQDISCONNECT, 0, 0);
        break;
    }
}

void COrbicast5Dlg::OnEngineStatus1(const std::vector<std::string>& fields) {
    std::string address = TextField(fields, 1);
    // v[n] holds field n + 1, so v[1] to v[10] are filled from fields 2 to 11 and v[0] is left
    // unset and unread. A missing field 2 counts as 1, the other missing ones as 0.
    int v[11];
    for (int i = 2; i <= 11; ++i) v[i - 1] = IntField(fields, i, i == 2 ? 1 : 0);
    EngineLog(this, 1, "Recv : Status1(%s, %d, %d, %d, %d, %d, %d, %d, %d, %d, %d)", address.c_str(), v[1], v[2], v[3],
              v[4], v[5], v[6], v[7], v[8], v[9], v[10]);
    // Packs four flags into one WPARAM: v[6] to v[9] weigh 1, 2, 4 and 8, so 1, 0, 1, 0 gives 5.
    // This is posted even when no status answer was being waited for.
    PostModeSetState((WPARAM)(v[6] + 2 * v[7] + 4 * v[8] + 8 * v[9]), (LPARAM)v[1]);
    // m_bStatusPending has one place for each awaited answer: 0 for Status1, 1 for PresenterMode,
    // 2 for Name and 3 for GetModerator. Each handler tests just its own place, after it has
    // stored or posted what the line brought.
    if (m_bStatusPending[0]) Status1Replied();
}

void COrbicast5Dlg::OnEngineName(const std::vector<std::string>& fields) {
    char name[65];
    CopyField(name, TextField(fields, 1));
    std::string address = TextField(fields, 2);
    EngineLog(this, 1, "Recv : Name(%s, %s)", name, address.c_str());
    int i = FindTarget(m_arrConnectTarget, AddressValue(address));
    if (i >= 0) {
        // An entry of the target list is changed by copying it out, editing the copy and storing
        // it back with SetAt. The name was already cut to 64 characters and is cut again if szName
        // is shorter.
        stConnectIpData t = m_arrConnectTarget[i];
        CopyField(t.szName, name);
        m_arrConnectTarget.SetAt(i, t);
    }
    // The remembered projector name follows the latest Name line, even when its address is not in
    // the target list. The indicator is redrawn only when the text differs.
    if (m_strProjectorName != name) {
        m_strProjectorName = name;
        UpdateIndicatorText();
    }
    // m_bNamePending is indexed by target position, and the test against 12 keeps the index in
    // range. The entry is read afresh, so the name stored above is not overwritten by an older
    // copy.
    if (i >= 0 && i < 12 && m_bNamePending[i]) {
        stConnectIpData t = m_arrConnectTarget[i];
        t.bNameReceived = 1;
        m_arrConnectTarget.SetAt(i, t);
        PostMessage(WM_NOTIFY_VOQCONNECT_SUCCESS_2, (WPARAM)i, 0);
    }
    if (m_bStatusPending[2]) Status3Replied();
}

void COrbicast5Dlg::OnEnginePresenterMode(const std::vector<std::string>& fields) {
    int mode = IntField(fields, 1);
    // This line carries the address as a decimal number, unlike Status1 and Name, which send
    // dotted text. It is turned into dotted text for the log and then back into a DWORD.
    std::string address = AddressNumberField(fields, 2);
    EngineLog(this, 1, "Recv : PresenterMode(%d, %s)", mode, address.c_str());
    PresenterModeStatusUpdate(mode, AddressValue(address));
    if (m_bStatusPending[1]) Status2Replied();
}

void COrbicast5Dlg::PresenterModeStatusUpdate(int mode, DWORD address) {
    EngineLog(this, 255, "Function : COrbicast5Dlg::PresenterModeStatusUpdate(%d, %s)", mode,
              FormatDottedAddress(address).c_str());
    // The old mode is saved before it is overwritten, because the test below compares the two. The
    // mode is recorded in any connect state; only the redraw depends on m_nConnectState being 1.
    // The address is used for the log line alone.
    m_nPrevPresenterModeState = m_nPresenterModeState;
    m_nPresenterModeState = mode;
    if (m_nPrevPresenterModeState != mode && m_nConnectState == 1) UpdateIndicatorText();
}

// Records whether there is a moderator and whether it is this PC. A PC can have several addresses,
// so the moderator's dotted text is compared with each local one after the flag has been reset. A
// new moderator under an unchanged state does not refresh the buttons here; the notification path
// of OnEngineGetModerator does that itself.
void COrbicast5Dlg::ModeratorCtrlModeStatusUpdate(int state, DWORD moderatorAddress) {
    std::string dotted = FormatDottedAddress(moderatorAddress);
    EngineLog(this, 255, "Function : COrbicast5Dlg::ModeratorCtrlModeStatusUpdate(%d, %s)", state, dotted.c_str());
    m_bPrevModeratorPresent = m_bModeratorPresent;
    m_bModeratorPresent = state;
    m_bModeratorIsSelf = 0;
    for (const std::string& own : m_arrLocalAddress)
        if (own == dotted) m_bModeratorIsSelf = 1;
    if (m_bPrevModeratorPresent != state && m_nConnectState == 1) UpdateButtonStates();
}

void COrbicast5Dlg::OnEngineGetModerator(const std::vector<std::string>& fields, BOOL notify) {
    std::string projector = AddressNumberField(fields, 1);
    int state = IntField(fields, 2);
    std::string moderator = AddressNumberField(fields, 3);
    std::string user = TextField(fields, 4).substr(0, 32);
    const char* kind = notify ? "ModeratorNotify" : "GetModerator";
    if (!notify) EngineLog(this, 1, "Recv : %s(%s, %d, %s, %s)", kind, projector.c_str(), state, moderator.c_str(), user.c_str());

    if (notify) {
        if (m_nPlayState != 0) {
            m_bStopByModerator = 1;
            PressStartButton();
            m_bStopByModerator = 0;
        }
        if (m_bModeratorPresent == 1 && m_bModeratorIsSelf == 1 && HasModeratorPanel() && !m_bModeratorReleased)
            ModeratorRelease();
        // The notice a Release waited for, or a later one: the Release is over either way.
        m_bModeratorReleased = 0;
        EngineLog(this, 1, "Recv : %s(%s, %d, %s, %s)", kind, projector.c_str(), state, moderator.c_str(), user.c_str());
    }
    ModeratorCtrlModeStatusUpdate(state, AddressValue(moderator));
    if (state == 0) {
        m_strModeratorProjector.clear();
        m_strModeratorAddress.clear();
        m_strModeratorUser.clear();
    } else {
        m_strModeratorProjector = projector;
        m_strModeratorAddress = moderator;
        m_strModeratorUser = user;
    }

    DWORD projectorValue = AddressValue(projector);
    if (!notify) {
        int i = FindTarget(m_arrConnectTarget, projectorValue);
        if (i >= 0) {
            stConnectIpData t = m_arrConnectTarget[i];
            t.byModeratorState = (BYTE)(state & 0xFF);
            m_arrConnectTarget.SetAt(i, t);
            if (i < 12 && m_bModeratorQueryPending[i]) PostMessage(WM_NOTIFY_VOQCONNECT_SUCCESS_1, (WPARAM)i, 0);
        }
        if (m_bStatusPending[3]) GetModeratorReplied();
        return;
    }

    if (state == 1 && m_arrSessionInfo.size() > 1) {
        m_arrExpectedDisconnect.clear();
        CAddressList others;
        for (const stSessionInfo& s : m_arrSessionInfo)
            if (projector != s.szAddress) others.push_back(s.szAddress);
        m_arrExpectedDisconnect = others;
        for (const std::string& address : others)
            SendMessage(WM_DISCONNECT_MULTIPROJECTOR, 0, (LPARAM)AddressValue(address));
        m_nMessageID = 22;
        m_nMessageDetail = TakeoverDetail(m_arrConnectedTarget, projectorValue);
        PostMessage(WM_PJT_CONNECT_MESSAGE, 0, 0);
    }
    UpdateButtonStates();
}

// The keyword has to be one FindResultCode knows, because the result is used without a null test;
// HandleEngineLine checks this before calling.
void COrbicast5Dlg::OnEngineResultCode(const std::vector<std::string>& fields) {
    const EngineResultCode* code = FindResultCode(fields[0]);
    EngineLog(this, 1, "%s", code->log);
    LPARAM lParam = 0;
    // Just this message takes an address in lParam; the other codes post 0.
    if (code->message == WM_NOTIFY_VOQDISPCHANGE_FAIL2) lParam = (LPARAM)AddressValue(TextField(fields, 1));
    if (code->message == WM_NOTIFY_VOQSESSIONERROR) {
        // A session error ends the status round: no answer is awaited any more and the step goes
        // back to 0, so a late reply no longer counts as part of it.
        for (int& wait : m_bStatusPending) wait = 0;
        m_nStatusStep = 0;
    }
    PostMessage(code->message, 0, lParam);
}

void COrbicast5Dlg::OnEngineMaxConnection(const std::string& keyword) {
    EngineLog(this, 1, "Recv : %s", keyword.c_str());
    // The whole keyword is parsed, as the number stands in the same field as the code. Without
    // parentheses m_nMaxConnection keeps its former value, and the error is still flagged and
    // posted.
    ParseMaxConnection(keyword, &m_nMaxConnection);
    m_bMaxConnectionError = 1;
    PostMessage(WM_CONNECTERROR_MAXCONNECTION, 0, 0);
}

void COrbicast5Dlg::OnEnginePasswordInvalid(const std::vector<std::string>& fields) {
    std::string address = TextField(fields, 1);
    EngineLog(this, 1, "Recv : PasswordInvalid(%s)", address.c_str());
    // The address is only collected here and no message is posted. Repeated lines add the same
    // address again.
    m_arrPasswordInvalidAddress.push_back(address);
}

// Follows a region change reported by the engine. The region is remembered even when paused (state
// 2), but nothing else changes then. From state 0 the dialog moves to playing first. With several
// sessions only the mode buttons are redrawn, and the active mode and position stay as they were.
void COrbicast5Dlg::NotifySetMultiDisplay(int region) {
    EngineLog(this, 255, "Function : COrbicast5Dlg::NotifySetMultiDisplay(%d)", region);
    m_nRegionID = region;
    if (m_nPlayState == 2) return;
    if (m_nPlayState == 0) {
        m_nPlayState = 1;
        m_dwDisplayChangeTick = ::GetTickCount();
        m_bDisplayChangePending = 0;
        ShowPlayingButtons();
        UpdateConnectedIndicator();
    }
    if (m_arrSessionInfo.size() > 1) {
        ShowModeButtonMultiLook();
        return;
    }
    // A region of 0x80 or more is folded down by 0x80 first. Region 0x86 becomes 6 and so gives
    // mode 4, position 3; regions 4 to 7 give positions 1 to 4. A region outside both branches
    // leaves mode and position alone.
    int plain = region >= 0x80 ? region - 0x80 : region;
    if (region == 1 || region == 0x81) {
        m_nDisplayMode = 1;
        m_nDisplayPosition = 1;
        ShowModeButtonLook();
    } else if (plain >= 4 && plain <= 7) {
        m_nDisplayMode = 4;
        m_nDisplayPosition = plain - 3;
        ShowModeButtonLook();
    }
    m_nActiveDisplayMode = m_nDisplayMode;
    m_nActiveDisplayPosition = m_nDisplayPosition;
}

// Takes back switch-offs that were still pending: timer 300 is stopped and each marked slot is
// switched on again in the panel. The marks are cleared even when there is no panel, so none is
// left for a later conference.
void COrbicast5Dlg::OnEngineEnterConference() {
    EngineLog(this, 1, "Recv : EnterConference");
    if (!m_bToggleOffPending) return;
    KillTimer(300);
    for (int slot = 0; slot < 5; ++slot) {
        if (!m_bToggleOffSlot[slot]) continue;
        if (HasModeratorPanel()) ModeratorSetSlot(slot, TRUE);
        m_bToggleOffSlot[slot] = 0;
    }
    m_bToggleOffPending = 0;
}

void COrbicast5Dlg::OnEngineExitConference() {
    EngineLog(this, 1, "Recv : ExitConference");
    if (HasModeratorPanel()) {
        ModeratorKillBlinkTimers();
        m_bConferenceChanging = 0;
        ModeratorRebuildSlotLabels();
        for (int slot = 0; slot < 5; ++slot) {
            // Slots that are already off send nothing. The message carries 1, 1 for slot 0 and 4,
            // n for slot n, so slot 3 sends 4, 3; these are the pairs NotifySetMultiDisplay uses
            // for mode and position.
            if (!ModeratorSlotIsOn(slot)) continue;
            ModeratorSetSlot(slot, FALSE);
            SendMessage(WM_CONFERENCE_TOGGLEOFF, slot == 0 ? 1 : 4, slot == 0 ? 1 : slot);
        }
    } else {
        m_bConferenceChanging = 0;
    }
    PostMessage(WM_SETMODERATOR_SUCCESS, 0, 0);
}

// Stores a switcher's new output size, or disconnects it when the picture no longer fits the other
// targets. A single connected target needs no comparison and is just updated. With several, a
// width or height of 0 is ignored, and the comparison is made with the first target at another
// address.
void COrbicast5Dlg::OnEngineOutputResolutionChange(const std::vector<std::string>& fields) {
    std::string address = TextField(fields, 1);
    int width = IntField(fields, 2), height = IntField(fields, 3);
    EngineLog(this, 1, "Recv : OutputResolutionChange (%s, %d, %d)", address.c_str(), width, height);
    if (m_nPlayState == 2) PressPauseButton();
    int code = ResolutionCodeOf(width, height);
    DWORD value = AddressValue(address);
    auto store = [&](size_t i) {
        stConnectIpData t = m_arrConnectedTarget[i];
        t.nSwitcherResolution = code;
        t.nSwitcherWidth = width;
        t.nSwitcherHeight = height;
        m_arrConnectedTarget.SetAt(i, t);
    };
    if (m_arrConnectedTarget.size() == 1) {
        if (m_arrConnectedTarget[0].dwProjectorAddress == value && m_arrConnectedTarget[0].bSwitcher == 1) store(0);
        return;
    }
    if (m_arrConnectedTarget.empty() || width == 0 || height == 0) return;
    int other = -1;
    for (size_t i = 0; i < m_arrConnectedTarget.size() && other < 0; ++i)
        if (m_arrConnectedTarget[i].dwProjectorAddress != value) other = (int)i;
    if (other < 0) return;
    int a = 0, b = 0;
    // Cross-multiplying compares the ratios without rounding, and long long keeps the products
    // from overflowing. For 1920 x 1080 against 16:9 both sides are 17280; against 4:3 they are
    // 4320 and 5760, so the switcher is disconnected and its new size is not stored. A target
    // without a known aspect passes.
    if (TargetAspect(m_arrConnectedTarget[other], &a, &b) && (long long)height * a != (long long)width * b) {
        PostMessage(WM_DISCONNECT_MULTIPROJECTOR, 0, (LPARAM)value);
        return;
    }
    int own = FindTarget(m_arrConnectedTarget, value);
    if (own >= 0 && m_arrConnectedTarget[own].bSwitcher == 1) store((size_t)own);
}
