/*
 * Turns typed calls into list-view messages: a method fills a column or item structure, sends it
 * to the control and unpacks the answer. Where a structure has a mask, only the fields named there
 * are read or written. The const_casts are needed because the same structures serve for reading
 * and writing; the control only reads the text when setting it.
 */
#include "ListCtrl.h"
#include <vector>

int CListCtrl::InsertColumn(int col, const char* heading, int width) {
    LVCOLUMNA c{};
    c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    c.pszText = const_cast<char*>(heading);
    c.cx = width;
    c.iSubItem = col;
    return (int)SendMessage(LVM_INSERTCOLUMNA, col, (LPARAM)&c);
}

std::string CListCtrl::GetColumnText(int col) const {
    char text[260] = {0};
    LVCOLUMNA c{};
    c.mask = LVCF_TEXT;
    c.pszText = text;
    // The size includes the terminator, so a heading is cut after 259 characters.
    c.cchTextMax = sizeof(text);
    if (!::SendMessageA(m_hWnd, LVM_GETCOLUMNA, col, (LPARAM)&c)) return std::string();
    return text;
}

BOOL CListCtrl::SetColumnText(int col, const char* heading) {
    LVCOLUMNA c{};
    c.mask = LVCF_TEXT;
    c.pszText = const_cast<char*>(heading);
    return (BOOL)SendMessage(LVM_SETCOLUMNA, col, (LPARAM)&c);
}

int CListCtrl::InsertItem(int row, const char* text, int image) {
    LVITEMA item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = row;
    item.pszText = const_cast<char*>(text);
    item.iImage = image;
    // Returns the index the row really got, which can differ from the one asked for in a sorted
    // list, or -1 on failure. Use it for the calls that fill the other columns.
    return (int)SendMessage(LVM_INSERTITEMA, 0, (LPARAM)&item);
}

BOOL CListCtrl::SetItemText(int row, int col, const char* text) {
    LVITEMA item{};
    item.iSubItem = col;
    item.pszText = const_cast<char*>(text);
    return (BOOL)SendMessage(LVM_SETITEMTEXTA, row, (LPARAM)&item);
}

BOOL CListCtrl::SetItem(int row, int col, const char* text, int image) {
    LVITEMA item{};
    // A null text changes the image only and leaves the cell's text as it is.
    item.mask = LVIF_IMAGE | (text ? LVIF_TEXT : 0);
    item.iItem = row;
    item.iSubItem = col;
    item.pszText = const_cast<char*>(text);
    item.iImage = image;
    return (BOOL)SendMessage(LVM_SETITEMA, 0, (LPARAM)&item);
}

int CListCtrl::GetItemImage(int row, int col) const {
    LVITEMA item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    item.iSubItem = col;
    if (!::SendMessageA(m_hWnd, LVM_GETITEMA, 0, (LPARAM)&item)) return -1;
    return item.iImage;
}

std::string CListCtrl::GetItemText(int row, int col, int max) const {
    // One more than max for the terminator: 260 characters need 261 bytes. The zero fill makes a
    // failed read come back as an empty string.
    std::vector<char> text(max + 1, '\0');
    LVITEMA item{};
    item.iSubItem = col;
    item.pszText = text.data();
    item.cchTextMax = max + 1;
    ::SendMessageA(m_hWnd, LVM_GETITEMTEXTA, row, (LPARAM)&item);
    return text.data();
}

BOOL CListCtrl::SetItemData(int row, DWORD_PTR data) {
    LVITEMA item{};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    item.lParam = (LPARAM)data;
    return (BOOL)SendMessage(LVM_SETITEMA, 0, (LPARAM)&item);
}

DWORD_PTR CListCtrl::GetItemData(int row) const {
    LVITEMA item{};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    // A failed read also gives 0, so a stored 0 can't be told from a missing row.
    if (!::SendMessageA(m_hWnd, LVM_GETITEMA, 0, (LPARAM)&item)) return 0;
    return (DWORD_PTR)item.lParam;
}

BOOL CListCtrl::GetSubItemRect(int row, int col, RECT* rc) const {
    // The message takes its input in the rectangle itself, the column in top and the wanted part
    // in left, and then overwrites it with the result. For column 0 the bounds are those of the
    // whole row.
    rc->top = col;
    rc->left = LVIR_BOUNDS;
    return (BOOL)::SendMessageA(m_hWnd, LVM_GETSUBITEMRECT, row, (LPARAM)rc);
}
