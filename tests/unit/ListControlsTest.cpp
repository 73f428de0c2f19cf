// The three list controls of the program, bound to lists of a plain window.
#include "app/ListControls.h"
#include "app/MessageCatalog.h"
#include "app/Messages.h"
#include "app/Orbicast5Dlg.h"
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {
// A parent window that records the messages the lists send to their owner.
class OwnerWindow : public CWnd {
public:
    // The owner is a borderless popup of 500 by 300, so a list of 480 by 280 fits wholly inside
    // its client area and every cell can be given a real rectangle.
    OwnerWindow() {
        RECT rc = {20, 20, 520, 320};
        CreateEx(0, AfxRegisterWndClass(0), "Owner", WS_POPUP | WS_VISIBLE, rc, nullptr, 0);
    }
    ~OwnerWindow() override { DestroyWindow(); }
    // Makes a raw list window, which each test then ties to its list class with SubclassWindow.
    // LVS_SHAREIMAGELISTS leaves the image list alone when the control is destroyed, so the class
    // under test has to free it through DeleteImageList.
    HWND MakeList(DWORD style) {
        return ::CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHAREIMAGELISTS | style,
                                 0, 0, 480, 280, m_hWnd, (HMENU)100, nullptr, nullptr);
    }
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
        // Messages below WM_USER, such as WM_NOTIFY, are system traffic and are not recorded.
        // lParam is kept because the lists pass the projector address in it.
        if (msg >= WM_USER) received.push_back({msg, lParam});
        return CWnd::WindowProc(msg, wParam, lParam);
    }
    std::vector<std::pair<UINT, LPARAM>> received;
};

// Counts the heading writes that reach the list.
class CountingMultiProjectorList : public CListMultiProjector {
public:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
        // A heading can be written through the ANSI or the Unicode message, so both are counted.
        // The message is still passed on, and the heading really changes.
        if (msg == LVM_SETCOLUMNA || msg == LVM_SETCOLUMNW) ++headingWrites;
        return CListMultiProjector::WindowProc(msg, wParam, lParam);
    }
    int headingWrites = 0;
};

// Records the drag instead of running OLE's modal loop.
class RecordingModeratorList : public CModeratorList {
public:
    // Runs inside the list's mouse handler, in place of the loop that would wait for a drop. The
    // data has to be copied here, because the list empties its data source as soon as the drag
    // returns.
    DWORD RunDrag(DWORD allowed) override {
        ++drags;
        this->allowed = allowed;
        // What a slot reads from the drag.
        FORMATETC fmt = {CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        STGMEDIUM medium{};
        if (SUCCEEDED(m_DataSource.GetDataObject()->GetData(&fmt, &medium))) {
            if (const char* p = static_cast<const char*>(::GlobalLock(medium.hGlobal))) {
                // The length is bounded by the size of the memory block, so a text without a
                // terminating zero cannot make the read run past its end.
                text.assign(p, strnlen(p, ::GlobalSize(medium.hGlobal)));
                ::GlobalUnlock(medium.hGlobal);
            }
            ::ReleaseStgMedium(&medium);
        }
        // Reports a completed move, so the list goes on as it would after a successful drop.
        return DROPEFFECT_MOVE;
    }
    int drags = 0;
    DWORD allowed = 0;
    std::string text;
};

class ListControls : public ::testing::Test {
protected:
    // The headings come from the message catalog, so it must be loaded before a test calls
    // InitList or MessageText.
    void SetUp() override { LoadMessageCatalog(); }
    void TearDown() override { FreeMessageCatalog(); }
    // A click as the list reports it, at the centre of a cell.
    void ClickCell(CListCtrl& list, int row, int col) {
        RECT rc{};
        // A failed ASSERT here leaves this helper but not the test that called it.
        ASSERT_TRUE(list.GetSubItemRect(row, col, &rc));
        NMITEMACTIVATE click{};
        // The notification goes to the owner, as a real one does, with the control id 100 that
        // MakeList gave the list.
        click.hdr = {list.m_hWnd, 100, (UINT)NM_CLICK};
        click.iItem = row;
        // Between columns only ptAction differs, since iSubItem stays 0. The list therefore has to
        // work out the clicked column from the point.
        click.ptAction = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
        ::SendMessageA(owner.m_hWnd, WM_NOTIFY, 100, (LPARAM)&click);
    }
    OwnerWindow owner;
};
}  // namespace

TEST_F(ListControls, SearchRowsAreCheckedExactlyWhenTheyAreConnected) {
    CListDiscovery list;
    ASSERT_TRUE(list.SubclassWindow(owner.MakeList(0)));
    list.InitList();
    EXPECT_EQ(MessageText(1, 34), list.GetColumnText(0));
    EXPECT_EQ(MessageText(1, 37), list.GetColumnText(1));
    EXPECT_TRUE(list.GetExtendedStyle() & LVS_EX_CHECKBOXES);
    // The last argument is the state of the projector, and it is also the index of the row's
    // picture. State 0 leaves the box unchecked, while 1 and 2 check it.
    list.AddProjectorRow("Found", "10.0.0.1", 0);
    list.AddProjectorRow("Connected", "10.0.0.2", 1);
    list.AddProjectorRow("Showing", "10.0.0.3", 2);
    ASSERT_EQ(3, list.GetItemCount());
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(row, list.GetItemImage(row, 0));
        EXPECT_EQ(row != 0, list.GetCheck(row) != FALSE) << row;
    }
    EXPECT_EQ("10.0.0.3", list.GetItemText(2, 1));
    ASSERT_NE(nullptr, list.m_hImageList);
    EXPECT_EQ(3, ImageList_GetImageCount(list.m_hImageList));
    // Must also clear the handle, so that a later call cannot free the same image list again.
    list.DeleteImageList();
    EXPECT_EQ(nullptr, list.m_hImageList);
}

TEST_F(ListControls, ACellClickSendsItsMessageWithTheRowAddressUnlessPaused) {
    COrbicast5Dlg dlg;
    CListMultiProjector list;
    // The panel receives the click messages and the dialog supplies the play state, so both are
    // set before the first click.
    list.m_pOwnerPanel = &owner;
    list.m_pMainDlg = &dlg;
    ASSERT_TRUE(list.SubclassWindow(owner.MakeList(0)));
    list.InitList();
    list.AddProjectorRow("192.168.1.10", "Hall", 0);
    list.AddProjectorRow("10.0.0.9", "Lab", 1);
    // The image list holds three button pictures at 0 to 2, followed by the state pictures. State
    // 0 therefore shows image 3 and state 1 shows image 4.
    EXPECT_EQ(3, list.GetItemImage(0, 0));
    EXPECT_EQ(4, list.GetItemImage(1, 0));
    for (int col = 2; col <= 4; ++col) EXPECT_EQ(col - 2, list.GetItemImage(0, col));

    // Indexed by column. A zero marks the address and name columns, where a click must send
    // nothing.
    const UINT expected[] = {0, 0, WM_MULTIPROJECTOR_PLAY, WM_MULTIPROJECTOR_STOP, WM_MULTIPROJECTOR_DISCONNECT};
    for (int col = 0; col <= 4; ++col) {
        owner.received.clear();
        ClickCell(list, 0, col);
        if (!expected[col]) {
            EXPECT_TRUE(owner.received.empty()) << "column " << col;
            continue;
        }
        ASSERT_EQ(1u, owner.received.size()) << "column " << col;
        EXPECT_EQ(expected[col], owner.received[0].first);
        IN_ADDR a{};
        a.S_un.S_addr = (ULONG)owner.received[0].second;
        EXPECT_STREQ("192.168.1.10", inet_ntoa(a));
    }
    owner.received.clear();
    // Column 3 sent its stop message in the loop above, so the silence now can come only from the
    // play state.
    dlg.m_nPlayState = 2;
    ClickCell(list, 0, 3);
    EXPECT_TRUE(owner.received.empty()) << "paused: every click is ignored";

    list.SetRowIcon(0, "192.168.1.10", 1);
    EXPECT_EQ(4, list.GetItemImage(0, 0));
    list.SetRowIcon(0, "192.168.1.10", 0);
    EXPECT_EQ(3, list.GetItemImage(0, 0));
    list.DeleteImageList();
}

TEST_F(ListControls, TheNameHeadingIsWrittenOnlyWhenItChanges) {
    CountingMultiProjectorList list;
    ASSERT_TRUE(list.SubclassWindow(owner.MakeList(0)));
    list.InitList();
    // Reset after InitList, so that heading writes made during set-up do not count.
    list.headingWrites = 0;
    list.SetNameHeading34();
    EXPECT_EQ(0, list.headingWrites) << "it already shows text 34";
    list.SetNameHeading35();
    EXPECT_EQ(1, list.headingWrites);
    EXPECT_EQ(MessageText(1, 35), list.GetColumnText(1));
    // The same heading a second time must not reach the control, so the count stays at 1.
    list.SetNameHeading35();
    EXPECT_EQ(1, list.headingWrites);
    list.SetNameHeading36();
    EXPECT_EQ(MessageText(1, 36), list.GetColumnText(1));
    list.DeleteImageList();
}

TEST_F(ListControls, APressOnTheModeratorListDragsNameTabAddressAsAMoveOnly) {
    RecordingModeratorList list;
    ASSERT_TRUE(list.SubclassWindow(owner.MakeList(LVS_SINGLESEL)));
    // The columns are inserted by the test itself, because the drag needs nothing but the texts of
    // columns 0 and 1.
    list.InsertColumn(0, "User", 150);
    list.InsertColumn(1, "Address", 150);
    list.InsertItem(0, "Bob", -1);
    list.SetItemText(0, 1, "10.0.0.9");
    list.InsertItem(1, "Carol", -1);
    list.SetItemText(1, 1, "10.0.0.10");

    RECT rc{};
    ListView_GetItemRect(list.m_hWnd, 1, &rc, LVIR_LABEL);
    // Two rows end far above y = 270, yet the point is still inside the list, which is 280 high.
    POINT below = {5, 270};
    // The list's own tracking of the press ends at the release already queued.
    ::PostMessageA(list.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(below.x, below.y));
    ::SendMessageA(list.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(below.x, below.y));
    EXPECT_EQ(0, list.drags) << "no row under the pointer and none selected";

    // The centre of Carol's label hits row 1, so the text must come from the row under the pointer
    // and not from the first row.
    POINT onCarol = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    ::PostMessageA(list.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(onCarol.x, onCarol.y));
    ::SendMessageA(list.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(onCarol.x, onCarol.y));
    ASSERT_EQ(1, list.drags);
    EXPECT_EQ("Carol\t10.0.0.10", list.text);
    EXPECT_EQ((DWORD)DROPEFFECT_MOVE, list.allowed);
    // The same request for CF_TEXT that RunDrag could satisfy must now be refused.
    FORMATETC fmt = {CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    EXPECT_NE(S_OK, list.m_DataSource.GetDataObject()->QueryGetData(&fmt)) << "emptied after the drag";
}
