#include "Orbicast5Dlg.h"
#include "MessageCatalog.h"
#include "Messages.h"
#include "ModeSetDlg.h"
#include "ModeratorControl.h"
#include "MultiProjectorControl.h"
#include "OptionNew3Dlg.h"
#include "Orbicast5App.h"
#include "PlatformCalls.h"
#include "../res/resource.h"
#include "../wizard/ProjectorConnection508.h"
#include <cstring>

COrbicast5Dlg::COrbicast5Dlg(CWnd* parent) : CDialog(IDD_ORBICAST5_DIALOG, parent) {
    m_hIcon = ::LoadIconA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(IDR_MAINFRAME));
    for (int i = 0; i < 12; ++i) {
        m_bModelChecked[i] = 1;
        m_bTargetDone[i] = 1;
    }
    // A raw byte fill: the adapter record must stay plain data, because a member such as
    // std::string would be corrupted here.
    std::memset(m_AdapterInfo, 0, sizeof(m_AdapterInfo));
}

COrbicast5Dlg::~COrbicast5Dlg() { CDialog::RefuseNewModals(false); }

void COrbicast5Dlg::DoDataExchange(BOOL save) {
    CDialog::DoDataExchange(save);
    DDX_Control(IDC_BTN_START, m_btnStart);
    DDX_Control(IDC_BTN_PAUSE, m_btnPause);
    DDX_Control(IDC_BTN_MODE, m_btnMode);
    DDX_Control(IDC_BTN_CONNECT, m_btnConnect);
    DDX_Control(IDC_BTN_MODERATOR, m_btnModerator);
    DDX_Control(IDC_BTN_OPTION, m_btnOption);
    DDX_Control(IDC_BTN_WEB, m_btnWeb);
    DDX_Control(IDC_BTN_INFO, m_btnInfo);
    DDX_Control(IDC_BTN_DISCONNECT, m_btnDisconnect);
    DDX_Control(IDC_BTN_SCREENMODE, m_btnScreenMode);
    DDX_Control(IDC_BTN_INDICATOR, m_btnIndicator);
}

BOOL COrbicast5Dlg::OnInitDialog() {
    CDialog::OnInitDialog();
    COrbicast5App* app = theOrbicastApp();

    m_bLayeredWindow = m_IniFile.GetLayeredWindow();
    if (m_bLayeredWindow) {
        // A window given this style stays invisible until its layer attributes are set; alpha 255
        // makes it fully opaque.
        ModifyStyleEx(0, WS_EX_LAYERED);
        ::SetLayeredWindowAttributes(m_hWnd, 0, 255, LWA_ALPHA);
    }

    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    OSVERSIONINFOEXA ver{};
    ver.dwOSVersionInfoSize = sizeof(ver);
    if (Platform().GetVersionInfo(&ver) && ver.dwPlatformId == VER_PLATFORM_WIN32_NT) {
        if (ver.dwMajorVersion >= 6) {
            m_bVistaOrLater = 1;
            if (ver.dwMinorVersion >= 2) m_bWin8OrLater = 1;
        }
        // Exactly 5.1 counts; version 5.2 sets none of these flags.
        if (ver.dwMajorVersion == 5 && ver.dwMinorVersion == 1) m_bWinXP = 1;
    }

    OSVERSIONINFOEXA plain{};
    plain.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
    Platform().GetVersionInfo(&plain);
    if (plain.dwMajorVersion >= 6) {
        // The filter function exists only from Vista on, so it is looked up at run time; a static
        // import would keep the program from loading on XP.
        HMODULE user32 = ::LoadLibraryA("user32.dll");
        if (!user32) return FALSE;
        typedef BOOL(WINAPI * FilterFn)(UINT, DWORD);
        FilterFn filter = reinterpret_cast<FilterFn>(::GetProcAddress(user32, "ChangeWindowMessageFilter"));
        if (!filter) {
            AfxMessageBox("create windowmessage filter failed", MB_OK);
            ::FreeLibrary(user32);
            return FALSE;
        }
        // Lets the hook message arrive from processes of lower integrity, which Vista would
        // otherwise block. The setting is process-wide and outlasts the FreeLibrary below.
        filter(WM_NOTIFY_MOUSEHOOK, 1 /* MSGFLT_ADD */);
        ::FreeLibrary(user32);

        if (app && app->m_hDwmApi) {
            typedef HRESULT(WINAPI * IsEnabledFn)(BOOL*);
            typedef HRESULT(WINAPI * EnableFn)(UINT);
            IsEnabledFn isEnabled =
                reinterpret_cast<IsEnabledFn>(::GetProcAddress(app->m_hDwmApi, "DwmIsCompositionEnabled"));
            BOOL on = FALSE;
            if (isEnabled && isEnabled(&on) == S_OK && on) {
                EnableFn enable = reinterpret_cast<EnableFn>(::GetProcAddress(app->m_hDwmApi, "DwmEnableComposition"));
                if (enable) enable(0);
                app->m_bDwmCompositionOff = 1;
                ::Sleep(1000);
            }
        }
    }

    ModifyStyle(0, WS_SYSMENU);
    if (HMENU sys = GetSystemMenu(FALSE)) {
        ::DeleteMenu(sys, 0, MF_BYPOSITION);
        // Positions shift after each deletion, so the same index is used three times. On the
        // standard menu (Restore, Move, Size, Minimize, Maximize, separator, Close), removing
        // entry 0 and then entry 1 three times leaves Move, separator and Close.
        for (int i = 0; i < 3; ++i) ::DeleteMenu(sys, 1, MF_BYPOSITION);
    }

    InstallMouseHook();

    if (m_bVistaOrLater) SetNetworkLocationHide();
    m_hWlanDll = AfxLoadLibrary("OC_WLANdll.dll");

    LoadResourceData();
    SetupMainButtons();

    GetNetworkAdapterInfo();

    CreateAdvancedScreen();

    SetWindowText(AfxLoadString(IDS_WINDOW_TITLE).c_str());

    SetTimer(2, 1000);
    SetTimer(21, 100);

    CreateTrayIcon();
    // Without a tray window no panels are made and start-up goes on. When a panel fails,
    // SendMessage returns only after the close has been handled; m_bConfirmClose is still 0 by
    // default, so no question is asked.
    if (m_SystemTray.m_hWnd && !CreatePanels()) {
        SendMessage(WM_CLOSE);
        return FALSE;
    }

    InitializeCustomizeItems();
    ProfileUpdate();
    HistoryUpdate();

    if (CheckFirewallSettings() && AddWindowsFirewallException()) m_bFirewallExceptionAdded = 1;

    StartEngineListener();
    // The name is shared: if another process has already created this mutex, the call opens the
    // same object. FALSE means it is not owned on return.
    m_hSessionListMutex = ::CreateMutexA(nullptr, FALSE, "UpdateSessionList_Mutex");

    // Button actions take the dialog as a DWORD, which holds a whole pointer only in a 32-bit
    // build.
    OnButtonConnectClicked(reinterpret_cast<DWORD>(this));
    return TRUE;
}

void COrbicast5Dlg::OnClose() {
    // An exit under way is not asked for again.
    if (m_bExiting) return;
    if (m_bConfirmClose) {
        m_bConfirmClose = 0;
        std::string question = MessageText(1, 229);
        if (::MessageBoxA(m_hWnd, question.c_str(), "Orbicast", MB_YESNO | MB_ICONQUESTION) == IDNO) return;
    }
    if (m_hSessionListMutex) {
        ::CloseHandle(m_hSessionListMutex);
        m_hSessionListMutex = nullptr;
    }
    BeginExit();
}

BOOL COrbicast5Dlg::OnQueryEndSession() {
    if (!CDialog::OnQueryEndSession()) return FALSE;
    m_bConfirmClose = 0;
    if (!m_bExitRan) m_bSessionEnding = 1;
    OnClose();
    return TRUE;
}

namespace {
// Takes the pointer by reference so that the caller's copy is nulled too. The window is destroyed
// while its C++ object still exists, so a panel must not delete itself when its window goes.
template <class T>
void DeletePanel(T*& panel) {
    if (!panel) return;
    if (panel->m_hWnd) panel->DestroyWindow();
    delete panel;
    panel = nullptr;
}
}  // namespace

// The modeless panels, hidden, as children of the main dialog. When one cannot
// be made, those made before it are deleted; the failed one stays in its member.
BOOL COrbicast5Dlg::CreatePanels() {
    CProjectorConnection508* connecting = nullptr;
    // The argument is the number of panels completed, undone newest first: undo(2), after the
    // connecting panel fails, deletes the mode panel and then the options panel. The failed object
    // is left for PostNcDestroy.
    auto undo = [&](int made) {
        if (made > 3) DeletePanel(m_pModeratorControl);
        if (made > 2) {
            DeletePanel(connecting);
            // DeletePanel nulled only the local typed pointer, so the member needs its own reset.
            m_pConnection508 = nullptr;
        }
        if (made > 1) DeletePanel(m_pModeSetDlg);
        if (made > 0) DeletePanel(m_pOptionDlg);
        return FALSE;
    };
    m_pOptionDlg = new COptionNew3Dlg(this);
    if (!m_pOptionDlg->Create(IDD_OPTION_DIALOG, this)) return FALSE;
    m_pModeSetDlg = new CModeSetDlg(this);
    if (!m_pModeSetDlg->Create(IDD_MODESET_DIALOG, this)) return undo(1);
    connecting = new CProjectorConnection508(this);
    m_pConnection508 = connecting;
    if (!connecting->Create(IDD_PJT_CONNECTION_508, this)) return undo(2);
    m_pModeratorControl = new CModeratorControl(this);
    if (!m_pModeratorControl->Create(IDD_MODERATOR_DIALOG, this)) return undo(3);
    m_pMultiProjectorControl = new CMultiProjectorControl(this);
    if (!m_pMultiProjectorControl->Create(IDD_MULTIPROJECTOR_DIALOG, this)) return undo(4);
    return TRUE;
}

// Windows has already destroyed the panels' windows along with this one, so only the C++ objects
// remain to be deleted.
void COrbicast5Dlg::PostNcDestroy() {
    delete m_pOptionDlg;
    m_pOptionDlg = nullptr;
    delete m_pModeSetDlg;
    m_pModeSetDlg = nullptr;
    // The cast is unchecked: the member must hold no other type.
    delete static_cast<CProjectorConnection508*>(m_pConnection508);
    m_pConnection508 = nullptr;
    delete m_pModeratorControl;
    m_pModeratorControl = nullptr;
    delete m_pMultiProjectorControl;
    m_pMultiProjectorControl = nullptr;
    CDialog::PostNcDestroy();
}

void COrbicast5Dlg::BringToForeground() {
    HWND fore = ::GetForegroundWindow();
    DWORD ownThread = ::GetWindowThreadProcessId(m_hWnd, nullptr);
    DWORD foreThread = fore ? ::GetWindowThreadProcessId(fore, nullptr) : 0;
    if (ownThread == foreThread) {
        ::SetForegroundWindow(m_hWnd);
        return;
    }
    // Windows normally refuses a foreground change from a background thread. Sharing input state
    // with the foreground thread gets round this, and it must be detached again or the two
    // threads' input stays tied together.
    DWORD self = ::GetCurrentThreadId();
    ::AttachThreadInput(self, foreThread, TRUE);
    ::SetForegroundWindow(m_hWnd);
    ::AttachThreadInput(self, foreThread, FALSE);
}

void COrbicast5Dlg::PumpMessages() {
    CWinApp* app = AfxGetApp();
    DWORD start = ::GetTickCount();
    ++m_nPumpDepth;
    while (!m_bExiting && ::GetTickCount() - start <= 100) {
        MSG msg;
        while (!m_bExiting && ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!app || !app->PumpMessage()) {
                ::PostQuitMessage(0);
                break;
            }
        }
        ::Sleep(1);
    }
    --m_nPumpDepth;
}

// Options-panel readers. Without the panel they answer as unchecked controls.
namespace {
int PanelCheck(COptionNew3Dlg* panel, int id) {
    // The window is tested as well as the pointer, because a panel whose Create failed stays in
    // its member.
    return panel && panel->m_hWnd ? (int)::IsDlgButtonChecked(panel->m_hWnd, id) : BST_UNCHECKED;
}
}  // namespace

// Speed wins if both are checked, and 1 is also the answer when neither is or there is no panel.
int COrbicast5Dlg::GetProcessQualityOption() {
    if (PanelCheck(m_pOptionDlg, IDC_OPT_SPEED) == BST_CHECKED) return 1;
    return PanelCheck(m_pOptionDlg, IDC_OPT_QUALITY) == BST_CHECKED ? 2 : 1;
}
int COrbicast5Dlg::IsLayeredCaptureChecked() { return PanelCheck(m_pOptionDlg, IDC_OPT_LAYERED) == BST_CHECKED ? 1 : 0; }
// Passes on the raw button state, 0 or 1 for a two-state box, unlike IsLayeredCaptureChecked,
// which compares with BST_CHECKED.
int COrbicast5Dlg::IsPresenterModeChecked() { return PanelCheck(m_pOptionDlg, IDC_OPT_PRESENTERMODE); }
int COrbicast5Dlg::IsDisplayUserNameChecked() { return PanelCheck(m_pOptionDlg, IDC_OPT_DISPLAYNAME); }
std::string COrbicast5Dlg::GetDisplayUserName() {
    return HasOptionPanel() ? m_pOptionDlg->GetUserNameText() : std::string();
}
int COrbicast5Dlg::IsNetworkConfirmSkipChecked() { return PanelCheck(m_pOptionDlg, IDC_OPT_NETCONFIRM); }

// Options-panel writers. Without the panel there are no controls to set.
BOOL COrbicast5Dlg::HasOptionPanel() { return m_pOptionDlg && m_pOptionDlg->m_hWnd; }
// A state set before the panel exists is dropped, not kept for later.
void COrbicast5Dlg::SetOptionCheck(UINT id, int state) {
    if (HasOptionPanel()) ::CheckDlgButton(m_pOptionDlg->m_hWnd, id, (UINT)state);
}
void COrbicast5Dlg::SetOptionUserName(const std::string& text) {
    if (HasOptionPanel()) ::SetDlgItemTextA(m_pOptionDlg->m_hWnd, IDC_OPT_USERNAME, text.c_str());
}
// The panel also receives the current m_bSoundOn, so update that before calling.
void COrbicast5Dlg::ShowSoundGroup(int look) {
    if (HasOptionPanel()) m_pOptionDlg->ShowSoundGroup(look, m_bSoundOn);
}
