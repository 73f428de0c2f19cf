// The start page and the display selection page, run modally and driven
// through their controls.
#include "WizardFixture.h"
#include "app/DottedAddress.h"
#include "app/Messages.h"
#include "app/ProfileFile.h"
#include "res/resource.h"
#include "wizard/PageLayout.h"
#include "wizard/ProjectorConnection501.h"
#include "wizard/ProjectorConnection509.h"
#include <commctrl.h>
#include <gtest/gtest.h>
#include <cstring>

namespace {
// The stored My Connection name is built from this adapter key; a later test changes the table's
// copy to end in A9 so that nothing matches.
const char* kKey0 = "{00000000-0000-0000-0000-0000000000A0}";

// Adds a table with one present adapter to the hidden main dialog, and runs a page modally through
// its controls.
class WizardPages : public WizardPageTest {
protected:
    void SetUp() override {
        WizardPageTest::SetUp();
        dlg.m_nAdapterCount = 1;
        std::strcpy(dlg.m_AdapterInfo[0].szKey, kKey0);
        dlg.m_AdapterInfo[0].bExist = 1;
    }
    // Runs a page with steps(page) inside its loop; its result.
    template <class Page>
    int Run(int controlId, std::vector<PageStep> steps) {
        // Each run gets a new page object, so whatever carries over from one run to the next lives
        // in dlg or in the stored profile.
        Page page(&dlg);
        return RunPageWith(page, controlId, std::move(steps));
    }
    int Run509(std::vector<std::function<bool(HWND)>> steps) {
        // The id passed here is how FindPage recognises the open page, so it must name a control
        // that this page holds.
        return Run<CProjectorConnection509>(IDC_PAGE_DISPLAY, std::move(steps));
    }
    int Run501(std::vector<std::function<bool(HWND)>> steps) {
        return Run<CProjectorConnection501>(IDC_RADIO_MYCONNECTION, std::move(steps));
    }
    void AddTarget(const char* address, const char* name, int switcher = 0) {
        // Value initialisation leaves the fields not set here at 0, so a target starts unmarked:
        // no bNoConnect, no display, no save.
        stConnectIpData t{};
        ParseDottedAddress(address, &t.dwProjectorAddress);
        std::strcpy(t.szName, name);
        t.bSwitcher = switcher;
        dlg.m_arrConnectTarget.Add(t);
    }
    static std::vector<std::string> Column(HWND page, int column) {
        HWND list = ::GetDlgItem(page, IDC_PAGE_LIST);
        std::vector<std::string> out;
        for (int r = 0; r < ListView_GetItemCount(list); ++r) out.push_back(ListItemText(list, r, column));
        return out;
    }
    static bool Enabled(HWND page, int id) { return ::IsWindowEnabled(::GetDlgItem(page, id)) != FALSE; }
    std::function<bool(HWND)> Click(int id) {
        // The step returns true at once, so the click is made a single time. The id is captured by
        // value because the step runs after Click has returned.
        return [id](HWND page) {
            ClickControl(page, id);
            return true;
        };
    }
};
}  // namespace

TEST_F(WizardPages, Page509ListsTheConnectedTargetsAndDisplaysTheCheckedOnes) {
    AddTarget("127.0.0.81", "PJ-81", 1);
    AddTarget("127.0.0.82", "PJ-82", 1);
    AddTarget("127.0.0.83", "PJ-83", 1);
    AddTarget("127.0.0.84", "PJ-84", 1);
    dlg.m_arrFailedAddress = {"127.0.0.83"};
    stConnectIpData t = dlg.m_arrConnectTarget[3];
    t.bNoConnect = 1;
    dlg.m_arrConnectTarget.SetAt(3, t);
    t = dlg.m_arrConnectTarget[0];
    std::strcpy(t.szStatusText, "LAN");
    dlg.m_arrConnectTarget.SetAt(0, t);

    int result = Run509({
        [&](HWND page) {
            // The dialog's pointer refers to the page while it runs; testing it first makes a null
            // pointer a failed check instead of a crash.
            EXPECT_EQ(page, dlg.m_pConnection509 ? dlg.m_pConnection509->m_hWnd : nullptr);
            EXPECT_EQ((std::vector<std::string>{"127.0.0.81", "127.0.0.82"}), Column(page, 0));
            EXPECT_EQ((std::vector<std::string>{"PJ-81", "PJ-82"}), Column(page, 1));
            EXPECT_EQ(MessageText(1, 298), ControlText(page, IDC_PAGE_LINE3)) << "only switchers";
            EXPECT_FALSE(Enabled(page, IDC_PAGE_SAVE)) << "two rows";
            return true;
        },
        [&](HWND page) { return Column(page, 2)[0] == "LAN"; },  // the status timer
        [&](HWND page) {
            EXPECT_TRUE(Enabled(page, IDC_PAGE_DISPLAY));
            HWND list = ::GetDlgItem(page, IDC_PAGE_LIST);
            // The button may follow the check boxes later, so the change and the check are
            // separate steps. A step that returns false is tried again on the next 30 ms tick,
            // until the driver's 15 second limit closes the pages.
            ListView_SetCheckState(list, 0, FALSE);
            ListView_SetCheckState(list, 1, FALSE);
            return true;
        },
        [&](HWND page) { return !Enabled(page, IDC_PAGE_DISPLAY); },  // nothing checked
        [&](HWND page) {
            // Only row 1 is checked again, so after Display target 1 has byDisplay 1 and target 0
            // has 0.
            ListView_SetCheckState(::GetDlgItem(page, IDC_PAGE_LIST), 1, TRUE);
            return true;
        },
        [&](HWND page) { return Enabled(page, IDC_PAGE_DISPLAY); },
        Click(IDC_PAGE_DISPLAY),
    });
    EXPECT_EQ(13, result);
    EXPECT_EQ(0, dlg.m_arrConnectTarget[0].byDisplay);
    EXPECT_EQ(1, dlg.m_arrConnectTarget[1].byDisplay);
    EXPECT_EQ(0, dlg.m_arrConnectTarget[1].bySave);
    EXPECT_EQ(nullptr, dlg.m_pConnection509) << "cleared when the page ends";
}

TEST_F(WizardPages, Page509SavesOneConnectionAndEndsWhenItsLastProjectorGoes) {
    AddTarget("127.0.0.85", "PJ-85");
    // Exit still records the Save box: bySave becomes 1 while byDisplay stays 0.
    EXPECT_EQ(100, Run509({
                       [&](HWND page) {
                           EXPECT_TRUE(Enabled(page, IDC_PAGE_SAVE)) << "one row, no My Connection start";
                           EXPECT_EQ(MessageText(1, 294), ControlText(page, IDC_PAGE_LINE3)) << "plain projector";
                           ::CheckDlgButton(page, IDC_PAGE_SAVE, BST_CHECKED);
                           return true;
                       },
                       Click(IDC_PAGE_EXIT),
                   }));
    EXPECT_EQ(1, dlg.m_arrConnectTarget[0].bySave);
    EXPECT_EQ(0, dlg.m_arrConnectTarget[0].byDisplay);

    DWORD address = 0;
    ParseDottedAddress("127.0.0.85", &address);
    // The message carries the packed address in lParam. It is posted, so the step returns and
    // counts as done before the page handles it, loses its last row and ends with 0.
    EXPECT_EQ(0, Run509({[&](HWND page) {
                  ::PostMessageA(page, WM_PAGE509_REMOVE_ROW, 0, (LPARAM)address);
                  return true;
              }}));
    EXPECT_EQ(nullptr, dlg.m_pConnection509);

    // A moderator of another PC: Display stays disabled; from My Connection nothing is saved.
    dlg.m_bFromMyConnection = 1;
    stConnectIpData t = dlg.m_arrConnectTarget[0];
    // The target's byModeratorState makes the page set m_bModeratorPresent. Display then depends
    // on m_bModeratorIsSelf, which the steps flip directly in the dialog before waiting for the
    // button to follow.
    t.byModeratorState = 1;
    dlg.m_arrConnectTarget.SetAt(0, t);
    EXPECT_EQ(0, Run509({
                     [&](HWND page) {
                         EXPECT_FALSE(Enabled(page, IDC_PAGE_SAVE));
                         EXPECT_EQ(1, dlg.m_bModeratorPresent);
                         dlg.m_bModeratorIsSelf = 1;  // first this PC's own moderator: Display comes on
                         return true;
                     },
                     [&](HWND page) { return Enabled(page, IDC_PAGE_DISPLAY); },
                     [&](HWND) {
                         dlg.m_bModeratorIsSelf = 0;
                         return true;
                     },
                     [&](HWND page) { return !Enabled(page, IDC_PAGE_DISPLAY); },  // the display timer again
                     [&](HWND page) {
                         ::SendMessageA(page, WM_CLOSE, 0, 0);
                         return true;
                     },
                 }));
}

TEST_F(WizardPages, TheStartPageHostsSixPanelsAndEndsWith0OnExitAndTheCloseBox) {
    EXPECT_EQ(0, Run501({[&](HWND page) {
                  EXPECT_EQ(BST_CHECKED, ::IsDlgButtonChecked(page, IDC_RADIO_LIST));
                  int visible = 0, panels = 0;
                  // Walks the page's direct children. The panels are child dialogs, recognised by
                  // the system dialog class #32770; a longer class name is cut to 15 characters
                  // and still does not match.
                  for (HWND c = ::GetWindow(page, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
                      char cls[16] = {0};
                      ::GetClassNameA(c, cls, sizeof(cls));
                      if (std::string(cls) != "#32770") continue;
                      ++panels;
                      // Screen coordinates are turned into the page's client coordinates; a RECT
                      // is converted as two points, hence the 2.
                      RECT r;
                      ::GetWindowRect(c, &r);
                      ::MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&r), 2);
                      EXPECT_EQ(190, r.left);
                      EXPECT_EQ(50, r.top);
                      EXPECT_EQ(310, r.right - r.left);
                      if (::IsWindowVisible(c)) ++visible;
                  }
                  EXPECT_EQ(6, panels);
                  EXPECT_EQ(1, visible) << "only the chosen method's panel";
                  EXPECT_EQ(MessageText(1, 39), ControlText(page, IDC_PAGE_CONNECT));
                  ClickControl(page, IDC_RADIO_MANUAL);
                  EXPECT_EQ(MessageText(1, 32), ControlText(page, IDC_PAGE_CONNECT));
                  EXPECT_EQ(BST_UNCHECKED, ::IsDlgButtonChecked(page, IDC_RADIO_LIST));
                  ::SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);  // Esc does nothing
                  return true;
              },
              [&](HWND page) {  // still open a step later
                  // A step only runs when FindPage finds the page, so getting here shows that
                  // IDCANCEL left it open. Had it closed, the driver's Done check would fail.
                  ClickControl(page, IDC_PAGE_EXIT);
                  return true;
              }}));
    // Method 0 selects List and method 1 Passcode. A return with the re-enter flag set keeps it
    // for List, while the Passcode run clears it.
    dlg.m_bWizardReenter = 1;
    dlg.m_nConnectMethod = 0;
    EXPECT_EQ(0, Run501({[&](HWND page) {
                  ::SendMessageA(page, WM_CLOSE, 0, 0);
                  return true;
              }}));
    EXPECT_EQ(1, dlg.m_bWizardReenter) << "coming back to List keeps the flag";
    dlg.m_nConnectMethod = 1;
    Run501({[&](HWND page) {
        EXPECT_EQ(BST_CHECKED, ::IsDlgButtonChecked(page, IDC_RADIO_PASSCODE));
        ClickControl(page, IDC_PAGE_EXIT);
        return true;
    }});
    EXPECT_EQ(0, dlg.m_bWizardReenter);
}

TEST_F(WizardPages, MyConnectionIsForgottenOnlyWhenNoAdapterOfTheTableMatchesIt) {
    CProfileFile store;
    std::string section = std::string(kKey0) + "_001";
    store.WriteString("General", "MyConnection", section.c_str());
    // The key is still in the table though the adapter is absent: the radio button is disabled,
    // the note shown and the stored name kept.
    dlg.m_AdapterInfo[0].bExist = 0;  // a USB adapter unplugged
    Run501({[&](HWND page) {
        EXPECT_FALSE(Enabled(page, IDC_RADIO_MYCONNECTION));
        EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(page, IDC_PAGE_LINE2)));
        ClickControl(page, IDC_PAGE_EXIT);
        return true;
    }});
    EXPECT_EQ(section, store.GetMyConnection()) << "kept for when the adapter is back";

    dlg.m_AdapterInfo[0].bExist = 1;
    Run501({[&](HWND page) {
        EXPECT_TRUE(Enabled(page, IDC_RADIO_MYCONNECTION));
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(page, IDC_PAGE_LINE2)));
        ::SendMessageA(page, WM_CLOSE, 0, 0);
        return true;
    }});

    // The adapter is present, but its key now ends in A9 and the stored one in A0. With no match
    // in the table, running the page erases the stored name.
    std::strcpy(dlg.m_AdapterInfo[0].szKey, "{00000000-0000-0000-0000-0000000000A9}");
    Run501({[&](HWND page) {
        EXPECT_FALSE(Enabled(page, IDC_RADIO_MYCONNECTION));
        ::SendMessageA(page, WM_CLOSE, 0, 0);
        return true;
    }});
    EXPECT_EQ("", store.GetMyConnection()) << "no adapter of the table has it";
}

TEST_F(WizardPages, TheSecondNoteKeepsTheTemplatesFontWhileTheOtherTextsTakeTheBodyFont) {
    Run501({[&](HWND page) {
        HFONT templateFont = (HFONT)::SendMessageA(page, WM_GETFONT, 0, 0);
        HFONT body = (HFONT)::SendDlgItemMessageA(page, IDC_PAGE_LINE2, WM_GETFONT, 0, 0);
        // The two fonts must differ first, or the comparisons below could not tell which one a
        // text uses.
        EXPECT_NE(templateFont, body);
        EXPECT_EQ(body, (HFONT)::SendDlgItemMessageA(page, IDC_PAGE_LINE1, WM_GETFONT, 0, 0));
        EXPECT_EQ(templateFont, (HFONT)::SendDlgItemMessageA(page, IDC_PAGE_LINE3, WM_GETFONT, 0, 0));
        EXPECT_EQ(MessageText(1, 303), ControlText(page, IDC_PAGE_LINE3));
        ClickControl(page, IDC_PAGE_EXIT);
        return true;
    }});
}
