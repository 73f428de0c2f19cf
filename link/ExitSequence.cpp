#include "../app/Orbicast5Dlg.h"

void COrbicast5Dlg::AppExit() {
    if (m_bLogEnabled) WriteLog("Function : COrbicast5Dlg::AppExit", 255, this);
    m_hExitCursor = ::SetCursor(::LoadCursorA(nullptr, MAKEINTRESOURCEA(32514) /* IDC_WAIT */));

    TerminateCustomizeItems();
    ShowWindow(SW_HIDE);

    if (m_bFirewallExceptionAdded) RemoveWindowsFirewallException();
    if (m_hWlanDll) {
        AfxFreeLibrary(m_hWlanDll);
        m_hWlanDll = nullptr;
    }
    if (m_bVistaOrLater) SetNetworkLocationShow();
    for (const std::string& key : m_arrEnabledAdapter) DisableAdapter(key.c_str());

    EndDialog(0);
    ::SetCursor(m_hExitCursor);
}
