// The main window's private messages: names for the trace line and routing.
#include "Messages.h"
#include "Orbicast5Dlg.h"

namespace {
struct MessageName {
    UINT msg;
    const char* name;
};
#define NAMED(m) {m, #m}
// This table decides routing as well as trace names: WindowProc hands a message without a row here
// to CDialog, so a new private message needs a row before its handler can see it. The last four
// rows spell their names by hand, and the trace shows them as offsets from WM_USER.
const MessageName kMainMessages[] = {
    NAMED(WM_PJT_CONNECT_501), NAMED(WM_PJT_CONNECT_502), NAMED(WM_PJT_CONNECT_503),
    NAMED(WM_PJT_CONNECT_504), NAMED(WM_PJT_CONNECT_505), NAMED(WM_PJT_CONNECT_506),
    NAMED(WM_PJT_CONNECT_507), NAMED(WM_PJT_CONNECT_508), NAMED(WM_PJT_CONNECT_509),
    NAMED(WM_PJT_CONNECT_MESSAGE), NAMED(PM_DISPLAYUSERNAME_OFF), NAMED(PM_DISPLAYUSERNAME_ON),
    NAMED(PM_PRESENTERMODE_OFF), NAMED(PM_PRESENTERMODE_ON), NAMED(PM_PROCESSQUALITY_SPEED),
    NAMED(PM_PROCESSQUALITY_QUALITY), NAMED(PM_SOUND_ON), NAMED(PM_SOUND_OFF),
    NAMED(PM_LAYEREDCAPTURE_ON), NAMED(PM_LAYEREDCAPTURE_OFF), NAMED(WM_NOTIFY_CONNECT_SUCCESS),
    NAMED(WM_NOTIFY_NTECONTEXT), NAMED(WM_NOTIFY_VOQCONNECT_SUCCESS), NAMED(WM_NOTIFY_VOQDISCONNECT),
    NAMED(WM_NOTIFY_VOQDISPCHANGE_SUCCESS), NAMED(WM_NOTIFY_VOQDISPCHANGE_FAIL),
    NAMED(WM_NOTIFY_VOQDISPCHANGE_FAIL2), NAMED(WM_NOTIFY_VOQPAUSEEXIT_SUCCESS),
    NAMED(WM_NOTIFY_VOQPAUSEEXIT_FAIL), NAMED(WM_NOTIFY_VOQPAUSE_SUCCESS), NAMED(WM_NOTIFY_VOQPAUSE_FAIL),
    NAMED(WM_NOTIFY_VOQOPTSERVICE_SUCCESS), NAMED(WM_NOTIFY_VOQOPTSERVICE_FAIL),
    NAMED(WM_NOTIFY_VOQQUITPRESENTERMODE), NAMED(WM_NOTIFY_VOQSETBACKGROUND),
    NAMED(WM_NOTIFY_VOQSESSIONERROR), NAMED(WM_NOTIFY_QMPRESENTER_CONNECT),
    NAMED(WM_NOTIFY_VOQCONNECT_SUCCESS_2), NAMED(WM_CONFIRM_TARGETKIND),
    NAMED(WM_NOTIFY_VOQDISPCHANGE_PSWDINVALID), NAMED(WM_NOTIFY_SOUNDOFF), NAMED(WM_NOTIFY_SOUNDON),
    NAMED(WM_NOTIFY_SOUNDSTOP), NAMED(WM_SETMODERATOR_SUCCESS), NAMED(WM_SETMODERATOR_FAILED),
    NAMED(WM_SETMODERATOR_OFF), NAMED(WM_NOTIFY_UPDATE_STATUSCHECK), NAMED(WM_CONNECT_CANCEL),
    NAMED(WM_CONNECTERROR_MAXCONNECTION), NAMED(WM_SETCONFCTRL_ON), NAMED(WM_SETCONFCTRL_OFF),
    NAMED(WM_OPTION_CLOSE), NAMED(WM_CONFERENCE_TOGGLEOFF), NAMED(WM_CONNECTTHREAD_END),
    NAMED(WM_DISCONNECT_PROJECTOR), NAMED(WM_MULTIPROJECTOR_4PC_TO_1PC), NAMED(WM_NOTIFY_VOQCONNECT_ERROR),
    NAMED(WM_NOTIFY_VOQCONNECT_SUCCESS_1), NAMED(WM_DISCONNECT_MULTIPROJECTOR), NAMED(WM_DISCONNECT_ALL),
    NAMED(WM_DISPLAY_DISCONNECT), {WM_STATUSCHECK_ENDED, "WM_USER+2000"},
    {WM_STATUSCHECK_INPUTSOURCE, "WM_USER+2001"}, {WM_STATUSCHECK_PRESENTERMODE, "WM_USER+2002"},
    {WM_STATUSCHECK_SLIDESHOW, "WM_USER+2003"},
};
#undef NAMED
}  // namespace

// Returns null for an unlisted message, which WindowProc takes as a sign that it is not one of the
// routed messages.
const char* MainMessageName(UINT msg) {
    for (const MessageName& m : kMainMessages)
        if (m.msg == msg) return m.name;
    return nullptr;
}

LRESULT COrbicast5Dlg::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (HandleSkinMessage(msg, wParam, lParam, &result)) return result;
    if (msg == WM_EXIT_REQUESTED) {
        OnExitRequested();
        return 0;
    }
    // Once the exit has begun, no report, step or play starts anything.
    if (m_bExiting && (msg == WM_SHOWDISPLAY_PLAY || msg == WM_MODELCHECK_ENDED || MainMessageName(msg))) return 0;
    if (msg == WM_SHOWDISPLAY_PLAY) {
        OnShowDisplayPlay();
        return 0;
    }
    if (msg == WM_MODELCHECK_ENDED) {
        OnModelCheckEnded((int)wParam, lParam);
        return 0;
    }
    const char* name = MainMessageName(msg);
    if (!name) return CDialog::WindowProc(msg, wParam, lParam);
    if (msg == WM_NOTIFY_QMPRESENTER_CONNECT) {
        OnQmPresenterConnect();
        return 0;
    }
    if (msg != WM_DISCONNECT_ALL && m_bLogEnabled) {
        std::string line = std::string("Function : COrbicast5Dlg::WindowProc(") + name + ")";
        WriteLog(line.c_str(), 255, this);
    }
    if (OnEngineReport(msg, wParam, lParam) || OnOptionMessage(msg, wParam, lParam) ||
        OnConnectReport(msg, wParam, lParam) || OnConnectionProgress(msg, wParam, lParam) ||
        OnWizardStep(msg, wParam, lParam))
        return 0;
    return CDialog::WindowProc(msg, wParam, lParam);
}
