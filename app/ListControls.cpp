#include "ListControls.h"
#include "MessageCatalog.h"
#include "Messages.h"
#include "Orbicast5Dlg.h"
#include "PanelRules.h"
#include "../res/resource.h"
#include <windowsx.h>
#include <cstring>

CListDiscovery g_ListDiscovery;
CListMultiProjector g_ListMultiProjector;
CModeratorList g_ModeratorList;

namespace {
// An icon's index is its position in ids, so the order of those arrays fixes the icon numbers used
// for rows. ImageList_Add copies the picture, which is why each bitmap is deleted at once. The
// caller owns the returned list.
HIMAGELIST MakeImageList(const UINT* ids, int count) {
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR24, count, 0);
    if (!list) return nullptr;
    for (int i = 0; i < count; ++i) {
        HBITMAP bmp = ::LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCEA(ids[i]));
        ImageList_Add(list, bmp, nullptr);
        if (bmp) ::DeleteObject(bmp);
    }
    return list;
}

// Clears the caller's handle through the reference, so a second call does nothing.
void FreeImageList(HIMAGELIST& list) {
    if (list) ImageList_Destroy(list);
    list = nullptr;
}
}  // namespace

void CListDiscovery::InitList() {
    SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES | LVS_EX_INFOTIP);
    InsertColumn(0, MessageText(1, 34).c_str(), 170);
    InsertColumn(1, MessageText(1, 37).c_str(), 125);
    static const UINT ids[] = {IDB_LIST_FOUND, IDB_LIST_CONNECTED, IDB_LIST_SHOWING};
    // A list kept from an earlier call is released first, or its handle would be lost by the
    // assignment below.
    FreeImageList(m_hImageList);
    m_hImageList = MakeImageList(ids, 3);
    SetImageList(m_hImageList, LVSIL_SMALL);
}

void CListDiscovery::AddProjectorRow(const char* text0, const char* text1, int icon, bool check) {
    int row = InsertItem(GetItemCount(), text0, icon);
    if (row < 0) return;
    SetItemText(row, 1, text1);
    if (check && (icon == 1 || icon == 2)) SetCheck(row, TRUE);
}

void CListDiscovery::DeleteImageList() { FreeImageList(m_hImageList); }

void CListMultiProjector::InitList() {
    SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES);
    InsertColumn(0, MessageText(1, 37).c_str(), 150);
    InsertColumn(1, MessageText(1, 34).c_str(), 150);
    // Three cells 16 pixels wide, the width of one icon, without headings.
    for (int col = 2; col <= 4; ++col) InsertColumn(col, "", 16);
    static const UINT ids[] = {IDB_CELL_PLAY, IDB_CELL_STOP, IDB_CELL_DISCONNECT, IDB_LIST_CONNECTED,
                               IDB_LIST_SHOWING};
    FreeImageList(m_hImageList);
    m_hImageList = MakeImageList(ids, 5);
    SetImageList(m_hImageList, LVSIL_SMALL);
}

void CListMultiProjector::AddProjectorRow(const char* address, const char* name, int flag) {
    // Icons 0 to 2 belong to the command cells, so the state icons are 3 (connected) and 4
    // (showing).
    int row = InsertItem(GetItemCount(), address, flag == 1 ? 4 : 3);
    if (row < 0) return;
    SetItemText(row, 1, name);
    // Column minus 2 is both the icon index here and the message index in OnClick: column 3 shows
    // icon 1, Stop.
    for (int col = 2; col <= 4; ++col) SetItem(row, col, nullptr, col - 2);
}

void CListMultiProjector::SetRowIcon(int row, const char* address, int state) {
    SetItem(row, 0, address, state == 1 ? 4 : 3);
}

void CListMultiProjector::SetNameHeading(UINT number) {
    std::string text = MessageText(1, number);
    // The heading is written only when its text differs, which avoids needless header repaints.
    if (GetColumnText(1) != text) SetColumnText(1, text.c_str());
}

void CListMultiProjector::DeleteImageList() { FreeImageList(m_hImageList); }

void CListMultiProjector::OnClick(int row, int column) {
    // Play state 2, set by the Pause button, blocks the row commands.
    if (m_pMainDlg && m_pMainDlg->m_nPlayState == 2) return;
    if (row < 0 || column < 2 || column > 4 || !m_pOwnerPanel) return;
    static const UINT messages[] = {WM_MULTIPROJECTOR_PLAY, WM_MULTIPROJECTOR_STOP, WM_MULTIPROJECTOR_DISCONNECT};
    // Column 0 identifies the projector, so it must hold a plain IPv4 address. Text that does not
    // parse sends nothing; otherwise the address travels in LPARAM in network byte order.
    std::string address = GetItemText(row, 0);
    IN_ADDR a{};
    if (inet_pton(AF_INET, address.c_str(), &a) != 1) return;
    ::SendMessageA(m_pOwnerPanel->m_hWnd, messages[column - 2], 0, (LPARAM)a.S_un.S_addr);
}

BOOL CListMultiProjector::OnChildNotify(UINT msg, WPARAM, LPARAM lParam, LRESULT* result) {
    if (msg != WM_NOTIFY) return FALSE;
    const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (hdr->code == NM_CLICK) {
        const NMITEMACTIVATE* click = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
        LVHITTESTINFO hit{};
        hit.pt = click->ptAction;
        int row = SubItemHitTest(&hit);
        // A click beside the items becomes row -1, which OnClick ignores.
        OnClick(row >= 0 && (hit.flags & LVHT_ONITEM) ? row : -1, hit.iSubItem);
        *result = 0;
        return TRUE;
    }
    if (hdr->code == LVN_DELETEITEM) {
        *result = 0;
        return TRUE;
    }
    return FALSE;
}

LRESULT CListMultiProjector::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    // The style is removed before the control computes its frame, so no room is set aside for a
    // horizontal scroll bar.
    if (msg == WM_NCCALCSIZE) ModifyStyle(WS_HSCROLL, 0);
    return CListCtrl::WindowProc(msg, wParam, lParam);
}

LRESULT CModeratorList::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_LBUTTONDOWN) {
        // The signed macros matter because mouse coordinates can be negative. OnLButtonDown
        // already runs the default handling, so the base class is not called again.
        OnLButtonDown((UINT)wParam, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    }
    return CListCtrl::WindowProc(msg, wParam, lParam);
}

void CModeratorList::OnLButtonDown(UINT flags, POINT pt) {
    Default();  // the list selects the row under the pointer
    int row = GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) return;
    std::string text = GetItemText(row, 0) + "\t" + GetItemText(row, 1);
    // CF_TEXT ends at a zero byte, hence the extra byte; OLE transfers by HGLOBAL need movable
    // memory.
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, text.size() + 1);
    if (!block) return;
    if (char* p = static_cast<char*>(::GlobalLock(block))) {
        std::memcpy(p, text.c_str(), text.size() + 1);
        ::GlobalUnlock(block);
    }
    m_DataSource.CacheGlobalData(CF_TEXT, block);
    RunDrag(DROPEFFECT_MOVE);
    // End the list's own mouse tracking.
    SendMessage(WM_LBUTTONUP, flags & ~MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    // DoDragDrop returns only after the drop or the cancel, so the text is no longer needed for
    // the drag here.
    m_DataSource.Empty();
}

// Overwrites the item data of every row, so a list sorted this way cannot keep its own values
// there. The texts are copied first because row positions change during the sort, while the stored
// index still finds the right text. SortItems finishes before it returns, so the local sort object
// lives long enough.
void SortRowsByColumn(CListCtrl& list, int column, int order, PFNLVCOMPARE compare) {
    ListSortTexts sort;
    sort.order = order;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        list.SetItemData(row, (DWORD_PTR)row);
        sort.texts.push_back(list.GetItemText(row, column, 256));
    }
    list.SortItems(compare, reinterpret_cast<LPARAM>(&sort));
}

int CompareSortTexts(LPARAM item1, LPARAM item2, LPARAM sortTexts) {
    const ListSortTexts* sort = reinterpret_cast<const ListSortTexts*>(sortTexts);
    size_t a = (size_t)item1, b = (size_t)item2;
    // An index outside the texts, including a negative one that turns huge in the cast, compares
    // as equal.
    if (!sort || a >= sort->texts.size() || b >= sort->texts.size()) return 0;
    int r = LogicalCompare(sort->texts[a], sort->texts[b]);
    return sort->order == 1 ? r : -r;
}
