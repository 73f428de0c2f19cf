// Main buttons and indicator: the button actions, the buttons' looks and
// tooltips, the status indicator and the options panel's sound group.
#include "Orbicast5Dlg.h"
#include "DottedAddress.h"
#include "MainButtonRules.h"
#include "MainSkinLayout.h"
#include "MessageCatalog.h"
#include "Messages.h"
#include "OptionNew3Dlg.h"
#include "PlatformCalls.h"
#include "../link/ControlPortFrames.h"
#include "../link/EngineNotifyRules.h"

// The session count at the last UpdateButtonStates call that found a connection. It shows there
// when the count has just become one.
int g_nLastSessionCount = 0;

namespace {
const COLORREF kGreyText = 0xDCDCDC;
// Values and indexes for m_nButtonLook, the record SetDisconnectedState checks before it changes a
// button.
const WORD kLookGreyed = 0xFF, kLookEnabled = 0;
enum { kLookStart, kLookPause, kLookMode, kLookConnect, kLookOption, kLookWeb };

void Redraw(CBitmapBtn& b) {
    // The test is needed because InvalidateRect with a null window repaints every window on the
    // screen.
    if (b.m_hWnd) ::InvalidateRect(b.m_hWnd, nullptr, FALSE);
}

// Greyed: window disabled, state 3, grey text; enabled: window enabled,
// state 0, black text. Switched only when not already so.
void SetGreyed(CBitmapBtn& b, bool greyed) {
    // Any state other than 3 counts as enabled, so enabling again does not reset the button's
    // current state to 0.
    if ((b.m_nState == 3) == greyed) return;
    if (b.m_hWnd) ::EnableWindow(b.m_hWnd, greyed ? FALSE : TRUE);
    b.m_nState = greyed ? 3 : 0;
    b.m_crText = greyed ? kGreyText : 0;
    Redraw(b);
}

void SetPictures(COrbicast5Dlg& d, CBitmapBtn& b, const ButtonPictures& p) {
    HBITMAP n = d.SkinBitmap(p.normal), h = d.SkinBitmap(p.hover), pr = d.SkinBitmap(p.pressed),
            ds = d.SkinBitmap(p.disabled);
    // When all four handles already match there is no repaint, so frequent updates do not make the
    // button flicker.
    if (b.m_hBmpNormal == n && b.m_hBmpHover == h && b.m_hBmpPressed == pr && b.m_hBmpDisabled == ds) return;
    b.m_hBmpNormal = n;
    b.m_hBmpHover = h;
    b.m_hBmpPressed = pr;
    b.m_hBmpDisabled = ds;
    Redraw(b);
}

// The pressed picture also serves as normal and hover, so the button looks held down while paused.
const ButtonPictures kPausePressedPictures = {114, 114, 114, 115};

void SetTip(CBitmapBtn& b, UINT text) { b.SetToolTipText(MessageText(1, text).c_str()); }

// Indicator state 1 to 4 with its one picture (198 to 201).
void SetIndicatorState(COrbicast5Dlg& d, WORD state) {
    d.m_nIndicatorState = state;
    // State 2 gives picture 199.
    UINT id = 197 + state;
    SetPictures(d, d.m_btnIndicator, {id, id, id, id});
}

void SetModePictures(COrbicast5Dlg& d) {
    ButtonPictures p;
    // p is filled only when the split has a set; otherwise the button keeps its present pictures.
    if (ModePicturesOf(d.m_nDisplayMode, d.m_nDisplayPosition, &p)) SetPictures(d, d.m_btnMode, p);
}

// True when another PC holds the moderator role; the handlers below then refuse with message kind
// 21.
bool ModeratorRules(const COrbicast5Dlg& d) { return d.m_bModeratorPresent == 1 && d.m_bModeratorIsSelf == 0; }
bool SelfModerator(const COrbicast5Dlg& d) { return d.m_bModeratorPresent == 1 && d.m_bModeratorIsSelf == 1; }

// The posted message carries no parameters, so the kind travels in a member. Detail members must
// be set before this call.
void PostMessageKind(COrbicast5Dlg& d, int kind) {
    d.m_nMessageID = kind;
    d.PostMessage(WM_PJT_CONNECT_MESSAGE);
}

void HideModeBarIfVisible(COrbicast5Dlg& d) {
    if (d.IsModeBarVisible()) d.HideModeBar();
}

// The three indicator lines, with this name on the first.
std::string IndicatorText(COrbicast5Dlg& d, const std::string& name) {
    // The label depends on the connected targets, so the snapshot is taken each time the text is
    // built.
    return IndicatorLines(MessageText(1, IndicatorNameLabel(d.m_arrConnectedTarget.Snapshot())), name,
                          MessageText(1, 209), d.m_strProjectorAddress, MessageText(1, 210),
                          MessageText(1, d.m_nPresenterModeState == 0 ? 212 : 211));
}

// Addresses of all sessions, read under the session-list lock.
std::string LockedSessionList(COrbicast5Dlg& d) {
    bool held = d.m_hSessionListMutex && ::WaitForSingleObject(d.m_hSessionListMutex, INFINITE) == WAIT_OBJECT_0;
    // The text is complete before the mutex is released, so the caller can send it to the engine
    // without holding the lock.
    std::string list = JoinedSessionAddresses(d.m_arrSessionInfo);
    if (held) ::ReleaseMutex(d.m_hSessionListMutex);
    return list;
}

// The one projector's control-port checks before it shows this PC; a refusal
// posts its message kind and answers false.
bool ProjectorReadyToShow(COrbicast5Dlg& d, const stSessionInfo& session) {
    const char* address = session.szAddress;
    int kind = 0;
    // The checks run in this order and the first refusal decides the kind. A session in state 1 or
    // 0x81 is exempt from the presenter-mode check but still has to pass the other two.
    if (d.IsPresenterModeEnable(address) == 1 && session.nState != 1 && session.nState != 0x81)
        kind = 8;
    else if (d.IsSlideshowExecuting(address) == 1)
        kind = 16;
    else if (d.IsInputLAN(address) != kInputLan)
        kind = 17;
    if (!kind) return true;
    DWORD value = 0;
    int i = ParseDottedAddress(address, &value) ? d.m_arrConnectedTarget.Find(value) : -1;
    // 0xFF stands for an address that does not parse or is not among the connected targets.
    d.m_nMessageDetail = i >= 0 ? (BYTE)d.m_arrConnectedTarget[(size_t)i].bSwitcher : 0xFF;
    d.m_strMessageAddress = address;
    PostMessageKind(d, kind);
    return false;
}

void StartClicked(COrbicast5Dlg& d) {
    d.m_dwPrevStartClick = d.m_dwLastStartClick;
    d.m_dwLastStartClick = ::GetTickCount();
    // Clicks under 750 ms apart are dropped, but each one still moves the last time: after a click
    // at 1000, those at 1500 and 2000 are both ignored. The unsigned difference stays right when
    // the tick count wraps to 0.
    if (d.m_dwLastStartClick - d.m_dwPrevStartClick < 750) return;
    d.m_bPlayFromPanel = 0;
    // A start that came from the mode bar itself leaves the bar open.
    if (d.IsModeBarVisible() && d.m_bStartFromModeBar == 0) d.HideModeBar();
    // A stop ordered by the moderator must get through, so m_bStopByModerator lifts the refusal.
    if (ModeratorRules(d) && d.m_bStopByModerator == 0) {
        PostMessageKind(d, 21);
        return;
    }
    d.m_bStartFromModeBar = 0;
    // The checks and loops below run over a copy, not over the member, while they call the
    // projectors.
    const std::vector<stSessionInfo> sessions = d.m_arrSessionInfo;

    if (d.m_nPlayState == 0) {
        // Only a single projector is checked and can refuse; with several, their inputs are
        // switched below instead.
        if (sessions.size() == 1 && !ProjectorReadyToShow(d, sessions[0])) return;
        std::string list = LockedSessionList(d);
        if (list.empty()) return;
        int code = DisplayCodeOf(d.m_nDisplayMode, d.m_nDisplayPosition);
        // Several projectors can only show the whole image, so a quadrant chosen earlier is
        // replaced in both the command and the stored mode.
        if (sessions.size() > 1) {
            code = 1;
            d.m_nDisplayMode = 1;
            // Each projector gets up to three tries, and its input is read again before each. The
            // play command follows even if one has not switched.
            for (const stSessionInfo& s : sessions)
                for (int round = 0; round < 3 && d.IsInputLAN(s.szAddress) != kInputLan; ++round)
                    d.SetInputLAN(s.szAddress);
        }
        if (code) d.SendEngineCommand(EnginePlayCommand(list, code));
        return;
    }

    // The requested split is already on screen, so this click means stop. Any other split falls
    // through to a new play command.
    if (d.m_nDisplayMode == d.m_nActiveDisplayMode && d.m_nDisplayPosition == d.m_nActiveDisplayPosition) {
        // A paused picture is resumed before the stop command goes out.
        if (d.m_nPlayState == 2) d.SendEngineCommand(EnginePauseCommand(0));
        std::string list = LockedSessionList(d);
        if (!list.empty()) d.SendEngineCommand(EngineStopCommand(list));
        return;
    }
    // A change of split while sending.
    if (sessions.size() == 1 && sessions[0].nState > 0x80 && !ProjectorReadyToShow(d, sessions[0])) return;
    std::string list = LockedSessionList(d);
    int code = DisplayCodeOf(d.m_nDisplayMode, d.m_nDisplayPosition);
    // No stop is sent first; the play command simply carries the new code, such as 7 for mode 4,
    // position 4.
    if (!list.empty() && code) d.SendEngineCommand(EnginePlayCommand(list, code));
}

// The projector's root web page, for a dotted IPv4 address only: the address
// comes from the engine and must not become another kind of shell target.
void OpenProjectorPage(const std::string& address) {
    DWORD value = 0;
    if (address.empty() || !ParseDottedAddress(address, &value)) return;
    // Written from the value: "010.0.0.1" would be read as octal by a browser.
    std::string url = "http://" + FormatDottedAddress(value) + "/";
    Platform().OpenWebAddress(url.c_str());
}

template <class F>
void WithDialog(DWORD param, F action) {
    // The buttons pass the dialog pointer as a DWORD, so this relies on 32-bit pointers. A zero
    // parameter does nothing.
    if (COrbicast5Dlg* d = reinterpret_cast<COrbicast5Dlg*>(param)) action(*d);
}
}  // namespace

void COrbicast5Dlg::OnButtonStartClicked(DWORD param) { WithDialog(param, StartClicked); }

void COrbicast5Dlg::OnButtonPauseClicked(DWORD param) {
    WithDialog(param, [](COrbicast5Dlg& d) {
        HideModeBarIfVisible(d);
        if (ModeratorRules(d)) {
            PostMessageKind(d, 21);
            return;
        }
        if (d.m_nPlayState == 1) {
            // State and picture change at once, without waiting for the engine's answer. Command
            // value 1 pauses and 0 resumes; in play state 0 the click has no effect.
            d.m_nPlayState = 2;
            SetPictures(d, d.m_btnPause, kPausePressedPictures);
            d.SendEngineCommand(EnginePauseCommand(1));
        } else if (d.m_nPlayState == 2) {
            d.m_nPlayState = 1;
            SetPictures(d, d.m_btnPause, kPausePictures);
            d.SendEngineCommand(EnginePauseCommand(0));
        }
    });
}

void COrbicast5Dlg::OnButtonModeClicked(DWORD param) {
    WithDialog(param, [](COrbicast5Dlg& d) {
        // With no session or one, the button toggles the mode bar; with two or more it opens the
        // projector list.
        if (d.m_arrSessionInfo.size() < 2) {
            if (d.IsModeBarVisible()) {
                d.HideModeBar();
                return;
            }
            RECT button = {0, 0, 0, 0};
            if (d.m_btnMode.m_hWnd) ::GetWindowRect(d.m_btnMode.m_hWnd, &button);
            int width = d.ModeBarWidth();
            // Tests whether a monitor lies one bar width to the right of the button. With the
            // button's right edge at 1800, a width of 300 and one 1920-pixel screen, the probe at
            // 2100 finds none, so the bar opens on the left.
            POINT probe = {button.right + width, 0};
            BOOL leftToRight = ::MonitorFromPoint(probe, MONITOR_DEFAULTTONULL) != nullptr;
            POINT at = {leftToRight ? button.right : button.left - width, button.top};
            d.ShowModeBarAt(at, leftToRight);
            d.m_dwModeBarTick = ::GetTickCount();
        } else if (!d.IsProjectorListVisible()) {
            // Sets the list's texts for the connected projectors before the list appears.
            d.UpdateModeButton();
            // The main window is disabled next, so the list acts as modal. This handler does not
            // enable it again.
            d.ShowProjectorList();
            ::EnableWindow(d.m_hWnd, FALSE);
        }
    });
}

void COrbicast5Dlg::OnButtonConnectClicked(DWORD param) {
    WithDialog(param, [](COrbicast5Dlg& d) {
        HideModeBarIfVisible(d);
        if (d.HasOptionPanel() && d.m_pOptionDlg->IsWindowVisible()) d.m_pOptionDlg->ShowWindow(SW_HIDE);
        if (ModeratorRules(d)) {
            PostMessageKind(d, 21);
            return;
        }
        d.m_bWizardActive = 1;
        for (CBitmapBtn* b : {&d.m_btnConnect, &d.m_btnOption, &d.m_btnWeb}) SetGreyed(*b, true);
        // Keeps the record in step with SetGreyed; otherwise SetDisconnectedState would misjudge
        // which buttons it still has to change.
        d.m_nButtonLook[kLookConnect] = d.m_nButtonLook[kLookOption] = d.m_nButtonLook[kLookWeb] = kLookGreyed;
        d.m_arrConnectTarget.RemoveAll();
        // Results of the previous attempt are dropped so they do not mix with those of the new
        // one.
        for (CAddressList* list : {&d.m_arrCancelledAddress, &d.m_arrTimeoutAddress, &d.m_arrFailedAddress,
                                   &d.m_arrPasswordInvalidAddress})
            CAddressList().swap(*list);
        // Posted rather than sent, so the connect work starts after this click handler has
        // returned.
        d.PostMessage(WM_PJT_CONNECT_501);
    });
}

void COrbicast5Dlg::OnButtonModeratorClicked(DWORD param) {
    WithDialog(param, [](COrbicast5Dlg& d) {
        HideModeBarIfVisible(d);
        if (d.m_bModerator == 0) {
            d.m_bPrevModerator = 0;
            d.m_bModerator = 1;
            d.m_bModeratorReleased = 0;
            if (d.m_arrSessionInfo.empty()) return;
            stSessionInfo first = d.m_arrSessionInfo[0];
            if (d.HasModeratorPanel()) {
                d.SetModeratorSelectedProjector(first.nIndex);
                d.ModeratorClearClients();
                d.ModeratorClientListUpdated();
            }
            d.SendEngineCommand(EngineSetModeratorCommand(first.szAddress, 1));
        } else if (d.HasModeratorPanel() && !d.IsModeratorPanelVisible()) {
            d.ShowModeratorPanel();
            ::EnableWindow(d.m_hWnd, FALSE);
        }
    });
}

void COrbicast5Dlg::OnButtonOptionClicked(DWORD param) {
    WithDialog(param, [](COrbicast5Dlg& d) {
        HideModeBarIfVisible(d);
        // The panel must exist before m_pOptionDlg is used, hence the order of the tests.
        if (!d.HasOptionPanel() || d.m_pOptionDlg->IsWindowVisible()) return;
        d.CentreOnMainWindow(d.m_pOptionDlg->m_hWnd);
        d.m_pOptionDlg->ShowWindow(SW_SHOW);
    });
}

void COrbicast5Dlg::OnButtonWebClicked(DWORD param) {
    WithDialog(param, [](COrbicast5Dlg& d) {
        HideModeBarIfVisible(d);
        if (ModeratorRules(d)) {
            PostMessageKind(d, 21);
            return;
        }
        size_t n = d.m_arrSessionInfo.size();
        if (n == 1) {
            OpenProjectorPage(d.m_arrSessionInfo[0].szAddress);
        } else if (n >= 2) {
            // Cleared first, so a choice from an earlier run cannot be opened by mistake.
            d.m_strSelectedProjector.clear();
            if (d.RunProjectorPicker() == 3 && !d.m_strSelectedProjector.empty())
                OpenProjectorPage(d.m_strSelectedProjector);
        }
    });
}

void COrbicast5Dlg::OnButtonDisconnectClicked(DWORD param) {
    WithDialog(param, [](COrbicast5Dlg& d) {
        HideModeBarIfVisible(d);
        d.m_bDisconnectAfterModeratorOff = 0;
        if (d.m_arrSessionInfo.size() == 1 && SelfModerator(d)) {
            // Set before the command is sent, so the flag is already there when the engine's
            // report arrives. If the command cannot be sent, the disconnect below runs directly.
            d.m_bDisconnectAfterModeratorOff = 1;
            d.m_bModerator = 0;
            // The disconnect follows when the engine reports the conference mode off.
            if (d.SendEngineCommand(EngineSetModeratorCommand(d.m_arrSessionInfo[0].szAddress, 0))) return;
        }
        d.SendMessage(WM_DISCONNECT_ALL);
    });
}

void COrbicast5Dlg::UpdateButtonStates() {
    const size_t sessions = m_arrSessionInfo.size();
    const std::vector<stConnectIpData> connected = m_arrConnectedTarget.Snapshot();
    const bool isConnected = m_nConnectState == 1;
    const bool oneSelfModerated = sessions == 1 && SelfModerator(*this);
    const bool sending = m_nPlayState == 1 || m_nPlayState == 2;

    if (m_nPlayState == 0) {
        SetGreyed(m_btnStart, !isConnected || oneSelfModerated);
        SetPictures(*this, m_btnStart, kStartIdlePictures);
        SetTip(m_btnStart, 214);
        SetGreyed(m_btnPause, true);
        SetPictures(*this, m_btnPause, kPausePictures);
    } else if (sending) {
        SetGreyed(m_btnStart, oneSelfModerated);
        SetPictures(*this, m_btnStart, kStartSendingPictures);
        SetTip(m_btnStart, 215);
        SetGreyed(m_btnPause, oneSelfModerated);
        SetPictures(*this, m_btnPause, m_nPlayState == 2 ? kPausePressedPictures : kPausePictures);
    } else if (oneSelfModerated) {
        SetGreyed(m_btnStart, true);
        SetGreyed(m_btnPause, true);
    }

    if (sessions < 2) {
        SetTip(m_btnMode, 217);
        SetModePictures(*this);
        SetGreyed(m_btnMode, !isConnected || oneSelfModerated);
    } else {
        SetPictures(*this, m_btnMode, kModeMultiPictures);
        SetGreyed(m_btnMode, m_nPlayState == 2);
        SwitcherMix mix = SwitcherMixOf(connected);
        SetTip(m_btnMode, mix == kAllPlain ? 308 : mix == kAllSwitcher ? 309 : 307);
    }

    // Off the Advanced screen the wizard's buttons are left to the wizard
    // while it runs, and given back once it has ended.
    const bool advanced = m_nScreenMode == kScreenAdvanced || !m_bWizardActive;
    if (advanced) SetGreyed(m_btnConnect, oneSelfModerated);

    if (!isConnected) {
        SetGreyed(m_btnModerator, true);
    } else {
        if (sessions >= 2 || ModeratorRules(*this) || IsModeratorPanelVisible()) {
            SetGreyed(m_btnModerator, true);
        } else if (connected.size() != 1) {
            SetGreyed(m_btnModerator, false);
        } else if (IsModelWithoutModerator(connected[0].nModelType)) {
            SetGreyed(m_btnModerator, true);
        } else {
            SetGreyed(m_btnModerator, false);
            // Not when the sound rules turn it off again at once.
            if (g_nLastSessionCount != 1 && m_bSoundOn == 1 && m_bSoundSent == 0 &&
                DecideSound(m_arrSessionInfo, connected).step != kSoundStepOff) {
                SendSoundCapture(1);
                m_bSoundSent = m_bSoundOn;
            }
        }
        g_nLastSessionCount = (int)sessions;
        // Connected: the disconnected look is to be given again at the next loss.
        for (WORD& look : m_nButtonLook) look = kLookEnabled;
    }

    if (advanced) {
        SetGreyed(m_btnOption, false);
        SetGreyed(m_btnWeb, !isConnected);
        SetGreyed(m_btnInfo, false);
        SetGreyed(m_btnDisconnect, !isConnected);
    }

    switch (m_nConnectState) {
    case 0:
        SetIndicatorState(*this, 1);
        m_btnIndicator.SetToolTipText("");
        break;
    case 1:
        SetIndicatorState(*this, sending ? 2 : 3);
        if (sessions < 2) {
            std::string text = IndicatorText(*this, m_strProjectorName);
            if (ModeratorRules(*this) && !m_strModeratorAddress.empty())
                text += "\r\n" + MessageText(1, 213) + ModeratorLineValue(m_strModeratorUser, m_strModeratorAddress);
            m_btnIndicator.SetToolTipText(text.c_str());
        } else {
            m_btnIndicator.SetToolTipText("");
        }
        break;
    case 2:
        SetIndicatorState(*this, 4);
        m_btnIndicator.SetToolTipText("");
        break;
    default: break;
    }
    UpdateTrayIcon();
}

void COrbicast5Dlg::UpdateConnectedIndicator() {
    WORD want = (m_nPlayState == 1 || m_nPlayState == 2) ? 2 : 3;
    // When the state already matches, the tooltip is not refreshed either; UpdateIndicatorText
    // does that.
    if (m_nIndicatorState == want) return;
    SetIndicatorState(*this, want);
    SetGreyed(m_btnIndicator, false);
    m_btnIndicator.SetToolTipText(IndicatorText(*this, m_strProjectorName).c_str());
    UpdateTrayIcon();
}

void COrbicast5Dlg::UpdateDisconnectedIndicator() {
    if (m_nIndicatorState == 4) return;
    SetIndicatorState(*this, 4);
    SetGreyed(m_btnIndicator, false);
    UpdateTrayIcon();
}

void COrbicast5Dlg::UpdateIndicatorText() {
    // One name cannot stand for several projectors, so the tooltip is emptied. With no session the
    // old text stays.
    if (m_arrSessionInfo.size() >= 2) {
        m_btnIndicator.SetToolTipText("");
        return;
    }
    if (m_arrSessionInfo.empty()) return;
    m_btnIndicator.SetToolTipText(IndicatorText(*this, m_arrSessionInfo[0].szName).c_str());
}

void COrbicast5Dlg::UpdateModeButton() {
    const std::vector<stConnectIpData> connected = m_arrConnectedTarget.Snapshot();
    SwitcherMix mix = SwitcherMixOf(connected);
    // Without targets the earlier texts and flag remain.
    if (mix == kNoTarget) return;
    // A mix counts as having a switcher.
    m_bSwitcherConnected = mix == kAllPlain ? 0 : 1;
    SetProjectorListTexts(mix == kAllPlain ? 312 : 313, mix == kAllPlain ? 35 : mix == kAllSwitcher ? 36 : 34);
    if (connected.size() >= 2) {
        SetTip(m_btnMode, mix == kAllPlain ? 308 : 309);
        Redraw(m_btnMode);
    }
}

// Each button changes only if its recorded look differs, so a repeated call leaves the buttons
// alone. Option stays usable while disconnected, unlike the others here.
void COrbicast5Dlg::SetDisconnectedState() {
    if (m_nButtonLook[kLookStart] != kLookGreyed) {
        m_nButtonLook[kLookStart] = kLookGreyed;
        SetPictures(*this, m_btnStart, kStartIdlePictures);
        char tip[32];
        GetMessageText(1, 214, sizeof(tip), tip);
        m_btnStart.SetToolTipText(tip);
        SetGreyed(m_btnStart, true);
    }
    if (m_nButtonLook[kLookPause] != kLookGreyed) {
        m_nButtonLook[kLookPause] = kLookGreyed;
        SetGreyed(m_btnPause, true);
    }
    if (m_nButtonLook[kLookMode] != kLookGreyed) {
        m_nButtonLook[kLookMode] = kLookGreyed;
        SetModePictures(*this);
        SetGreyed(m_btnMode, true);
    }
    if (m_nButtonLook[kLookOption] != kLookEnabled) {
        m_nButtonLook[kLookOption] = kLookEnabled;
        SetGreyed(m_btnOption, false);
    }
    if (m_nButtonLook[kLookWeb] != kLookGreyed) {
        m_nButtonLook[kLookWeb] = kLookGreyed;
        SetGreyed(m_btnWeb, true);
    }
    m_nConnectState = 2;
    if (m_nIndicatorState != 4) {
        SetIndicatorState(*this, 4);
        UpdateTrayIcon();
    }
    // A disconnect started by this PC is not announced. The flag counts once, so the next
    // disconnect is posted again.
    if (m_bOwnDisconnect)
        m_bOwnDisconnect = 0;
    else
        PostMessage(WM_DISPLAY_DISCONNECT);
}

// Looks the engine's reports give the buttons.
void COrbicast5Dlg::PressStartButton() { m_btnStart.CallClickHandler(); }
void COrbicast5Dlg::PressPauseButton() { m_btnPause.CallClickHandler(); }

void COrbicast5Dlg::ShowPlayingButtons() {
    SetPictures(*this, m_btnStart, kStartSendingPictures);
    SetTip(m_btnStart, 215);
    SetGreyed(m_btnStart, false);
    // Repaints even when the pictures and state already matched, a case in which the helpers skip
    // it.
    Redraw(m_btnStart);
    SetPictures(*this, m_btnPause, kPausePictures);
    SetGreyed(m_btnPause, false);
    Redraw(m_btnPause);
}

void COrbicast5Dlg::ShowModeButtonMultiLook() { SetPictures(*this, m_btnMode, kModeMultiPictures); }

void COrbicast5Dlg::ShowModeButtonLook() {
    SetModePictures(*this);
    Redraw(m_btnMode);
}

void COrbicast5Dlg::HideSoundOption() { ShowSoundGroup(kSoundGroupHidden); }
void COrbicast5Dlg::EnableSoundOption() { ShowSoundGroup(kSoundGroupEnabled); }
void COrbicast5Dlg::DisableSoundOption() { ShowSoundGroup(kSoundGroupDisabled); }

void COrbicast5Dlg::CentreOnMainWindow(HWND panel) {
    if (!panel || !m_hWnd) return;
    RECT main, own;
    ::GetWindowRect(m_hWnd, &main);
    ::GetWindowRect(panel, &own);
    // With the main window from 100 to 900 and a panel 300 wide, x is 100 + (800 - 300) / 2 = 350.
    // A panel wider than the main window sticks out equally on both sides.
    int x = main.left + ((main.right - main.left) - (own.right - own.left)) / 2;
    int y = main.top + ((main.bottom - main.top) - (own.bottom - own.top)) / 2;
    ::SetWindowPos(panel, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
