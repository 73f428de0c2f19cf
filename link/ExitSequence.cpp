#include "../app/Orbicast5Dlg.h"
#include "../app/SkinDialog.h"

void COrbicast5Dlg::AppExit() {
    if (m_bLogEnabled) WriteLog("Function : COrbicast5Dlg::AppExit", 255, this);
    m_hExitCursor = ::SetCursor(::LoadCursorA(nullptr, MAKEINTRESOURCEA(32514) /* IDC_WAIT */));

    if (m_SystemTray.m_hWnd) {
        m_SystemTray.DeleteIcon();
        m_SystemTray.DestroyWindow();
    }

    ShowWindow(SW_HIDE);

    RemoveMouseHook();
    DeleteResourceHandle();
    // The window owns its "region"; only the caption region is ours to delete.
    ReleaseSkinRegions(m_hWnd);
    m_hCaptionRgn = nullptr;

    EndDialog(0);
    ::SetCursor(m_hExitCursor);
}
