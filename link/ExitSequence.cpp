#include "../app/Orbicast5Dlg.h"
#include "AsynLstn.h"
#include "AsynSvSk.h"
#include "EngineProcess.h"
#include "../app/SkinDialog.h"

void COrbicast5Dlg::AppExit() {
    if (m_bLogEnabled) WriteLog("Function : COrbicast5Dlg::AppExit", 255, this);
    m_hExitCursor = ::SetCursor(::LoadCursorA(nullptr, MAKEINTRESOURCEA(32514) /* IDC_WAIT */));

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
    EndWpaHelper();
    EndProcessesNamed("Vellmark.exe", 0);
    KillTimer(2);
    KillTimer(21);

    if (m_SystemTray.m_hWnd) {
        m_SystemTray.DeleteIcon();
        m_SystemTray.DestroyWindow();
    }

    DeleteTemporaryAddress();
    TerminateCustomizeItems();
    ShowWindow(SW_HIDE);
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
    if (m_bWirelessConnected) {
        DisconnectWirelessLAN();
        m_bWirelessConnected = 0;
    }
    WlanExit();
    if (m_hWlanDll) {
        AfxFreeLibrary(m_hWlanDll);
        m_hWlanDll = nullptr;
    }
    if (m_bVistaOrLater) SetNetworkLocationShow();
    for (const std::string& key : m_arrEnabledAdapter) DisableAdapter(key.c_str());

    EndDialog(0);
    ::SetCursor(m_hExitCursor);
}
