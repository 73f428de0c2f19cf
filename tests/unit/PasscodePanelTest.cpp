// The passcode panel hosted by a plain page: focus moves, one adapter, the
// Connect rule of its timer.
#include "StartPageHost.h"
#include "app/MessageCatalog.h"
#include "app/Orbicast5Dlg.h"
#include "res/resource.h"
#include "wizard/ProjectorConnection501Passcode.h"
#include "../support/LoopbackPeer.h"
#include <cstring>

namespace {
// Each test gets a fresh dialog record with three adapter slots, the host page and the panel.
// SetUp fills the record first, and a test calls Open once it has set any further dialog fields,
// since hosting creates the panel's window from that record.
class PasscodePanel : public ::testing::Test {
protected:
    void SetUp() override {
        LoadMessageCatalog();
        const char* names[] = {"Local Area Connection", "Wireless Network Connection", "Gone"};
        for (int i = 0; i < 3; ++i) {
            stAdapterInfo& a = dlg.m_AdapterInfo[i];
            // Slots 0 and 1 exist and slot 2 does not, yet the count below is 3, so a list built
            // from the count alone would show a row too many.
            a.bExist = i < 2;
            std::snprintf(a.szConnectionName, sizeof(a.szConnectionName), "%s", names[i]);
            std::snprintf(a.szDescription, sizeof(a.szDescription), "Adapter %d", i);
            std::snprintf(a.szKey, sizeof(a.szKey), "{0000000%d-0000-0000-0000-000000000000}", i);
        }
        dlg.m_nAdapterCount = 3;
    }
    void TearDown() override {
        // The window goes while dlg, host and the message catalog are still there for any handler
        // that runs during destruction.
        panel.DestroyWindow();
        FreeMessageCatalog();
    }
    void Open() {
        ASSERT_TRUE(host.Host(panel, IDD_PAGE501_PASSCODE, &dlg));
        ::SetForegroundWindow(host.page.m_hWnd);
        ::SetActiveWindow(host.page.m_hWnd);
    }
    // Takes n from 0 to 2 and relies on the three edits having consecutive control ids.
    HWND Edit(int n) const { return panel.GetDlgItem(IDC_PASSCODE_EDIT1 + n); }
    // A change to an edit, as typing makes it: EN_CHANGE reaches the panel.
    void Type(int n, const char* text) {
        ::SetFocus(Edit(n));
        ::SetWindowTextA(Edit(n), text);
    }
    COrbicast5Dlg dlg;
    StartPageHost host;
    CProjectorConnection501Passcode panel;
};
}  // namespace

TEST_F(PasscodePanel, FourCharactersInTheFirstTwoEditsMoveTheFocusOnAndTheThirdKeepsIt) {
    Open();
    Type(0, "ABC");
    EXPECT_EQ(Edit(0), ::GetFocus()) << "three characters stay";
    Type(0, "ABCD");
    EXPECT_EQ(Edit(1), ::GetFocus());
    Type(1, "EFGH");
    EXPECT_EQ(Edit(2), ::GetFocus());
    Type(2, "JKLM");
    EXPECT_EQ(Edit(2), ::GetFocus()) << "the third edit never moves the focus";
    // Typed keys reach the same handler.
    ::SetWindowTextA(Edit(0), "");
    ::SetFocus(Edit(0));
    // Each WM_CHAR is sent straight to the first edit and handled before the next one, so the
    // focus is read after the fourth character has taken effect.
    for (char c : std::string("wxyz")) ::SendMessageA(Edit(0), WM_CHAR, (WPARAM)c, 0);
    EXPECT_EQ(Edit(1), ::GetFocus());
    // Each edit takes 4 characters at most.
    ::SetWindowTextA(Edit(2), "");
    ::SetFocus(Edit(2));
    // Characters are sent one by one because an edit's text limit applies to typing, not to
    // SetWindowText. E and F are refused, which leaves 4.
    for (char c : std::string("ABCDEF")) ::SendMessageA(Edit(2), WM_CHAR, (WPARAM)c, 0);
    EXPECT_EQ(4, ::GetWindowTextLengthA(Edit(2)));
}

TEST_F(PasscodePanel, ListsThePresentAdaptersAndKeepsOneChecked) {
    // Both fields are set before Open so that the panel finds them when it is created. Index 1
    // tells the remembered adapter from a plain choice of the first row.
    dlg.m_bWizardReenter = 1;
    dlg.m_nCurrentAdapter = 1;
    Open();
    CListCtrl& list = panel.m_listAdapter;
    ASSERT_EQ(2, list.GetItemCount()) << "the adapter that is not present has no row";
    EXPECT_EQ("Local Area Connection", list.GetItemText(0, 0));
    EXPECT_EQ("Adapter 0", list.GetItemText(0, 1));
    EXPECT_FALSE(list.GetCheck(0));
    EXPECT_TRUE(list.GetCheck(1)) << "coming back checks the current adapter";
    list.SetCheck(0, TRUE);
    EXPECT_TRUE(list.GetCheck(0));
    EXPECT_FALSE(list.GetCheck(1));
    char text[128];
    ::GetDlgItemTextA(panel.m_hWnd, IDC_PASSCODE_DASH1, text, sizeof(text));
    EXPECT_STREQ("-", text);
}

TEST_F(PasscodePanel, ConnectFollowsTheAdapterAndTheThreeEditsWhileThePanelIsShown) {
    Open();
    auto settles = [&](bool enabled) { return PumpUntil([&] { return host.ConnectEnabled() == enabled; }, 2000); };
    Type(0, "ABCD");
    Type(1, "EFGH");
    Type(2, "JKLM");
    // The condition is never true, so this pumps for the full 300 ms and gives a wrong enabling
    // time to appear.
    PumpUntil([] { return false; }, 300);
    EXPECT_FALSE(host.ConnectEnabled()) << "no adapter checked";
    panel.m_listAdapter.SetCheck(0, TRUE);
    EXPECT_TRUE(settles(true));
    Type(1, "EFG");
    EXPECT_TRUE(settles(false));
    Type(1, "EFGH");
    EXPECT_TRUE(settles(true));
    // The third edit is emptied while the panel is hidden. The button must stay enabled until the
    // panel is shown again, and only then follow the incomplete passcode.
    panel.ShowWindow(SW_HIDE);
    Type(2, "");
    PumpUntil([] { return false; }, 300);
    EXPECT_TRUE(host.ConnectEnabled()) << "a hidden panel leaves the button alone";
    panel.ShowWindow(SW_SHOW);
    EXPECT_TRUE(settles(false));
}
