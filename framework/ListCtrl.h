/*
 * Gives a list-view window typed calls, with the one-message calls inline and those that fill a
 * structure in the .cpp. The object adds no state of its own: rows, texts and images live in the
 * control, so a window must be bound before use.
 */
#pragma once
#include "Wnd.h"
#include <commctrl.h>
#include <string>

// A report-style list-view control bound to a window.
class CListCtrl : public CWnd {
public:
    // The 0 is the mask and means that every extended style is replaced. To add one, combine it
    // with GetExtendedStyle.
    DWORD SetExtendedStyle(DWORD style) { return (DWORD)SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, style); }
    DWORD GetExtendedStyle() const { return (DWORD)::SendMessageA(m_hWnd, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0); }
    int InsertColumn(int col, const char* heading, int width);
    std::string GetColumnText(int col) const;
    BOOL SetColumnText(int col, const char* heading);
    HIMAGELIST SetImageList(HIMAGELIST list, int kind) { return (HIMAGELIST)SendMessage(LVM_SETIMAGELIST, kind, (LPARAM)list); }
    int GetItemCount() const { return (int)::SendMessageA(m_hWnd, LVM_GETITEMCOUNT, 0, 0); }
    int InsertItem(int row, const char* text, int image);
    BOOL SetItemText(int row, int col, const char* text);
    // Text and image of one cell.
    BOOL SetItem(int row, int col, const char* text, int image);
    int GetItemImage(int row, int col) const;
    std::string GetItemText(int row, int col, int max = 260) const;
    // The check box is a state image, 1 for clear and 2 for checked; the macro subtracts one, so
    // checked gives 1.
    BOOL GetCheck(int row) const { return ListView_GetCheckState(m_hWnd, row) != 0; }
    void SetCheck(int row, BOOL check) { ListView_SetCheckState(m_hWnd, row, check); }
    BOOL SetItemData(int row, DWORD_PTR data);
    DWORD_PTR GetItemData(int row) const;
    BOOL DeleteAllItems() { return (BOOL)SendMessage(LVM_DELETEALLITEMS); }
    // The search begins after start, so -1 includes the first row; the result is -1 when no row
    // matches.
    int GetNextItem(int start, UINT flags) const { return (int)::SendMessageA(m_hWnd, LVM_GETNEXTITEM, start, flags); }
    // compare receives the item data of two rows, not their indexes, so SetItemData must have been
    // called first.
    BOOL SortItems(PFNLVCOMPARE compare, LPARAM data) { return (BOOL)SendMessage(LVM_SORTITEMS, data, (LPARAM)compare); }
    // The caller fills in info->pt in client coordinates; the result is -1 outside any cell.
    int SubItemHitTest(LVHITTESTINFO* info) const { return (int)::SendMessageA(m_hWnd, LVM_SUBITEMHITTEST, 0, (LPARAM)info); }
    BOOL GetSubItemRect(int row, int col, RECT* rc) const;
};
