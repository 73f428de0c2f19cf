// Connection progress: every target of an attempt from its model check
// through the picture-shape check, password prompts, "Connect", the
// moderator and name queries, to page 509 or the failure message.
#include "../link/ConnectThread.h"
#include "../link/EngineLog.h"
#include "../link/EngineWire.h"
#include "../link/ProjectorThreads.h"
#include "DottedAddress.h"
#include "MessageCatalog.h"
#include "Messages.h"
#include "OptionNew3Dlg.h"
#include "Orbicast5Dlg.h"
#include "PasswordDlg.h"
#include <commctrl.h>
#include <algorithm>
#include <cstring>

bool IsNoModeratorModel(int modelType);

namespace {
// Compared with the whole model number. Sound is hidden only when every connected projector is in
// this list.
const int kNoSoundModels[] = {0x3CA, 0x409, 0x40A, 0x40C9, 0x40CA, 0x40CB, 0x40CC};
// OnTargetFinished reads the same list by the plain number 1072, so the two must change together.
constexpr int kConnectingList = 1072;

bool IsNoSoundModel(int modelType) {
    for (int m : kNoSoundModels)
        if (m == modelType) return true;
    return false;
}

// Compares text exactly, so both sides must have the form FormatDottedAddress gives.
bool Listed(const CAddressList& list, const std::string& address) {
    for (const std::string& a : list)
        if (a == address) return true;
    return false;
}

// Removes one entry of address from the list; true when there was one.
bool TakeListed(CAddressList& list, const std::string& address) {
    auto at = std::find(list.begin(), list.end(), address);
    if (at == list.end()) return false;
    // Erases one entry only. An address that was added twice is still owed once after the first
    // call.
    list.erase(at);
    return true;
}

// The second range is the first with bit 7 set: 0x84 is 0x80 plus 4.
bool IsQuadrantState(int state) { return (state >= 4 && state <= 7) || (state >= 0x84 && state <= 0x87); }

// Input source names of the status text; nullptr leaves the text.
const char* InputName(int code, int modelType) {
    switch (code) {
    case 0: return "Computer in/Computer in1";
    case 1: return "Video";
    case 2: return "S-Video";
    case 3: return "HDMI/HDMI 1/MHL";
    case 4: return "Computer in2";
    case 5: return "Component";
    case 6: return "USB type A";
    case 9: return "DVI-D";
    case 11: return "LAN";
    case 12: return "USB type B";
    case 13: return "HDMI 2";
    case 14: return "HDMI 3";
    case 16: return "HDMI 4";
    case 17: return "HDBaseT";
    // Bits 12 to 15 of the model number choose the name: 0x8123 gives 8 and so "SDI/DIGITAL 1",
    // while 0x40C9 gives 4 and so "SDI".
    case 18: return ((modelType >> 12) & 0xF) == 8 ? "SDI/DIGITAL 1" : "SDI";
    case 19: return "DisplayPort";
    default: return nullptr;
    }
}
}  // namespace

// The status column text of page 509 from what the status check read.
std::string StatusCheckText(const stConnectIpData& t, const std::string& presenterText, const std::string& slideText) {
    // Starts from the stored text, which stays when the input code has no name. Input 3 with
    // presenter mode on gives "HDMI/HDMI 1/MHL", a comma and the presenter text.
    std::string text = t.szStatusText;
    if (const char* name = InputName(t.byInputSource, t.nModelType)) text = name;
    if (t.byPresenterModeEnable == 1) text += (text.empty() ? "" : ", ") + presenterText;
    if (t.bySlideshowState == 1) text += (text.empty() ? "" : ", ") + slideText;
    return text.substr(0, 63);
}

// Only prepares message 9 and logs the code. The caller posts WM_PJT_CONNECT_MESSAGE afterwards.
void COrbicast5Dlg::ShowConnectFailure(int connectFailed, const char* code) {
    m_bConnectFailed = connectFailed;
    m_nMessageID = 9;
    m_nMessageDetail = 0xFF;
    EngineLog(this, 2, "Connect Fail(Code=%s)", code);
    // Handles queued messages before returning, so another handler may change the message or the
    // attempt meanwhile. OnTargetFinished therefore tests m_nMessageID again after this call.
    PumpMessages();
}

void COrbicast5Dlg::HideConnectingPanel() {
    // Does nothing when the panel is not showing, so it may be called more than once, and the main
    // window comes forward only when a panel was really hidden.
    if (!m_pConnection508 || !m_pConnection508->m_hWnd || !m_pConnection508->IsWindowVisible()) return;
    m_pConnection508->ShowWindow(SW_HIDE);
    BringToForeground();
}

void COrbicast5Dlg::MarkConnectingRow(DWORD address, UINT catalogText) {
    if (!m_pConnection508 || !m_pConnection508->m_hWnd || !m_pConnection508->IsWindowVisible()) return;
    HWND list = m_pConnection508->GetDlgItem(kConnectingList);
    int rows = list ? ListView_GetItemCount(list) : 0;
    for (int r = 0; r < rows; ++r) {
        char text[64] = {0};
        ListView_GetItemText(list, r, 0, text, sizeof(text));
        // Rows are matched by number and not by position, since the order of the rows need not
        // follow the order of the targets. Only the first match is changed.
        if (::inet_addr(text) != address) continue;
        char status[256];
        GetMessageText(1, catalogText, sizeof(status), status);
        ListView_SetItemText(list, r, 1, status);
        return;
    }
}

// TRUE tells the caller that the message was consumed, even where nothing is done, as for
// WM_STATUSCHECK_ENDED. The VOQCONNECT messages carry one target through its stages: connected,
// moderator and name query, finished. Each handler checks the stage itself, so late or repeated
// messages fall through.
BOOL COrbicast5Dlg::OnConnectionProgress(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CONFIRM_TARGETKIND: OnConfirmTargetKind(); return TRUE;
    case WM_NOTIFY_CONNECT_SUCCESS: OnModelCheckReported((int)wParam, lParam); return TRUE;
    case WM_NOTIFY_VOQCONNECT_SUCCESS: OnTargetConnectAt((DWORD)lParam); return TRUE;
    case WM_NOTIFY_VOQCONNECT_SUCCESS_1: OnTargetModeratorStage((int)wParam); return TRUE;
    case WM_NOTIFY_VOQCONNECT_SUCCESS_2: OnTargetFinished((int)wParam); return TRUE;
    case WM_NOTIFY_VOQCONNECT_ERROR: OnTargetDropped((DWORD)lParam); return TRUE;
    case WM_CONNECT_CANCEL: OnConnectCancel(); return TRUE;
    case WM_CONNECTERROR_MAXCONNECTION: OnMaxConnectionRefusal(); return TRUE;
    case WM_STATUSCHECK_ENDED: return TRUE;
    case WM_STATUSCHECK_INPUTSOURCE:
    case WM_STATUSCHECK_PRESENTERMODE:
    case WM_STATUSCHECK_SLIDESHOW:
    case WM_NOTIFY_UPDATE_STATUSCHECK: OnStatusCheckResult(msg, (int)wParam, lParam); return TRUE;
    default: return FALSE;
    }
}

void COrbicast5Dlg::CancelConnectThread() {
    // The lock keeps the slot from being changed between the test and the write by code that holds
    // it too. The thread is only asked to stop, and nothing waits for it here.
    std::lock_guard<std::mutex> hold(m_threadSlotLock);
    if (m_pConnectThread) m_pConnectThread->m_bCancel = 1;
}

void COrbicast5Dlg::OnConfirmTargetKind() {
    // An attempt cancelled or failed meanwhile starts no checks.
    if (m_bAttemptStopped || m_arrConnectTarget.empty()) return;
    m_bWatchdogDuringPrompt = 0;
    StartModelChecks();
}

void COrbicast5Dlg::BeginAttempt() {
    m_bAttemptStopped = 0;
    m_bAttemptCancelled = 0;
    m_nStoppedChecks = 0;
    m_bMaxConnectionError = 0;
    size_t targets = m_arrConnectTarget.size();
    for (size_t i = 0; i < 12; ++i) {
        // Slots beyond the targets count as checked and done, so they never hold up the tests for
        // completion. With 3 targets, slots 0 to 2 get 0 and slots 3 to 11 get 1.
        m_bModelChecked[i] = m_bTargetDone[i] = i < targets ? 0 : 1;
        m_bNamePending[i] = 0;
        m_bModeratorQueryPending[i] = 0;
        m_nTargetStage[i] = kStageNone;
    }
}

bool COrbicast5Dlg::TargetInProgress(int i, int stage) const {
    // The index test comes before the array access, so handlers can pass the result of Find or a
    // message parameter directly. A negative index is simply not in progress.
    return !m_bAttemptStopped && i >= 0 && i < 12 && m_nTargetStage[i] == stage;
}

void COrbicast5Dlg::EndAttempt(bool refused) {
    // Set before anything else: from here on TargetInProgress is false for every target, and late
    // messages of this attempt change nothing.
    m_bAttemptStopped = 1;
    m_bConnecting = 0;
    KillTimer(500);
    KillTargetTimers();
    std::vector<stConnectIpData> targets = m_arrConnectTarget.Snapshot();
    int targetStages[12];
    // The loop below resets stages, but the question whether a target got past waiting needs them
    // as they were. Without this copy a connected target would look as if it had never been
    // reached.
    std::copy(m_nTargetStage, m_nTargetStage + 12, targetStages);
    for (size_t i = 0; i < 12; ++i) {
        m_bNamePending[i] = 0;
        m_bModeratorQueryPending[i] = 0;
        int stage = m_nTargetStage[i];
        if (stage == kStageAwaitingConnectAt || stage == kStageConnectedAt) m_nTargetStage[i] = kStageNone;
        if (i >= targets.size()) continue;
        std::string dotted = FormatDottedAddress(targets[i].dwProjectorAddress);
        // A connected target is disconnected at once. One still waiting has no connection to end
        // yet, so its address is noted as owed, and OnTargetConnectAt sends the "Disconnect" if
        // the answer comes after all. After a refusal no answer is expected and nothing is owed.
        if (stage == kStageConnectedAt) {
            m_arrExpectedDisconnect.push_back(dotted);
            SendEngineCommand(EngineDisconnectCommand(dotted));
        } else if (stage == kStageAwaitingConnectAt && !refused) {
            m_arrOwedDisconnect.push_back(dotted);
        }
    }
    // A switch that no target of the attempt came to use (a session being
    // disconnected puts it back when it is gone).
    bool reached = false;
    // Relies on the order of the stage constants: whatever is greater than kStageAwaitingConnectAt
    // has got its connection or gone beyond.
    for (int stage : targetStages) reached = reached || stage > kStageAwaitingConnectAt;
    if (!reached) RestoreUnusedSwitch();
}

void COrbicast5Dlg::StartModelChecks() {
    {
        // What checks of earlier rounds still write or report counts for nothing.
        std::lock_guard<std::mutex> hold(m_threadSlotLock);
        ++m_nAttempt;
    }
    std::vector<stConnectIpData> targets = m_arrConnectTarget.Snapshot();
    for (int i = 0; i < 12; ++i) {
        // All slots are first set to checked and only the used ones opened again, so the wait for
        // the last report covers just the targets of this round.
        m_bModelChecked[i] = 1;
        m_bNamePending[i] = 0;
        m_bModeratorQueryPending[i] = 0;
    }
    for (size_t i = 0; i < targets.size() && i < 12; ++i) {
        m_bModelChecked[i] = 0;
        StartModelCheck((int)i, FormatDottedAddress(targets[i].dwProjectorAddress));
    }
}

void COrbicast5Dlg::StartModelCheck(int i, const std::string& address) {
    if (m_bExiting) return;
    // Created suspended, so that the thread finds its dialog, attempt number, index and address in
    // place when it starts to run.
    CModelCheckThread* t = AfxBeginThread<CModelCheckThread>(THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    {
        std::lock_guard<std::mutex> hold(m_threadSlotLock);
        m_pModelCheckThread[i] = t;
    }
    if (!t) return;
    KeepWorkerHandle(t);
    t->m_pMainDlg = this;
    t->m_nAttempt = m_nAttempt;
    t->m_nIndex = i;
    t->m_strAddress = address;
    t->m_bStop = 0;
    t->ResumeThread();
}

void COrbicast5Dlg::StartStatusChecks() {
    if (m_bExiting) return;
    std::vector<stConnectIpData> targets = m_arrConnectTarget.Snapshot();
    // Counts the checks started, not the targets, so skipped targets use up none of the 12.
    int slot = 0;
    for (size_t i = 0; i < targets.size() && slot < 12; ++i) {
        const stConnectIpData& t = targets[i];
        std::string address = FormatDottedAddress(t.dwProjectorAddress);
        // Only a target that is in the connected list and in none of the failure lists is asked
        // for its status.
        if (t.bNoConnect || Listed(m_arrTimeoutAddress, address) || Listed(m_arrFailedAddress, address) ||
            Listed(m_arrCancelledAddress, address) || m_arrConnectedTarget.Find(t.dwProjectorAddress) < 0)
            continue;
        if (StartStatusCheck((int)i, address)) ++slot;
    }
}

namespace {
// A worker in the first free slot (a slot holds its thread until that ends), given its target and started.
template <class T, size_t N>
bool StartInFreeSlot(COrbicast5Dlg* dlg, T* (&slots)[N], int index, const std::string& address, const char* name) {
    // Stays null both when no slot is free and when the thread cannot be created, so both cases
    // are logged and reported as false.
    T* thread = nullptr;
    {
        std::lock_guard<std::mutex> hold(dlg->m_threadSlotLock);
        for (T*& slot : slots)
            if (!slot) {
                thread = slot = AfxBeginThread<T>(THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
                break;
            }
    }
    if (!thread) {
        EngineLog(dlg, 2, "%s(%d) : not started", name, index);
        return false;
    }
    dlg->KeepWorkerHandle(thread);
    thread->m_pMainDlg = dlg;
    // The index names the target and not the slot. Results come back with it, and it may differ
    // from the slot's position.
    thread->m_nIndex = index;
    thread->m_nAttempt = dlg->m_nAttempt;
    thread->m_strAddress = address;
    thread->ResumeThread();
    return true;
}
}  // namespace

bool COrbicast5Dlg::StartStatusCheck(int i, const std::string& address) {
    // Index i comes back in the status messages, where OnStatusCheckResult uses it to find the
    // target.
    return StartInFreeSlot(this, m_pStatusCheckThread, i, address, "StatusCheckThread");
}

bool COrbicast5Dlg::StartShowDisplay(int k, const std::string& address) {
    return StartInFreeSlot(this, m_pShowDisplayThread, k, address, "ShowDisplayThread");
}

// Runs once per finished check, but only the last report of the round gets past the loop over
// m_bModelChecked. That one compares the picture shapes, asks for missing passwords and sends the
// first target to the engine. If any target does not fit, the whole attempt ends.
void COrbicast5Dlg::OnModelCheckReported(int i, LPARAM attempt) {
    {
        // A report of an earlier round, or of a check stopped since, changes nothing.
        std::lock_guard<std::mutex> hold(m_threadSlotLock);
        if (attempt != (LPARAM)m_nAttempt) return;
        if (i >= 0 && i < 12 && m_pModelCheckThread[i] && m_pModelCheckThread[i]->m_bStop) return;
    }
    if (m_bAttemptStopped) return;
    GetLocalIPAddress();
    if (i >= 0 && i < 12) m_bModelChecked[i] = 1;
    std::vector<stConnectIpData> targets = m_arrConnectTarget.Snapshot();
    for (size_t k = 0; k < targets.size() && k < 12; ++k)
        if (!m_bModelChecked[k]) return;

    // Picture shapes: one reference, every other target tested against it.
    const stConnectIpData* reference = nullptr;
    // With sessions open, the first connected projector with a known shape is the reference.
    // Otherwise it is the first reachable target, and only when there are several. A single target
    // without sessions has nothing to fit to and is not tested.
    std::vector<stConnectIpData> connected = m_arrConnectedTarget.Snapshot();
    bool withSessions = !m_arrSessionInfo.empty();
    if (!withSessions && targets.size() > 1) {
        for (const stConnectIpData& t : targets)
            if (t.bReachable && t.nResolutionCode != -1) {
                reference = &t;
                break;
            }
    } else if (withSessions) {
        for (const stConnectIpData& t : connected)
            if (t.nResolutionCode != -1) {
                reference = &t;
                break;
            }
    }
    if (reference) {
        for (const stConnectIpData& t : targets) {
            if (t.nResolutionCode == -1 || (!withSessions && !t.bReachable)) continue;
            // A reference code above 31 is refused without calling the comparison.
            if (reference->nResolutionCode > 31 ||
                !IsResolutionCompatible(reference->nSwitcherResolution, reference->nSwitcherWidth,
                                        reference->nSwitcherHeight, reference->nResolutionCode, t.nResolutionCode,
                                        t.nSwitcherWidth, t.nSwitcherHeight)) {
                HideConnectingPanel();
                EndAttempt();
                // Set after EndAttempt and before the post, because the message handler runs later
                // and reads what the members hold by then.
                m_nMessageID = 20;
                m_nMessageDetail = (BYTE)(t.bSwitcher & 0xFF);
                PostMessage(WM_PJT_CONNECT_MESSAGE, 0, 0);
                return;
            }
        }
    }

    // Passwords. The watchdog is held while a prompt is open.
    for (size_t k = 0; k < targets.size() && !m_bAttemptStopped; ++k) {
        stConnectIpData t{};
        // Each target is read from the list again, since messages are handled while a prompt is
        // open. A password that is already there, such as one from a stored profile, means no
        // prompt.
        if (!m_arrConnectTarget.GetAt(k, &t) || t.wAuthentication != 1 || t.szConnectPassword[0]) continue;
        CPasswordDlg prompt;
        prompt.m_strAddress = FormatDottedAddress(t.dwProjectorAddress);
        prompt.m_strName = t.szName;
        // DoModal runs its own message loop, so timers and a cancel still arrive. This count shows
        // them that a prompt is open.
        ++m_nPasswordPromptsOpen;
        INT_PTR result = prompt.DoModal();
        --m_nPasswordPromptsOpen;
        if (result == IDOK) {
            std::strncpy(t.szConnectPassword, prompt.m_szPassword, sizeof(t.szConnectPassword) - 1);
            t.szConnectPassword[sizeof(t.szConnectPassword) - 1] = '\0';
        } else {
            // Declining the password does not end the attempt. The target is passed over later and
            // its row gets its own text, while the others go on.
            t.bNoConnect = 1;
        }
        m_arrConnectTarget.SetAt(k, t);
    }
    // Cancelled while a prompt was open: the cancel has ended the attempt; the exit ends everything.
    if (m_bAttemptStopped || m_bExiting) {
        m_bWatchdogDuringPrompt = 0;
        return;
    }
    if (m_bWatchdogDuringPrompt) {
        m_bWatchdogDuringPrompt = 0;
        // The time ran out while the user was typing, so the attempt gets another 60 seconds
        // instead of failing at once.
        SetTimer(500, 60000);
    }

    m_arrCancelledAddress.clear();
    m_arrFailedAddress.clear();
    m_arrPasswordInvalidAddress.clear();
    m_bConnecting = 1;
    // Everything starts as done and only reachable targets are opened again. If target 0 of 3 does
    // not answer, it goes to the failed list, targets 1 and 2 are open, and the cursor is 1.
    for (int k = 0; k < 12; ++k) m_bTargetDone[k] = 1;
    targets = m_arrConnectTarget.Snapshot();
    int cursor = -1;
    for (size_t k = 0; k < targets.size() && k < 12; ++k) {
        if (targets[k].bReachable) {
            m_bTargetDone[k] = 0;
            if (cursor < 0) cursor = (int)k;
        } else {
            m_arrFailedAddress.push_back(FormatDottedAddress(targets[k].dwProjectorAddress));
            MarkConnectingRow(targets[k].dwProjectorAddress, 322);
        }
    }
    if (cursor < 0) {
        if (!m_arrFailedAddress.empty()) {
            EndAttempt();
            HideConnectingPanel();
            ShowConnectFailure(0, "10001");
            PostMessage(WM_PJT_CONNECT_MESSAGE, 0, 0);
        }
        return;
    }
    m_nTargetCursor = cursor;
    const stConnectIpData& first = targets[(size_t)cursor];
    if (first.bNoConnect) {
        m_bTargetDone[cursor] = 1;
        // A target without its password never goes to the engine. It takes the finishing stage
        // directly, which OnTargetFinished accepts, and the cursor moves on so that the others
        // still get their turn.
        m_nTargetStage[cursor] = kStageFinishing;
        PostMessage(WM_NOTIFY_VOQCONNECT_SUCCESS_2, (WPARAM)cursor, 0);
        if (targets.size() > 1) AdvanceTargetCursor();
        return;
    }
    if (m_pEngineSocket) {
        m_nConnectState = 3;
        SendEngineCommand(EngineConnectCommand(FormatDottedAddress(first.dwProjectorAddress), m_strConnectPasscode,
                                               IsPresenterModeChecked(), IsDisplayUserNameChecked(),
                                               GetDisplayUserName(), first.szConnectPassword));
        // OnTargetConnectAt accepts an answer only in this stage.
        m_nTargetStage[cursor] = kStageAwaitingConnectAt;
        // Timer numbers are a base plus the target's index: 400, 600, 700 and 800. With 12 targets
        // the ranges stay apart, and 500 is left for the watchdog.
        SetTimer(400 + cursor, 5000);
        return;
    }
    m_arrTimeoutAddress.clear();
    // Without an engine socket no target can be tried, so all of them are listed as timed out.
    for (const stConnectIpData& t : targets) m_arrTimeoutAddress.push_back(FormatDottedAddress(t.dwProjectorAddress));
    EndAttempt();
    HideConnectingPanel();
    if (!m_arrTimeoutAddress.empty() || !m_arrFailedAddress.empty()) {
        ShowConnectFailure(0, "10002");
        PostMessage(WM_PJT_CONNECT_MESSAGE, 0, 0);
    }
}

void COrbicast5Dlg::OnTargetConnectAt(DWORD address) {
    std::string dotted = FormatDottedAddress(address);
    // The late "ConnectAt" of an ended attempt's target: its owed "Disconnect".
    if (TakeListed(m_arrOwedDisconnect, dotted)) {
        m_arrExpectedDisconnect.push_back(dotted);
        SendEngineCommand(EngineDisconnectCommand(dotted));
        return;
    }
    int i = m_arrConnectTarget.Find(address);
    // An address that is no target gives a negative index and stops here, as does a second answer
    // for the same target.
    if (!TargetInProgress(i, kStageAwaitingConnectAt)) return;
    m_nTargetStage[i] = kStageConnectedAt;
    SetTimer(600 + i, 3000);
}

void COrbicast5Dlg::OnTargetModeratorStage(int i) {
    stConnectIpData t{};
    if (!TargetInProgress(i, kStageConnectedAt) || !m_arrConnectTarget.GetAt((size_t)i, &t)) return;
    // Reaching this stage settles the moderator query, so its timer must not fire for it later.
    if (m_bModeratorQueryPending[i]) {
        m_bModeratorQueryPending[i] = 0;
        KillTimer(800 + i);
    }
    EngineCommand name = EngineNameCommand(FormatDottedAddress(t.dwProjectorAddress));
    // Tested before the name is marked as pending. A command that encodes to nothing would
    // otherwise be waited for without ever having been sent.
    if (!m_pEngineSocket || EncodeEngineMessage(name.text).empty()) return;
    m_bNamePending[i] = 1;
    SendEngineCommand(name);
    SetTimer(700 + i, 10000);
}

void COrbicast5Dlg::OnTargetFinished(int i) {
    stConnectIpData t{};
    // With -1 no target is marked, and only the rows and the test for completion run.
    if (i != -1) {
        // Only a target of this attempt that is still on its way finishes.
        if ((!TargetInProgress(i, kStageConnectedAt) && !TargetInProgress(i, kStageFinishing)) ||
            !m_arrConnectTarget.GetAt((size_t)i, &t))
            return;
        // A second finish message for this target now fails the stage test, so it cannot be added
        // to the connected list twice.
        m_nTargetStage[i] = kStageDone;
        if (m_bNamePending[i]) {
            m_bNamePending[i] = 0;
            KillTimer(700 + i);
        }
        m_bTargetDone[i] = 1;
        std::string dotted = FormatDottedAddress(t.dwProjectorAddress);
        // Passed over and failed targets are done as well, but they are not connected.
        if (!t.bNoConnect && !Listed(m_arrFailedAddress, dotted)) {
            m_arrConnectedTarget.Add(t);
            OnTargetConnectedLooks();
        }
    }
    std::vector<stConnectIpData> targets = m_arrConnectTarget.Snapshot();
    if (m_pConnection508 && m_pConnection508->m_hWnd && m_pConnection508->IsWindowVisible()) {
        HWND list = m_pConnection508->GetDlgItem(1072);
        int rows = list ? ListView_GetItemCount(list) : 0;
        for (int r = 0; r < rows; ++r) {
            char text[64] = {0};
            ListView_GetItemText(list, r, 0, text, sizeof(text));
            for (size_t k = 0; k < targets.size() && k < 12; ++k) {
                std::string dotted = FormatDottedAddress(targets[k].dwProjectorAddress);
                // Failed rows keep the text that MarkConnectingRow gave them.
                if (dotted != text || Listed(m_arrFailedAddress, dotted)) continue;
                if (m_bTargetDone[k]) {
                    char status[256];
                    GetMessageText(1, targets[k].bNoConnect ? 404 : 321, sizeof(status), status);
                    ListView_SetItemText(list, r, 1, status);
                }
                break;
            }
        }
    }
    for (size_t k = 0; k < targets.size() && k < 12; ++k)
        if (!m_bTargetDone[k]) return;
    // All targets are done, so the watchdog has nothing left to guard.
    KillTimer(500);
    if (!m_arrFailedAddress.empty()) {
        EndAttempt();
        HideConnectingPanel();
        if (m_bMaxConnectionError) return;
        ShowConnectFailure(1, "10003");
        // Handling messages inside ShowConnectFailure can let OnMaxConnectionRefusal in, which
        // sets message 10 and posts it itself. Posting here too would show the message twice.
        if (!m_bMaxConnectionError && m_nMessageID != 10) PostMessage(WM_PJT_CONNECT_MESSAGE, 0, 0);
        return;
    }
    EndAttemptWithStatusChecks();
}

void COrbicast5Dlg::EndAttemptWithStatusChecks() {
    StartStatusChecks();
    // The connected list decides, and not this attempt alone, so page 509 also opens when only
    // earlier connections are there.
    if (!m_arrConnectedTarget.empty()) PostMessage(WM_PJT_CONNECT_509, 0, 0);
    else EndAttemptWithoutConnection();
}

void COrbicast5Dlg::EndAttemptWithoutConnection() {
    HideConnectingPanel();
    m_bWizardActive = 0;
    UpdateButtonStates();
}

void COrbicast5Dlg::OnModelCheckEnded(int index, LPARAM attempt) {
    (void)index;
    // Counts only checks that a cancel stopped. A check from another round, or one that ends when
    // no cancel is waiting, changes nothing.
    if (attempt != (LPARAM)m_nAttempt || m_nStoppedChecks <= 0) return;
    // With two stopped checks the first end leaves 1, and the second reaches 0 and closes the
    // wizard.
    if (--m_nStoppedChecks == 0) EndAttemptWithoutConnection();
}

// Judges the whole connected list anew after each added target, so a second projector can take
// back what the first one allowed.
void COrbicast5Dlg::OnTargetConnectedLooks() {
    std::vector<stConnectIpData> connected = m_arrConnectedTarget.Snapshot();
    bool onlyZero = true, allNoSound = true;
    for (const stConnectIpData& c : connected) {
        if (c.bSwitcher != 0) onlyZero = false;
        if (!IsNoSoundModel(c.nModelType)) allNoSound = false;
    }
    m_bSwitcherConnected = onlyZero ? 0 : 1;
    if (connected.size() > 1) {
        m_btnMode.SetToolTipText(MessageText(1, onlyZero ? 308 : 309).c_str());
        ::InvalidateRect(m_btnMode.m_hWnd, nullptr, TRUE);
    }
    m_bNoAudioProjectors = allNoSound ? 1 : 0;
    if (!m_pOptionDlg) return;
    // m_bSoundSent holds the last command sent, so calling either helper again sends nothing more.
    auto audioOff = [&] {
        if (m_bSoundOn == 1 && m_bSoundSent == 1) {
            SendSoundCapture(0);
            m_bSoundSent = 0;
        }
    };
    auto audioOn = [&] {
        if (m_bSoundOn == 1 && m_bSoundSent == 0) {
            SendSoundCapture(1);
            m_bSoundSent = 1;
        }
    };
    // Sound is hidden if no connected model has it. It is on only for a single projector that is
    // not in a quadrant state and has feature 2, so two projectors with sound give a disabled
    // option.
    if (allNoSound) {
        HideSoundOption();
        audioOff();
    } else if (connected.size() == 1 && !IsQuadrantState(connected[0].nSessionState) &&
               connected[0].wFeature[2] != 0) {
        EnableSoundOption();
        audioOn();
    } else {
        DisableSoundOption();
        audioOff();
    }
}

void COrbicast5Dlg::OnTargetDropped(DWORD address) {
    int i = m_arrConnectTarget.Find(address);
    std::string dotted = FormatDottedAddress(address);
    // A dropped session sends no "ConnectAt": nothing is owed for it.
    TakeListed(m_arrOwedDisconnect, dotted);
    if (!TargetInProgress(i, kStageAwaitingConnectAt) && !TargetInProgress(i, kStageConnectedAt)) return;
    // Set before the timers are stopped and the finish is posted, because OnTargetFinished accepts
    // this stage and a second drop of the same target no longer passes the test above.
    m_nTargetStage[i] = kStageFinishing;
    KillTimer(800 + i);
    KillTimer(600 + i);
    KillTimer(700 + i);
    m_bModeratorQueryPending[i] = 0;
    m_bNamePending[i] = 0;
    m_bTargetDone[i] = 1;
    // Listed as failed before the finish message runs, which keeps OnTargetFinished from adding
    // the target to the connected ones.
    m_arrFailedAddress.push_back(dotted);
    MarkConnectingRow(address, 322);
    PostMessage(WM_NOTIFY_VOQCONNECT_SUCCESS_2, (WPARAM)i, 0);
}

void COrbicast5Dlg::OnConnectCancel() {
    // While the connect thread runs there are no model checks to stop, so ending the attempt and
    // flagging the thread is enough.
    if (m_pConnectThread) {
        EndAttempt();
        m_bAttemptCancelled = 1;
        CancelConnectThread();
        UpdateButtonStates();
        return;
    }
    std::vector<stConnectIpData> targets = m_arrConnectTarget.Snapshot();
    bool someFinished = false;
    int stopped = 0;
    for (size_t i = 0; i < targets.size() && i < 12; ++i) {
        std::string dotted = FormatDottedAddress(targets[i].dwProjectorAddress);
        // Sorts the targets in three groups: a check still running is stopped, a target on its way
        // is noted as cancelled, and one already done, failed ones included, makes the attempt end
        // in the ordinary way.
        if (!m_bModelChecked[i]) {
            if (StopModelCheck((int)i)) ++stopped;
        } else if (!m_bTargetDone[i]) {
            m_arrCancelledAddress.push_back(dotted);
            m_bTargetDone[i] = 1;
        } else {
            someFinished = true;
        }
    }
    EndAttempt();
    m_bAttemptCancelled = 1;
    if (!someFinished) {
        UpdateButtonStates();
        // Nothing left to connect: the attempt ends once its stopped checks have ended.
        m_nStoppedChecks = stopped;
        // If stopped checks are still running, OnModelCheckEnded does this after the last of them.
        if (!stopped) EndAttemptWithoutConnection();
        return;
    }
    EndAttemptWithStatusChecks();
}

void COrbicast5Dlg::OnMaxConnectionRefusal() {
    // With several targets the refusal does not end the attempt here, since others may still
    // connect.
    if (m_arrConnectTarget.size() != 1) return;
    // True because a refused target sends no later "ConnectAt", so no "Disconnect" is owed for it.
    EndAttempt(true);
    HideConnectingPanel();
    m_nMessageID = 10;
    m_nMessageDetail = (BYTE)(m_arrConnectTarget[0].bSwitcher & 0xFF);
    PostMessage(WM_PJT_CONNECT_MESSAGE, 0, 0);
}

void COrbicast5Dlg::OnStatusCheckResult(UINT msg, int i, LPARAM value) {
    stConnectIpData t{};
    // A check of an earlier attempt changes nothing of this one's targets.
    if (!StatusCheckOfAttempt(value, m_nAttempt)) return;
    if (i < 0 || !m_arrConnectTarget.GetAt((size_t)i, &t)) return;
    // The value also carries the attempt that was tested above. Only its low byte is the result.
    BYTE low = (BYTE)(value & 0xFF);
    if (msg == WM_STATUSCHECK_INPUTSOURCE) t.byInputSource = low;
    else if (msg == WM_STATUSCHECK_PRESENTERMODE) t.byPresenterModeEnable = low;
    else if (msg == WM_STATUSCHECK_SLIDESHOW) t.bySlideshowState = low;
    else {
        // The text is built from fields that the three other messages have stored, so the update
        // has to come after them to show their results.
        std::string text = StatusCheckText(t, MessageText(1, 260), MessageText(1, 261));
        std::strncpy(t.szStatusText, text.c_str(), sizeof(t.szStatusText) - 1);
        t.szStatusText[sizeof(t.szStatusText) - 1] = '\0';
    }
    // The changes were made on a copy and are lost without this write.
    m_arrConnectTarget.SetAt((size_t)i, t);
}
