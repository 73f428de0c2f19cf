// Option, moderator, multi-projector and disconnect messages of the main window.
#include "DottedAddress.h"
#include "MessageCatalog.h"
#include "Messages.h"
#include "Orbicast5Dlg.h"
#include "../link/EngineLog.h"
#include <cstdio>

namespace {
// What a notice thread is given: its own copy, nothing it must read later.
struct DisconnectNotice {
    // Only handed on to EngineLog; the thread reads no member of the dialog through it.
    COrbicast5Dlg* dlg;
    DWORD address;
    BOOL showBox;
};
}  // namespace

BOOL COrbicast5Dlg::OnOptionMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case PM_DISPLAYUSERNAME_OFF:
    case PM_DISPLAYUSERNAME_ON:
    case PM_PRESENTERMODE_OFF:
    case PM_PRESENTERMODE_ON:
        SendOptionService(IsPresenterModeChecked(), IsDisplayUserNameChecked(), GetDisplayUserName());
        return TRUE;
    case PM_PROCESSQUALITY_SPEED: SendQuality(60); return TRUE;
    case PM_PROCESSQUALITY_QUALITY: SendQuality(100); return TRUE;
    case PM_SOUND_ON:
    case PM_SOUND_OFF:
        m_bSoundOn = msg == PM_SOUND_ON ? 1 : 0;
        SendSoundCapture((short)m_bSoundOn);
        m_bSoundSent = m_bSoundOn;  // the sound rules turn off what was sent
        return TRUE;
    case PM_LAYEREDCAPTURE_ON: SendLayeredWindowCapture(1); return TRUE;
    case PM_LAYEREDCAPTURE_OFF: SendLayeredWindowCapture(0); return TRUE;
    case WM_OPTION_CLOSE: TerminateCustomizeItems(); return TRUE;
    case WM_SETMODERATOR_OFF:
        if (!m_arrSessionInfo.empty()) {
            m_bModerator = 0;
            SendEngineCommand(EngineSetModeratorCommand(m_arrSessionInfo[0].szAddress, 0));
        }
        return TRUE;
    case WM_MULTIPROJECTOR_4PC_TO_1PC:
        SendEngineCommand(EnginePlayCommand(FormatDottedAddress((DWORD)lParam), 1));
        return TRUE;
    case WM_DISCONNECT_MULTIPROJECTOR:
        SendEngineCommand(EngineDisconnectCommand(FormatDottedAddress((DWORD)lParam)));
        return TRUE;
    case WM_DISCONNECT_ALL: DisconnectAll(); return TRUE;
    case WM_SETCONFCTRL_ON:
        if (m_bToggleOffPending) {
            SetTimer(300, 30000);
        } else if (HasModeratorPanel() && !IsModeratorPanelVisible()) {
            ShowModeratorPanel();
            ::EnableWindow(m_hWnd, FALSE);
        }
        return TRUE;
    case WM_SETCONFCTRL_OFF:
        if (HasModeratorPanel()) {
            SetModeratorSelectedProjector(-1);
            if (IsModeratorPanelVisible()) {
                HideModeratorPanel();
                ::EnableWindow(m_hWnd, TRUE);
            }
        }
        if (m_bDisconnectAfterModeratorOff) {
            m_bDisconnectAfterModeratorOff = 0;
            DisconnectAll();
        }
        return TRUE;
    case WM_CONFERENCE_TOGGLEOFF:
        m_bToggleOffPending = 1;
        if (wParam == 1 && lParam == 1) m_bToggleOffSlot[0] = 1;
        if (wParam == 4 && lParam >= 1 && lParam <= 4) m_bToggleOffSlot[lParam] = 1;
        return TRUE;
    case WM_DISCONNECT_PROJECTOR: OnDisconnectProjector((DWORD)lParam); return TRUE;
    case WM_DISPLAY_DISCONNECT: return TRUE;
    default: return FALSE;
    }
}

void COrbicast5Dlg::OnDisconnectProjector(DWORD address) {
    std::string dotted = FormatDottedAddress(address);
    for (size_t i = 0; i < m_arrExpectedDisconnect.size(); ++i)
        if (m_arrExpectedDisconnect[i] == dotted) {
            // One entry answers one report. An address listed twice therefore silences two
            // disconnects.
            m_arrExpectedDisconnect.erase(m_arrExpectedDisconnect.begin() + i);
            return;
        }
    // Page 509 and the connect thread are looked at here, on the main thread,
    // where they are opened and closed; the notice thread only shows its box.
    if (m_pConnection509 && m_pConnection509->m_hWnd)
        ::PostMessageA(m_pConnection509->m_hWnd, WM_PAGE509_REMOVE_ROW, 0, (LPARAM)address);
    // The box is wanted only when no connect thread exists at this moment. Once the thread has
    // started it owns the notice; if it cannot be created, the notice is deleted here.
    DisconnectNotice* notice = new DisconnectNotice{this, address, m_pConnectThread == nullptr};
    HANDLE thread = ::CreateThread(nullptr, 0, ShowDisconnectMessage, notice, 0, nullptr);
    if (thread)
        ::CloseHandle(thread);
    else
        delete notice;
}

DWORD WINAPI COrbicast5Dlg::ShowDisconnectMessage(LPVOID param) {
    // Copied to the stack and freed at once, so the allocation is not held while the box stays
    // open.
    DisconnectNotice notice = *static_cast<DisconnectNotice*>(param);
    delete static_cast<DisconnectNotice*>(param);
    std::string dotted = FormatDottedAddress(notice.address);
    char text[256] = {0};
    GetMessageText(1, 228, sizeof(text), text);
    char box[512];
    // At most 255 text characters, 15 for the address, 3 for the space and brackets and the final
    // zero make 274 bytes, so 512 cut nothing off.
    std::snprintf(box, sizeof(box), "%s (%s)", text, dotted.c_str());
    EngineLog(notice.dlg, 255, "Function : COrbicast5Dlg::ShowDisconnectMessage, IPAddr : %s", dotted.c_str());
    // The box has no owner window, so the main window stays usable while it is open.
    if (notice.showBox) ::MessageBoxA(nullptr, box, "Orbicast", MB_OK | MB_ICONINFORMATION);
    return 0;
}
