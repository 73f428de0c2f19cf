/*
 * Checks the toggle slots: how a dropped "name tab address" text is split and labelled, how a drop
 * on one quadrant slot affects the others, and how clicks and drag keys are answered. Most tests
 * work on slot objects without a window; the click test subclasses a real button because it sends
 * mouse messages. Slots reach each other through their owner, here a small panel, and learn of a
 * pending moderator change from the main dialog.
 */
#include "app/Orbicast5Dlg.h"
#include "app/ToggleBtn.h"
#include <gtest/gtest.h>

// Slot 1 stores the name with its trailing blanks and trims it only in the label. Slots 41 to 44
// store it trimmed and show at most 10 characters, so "Presentation" is stored whole but shown as
// "Presentati". The leading line breaks differ too, four against one.
TEST(ToggleSlot, DropTextSplitsAtTheFirstTabAndLabelsBySlot) {
    struct Case {
        int slot;
        const char* text;
        const char* name;     // as stored
        const char* address;
        const char* label;
    } cases[] = {
        {1, "Alice   \t10.0.0.5", "Alice   ", "10.0.0.5", "\n\n\n\nAlice\n\n10.0.0.5"},
        {42, "Alice   \t10.0.0.5", "Alice", "10.0.0.5", "\nAlice\n\n10.0.0.5"},
        {43, "Presentation\t10.0.0.6", "Presentation", "10.0.0.6", "\nPresentati\n\n10.0.0.6"},  // 12 characters
        {1, "Presentation\t10.0.0.6", "Presentation", "10.0.0.6", "\n\n\n\nPresentation\n\n10.0.0.6"},
        {41, "10.0.0.7", "", "10.0.0.7", "\n\n\n10.0.0.7"},                  // no tab: all address
        {41, "a\tb\tc", "a", "b\tc", "\na\n\nb\tc"},                         // the first tab only
        {44, "", "", "", ""},
    };
    for (const Case& c : cases) {
        std::string name, address;
        SplitSlotDropText(c.text, name, address);
        std::string label = SlotLabel(c.slot, name, address);
        EXPECT_EQ(c.name, name) << c.text;
        EXPECT_EQ(c.address, address) << c.text;
        EXPECT_EQ(c.label, label) << c.text;
    }
}

namespace {
struct Panel : CToggleSlotOwner {
    CToggleBtn slots[4];
    int offCalls = 0, offCallsSuppressed = 0;
    CToggleBtn* GetQuadrantSlot(int slot) override { return slot >= 41 && slot <= 44 ? &slots[slot - 41] : nullptr; }
};
// The off callback is a plain function that gets only a DWORD, so it finds the panel through this
// pointer; a test sets it before the first drop.
Panel* g_panel = nullptr;
void OffCallback(DWORD) {
    ++g_panel->offCalls;
    // Looks at the flag during the call, since it is back to 0 by the time the drop returns.
    if (g_panel->m_bSuppressPending) ++g_panel->offCallsSuppressed;
}
}  // namespace

TEST(ToggleSlot, DropEmptiesTheOtherQuadrantWithTheSameClientAndLeavesTheSlotOff) {
    Panel panel;
    g_panel = &panel;
    for (int i = 0; i < 4; ++i) {
        panel.slots[i].m_nSlot = 41 + i;
        panel.slots[i].m_pOwner = &panel;
        panel.slots[i].m_pfnOff = OffCallback;
    }
    CToggleBtn& s42 = panel.slots[1];
    CToggleBtn& s44 = panel.slots[3];
    ASSERT_TRUE(s44.DropText("Bob\t10.0.0.9"));
    // Slot 44 must be on, so that losing its client also has to send an off command.
    s44.TurnOn();
    ASSERT_TRUE(s44.m_bOn);

    ASSERT_TRUE(s42.DropText("Bob\t10.0.0.9"));
    EXPECT_FALSE(s42.m_bOn) << "a drop never turns the slot on";
    EXPECT_EQ("\nBob\n\n10.0.0.9", s42.m_strLabel);
    EXPECT_FALSE(s44.m_bOn);
    EXPECT_TRUE(s44.m_strName.empty());
    EXPECT_TRUE(s44.m_strAddress.empty());
    EXPECT_TRUE(s44.m_strLabel.empty());
    EXPECT_EQ(1, panel.offCalls);
    EXPECT_EQ(1, panel.offCallsSuppressed) << "the off command goes out without a pending wait";
    EXPECT_EQ(0, panel.m_bSuppressPending);

    // An on slot that gets another client is turned off first.
    s42.TurnOn();
    // Slot 42 still holds Bob from the first drop; replacing him while it is on brings the second
    // off call.
    ASSERT_TRUE(s42.DropText("Carol\t10.0.0.10"));
    EXPECT_FALSE(s42.m_bOn);
    EXPECT_EQ(2, panel.offCallsSuppressed);
}

TEST(ToggleSlot, NothingChangesWhileAModeratorChangeIsPending) {
    COrbicast5Dlg main;
    CWinApp* app = AfxGetApp();
    ASSERT_NE(nullptr, app);
    CWnd* saved = app->m_pMainWnd;
    // The slot has no owner here and finds the dialog as the application's main window. The old
    // pointer is put back at the end because the dialog is a local.
    app->m_pMainWnd = &main;
    main.m_bConferenceChanging = 1;
    CToggleBtn slot;
    slot.m_nSlot = 1;
    EXPECT_FALSE(slot.DropText("Dan\t10.0.0.11"));
    EXPECT_TRUE(slot.m_strLabel.empty());
    slot.m_strLabel = "x";
    slot.TurnOn();
    EXPECT_FALSE(slot.m_bOn);
    main.m_bConferenceChanging = 0;
    slot.TurnOn();
    EXPECT_TRUE(slot.m_bOn);
    app->m_pMainWnd = saved;
}

TEST(ToggleSlot, DropTargetOffersMoveWithoutCtrlAndNothingWithIt) {
    COleButtonDropTarget target;
    EXPECT_EQ(DROPEFFECT_MOVE, target.OnDragEnter(0));
    // Ctrl is answered differently by the two calls: entering offers a copy, while moving over the
    // slot offers nothing.
    EXPECT_EQ(DROPEFFECT_COPY, target.OnDragEnter(MK_CONTROL));
    EXPECT_EQ(DROPEFFECT_MOVE, target.OnDragOver(MK_LBUTTON));
    EXPECT_EQ(DROPEFFECT_NONE, target.OnDragOver(MK_LBUTTON | MK_CONTROL));
}

TEST(ToggleSlot, AQuickSecondClickTurnsTheSlotBack) {
    HWND parent = ::CreateWindowExA(0, "STATIC", "parent", WS_POPUP, 10, 10, 200, 100, nullptr, nullptr, nullptr,
                                    nullptr);
    ASSERT_NE(nullptr, parent);
    CToggleBtn slot;
    ASSERT_TRUE(slot.SubclassWindow(::CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_VISIBLE, 0, 0, 48, 32, parent,
                                                      (HMENU)1, nullptr, nullptr)));
    slot.m_nSlot = 1;
    slot.m_strLabel = "x";
    auto send = [&](UINT msg, WPARAM wp) { ::SendMessageA(slot.m_hWnd, msg, wp, MAKELPARAM(5, 5)); };
    send(WM_MOUSEMOVE, 0);
    send(WM_LBUTTONDOWN, MK_LBUTTON);
    send(WM_LBUTTONUP, 0);
    EXPECT_TRUE(slot.m_bOn);
    // Windows sends this message in place of a second WM_LBUTTONDOWN, so a slot that handled only
    // the latter would stay on.
    send(WM_LBUTTONDBLCLK, MK_LBUTTON);  // the second press of a double click
    send(WM_LBUTTONUP, 0);
    EXPECT_FALSE(slot.m_bOn);
    // Destroyed before its parent, while the slot object that subclasses it still exists.
    slot.DestroyWindow();
    ::DestroyWindow(parent);
}
