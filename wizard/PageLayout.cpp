/*
 * Holds the Win32 helpers the wizard pages share: placing controls from a table, centring a
 * window, and filling and reading list views. Everything goes through window handles and ANSI
 * messages, and nothing is kept between calls. Headings and labels come from the message catalog.
 */
#include "PageLayout.h"
#include "../app/MessageCatalog.h"
#include "../app/Orbicast5Dlg.h"
#include <commctrl.h>

void PlaceControls(HWND page, const PagePlace* places, size_t count, int titleId, HFONT title, HFONT body) {
    for (size_t i = 0; i < count; ++i) {
        const PagePlace& p = places[i];
        HWND control = ::GetDlgItem(page, p.id);
        // A page without this control skips the entry, so one table can serve forms that differ.
        if (!control) continue;
        ::SetWindowPos(control, nullptr, p.x, p.y, p.cx, p.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        ::SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(p.id == titleId ? title : body), TRUE);
        if (p.text != kNoText) ::SetWindowTextA(control, MessageText(1, p.text).c_str());
    }
}

void CenterOnWindow(HWND window, HWND on) {
    RECT self, base;
    ::GetWindowRect(window, &self);
    // A minimised window reports an off-screen rectangle and a hidden one is no visual anchor, so
    // both fall back to the work area, as does a null handle.
    if (!on || !::GetWindowRect(on, &base) || ::IsIconic(on) || !::IsWindowVisible(on))
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &base, 0);
    int w = self.right - self.left, h = self.bottom - self.top;
    // With base 0 to 1000 and a window 400 wide, x is 0 + (1000 - 400) / 2 = 300.
    int x = base.left + ((base.right - base.left) - w) / 2, y = base.top + ((base.bottom - base.top) - h) / 2;
    ::SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Null when the main window is missing or of another class.
COrbicast5Dlg* WizardMainDialog() { return dynamic_cast<COrbicast5Dlg*>(AfxGetMainWnd()); }

void AddListColumn(HWND list, int index, unsigned heading, int width) {
    // The text must outlive the message below, since col only points into it.
    std::string text = MessageText(1, heading);
    LVCOLUMNA col{};
    col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    col.pszText = const_cast<char*>(text.c_str());
    col.cx = width;
    col.iSubItem = index;
    ::SendMessageA(list, LVM_INSERTCOLUMNA, index, reinterpret_cast<LPARAM>(&col));
}

std::string ListItemText(HWND list, int row, int column) {
    // Zeroed, so a row or column that does not exist yields an empty string; longer texts are cut
    // to 255 characters.
    char text[256] = {0};
    LVITEMA item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = sizeof(text);
    ::SendMessageA(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
    return text;
}
