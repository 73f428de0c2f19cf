// The main window's timers: housekeeping, the connect-thread poll, the status
// poll, the connect watchdog and the pacing of each target's stages.
#include "../link/EngineLog.h"
#include "../link/EngineWire.h"
#include "DottedAddress.h"
#include "Messages.h"
#include "Orbicast5Dlg.h"

namespace {
const int kNoModeratorModels[] = {0x3CA, 0x409, 0x40A, 0x40C9, 0x40CA, 0x40CB, 0x40CC};

}  // namespace

// For these models the moderator query is not sent: OnStatusPoll and OnModeratorQueryTimer carry
// on as if the answer had come.
bool IsNoModeratorModel(int modelType) {
    for (int m : kNoModeratorModels)
        if (m == modelType) return true;
    return false;
}

void COrbicast5Dlg::OnTimer(UINT_PTR id) {
    // Once the exit has begun, no timer starts a step.
    if (m_bExiting) return;
    if (id == 2) {
        OnHousekeepingTimer();
    } else if (id == 12) {
        ConnectThreadPoll();
    } else if (id >= 17 && id <= 20) {
        KillTimer(id);
        if (id == 17) Status1Replied();
        else if (id == 18) Status2Replied();
        else if (id == 19) Status3Replied();
        else GetModeratorReplied();
    } else if (id == 21) {
        OnStatusPoll();
    } else if (id == 300) {
        KillTimer(id);
        m_bToggleOffPending = 0;
        // The conference the slots were remembered for is over.
        for (int& slot : m_bToggleOffSlot) slot = 0;
    } else if (id >= 400 && id < 412) {
        KillTimer(id);
        AdvanceTargetCursor();
    } else if (id == 500) {
        KillTimer(id);
        OnConnectWatchdog();
    } else if (id >= 600 && id < 612) {
        KillTimer(id);
        OnModeratorQueryTimer((int)(id - 600));
    } else if (id >= 700 && id < 712) {
        KillTimer(id);
        SendMessage(WM_NOTIFY_VOQCONNECT_SUCCESS_2, (WPARAM)(id - 700), 0);
    } else if (id >= 800 && id < 812) {
        KillTimer(id);
        SendMessage(WM_NOTIFY_VOQCONNECT_SUCCESS_1, (WPARAM)(id - 800), 0);
    } else if (id == 1990) {
        KillTimer(id);
        SendConnectAtCursor();
    }
}

void COrbicast5Dlg::OnHousekeepingTimer() {
    // The unsigned subtraction stays right when the tick count wraps: a bar stamped 10000 ms
    // before the wrap and checked 6000 ms after it gives 16000, and is hidden.
    if (IsModeBarVisible() && ::GetTickCount() - m_dwModeBarTick > 15000) HideModeBar();
    if (m_nConnectState == 1) UpdateConnectedIndicator();
    else if (m_nConnectState == 2 && !m_bWizardActive) UpdateDisconnectedIndicator();
}

// Sends at most one query per call, cycling through steps 0 to 3. It needs exactly one session, no
// connect in progress and over a second since the last step ended. The step's pending flag blocks
// a repeat until StatusReplied clears it.
void COrbicast5Dlg::OnStatusPoll() {
    if (m_nConnectState != 1 || m_arrSessionInfo.size() != 1 || m_bConnecting ||
        ::GetTickCount() - m_dwStatusTick <= 1000)
        return;
    int step = m_nStatusStep;
    if (step < 0 || step > 3 || m_bStatusPending[step]) return;
    std::string address = m_arrSessionInfo[0].szAddress;
    m_bStatusPending[step] = 1;
    if (step == 3) {
        for (const stConnectIpData& t : m_arrConnectedTarget.Snapshot())
            if (FormatDottedAddress(t.dwProjectorAddress) == address) {
                // The step ends at once, with nothing sent and no time-out started. A session
                // address not found among the connected targets is still queried.
                if (IsNoModeratorModel(t.nModelType)) {
                    GetModeratorReplied();
                    return;
                }
                break;
            }
        SendEngineCommand(EngineGetModeratorCommand(address));
    } else {
        SendEngineCommand(EngineStatusCommand(step + 1, address));
    }
    SetTimer(17 + step, 3000);
}

namespace {
// Ends one status-poll wait: its time-out, its flag, the next step.
void StatusReplied(COrbicast5Dlg* dlg, int step) {
    dlg->KillTimer(17 + step);
    dlg->m_bStatusPending[step] = 0;
    // Step 3 wraps to 0, since (3 + 1) % 4 is 0.
    dlg->m_nStatusStep = (WORD)((step + 1) % 4);
    dlg->m_dwStatusTick = ::GetTickCount();
}
}  // namespace

void COrbicast5Dlg::Status1Replied() { StatusReplied(this, 0); }
void COrbicast5Dlg::Status2Replied() { StatusReplied(this, 1); }
void COrbicast5Dlg::Status3Replied() { StatusReplied(this, 2); }
void COrbicast5Dlg::GetModeratorReplied() { StatusReplied(this, 3); }

void COrbicast5Dlg::AdvanceTargetCursor() {
    if (m_bAttemptStopped) return;
    ++m_nTargetCursor;
    while (m_nTargetCursor < (int)m_arrConnectTarget.size() && !m_arrConnectTarget[m_nTargetCursor].bReachable)
        ++m_nTargetCursor;
    if (m_nTargetCursor < (int)m_arrConnectTarget.size()) SetTimer(1990, 100);
}

void COrbicast5Dlg::SendConnectAtCursor() {
    // An attempt cancelled or failed, or the exit, sends no further "Connect".
    if (m_bAttemptStopped || m_bExiting) return;
    stConnectIpData t{};
    if (m_nTargetCursor < 0 || !m_arrConnectTarget.GetAt((size_t)m_nTargetCursor, &t)) return;
    if (m_nTargetCursor >= 12) return;
    if (t.bNoConnect == 1) {
        m_bTargetDone[m_nTargetCursor] = 1;
        m_nTargetStage[m_nTargetCursor] = kStageFinishing;
        PostMessage(WM_NOTIFY_VOQCONNECT_SUCCESS_2, (WPARAM)m_nTargetCursor, 0);
        AdvanceTargetCursor();
        return;
    }
    SendEngineCommand(EngineConnectCommand(FormatDottedAddress(t.dwProjectorAddress), m_strConnectPasscode,
                                           IsPresenterModeChecked(), IsDisplayUserNameChecked(),
                                           GetDisplayUserName(), t.szConnectPassword));
    m_nTargetStage[m_nTargetCursor] = kStageAwaitingConnectAt;
    SetTimer(400 + m_nTargetCursor, 5000);
}

void COrbicast5Dlg::OnConnectWatchdog() {
    // The time a password prompt is open does not count: the watchdog starts
    // anew once the prompts are done.
    if (m_nPasswordPromptsOpen) {
        m_bWatchdogDuringPrompt = 1;
        return;
    }
    HideConnectingPanel();
    CancelConnectThread();
    m_bConnecting = 0;
    m_arrTimeoutAddress.clear();
    std::vector<stConnectIpData> targets = m_arrConnectTarget.Snapshot();
    for (size_t i = 0; i < targets.size() && i < 12; ++i) {
        std::string address = FormatDottedAddress(targets[i].dwProjectorAddress);
        if (!m_bModelChecked[i]) {
            StopModelCheck((int)i);
            m_arrTimeoutAddress.push_back(address);
        } else if (!m_bTargetDone[i] || m_bNamePending[i] || m_bModeratorQueryPending[i]) {
            m_arrTimeoutAddress.push_back(address);
        }
    }
    if (!m_arrTimeoutAddress.empty() || !m_arrFailedAddress.empty()) {
        EndAttempt();
        ShowConnectFailure(1, "10004");
        PostMessage(WM_PJT_CONNECT_MESSAGE, 0, 0);
    }
    UpdateButtonStates();
}

// Killing a timer that is not running does no harm, so all 12 slots are cleared without tracking
// which are in use.
void COrbicast5Dlg::KillTargetTimers() {
    for (UINT i = 0; i < 12; ++i)
        for (UINT base : {400u, 600u, 700u, 800u}) KillTimer(base + i);
    KillTimer(1990);
}

void COrbicast5Dlg::OnModeratorQueryTimer(int i) {
    stConnectIpData t{};
    if (!TargetInProgress(i, kStageConnectedAt) || !m_arrConnectTarget.GetAt((size_t)i, &t)) return;
    if (IsNoModeratorModel(t.nModelType)) {
        SendMessage(WM_NOTIFY_VOQCONNECT_SUCCESS_1, (WPARAM)i, 0);
        return;
    }
    if (!m_pEngineSocket) return;
    m_bModeratorQueryPending[i] = 1;
    SendEngineCommand(EngineGetModeratorCommand(FormatDottedAddress(t.dwProjectorAddress)));
    SetTimer(800 + i, 10000);
}
