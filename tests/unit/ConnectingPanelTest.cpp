// The connecting panel: made at start-up with the options panel, its rows at
// the start of an attempt, Cancel and the close box.
#include "WizardFixture.h"
#include "app/DottedAddress.h"
#include "app/MessageCatalog.h"
#include "app/Messages.h"
#include "app/Orbicast5Dlg.h"
#include "res/resource.h"
#include "wizard/PageLayout.h"
#include "wizard/ProjectorConnection508.h"
#include <commctrl.h>
#include <gtest/gtest.h>

namespace {
// Drives the connecting panel through StartAttempt and its two ways out, and reads back what its
// list control shows. SetUp has the dialog create its panels and keeps a pointer to the one under
// test, stopping the test early if the panel or its window is missing. Targets turns dotted
// addresses into attempt data and Rows reads one list column back, so the tests can compare plain
// text.
class ConnectingPanel : public WizardPageTest {
protected:
    void SetUp() override {
        WizardPageTest::SetUp();
        ASSERT_TRUE(dlg.CreatePanels());
        panel = static_cast<CProjectorConnection508*>(dlg.m_pConnection508);
        ASSERT_NE(nullptr, panel);
        ASSERT_NE(nullptr, panel->m_hWnd);
    }
    std::vector<stConnectIpData> Targets(std::initializer_list<const char*> addresses) {
        std::vector<stConnectIpData> out;
        for (const char* a : addresses) {
            stConnectIpData t{};
            ParseDottedAddress(a, &t.dwProjectorAddress);
            out.push_back(t);
        }
        return out;
    }
    std::vector<std::string> Rows(int column) {
        HWND list = panel->GetDlgItem(IDC_PAGE_LIST);
        std::vector<std::string> out;
        for (int r = 0; r < ListView_GetItemCount(list); ++r) out.push_back(ListItemText(list, r, column));
        return out;
    }
    CProjectorConnection508* panel = nullptr;
};

// The main dialog here is a plain window: its WM_CONNECT_CANCEL is counted
// by a subclass procedure.
int g_cancels = 0;
// Holds the procedure that CountCancels replaces. Each message, the counted one included, is
// passed on to it, so the dialog still does its own handling of a cancel.
WNDPROC g_previous = nullptr;
LRESULT CALLBACK CountCancels(HWND h, UINT msg, WPARAM w, LPARAM l) {
    if (msg == WM_CONNECT_CANCEL) ++g_cancels;
    return ::CallWindowProcA(g_previous, h, msg, w, l);
}
}  // namespace

TEST_F(ConnectingPanel, IsMadeHiddenAndAnAttemptListsItsTargetsOnceWhileShown) {
    EXPECT_FALSE(panel->IsWindowVisible());
    EXPECT_EQ(MessageText(1, 256), [&] {
        char t[256] = {0};
        ::GetDlgItemTextA(panel->m_hWnd, IDC_PAGE_LINE1, t, sizeof(t));
        return std::string(t);
    }());
    panel->StartAttempt(Targets({"127.0.0.5", "127.0.0.6"}));
    EXPECT_TRUE(panel->IsWindowVisible());
    EXPECT_EQ((std::vector<std::string>{"127.0.0.5", "127.0.0.6"}), Rows(0));
    EXPECT_EQ((std::vector<std::string>{MessageText(1, 320), MessageText(1, 320)}), Rows(1));
    panel->StartAttempt(Targets({"127.0.0.7"}));
    EXPECT_EQ((std::vector<std::string>{"127.0.0.5", "127.0.0.6"}), Rows(0)) << "a visible panel keeps its rows";
    panel->ShowWindow(SW_HIDE);
    panel->StartAttempt(Targets({"127.0.0.7"}));
    EXPECT_EQ((std::vector<std::string>{"127.0.0.7"}), Rows(0));
}

TEST_F(ConnectingPanel, CancelAndTheCloseBoxBothHideKillTheWatchdogAndCancelOnce) {
    g_previous = (WNDPROC)::SetWindowLongPtrA(dlg.m_hWnd, GWLP_WNDPROC, (LONG_PTR)&CountCancels);
    for (bool closeBox : {false, true}) {
        // Both ways out share one counter, so it starts from zero on each pass and the second pass
        // also expects 1.
        g_cancels = 0;
        panel->StartAttempt(Targets({"127.0.0.5"}));
        // A 60 s timer cannot run out within this test, so a false result from KillTimer below
        // means the panel's way out had already removed it.
        dlg.SetTimer(500, 60000);
        if (closeBox) ::SendMessageA(panel->m_hWnd, WM_CLOSE, 0, 0);
        else ::SendMessageA(panel->GetDlgItem(IDC_PAGE_EXIT), BM_CLICK, 0, 0);
        EXPECT_FALSE(panel->IsWindowVisible()) << closeBox;
        EXPECT_FALSE(dlg.KillTimer(500)) << "the watchdog was already killed; close box " << closeBox;
        EXPECT_EQ(1, g_cancels) << "close box " << closeBox;
    }
    ::SetWindowLongPtrA(dlg.m_hWnd, GWLP_WNDPROC, (LONG_PTR)g_previous);
}
