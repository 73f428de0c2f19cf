#include "WirelessText.h"
#include "../app/Orbicast5Dlg.h"
#include "../app/Messages.h"
#include "AsynLstn.h"
#include "AsynSvSk.h"
#include "EngineProcess.h"
#include "../app/SkinDialog.h"
#include "ConnectThread.h"
#include "EngineLog.h"
#include "ProjectorThreads.h"
#include <algorithm>

void COrbicast5Dlg::KeepWorkerHandle(CWinThread* thread) {
    if (!thread || !thread->m_hThread) return;
    // A CWinThread closes m_hThread when it is destroyed, so the later wait needs a duplicate that
    // outlives the object. SYNCHRONIZE is the one right a wait needs.
    HANDLE own = nullptr;
    if (!::DuplicateHandle(::GetCurrentProcess(), thread->m_hThread, ::GetCurrentProcess(), &own, SYNCHRONIZE, FALSE,
                           0))
        return;
    std::lock_guard<std::mutex> hold(m_threadSlotLock);
    // Threads that have ended need no wait.
    auto ended = [](HANDLE h) {
        if (::WaitForSingleObject(h, 0) != WAIT_OBJECT_0) return false;
        ::CloseHandle(h);
        return true;
    };
    // The predicate closes each ended handle as it is tested, so the erased tail holds nothing
    // left to close.
    m_arrWorkerHandle.erase(std::remove_if(m_arrWorkerHandle.begin(), m_arrWorkerHandle.end(), ended),
                            m_arrWorkerHandle.end());
    m_arrWorkerHandle.push_back(own);
}

void COrbicast5Dlg::SignalWorkersToStop() {
    std::lock_guard<std::mutex> hold(m_threadSlotLock);
    if (m_pConnectThread) m_pConnectThread->m_bCancel = 1;
    for (int i = 0; i < 12; ++i) {
        if (m_pModelCheckThread[i]) m_pModelCheckThread[i]->m_bStop = 1;
        if (m_pStatusCheckThread[i]) m_pStatusCheckThread[i]->m_bStop = 1;
        if (m_pShowDisplayThread[i]) m_pShowDisplayThread[i]->m_bStop = 1;
    }
}

BOOL COrbicast5Dlg::StopWorkerThreads() {
    m_bExiting = 1;
    SignalWorkersToStop();
    std::vector<HANDLE> handles;
    {
        std::lock_guard<std::mutex> hold(m_threadSlotLock);
        handles.swap(m_arrWorkerHandle);
    }
    // A model check sends its report: sent messages are let through (and dropped) while waiting.
    DWORD start = ::GetTickCount();
    while (!handles.empty()) {
        DWORD spent = ::GetTickCount() - start;
        if (spent >= kWorkerStopBoundMs) break;
        DWORD n = handles.size() < MAXIMUM_WAIT_OBJECTS ? (DWORD)handles.size() : MAXIMUM_WAIT_OBJECTS - 1;
        DWORD r = ::MsgWaitForMultipleObjects(n, handles.data(), FALSE, kWorkerStopBoundMs - spent, QS_SENDMESSAGE);
        if (r < WAIT_OBJECT_0 + n) {
            ::CloseHandle(handles[r - WAIT_OBJECT_0]);
            handles.erase(handles.begin() + (r - WAIT_OBJECT_0));
        } else if (r == WAIT_OBJECT_0 + n) {
            MSG msg;
            ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        } else if (r != WAIT_TIMEOUT) {
            break;
        }
    }
    if (handles.empty()) return TRUE;
    // Left to the process end; the dialog outlives the wait and nothing it owns is freed under them.
    EngineLog(this, 2, "StopWorkerThreads : %u thread(s) still running", (unsigned)handles.size());
    for (HANDLE h : handles) ::CloseHandle(h);
    return FALSE;
}

namespace {
// A system message box of this process: a dialog with the box's text control.
bool IsOwnMessageBox(HWND window) {
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    char name[16] = {0};
    return process == ::GetCurrentProcessId() && ::GetClassNameA(window, name, sizeof(name)) &&
           std::string(name) == "#32770" && ::GetDlgItem(window, 0xFFFF);
}

BOOL CALLBACK EndMessageBox(HWND window, LPARAM) {
    if (!IsOwnMessageBox(window)) return TRUE;
    // The answer that changes nothing: Cancel, No, else OK.
    int answer = ::GetDlgItem(window, IDCANCEL) ? IDCANCEL : ::GetDlgItem(window, IDNO) ? IDNO : IDOK;
    ::PostMessageA(window, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), (LPARAM)::GetDlgItem(window, answer));
    return TRUE;
}

BOOL CALLBACK FindMessageBox(HWND window, LPARAM found) {
    if (!IsOwnMessageBox(window)) return TRUE;
    *reinterpret_cast<bool*>(found) = true;
    return FALSE;
}
}  // namespace

void COrbicast5Dlg::EndOwnMessageBoxes() { ::EnumWindows(EndMessageBox, 0); }

bool COrbicast5Dlg::NestedLoopOpen() {
    bool box = false;
    ::EnumWindows(FindMessageBox, reinterpret_cast<LPARAM>(&box));
    return box || CDialog::ModalLoopsAbove(this) > 0 || m_nPumpDepth > 0 || ::InSendMessage();
}

void COrbicast5Dlg::BeginExit() {
    m_bExiting = 1;
    CDialog::RefuseNewModals(true);
    if (!NestedLoopOpen()) return AppExit();
    // The workers start ending now; the exit waits for them once the loops are gone.
    SignalWorkersToStop();
    CDialog::EndModalLoopsAbove(this);
    EndOwnMessageBoxes();
    PostMessage(WM_EXIT_REQUESTED, 0, 0);
}

void COrbicast5Dlg::OnExitRequested() {
    if (!m_bExiting) return;
    if (NestedLoopOpen()) {
        // Still unwinding: the request waits behind what the loops have queued.
        CDialog::EndModalLoopsAbove(this);
        PostMessage(WM_EXIT_REQUESTED, 0, 0);
        return;
    }
    AppExit();
}

void COrbicast5Dlg::AppExit() {
    // Once: a second close that reaches the worker wait below finds it done.
    if (m_bExitRan) return;
    m_bExitRan = 1;
    m_bExiting = 1;
    CDialog::RefuseNewModals(true);
    if (m_bLogEnabled) WriteLog("Function : COrbicast5Dlg::AppExit", 255, this);
    m_hExitCursor = ::SetCursor(::LoadCursorA(nullptr, MAKEINTRESOURCEA(32514) /* IDC_WAIT */));
    EndAttempt();

    bool locked = m_hSessionListMutex && ::WaitForSingleObject(m_hSessionListMutex, INFINITE) == WAIT_OBJECT_0;
    for (const stSessionInfo& session : m_arrSessionInfo) {
        m_arrExpectedDisconnect.push_back(session.szAddress);
        SendEngineCommand(EngineDisconnectCommand(session.szAddress));
    }
    if (locked) ::ReleaseMutex(m_hSessionListMutex);
    ::Sleep(500);
    SendEngineCommand(EngineExitAppCommand());
    if (m_pEngineSocket) {
        m_pEngineSocket->ShutDown(SD_SEND);
        m_pEngineSocket->Close();
        delete m_pEngineSocket;
        m_pEngineSocket = nullptr;
    }
    if (m_pListenSocket) {
        delete m_pListenSocket;
        m_pListenSocket = nullptr;
    }
    EndOwnMessageBoxes();
    m_bWorkersLeft = !StopWorkerThreads();
    DeleteKeyFiles();
    {
        std::lock_guard<std::mutex> hold(m_pcChangeLock);
        m_bHelpersEnded = 1;
    }
    EndWpaHelper();
    EndProcessesNamed(wireless::kHelperFile, 0);
    KillTimer(2);
    KillTimer(21);

    if (m_SystemTray.m_hWnd) {
        m_SystemTray.DeleteIcon();
        m_SystemTray.DestroyWindow();
    }

    DeleteTemporaryAddresses();
    TerminateCustomizeItems();
    ShowWindow(SW_HIDE);
    // The session may end the process soon: the PC is put back before the engine's wait.
    if (m_bSessionEnding) PutNetworkBack();
    if (m_hEngineProcess) {
        ::WaitForSingleObject(m_hEngineProcess, 10000);
        EndProcessesNamed("Vudorevid.exe", ::GetProcessId(m_hEngineProcess));
    }

    RemoveMouseHook();
    DeleteResourceHandle();
    // The window owns its "region"; only the caption region is ours to delete.
    ReleaseSkinRegions(m_hWnd);
    m_hCaptionRgn = nullptr;

    if (m_bFirewallExceptionAdded) RemoveWindowsFirewallException();
    if (!m_bSessionEnding) PutNetworkBack();

    EndDialog(0);
    ::SetCursor(m_hExitCursor);
}

void COrbicast5Dlg::PutNetworkBack() {
    if (m_bWirelessConnected) {
        DisconnectWirelessLAN();
        m_bWirelessConnected = 0;
    }
    // Every adapter a join used is left and loses its profile, and no switch stays behind.
    DeleteJoinedProfile(true);
    RestoreSwitchedAdapter();
    WlanExit();
    if (m_hWlanDll) {
        AfxFreeLibrary(m_hWlanDll);
        m_hWlanDll = nullptr;
    }
    if (m_bVistaOrLater) SetNetworkLocationShow();
    for (const std::string& key : m_arrEnabledAdapter) DisableAdapter(key.c_str());
}
