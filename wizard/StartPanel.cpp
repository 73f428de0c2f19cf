#include "StartPanel.h"

BOOL CStartPanel::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    ModifyStyleEx(WS_EX_LAYERED, 0);  // a child of the page, which takes the style itself
    return TRUE;
}

void CStartPanel::EnablePageConnect(BOOL enable) {
    if (m_pPage && m_pPage->m_hWnd) ::EnableWindow(m_pPage->GetDlgItem(kPageConnectButton), enable);
}

BOOL CStartPanel::IsPageListChecked() const {
    return m_pPage && m_pPage->m_hWnd && ::IsDlgButtonChecked(m_pPage->m_hWnd, kPageListRadio) == BST_CHECKED;
}

void CStartPanel::PlaceControl(int id, int x, int y, int width, int height, HFONT font) {
    HWND control = GetDlgItem(id);
    if (!control) return;
    ::MoveWindow(control, x, y, width, height, TRUE);
    if (font) ::SendMessageA(control, WM_SETFONT, (WPARAM)font, TRUE);
}
