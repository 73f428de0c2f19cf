// The engine's reports to the main window.
#include "DottedAddress.h"
#include "MessageCatalog.h"
#include "Messages.h"
#include "Orbicast5Dlg.h"
#include "../link/EngineNotifyRules.h"

// Shared by the success report and the three failure reports of a display change: whichever
// arrives ends the pending state and records when it came.
void COrbicast5Dlg::OnDisplayChangeAnswer() {
    m_dwDisplayChangeTick = ::GetTickCount();
    m_bDisplayChangePending = 0;
}

// A refused change of split: the requested pair returns to the confirmed one.
void COrbicast5Dlg::OnDisplayChangeRefused() {
    OnDisplayChangeAnswer();
    if (m_nPlayState == 0) return;
    m_nDisplayMode = m_nActiveDisplayMode;
    m_nDisplayPosition = m_nActiveDisplayPosition;
    if (m_arrSessionInfo.size() < 2) ShowModeButtonLook();
}

void COrbicast5Dlg::OnSoundStop() {
    // The message box runs its own message loop, so another stop report can arrive while it is
    // open; the flag keeps a second box from appearing on top.
    if (m_bSoundNoticeOpen) return;
    m_bSoundNoticeOpen = 1;
    char text[256] = {0};
    GetMessageText(1, 305, sizeof(text), text);
    ::MessageBoxA(m_hWnd, text, "Orbicast", MB_OK | MB_ICONINFORMATION);
    m_bSoundNoticeOpen = 0;
}

BOOL COrbicast5Dlg::OnEngineReport(UINT msg, WPARAM, LPARAM lParam) {
    switch (msg) {
    case WM_NOTIFY_VOQDISCONNECT:
        m_nPresenterModeState = 0;
        if (m_bConnecting) return TRUE;
        if (!m_arrSessionInfo.empty()) {
            // One projector of several: the buttons follow the sessions left,
            // and a later loss is reported anew.
            m_bEngineDisconnect = 0;
            m_bEngineLinkError = 0;
            UpdateButtonStates();
            return TRUE;
        }
        m_nPlayState = 0;
        SetDisconnectedState();
        RestoreUnusedSwitch();
        return TRUE;
    case WM_NOTIFY_VOQDISPCHANGE_SUCCESS:
        OnDisplayChangeAnswer();
        m_nActiveDisplayMode = m_nDisplayMode;
        m_nActiveDisplayPosition = m_nDisplayPosition;
        return TRUE;
    case WM_NOTIFY_VOQDISPCHANGE_FAIL:
        OnDisplayChangeRefused();
        return TRUE;
    case WM_NOTIFY_VOQDISPCHANGE_FAIL2: {
        OnDisplayChangeRefused();
        m_nMessageID = 8;
        m_nMessageDetail = 0xFF;
        for (const stConnectIpData& t : m_arrConnectedTarget.Snapshot())
            if (t.dwProjectorAddress == (DWORD)lParam) {
                m_nMessageDetail = (BYTE)(t.bSwitcher & 0xFF);
                break;
            }
        m_strMessageAddress = FormatDottedAddress((DWORD)lParam);
        PostMessage(WM_PJT_CONNECT_MESSAGE, 0, 0);
        return TRUE;
    }
    case WM_NOTIFY_VOQDISPCHANGE_PSWDINVALID:
        OnDisplayChangeRefused();
        m_nMessageID = 23;
        m_nMessageDetail = 0xFF;
        PostMessage(WM_PJT_CONNECT_MESSAGE, 0, 0);
        return TRUE;
    case WM_NOTIFY_VOQPAUSEEXIT_SUCCESS:
    case WM_NOTIFY_VOQPAUSE_SUCCESS:
        m_bPaused = msg == WM_NOTIFY_VOQPAUSE_SUCCESS ? 1 : 0;
        if (m_arrSessionInfo.size() > 1) UpdateButtonStates();
        return TRUE;
    case WM_NOTIFY_VOQPAUSEEXIT_FAIL:
    case WM_NOTIFY_VOQPAUSE_FAIL:
    case WM_NOTIFY_VOQOPTSERVICE_SUCCESS:
    case WM_NOTIFY_VOQOPTSERVICE_FAIL:
    case WM_NOTIFY_VOQSETBACKGROUND:
        return TRUE;
    case WM_NOTIFY_VOQQUITPRESENTERMODE:
        SetOptionCheck(1154, BST_UNCHECKED);
        PostMessage(PM_PRESENTERMODE_OFF, 0, 0);
        return TRUE;
    case WM_NOTIFY_VOQSESSIONERROR:
        if (m_nConnectState == 1) PostMessage(WM_NOTIFY_VOQDISCONNECT, 0, 0);
        return TRUE;
    case WM_NOTIFY_SOUNDOFF:
    case WM_NOTIFY_SOUNDON:
        SetOptionCheck(1048, msg == WM_NOTIFY_SOUNDON ? BST_CHECKED : BST_UNCHECKED);
        SetOptionCheck(1049, msg == WM_NOTIFY_SOUNDON ? BST_UNCHECKED : BST_CHECKED);
        return TRUE;
    case WM_NOTIFY_SOUNDSTOP:
        OnSoundStop();
        return TRUE;
    case WM_SETMODERATOR_SUCCESS:
        if (!m_arrSessionInfo.empty())
            SendEngineCommand(EngineSetConfCtrlCommand(m_bModerator == 1 ? 1 : 0, m_arrSessionInfo[0].szAddress));
        return TRUE;
    case WM_SETMODERATOR_FAILED:
        m_bModerator = m_bPrevModerator;
        // A Disconnect that waited for the moderator mode to end goes on.
        if (m_bDisconnectAfterModeratorOff) {
            m_bDisconnectAfterModeratorOff = 0;
            DisconnectAll();
        }
        return TRUE;
    default:
        return FALSE;
    }
}
