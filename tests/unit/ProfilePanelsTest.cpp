// The history and profile panels hosted by a plain page, with the editor,
// the details view and the My Connection picker they open.
#include "WirelessDoubles.h"
#include "WizardFixture.h"
#include "app/DottedAddress.h"
#include "app/HistoryFile.h"
#include "app/ProfileFile.h"
#include "res/resource.h"
#include "wizard/PageLayout.h"
#include "wizard/MyConnectionDlg.h"
#include "wizard/ProfileNewDetail.h"
#include "wizard/ProfileNewDlg.h"
#include "wizard/ProjectorConnection501.h"
#include "wizard/ProjectorConnection501History.h"
#include "wizard/ProjectorConnection501Profile.h"
#include "wizard/StartPanel.h"
#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
// Index i is the store key of adapter i in the fixture, so a test can name an adapter by its
// number. The "{E0000000-...}" key used by one later test is left out on purpose of its case: it
// matches no adapter.
const char* kKeys[] = {"{A0000000-0000-0000-0000-000000000000}", "{B0000000-0000-0000-0000-000000000000}",
                       "{C0000000-0000-0000-0000-000000000000}", "{D0000000-0000-0000-0000-000000000000}"};

// Each test fills the profile and history stores first, then hosts the panels on a bare page
// window and drives them with the messages a user's clicks would cause. Results are read from the
// list controls, from the wizard fields in dlg that Connect fills, and from the store itself.
// Commands that open a modal dialog block, so they go through RunWith, whose steps act on the
// dialog while the command is still running.
class ProfilePanels : public WizardPageTest {
protected:
    // The page carries the controls the panels reach through m_pPage: the Connect button, the
    // three radios and the second text line. They have to exist before Host creates a panel.
    void SetUp() override {
        WizardPageTest::SetUp();
        // The list view and IP address window classes must be registered first, or creating a
        // dialog whose template contains them fails.
        INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_LISTVIEW_CLASSES | ICC_INTERNET_CLASSES};
        ::InitCommonControlsEx(&icc);
        // Adapters: 0 wired, 1 wireless, 2 wireless and not present, 3 the twin of 1.
        const char* names[] = {"Local Area Connection", "Wireless Network Connection", "Unplugged",
                               "Wireless Network Connection 2"};
        // Adapters 1 and 3 share their description, so a lookup by description would confuse them;
        // the key is what tells the twins apart.
        const char* descriptions[] = {"Wired adapter", "Wireless adapter", "USB adapter", "Wireless adapter"};
        for (int i = 0; i < 4; ++i) {
            stAdapterInfo& a = dlg.m_AdapterInfo[i];
            a.bExist = i != 2;
            a.bWireless = i != 0;
            std::strcpy(a.szConnectionName, names[i]);
            std::strcpy(a.szDescription, descriptions[i]);
            std::strcpy(a.szKey, kKeys[i]);
        }
        dlg.m_nAdapterCount = 4;
        RECT rc = {50, 50, 560, 420};
        // The page is visible because IsWindowVisible reports false for a child of a hidden
        // parent, and two tests check that the second text line shows.
        page.CreateEx(0, AfxRegisterWndClass(0), "Page", WS_POPUP | WS_VISIBLE, rc, nullptr, 0);
        connect = Child("BUTTON", BS_PUSHBUTTON, kPageConnectButton);
        for (int id : {IDC_RADIO_PROFILE, IDC_RADIO_HISTORY, IDC_RADIO_MYCONNECTION})
            Child("BUTTON", BS_RADIOBUTTON, id);
        Child("STATIC", 0, IDC_PAGE_LINE2);
    }
    // The history panel goes first because it holds a pointer to the profile panel, and the page
    // last because it is the parent of both. Tests that host just the profile panel leave history
    // without a window, for which DestroyWindow does nothing but return FALSE.
    void TearDown() override {
        history.DestroyWindow();
        profiles.DestroyWindow();
        page.DestroyWindow();
        WizardPageTest::TearDown();
    }
    // For a child window the menu argument carries the control ID, which lets GetDlgItem and
    // CheckDlgButton find the control on the page later.
    HWND Child(const char* cls, DWORD style, int id) {
        return ::CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 50, 20, page.m_hWnd,
                                 (HMENU)(INT_PTR)id, nullptr, nullptr);
    }
    // Both pointers are set before Create, because the dialog's initialisation runs inside Create
    // and would otherwise see them unset. The ASSERT leaves this helper alone on failure, not the
    // calling test.
    template <class Panel>
    void Host(Panel& panel, UINT templateId) {
        panel.m_pMainDlg = &dlg;
        panel.m_pPage = &page;
        ASSERT_TRUE(panel.Create(templateId, &page));
        ::SetWindowPos(panel.m_hWnd, nullptr, 190, 50, 310, 240, SWP_NOZORDER);
        panel.ShowWindow(SW_SHOW);
    }
    // The profile panel comes first so that history already points to a living panel when it is
    // created. Register in the history panel uses that pointer to make the profile list read its
    // entries again.
    void OpenBoth() {
        Host(profiles, IDD_PAGE501_PROFILE);
        history.m_pProfilePanel = &profiles;
        Host(history, IDD_PAGE501_HISTORY);
    }
    // Sets the radio's state without sending a WM_COMMAND to the page, and leaves the other radios
    // as they are.
    void Choose(int radio) { ::CheckDlgButton(page.m_hWnd, radio, BST_CHECKED); }
    // Appends one entry under the adapter's key. Entries are numbered from 1, so the new number is
    // the count plus one, and the count is written last. Encryption 5 is shown as "WPA2-PSK(AES)"
    // and mode 1 as "INFRASTRUCTURE" by the details view. No PC address is written. Tests call it
    // before the panel exists, since it doesn't refresh a list that is already filled.
    void AddHistory(int adapter, const char* name, const char* address, const char* time) {
        CHistoryFile h;
        const char* key = kKeys[adapter];
        int n = h.ReadInt(key, "HistoryCount") + 1;
        h.SetProjectorName(key, n, name);
        h.SetProjectorIP(key, n, address);
        h.SetProjectorSubnet(key, n, "255.255.255.0");
        h.SetSSID(key, n, "hall");
        h.SetEncryption(key, n, 5);
        h.SetEncryptionKey(key, n, "hall-key-1");
        h.SetMode(key, n, 1);
        h.SetAPMacAddress(key, n, "0011223344AA");
        h.SetLastConnected(key, n, time);
        h.WriteInt(key, "HistoryCount", n);
    }
    // Works like AddHistory for the profile store: the next number is the count plus one and the
    // count follows the record. The struct is zeroed first, so the fields not set here are stored
    // as zero or empty. The created time decides the row order, newest first, which is why the
    // tests choose it with care.
    void AddProfile(int adapter, const char* name, const char* created, const char* ssid = "office") {
        stProfileData p{};
        std::strcpy(p.szProfileName, name);
        std::strcpy(p.szSSID, ssid);
        std::strcpy(p.szNetworkKey, "office-key");
        p.nEncryption = 3;
        p.nNetworkMode = 1;
        ParseDottedAddress("10.1.0.9", &p.dwProjectorIP);
        ParseDottedAddress("255.255.0.0", &p.dwProjectorMask);
        const char* key = kKeys[adapter];
        int n = store.ReadInt(key, "ProfileCount") + 1;
        store.WriteProfile(key, n, p, created);
        store.WriteInt(key, "ProfileCount", n);
    }
    // The state change makes the list notify its parent, as a click would, and the panel then
    // updates its buttons. Selecting a row is separate from ticking its check box.
    void Select(CListCtrl& list, int row) {
        ListView_SetItemState(list.m_hWnd, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    static bool Enabled(const CWnd& w) { return ::IsWindowEnabled(w.m_hWnd) != FALSE; }
    // SendMessage returns after the handler has finished. A command that opens a modal dialog
    // therefore doesn't return until that dialog is closed, and needs RunWith around it.
    static void Command(HWND window, int id, int code = BN_CLICKED) {
        ::SendMessageA(window, WM_COMMAND, MAKEWPARAM(id, code), (LPARAM)::GetDlgItem(window, id));
    }
    // A step that answers the open message box.
    static PageStep Answer(int button) {
        // The window passed in is ignored, since the box is a window of its own above the dialog
        // that RunWith looks for. Returning false means the box isn't open yet and the step has to
        // be tried again.
        return [button](HWND) {
            HWND box = FindPage(button);
            if (!box) return false;
            ::PostMessageA(box, WM_COMMAND, button, 0);
            // The answer is posted so that the step ends before the box starts to close.
            return true;
        };
    }
    // Runs call while the steps act on the dialog holding controlId.
    void RunWith(int controlId, std::vector<PageStep> steps, const std::function<void()>& call) {
        std::vector<std::function<bool()>> wrapped;
        for (auto& s : steps)
            wrapped.push_back([controlId, s] {
                // The dialog is looked up anew at each try, because it may not be open yet. The
                // step is copied into the lambda, so it doesn't depend on the loop variable.
                HWND open = FindPage(controlId);
                return open && s(open);
            });
        PageDriver driver(wrapped);
        call();
        EXPECT_FALSE(driver.TimedOut());
        EXPECT_TRUE(driver.Done());
    }

    CWnd page;
    HWND connect = nullptr;
    // A separate object over the same stored data the panels use: what a panel saves is read back
    // here, and what a test writes here is what the panel loads.
    CProfileFile store;
    CProjectorConnection501Profile profiles;
    CProjectorConnection501History history;
};
}  // namespace

TEST_F(ProfilePanels, HistoryListsTwentyEntriesNewestFirstAndRegistersThemAsNumberedProfiles) {
    char name[32], time[32];
    // The time is the day 1 + i at 10:00 with the adapter number as the second. PJ-1-7 gets
    // 20240108100001 and PJ-0-7 gets 20240108100000, so on each day the higher adapter number
    // sorts first.
    for (int a : {0, 1, 3})
        for (int i = 0; i < 8; ++i) {
            std::snprintf(name, sizeof(name), "PJ-%d-%d", a, i);
            std::snprintf(time, sizeof(time), "202401%02d1000%02d", 1 + i, a);
            AddHistory(a, name, "10.0.0.5", time);
        }
    OpenBoth();
    ASSERT_EQ(20, history.m_nHistoryCount);
    ASSERT_EQ(20, history.m_list.GetItemCount());
    // Adapters 0 and 1 give 16 entries, adapter 3 its first four.
    std::vector<std::string> rows;
    for (int row = 0; row < 20; ++row) rows.push_back(history.m_list.GetItemText(row, 0));
    // Days 8 to 5 have two entries each, for adapters 1 and 0, and fill rows 0 to 7. Days 4 to 1
    // have three each and fill rows 8 to 19, which puts adapter 3's day 4 in row 8 and adapter 0's
    // day 1 last.
    EXPECT_EQ("PJ-1-7", rows[0]);
    EXPECT_EQ("PJ-0-7", rows[1]);
    EXPECT_EQ("PJ-3-3", rows[8]) << "day 4, the latest second of that day";
    EXPECT_EQ("PJ-0-0", rows[19]);
    // PJ-3-4 is of day 5 and so newer than many rows that are listed. The limit of twenty applies
    // while the adapters are read in order, before the sorting.
    EXPECT_EQ(rows.end(), std::find(rows.begin(), rows.end(), "PJ-3-4")) << "past the twentieth";
    EXPECT_EQ("10.0.0.5", history.m_list.GetItemText(0, 1));
    EXPECT_FALSE(Enabled(history.m_btnRegister)) << "no row selected";

    // Row 0 is PJ-1-7, an entry of adapter 1, which is why the new profiles are looked for under
    // kKeys[1].
    Select(history.m_list, 0);
    EXPECT_TRUE(Enabled(history.m_btnRegister));
    Command(history.m_hWnd, IDC_HISTORY_REGISTER);
    // Registering the same entry again isn't refused; it makes a second profile with the next free
    // number in its name.
    Command(history.m_hWnd, IDC_HISTORY_REGISTER);
    const char* key = kKeys[1];
    ASSERT_EQ(2, store.ReadInt(key, "ProfileCount"));
    EXPECT_EQ("Profile-1", store.GetProfileName(key, 1));
    EXPECT_EQ("Profile-2", store.GetProfileName(key, 2));
    EXPECT_EQ("hall", store.GetSSID(key, 2));
    EXPECT_EQ(5, store.GetEncryption(key, 2));
    EXPECT_EQ("hall-key-1", store.GetEncryptionKey(key, 2));
    EXPECT_EQ("0011223344AA", store.GetAPMacAddress(key, 2));
    // The creation time is stamped at registration, so just its length is checked: fourteen
    // digits, year to second.
    EXPECT_EQ(14u, store.GetCreatedTime(key, 2).size());
    EXPECT_EQ(2, profiles.m_nProfileCount) << "the profile list was read again";
}

TEST_F(ProfilePanels, AHistoryEntryOnAnAdapterNotPresentCanNeitherBeConnectedNorInspected) {
    // The later year puts "Away" in row 0, and its adapter 2 is the one with bExist unset.
    AddHistory(2, "Away", "10.0.0.7", "20240101100000");
    AddHistory(1, "Here", "10.0.0.8", "20230101100000");
    OpenBoth();
    Choose(IDC_RADIO_HISTORY);
    ASSERT_EQ("Away", history.m_list.GetItemText(0, 0));
    // The row is both checked and selected, because Connect depends on the checked row and the
    // details view on the selected one.
    history.m_list.SetCheck(0, TRUE);
    Select(history.m_list, 0);
    EXPECT_FALSE(::IsWindowEnabled(connect));
    EXPECT_FALSE(history.PropertyEnabled());
    history.OnHistoryProperty();  // opens nothing: a view would wait here
    EXPECT_EQ("", history.m_strDetailAdapterKey);

    // Checking a row clears the check of the one before, so the usable entry takes over and
    // Connect becomes enabled.
    history.m_list.SetCheck(1, TRUE);
    EXPECT_FALSE(history.m_list.GetCheck(0)) << "one entry checked at most";
    EXPECT_TRUE(::IsWindowEnabled(connect));
    // Row 0 is still the selected one here, yet the values of row 1 arrive in dlg: Connect goes by
    // the check, not by the selection.
    history.OnPageConnect();
    EXPECT_EQ("10.0.0.8", dlg.m_strProjectorAddress);
    EXPECT_EQ("hall", dlg.m_strSSID);
    EXPECT_EQ("0011223344AA", dlg.m_strBSSID);
    EXPECT_EQ(5, dlg.m_nEncryption);
    EXPECT_EQ(1, dlg.m_nCurrentAdapter);
}

TEST_F(ProfilePanels, TheDetailsViewShowsAHistoryEntryWithItsTimeAndMaskedKey) {
    AddHistory(1, "Here", "10.0.0.8", "20240305101500");
    OpenBoth();
    Select(history.m_list, 0);
    ASSERT_TRUE(history.PropertyEnabled());
    std::string first, key, mode, encryption, pc;
    RunWith(IDC_PD_TITLE, {[&](HWND view) {
                // For a history entry the name field of the view carries the time of the last
                // connection.
                first = ControlText(view, IDC_PF_NAME);
                key = ControlText(view, IDC_PF_KEY);
                mode = ControlText(view, IDC_PD_MODE);
                encryption = ControlText(view, IDC_PD_ENCRYPTION);
                pc = ControlText(view, IDC_PD_PC_IP);
                ClickControl(view, IDC_PF_OK);
                return true;
            }},
            [&] { history.OnHistoryProperty(); });
    // The expected text comes from the same conversion the program has, so this check holds under
    // each locale; the next test looks at the text itself.
    EXPECT_EQ(StoreTimeText(ParseStoreTime("20240305101500")), first);
    // Ten asterisks stand for the ten characters of "hall-key-1"; the key itself never appears in
    // the control.
    EXPECT_EQ("**********", key);
    EXPECT_EQ("INFRASTRUCTURE", mode);
    EXPECT_EQ("WPA2-PSK(AES)", encryption);
    EXPECT_EQ("", pc) << "a PC address of 0 is shown empty";
}

TEST_F(ProfilePanels, TheDetailsViewWritesAHistoryTimeAsTheUsersShortDateAndTheLocalesTime) {
    AddHistory(1, "Here", "10.0.0.8", "20240305101500");
    OpenBoth();
    Select(history.m_list, 0);
    std::string first;
    RunWith(IDC_PD_TITLE, {[&](HWND view) {
                first = ControlText(view, IDC_PF_NAME);
                ClickControl(view, IDC_PF_OK);
                return true;
            }},
            [&] { history.OnHistoryProperty(); });
    // The exact text can be expected under US English alone, with its month-first date and 12-hour
    // clock.
    if (::GetUserDefaultLCID() == MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT)) {
        EXPECT_EQ("3/5/2024 10:15:00 AM", first);
    } else {  // another locale orders and spells them its own way
        // Ten in the morning reads "10" on a 12-hour and on a 24-hour clock, so these parts are
        // looked for without knowing the order or the separators.
        for (const char* part : {"2024", "10", "15", "00"}) EXPECT_NE(std::string::npos, first.find(part)) << first;
        EXPECT_NE(std::string::npos, first.find(' ')) << first;
    }
}

TEST_F(ProfilePanels, TwentyProfilesDisableAddAndProfilesOfAnAbsentAdapterCannotBeEdited) {
    // 19 profiles on adapter 1 and one on adapter 2 make the twenty that are listed. The one on
    // adapter 3 is the twenty-first in reading order and is dropped, although its date equals the
    // newest.
    for (int i = 0; i < 19; ++i) AddProfile(1, ("P" + std::to_string(i)).c_str(), "20240101000000");
    AddProfile(2, "Away", "20250101000000");
    AddProfile(3, "Past the twentieth", "20250101000000");
    Host(profiles, IDD_PAGE501_PROFILE);
    EXPECT_EQ(20, profiles.m_nProfileCount);
    EXPECT_FALSE(Enabled(profiles.m_btnAdd));
    ASSERT_EQ("Away", profiles.m_list.GetItemText(0, 0));
    Select(profiles.m_list, 0);
    EXPECT_FALSE(Enabled(profiles.m_btnEdit));
    // Delete stays possible for an absent adapter, since it needs nothing but the stored record;
    // editing and connecting need the adapter.
    EXPECT_TRUE(Enabled(profiles.m_btnDelete));
    EXPECT_FALSE(profiles.PropertyEnabled());
    Choose(IDC_RADIO_PROFILE);
    profiles.m_list.SetCheck(0, TRUE);
    EXPECT_FALSE(::IsWindowEnabled(connect));
    // Row 1 belongs to adapter 1, so Edit comes back with the selection.
    Select(profiles.m_list, 1);
    EXPECT_TRUE(Enabled(profiles.m_btnEdit));
}

TEST_F(ProfilePanels, DeletingTheMyConnectionProfileEmptiesItAndDisablesTheRadio) {
    AddProfile(1, "one", "20240101000000");
    AddProfile(1, "two", "20240102000000");
    // My Connection is stored as the section name of a profile, here entry 2 of adapter 1, not as
    // a profile name.
    store.WriteString("General", "MyConnection", CStoreFile::EntrySection(kKeys[1], 2).c_str());
    Host(profiles, IDD_PAGE501_PROFILE);
    ASSERT_EQ("two", profiles.m_list.GetItemText(0, 0));
    Select(profiles.m_list, 0);
    // IDYES serves to find the message box, which holds both buttons; the answer given is No.
    RunWith(IDYES, {Answer(IDNO)}, [&] { Command(profiles.m_hWnd, IDC_PROFILE_DELETE); });
    EXPECT_EQ(2, store.ReadInt(kKeys[1], "ProfileCount")) << "No deletes nothing";
    RunWith(IDYES, {Answer(IDYES)}, [&] { Command(profiles.m_hWnd, IDC_PROFILE_DELETE); });
    EXPECT_EQ(1, store.ReadInt(kKeys[1], "ProfileCount"));
    // The remaining profile keeps number 1, and as the deleted one was My Connection, that setting
    // is emptied instead of pointing to a section that is gone.
    EXPECT_EQ("one", store.GetProfileName(kKeys[1], 1));
    EXPECT_EQ("", store.GetMyConnection());
    EXPECT_FALSE(::IsWindowEnabled(page.GetDlgItem(IDC_RADIO_MYCONNECTION)));
    EXPECT_TRUE(::IsWindowVisible(page.GetDlgItem(IDC_PAGE_LINE2)));
}

TEST_F(ProfilePanels, EditingTheSecondOfTwoSameNamedProfilesChangesTheSecond) {
    // The names are equal and the SSIDs differ, so the SSID shows which record an action reached.
    // The sections are 1 first, 2 second, 3 third.
    AddProfile(1, "Office", "20240101000000", "first");
    AddProfile(1, "Office", "20240102000000", "second");
    AddProfile(1, "Other", "20230101000000", "third");
    store.WriteString("General", "MyConnection", CStoreFile::EntrySection(kKeys[1], 2).c_str());
    Host(profiles, IDD_PAGE501_PROFILE);
    ASSERT_EQ(3, profiles.m_list.GetItemCount());
    int row = 0;  // the newer "Office", the second section
    ASSERT_EQ("Office", profiles.m_list.GetItemText(row, 0));
    Select(profiles.m_list, row);
    // OK is posted, not sent, because its handler opens a question: a sent message would hold this
    // step until the box is answered, and the answer is the next step.
    RunWith(IDC_PE_TITLE,
            {[&](HWND editor) {
                 EXPECT_EQ("second", ControlText(editor, IDC_PF_SSID));
                 ::SetDlgItemTextA(editor, IDC_PF_SSID, "second-new");
                 ::PostMessageA(editor, WM_COMMAND, MAKEWPARAM(IDC_PF_OK, BN_CLICKED), 0);
                 return true;
             },
             Answer(IDYES)},  // the other "Office" has the same name
            [&] { Command(profiles.m_hWnd, IDC_PROFILE_EDIT); });
    // Saving an edit removes the old section and appends the changed profile. Section 2 goes,
    // "third" moves from 3 to 2, and "second-new" becomes 3. My Connection has to follow the
    // profile to its new number.
    EXPECT_EQ("first", store.GetSSID(kKeys[1], 1));
    EXPECT_EQ("third", store.GetSSID(kKeys[1], 2));
    EXPECT_EQ("second-new", store.GetSSID(kKeys[1], 3));
    EXPECT_EQ(CStoreFile::EntrySection(kKeys[1], 3), store.GetMyConnection());
    EXPECT_EQ("Office", profiles.m_list.GetItemText(0, 0)) << "the changed profile is the newest";

    // Deleting the first "Office" (now the oldest of the two) leaves the changed one.
    int older = profiles.m_list.GetItemText(1, 0) == "Office" ? 1 : 2;
    // The untouched "Office" is section 1, so its removal moves the other two down to 1 and 2 and
    // section 3 must be gone.
    Select(profiles.m_list, older);
    RunWith(IDYES, {Answer(IDYES)}, [&] { Command(profiles.m_hWnd, IDC_PROFILE_DELETE); });
    EXPECT_EQ(2, store.ReadInt(kKeys[1], "ProfileCount"));
    EXPECT_EQ("third", store.GetSSID(kKeys[1], 1));
    EXPECT_EQ("second-new", store.GetSSID(kKeys[1], 2));
    EXPECT_FALSE(store.HasSection(CStoreFile::EntrySection(kKeys[1], 3).c_str()));
}

namespace {
// Fills the editor for a new wireless profile with the encryption item text;
// adapter row 1 is "Wireless Network Connection", row 2 its twin.
PageStep FillWireless(const char* name, const char* encryption, const char* key, int adapterRow = 1) {
    return [=](HWND editor) {
        ::SetDlgItemTextA(editor, IDC_PF_NAME, name);
        HWND adapters = ::GetDlgItem(editor, IDC_PF_ADAPTERS);
        // The adapter is checked before the other fields, because a wired one greys the wireless
        // settings.
        ListView_SetCheckState(adapters, adapterRow, TRUE);
        ::SendDlgItemMessageA(editor, IDC_PE_MODE, CB_SETCURSEL, 1, 0);
        ::SendMessageA(editor, WM_COMMAND, MAKEWPARAM(IDC_PE_MODE, CBN_SELCHANGE), 0);
        // CB_SETCURSEL sends no CBN_SELCHANGE, so the selection is followed by the notification by
        // hand, as for the mode above; without it the editor wouldn't react. The search starts at
        // the top of the list and takes whole texts, and the item's position doesn't matter.
        int item = (int)::SendDlgItemMessageA(editor, IDC_PE_ENCRYPTION, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)encryption);
        ::SendDlgItemMessageA(editor, IDC_PE_ENCRYPTION, CB_SETCURSEL, item, 0);
        ::SendMessageA(editor, WM_COMMAND, MAKEWPARAM(IDC_PE_ENCRYPTION, CBN_SELCHANGE), 0);
        ::SetDlgItemTextA(editor, IDC_PF_SSID, "lab");
        ::SetDlgItemTextA(editor, IDC_PF_KEY, key);
        // The last number of each address comes from the distance of its control ID to the first
        // one, so the projector address is 10.2.0.1.
        for (int id : {IDC_PE_PJT_IP, IDC_PE_PJT_MASK, IDC_PE_PC_IP, IDC_PE_PC_MASK})
            ::SendDlgItemMessageA(editor, id, IPM_SETADDRESS, 0, MAKEIPADDRESS(10, 2, 0, id - IDC_PE_PJT_IP + 1));
        return true;
    };
}
// The editor enables OK from a timer once the input is complete, so this step reports false until
// then and is tried again. The click is posted because OK may open a question that a later step
// answers.
PageStep ClickOkWhenEnabled() {
    return [](HWND editor) {
        HWND ok = ::GetDlgItem(editor, IDC_PF_OK);
        if (!::IsWindowEnabled(ok)) return false;
        ::PostMessageA(editor, WM_COMMAND, MAKEWPARAM(IDC_PF_OK, BN_CLICKED), 0);
        return true;
    };
}
}  // namespace

TEST_F(ProfilePanels, TheEditorStoresBothWpa2KindsByTheirCodesAndShowsThemAgain) {
    Host(profiles, IDD_PAGE501_PROFILE);
    // The order matters below: profile n is checked against cases[n - 1]. The two differ in
    // encryption, so the question about the same settings doesn't come up and no answer step is
    // needed.
    struct Case { const char* name; const char* item; int code; } cases[] = {
        {"aes", "WPA2-PSK(AES)", 5}, {"tkip", "WPA2-PSK(TKIP)", 6}};
    for (const Case& c : cases) {
        RunWith(IDC_PE_TITLE, {FillWireless(c.name, c.item, "long-enough-key"), ClickOkWhenEnabled()},
                [&] { Command(profiles.m_hWnd, IDC_PROFILE_ADD); });
    }
    ASSERT_EQ(2, store.ReadInt(kKeys[1], "ProfileCount"));
    for (int n = 1; n <= 2; ++n) {
        EXPECT_EQ(cases[n - 1].code, store.GetEncryption(kKeys[1], n));
        EXPECT_EQ("long-enough-key", store.GetEncryptionKey(kKeys[1], n));
        EXPECT_EQ(1, store.GetMode(kKeys[1], n));
        EXPECT_EQ("10.2.0.1", store.GetProjectorIP(kKeys[1], n));
    }
    // Opening the TKIP one again shows its item.
    int row = profiles.m_list.GetItemText(0, 0) == "tkip" ? 0 : 1;
    // The two were saved moments apart, so their order in the list isn't assumed; the row is found
    // by its name.
    Select(profiles.m_list, row);
    std::string shown;
    RunWith(IDC_PE_TITLE, {[&](HWND editor) {
                // The text is read and the editor cancelled, which leaves the stored profile as it
                // was.
                shown = ControlText(editor, IDC_PE_ENCRYPTION);
                ::PostMessageA(editor, WM_COMMAND, MAKEWPARAM(IDC_PF_CANCEL, BN_CLICKED), 0);
                return true;
            }},
            [&] { Command(profiles.m_hWnd, IDC_PROFILE_EDIT); });
    EXPECT_EQ("WPA2-PSK(TKIP)", shown);
}

TEST_F(ProfilePanels, TheEditorAsksAboutTheSameSettingsKeepsNoKeyForOffAndLimitsThePassword) {
    Host(profiles, IDD_PAGE501_PROFILE);
    // FillWireless types a key even with OFF selected, so this shows that saving drops it.
    RunWith(IDC_PE_TITLE, {FillWireless("first", "OFF", "typed-but-unused"), ClickOkWhenEnabled()},
            [&] { Command(profiles.m_hWnd, IDC_PROFILE_ADD); });
    ASSERT_EQ(1, store.ReadInt(kKeys[1], "ProfileCount"));
    EXPECT_EQ(0, store.GetEncryption(kKeys[1], 1));
    EXPECT_EQ("", store.GetEncryptionKey(kKeys[1], 1)) << "OFF keeps no key";

    // Only the name differs: the question comes; No keeps the editor open.
    bool stillOpen = false;
    int typed = 0;
    RunWith(IDC_PE_TITLE,
            {FillWireless("second", "OFF", ""),
             [&](HWND editor) {
                 HWND auth = ::GetDlgItem(editor, IDC_PE_AUTH);
                 // The letters a to t are sent as characters because an edit control applies its
                 // length limit to typing, while setting the text directly goes past it. Of the 20
                 // letters 15 are kept. The field is then cleared, so that the name remains the
                 // one difference to the first profile.
                 for (int i = 0; i < 20; ++i) ::SendMessageA(auth, WM_CHAR, 'a' + i, 0);
                 typed = ::GetWindowTextLengthA(auth);
                 ::SetWindowTextA(auth, "");
                 return true;
             },
             ClickOkWhenEnabled(), Answer(IDNO),
             [&](HWND editor) {
                 // After No the editor must still be there with its input, so the same OK can be
                 // given again; this time the question is answered with Yes and the profile is
                 // saved.
                 stillOpen = ::IsWindowVisible(editor) != FALSE;
                 ::PostMessageA(editor, WM_COMMAND, MAKEWPARAM(IDC_PF_OK, BN_CLICKED), 0);
                 return true;
             },
             Answer(IDYES)},
            [&] { Command(profiles.m_hWnd, IDC_PROFILE_ADD); });
    EXPECT_EQ(15, typed);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(2, store.ReadInt(kKeys[1], "ProfileCount"));
    EXPECT_EQ("second", store.GetProfileName(kKeys[1], 2));
}

TEST_F(ProfilePanels, ThePickerMarksTheChosenRowsOwnProfileAmongTwinAdapters) {
    // Both "Office" profiles sit on adapters with the same description, so neither name nor
    // description tells them apart. "Away" is the newest but belongs to the absent adapter.
    AddProfile(1, "Office", "20240101000000", "first");
    AddProfile(3, "Office", "20240102000000", "second");
    AddProfile(2, "Away", "20240103000000");
    Host(profiles, IDD_PAGE501_PROFILE);
    ASSERT_EQ(3, profiles.m_list.GetItemCount());
    CMyConnectionDlg picker(&profiles);
    picker.m_pProfilePanel = &profiles;
    int rows = 0;
    int result = RunPageWith(picker, IDC_MC_TITLE, {[&](HWND open) {
        HWND list = ::GetDlgItem(open, IDC_MC_LIST);
        rows = ListView_GetItemCount(list);
        // Rows follow the panel: the newer "Office" (adapter 3) first.
        ListView_SetCheckState(list, 1, TRUE);
        // Row 1 is checked first so that checking row 0 has something to clear: the picker allows
        // one check at a time.
        ListView_SetCheckState(list, 0, TRUE);
        EXPECT_FALSE(ListView_GetCheckState(list, 1));
        ClickControl(open, IDC_MC_OK);
        return true;
    }});
    EXPECT_EQ(3, result);
    EXPECT_EQ(2, rows) << "the profile of the adapter that is not present is left out";
    // The stored section is entry 1 of adapter 3, not that of its twin, adapter 1.
    EXPECT_EQ(CStoreFile::EntrySection(kKeys[3], 1), store.GetMyConnection());

    // It starts checked next time; OK with none checked empties My Connection.
    CMyConnectionDlg again(&profiles);
    again.m_pProfilePanel = &profiles;
    bool startsChecked = false;
    RunPageWith(again, IDC_MC_TITLE, {[&](HWND open) {
        HWND list = ::GetDlgItem(open, IDC_MC_LIST);
        // Both rows read "Office"; just the one whose section is stored may start checked.
        startsChecked = ListView_GetCheckState(list, 0) && !ListView_GetCheckState(list, 1);
        ListView_SetCheckState(list, 0, FALSE);
        ClickControl(open, IDC_MC_OK);
        return true;
    }});
    EXPECT_TRUE(startsChecked);
    EXPECT_EQ("", store.GetMyConnection());
}

TEST_F(ProfilePanels, AScanReplacesTheSsidAndTheAccessPointAndATypedSsidKeepsTheScannedOne) {
    WirelessDoubles wlan;
    wlan.ScriptAPs({{"proj", "0011223344AA", 1}, {"next", "66778899AABB", 1}});
    // This is the key of adapter 1 without its braces. Together with the two settings below it
    // lets the scan reach the scripted access points.
    std::strcpy(dlg.m_AdapterInfo[1].szGuid, "B0000000-0000-0000-0000-000000000000");
    dlg.m_hWlanDll = wlan.wlan;
    dlg.m_bVistaOrLater = 1;
    Host(profiles, IDD_PAGE501_PROFILE);
    std::string scanned;
    RunWith(IDC_PE_TITLE,
            {FillWireless("scanned", "WPA2-PSK(AES)", "long-enough-key"),
             [](HWND editor) {
                 ::PostMessageA(editor, WM_COMMAND, MAKEWPARAM(IDC_PF_SCAN, BN_CLICKED), 0);
                 return true;
             },
             [](HWND) {
                 // The scan list opens above the editor, which stays open and keeps satisfying
                 // RunWith. The step waits for both access points to be listed before it checks
                 // the first, "proj".
                 HWND scan = FindPage(IDC_WLAN_AP_LIST);
                 if (!scan || ListView_GetItemCount(::GetDlgItem(scan, IDC_WLAN_AP_LIST)) < 2) return false;
                 ListView_SetCheckState(::GetDlgItem(scan, IDC_WLAN_AP_LIST), 0, TRUE);
                 ::PostMessageA(scan, WM_COMMAND, MAKEWPARAM(IDC_SCAN_OK, BN_CLICKED), 0);
                 return true;
             },
             [&](HWND editor) {
                 // While the scan list is still open its choice hasn't reached the editor, so the
                 // SSID is read after it has closed. By then "proj" has replaced the "lab" that
                 // FillWireless typed.
                 if (FindPage(IDC_WLAN_AP_LIST)) return false;
                 scanned = ControlText(editor, IDC_PF_SSID);
                 ::SetDlgItemTextA(editor, IDC_PF_SSID, "typed");
                 return true;
             },
             ClickOkWhenEnabled()},
            [&] { Command(profiles.m_hWnd, IDC_PROFILE_ADD); });
    EXPECT_EQ("proj", scanned);
    ASSERT_EQ(1, store.ReadInt(kKeys[1], "ProfileCount"));
    EXPECT_EQ("typed", store.GetSSID(kKeys[1], 1));
    // Typing another SSID changes the name alone; the access point address from the scan is still
    // saved with the profile.
    EXPECT_EQ("0011223344AA", store.GetAPMacAddress(kKeys[1], 1));
}

TEST_F(ProfilePanels, TheEditorsModeSwitchKeepsOrDropsTheEncryptionAndAWiredAdapterNeedsOnlyAddresses) {
    Host(profiles, IDD_PAGE501_PROFILE);
    // The editor is run directly and not through the panel's Add command, so nothing is stored and
    // the results are read from the panel's edit fields.
    CProfileNewDlg editor(&profiles);
    editor.m_pMainDlg = &dlg;
    editor.m_pOwner = &profiles;
    auto mode = [](HWND e, int m) {
        ::SendDlgItemMessageA(e, IDC_PE_MODE, CB_SETCURSEL, m, 0);
        ::SendMessageA(e, WM_COMMAND, MAKEWPARAM(IDC_PE_MODE, CBN_SELCHANGE), 0);
    };
    auto enabled = [](HWND e, int id) { return ::IsWindowEnabled(::GetDlgItem(e, id)) != FALSE; };
    std::string toAccessPoint, toAdHoc;
    int codeAfterAdHoc = 0;
    // Each flag starts as the opposite of what is expected, so a step that never ran can't pass.
    bool keyAfterAdHoc = true, wirelessOnWired = true, okBeforeAddresses = true, okWithAddresses = false;
    int result = RunPageWith(editor, IDC_PE_TITLE, {
        FillWireless("modes", "WPA2-PSK(TKIP)", "long-enough-key"),
        [&](HWND e) {
            // Mode 2 is access point and mode 0 ad hoc. The first keeps the TKIP choice made for
            // infrastructure; the second sets the encryption back to OFF and disables the key
            // field.
            mode(e, 2);
            toAccessPoint = ControlText(e, IDC_PE_ENCRYPTION);
            mode(e, 0);
            toAdHoc = ControlText(e, IDC_PE_ENCRYPTION);
            codeAfterAdHoc = editor.m_nEncryption;
            keyAfterAdHoc = enabled(e, IDC_PF_KEY);
            // The wired adapter greys the wireless settings; the addresses stay required.
            ListView_SetCheckState(::GetDlgItem(e, IDC_PF_ADAPTERS), 0, TRUE);
            wirelessOnWired = enabled(e, IDC_PE_MODE) || enabled(e, IDC_PF_SSID) || enabled(e, IDC_PF_SCAN);
            ::SendDlgItemMessageA(e, IDC_PE_PC_MASK, IPM_CLEARADDRESS, 0, 0);
            // InputComplete is asked directly because the OK button follows it with the timer's
            // delay. One cleared address is enough to make the input incomplete, even for a wired
            // adapter.
            okBeforeAddresses = editor.InputComplete() != FALSE;
            ::SendDlgItemMessageA(e, IDC_PE_PC_MASK, IPM_SETADDRESS, 0, MAKEIPADDRESS(255, 255, 255, 0));
            okWithAddresses = editor.InputComplete() != FALSE;
            ::PostMessageA(e, WM_COMMAND, MAKEWPARAM(IDC_PF_OK, BN_CLICKED), 0);
            return true;
        }});
    EXPECT_EQ(3, result);
    EXPECT_EQ("WPA2-PSK(TKIP)", toAccessPoint);
    EXPECT_EQ("OFF", toAdHoc);
    EXPECT_EQ(0, codeAfterAdHoc);
    EXPECT_FALSE(keyAfterAdHoc);
    EXPECT_FALSE(wirelessOnWired);
    EXPECT_FALSE(okBeforeAddresses);
    EXPECT_TRUE(okWithAddresses);
    // The wireless fields were filled before the wired adapter was checked, yet none of that input
    // is handed back: SSID and key are empty and the mode is -1.
    EXPECT_EQ(kKeys[0], profiles.m_strEditAdapterKey);
    EXPECT_EQ("", profiles.m_strEditNetworkKey) << "a wired profile keeps no key";
    EXPECT_EQ("", profiles.m_strEditSSID);
    EXPECT_EQ(-1, profiles.m_nEditNetworkMode);
}

TEST_F(ProfilePanels, TheDetailsViewOfAProfileShowsNoWirelessSettingsForAWiredAdapterAndOnlyTheNameForARemovedOne) {
    Host(profiles, IDD_PAGE501_PROFILE);
    // The edit fields are the same for each case and just the adapter key changes. A wired adapter
    // shows the address without the SSID, an unknown key shows neither, and a present wireless
    // adapter shows both.
    struct Case { const char* key; const char* address; const char* ssid; } cases[] = {
        {kKeys[0], "10.1.0.9", ""}, {"{E0000000-0000-0000-0000-000000000000}", "", ""}, {kKeys[1], "10.1.0.9", "office"}};
    for (const Case& c : cases) {
        profiles.m_strEditName = "Shown";
        profiles.m_strEditSSID = "office";
        profiles.m_nEditNetworkMode = 1;
        profiles.m_nEditEncryption = 3;
        profiles.m_strEditAdapterKey = c.key;
        ParseDottedAddress("10.1.0.9", &profiles.m_dwEditProjectorIP);
        CProfileNewDetail view(&profiles);
        view.m_pMainDlg = &dlg;
        view.m_pOwner = &profiles;
        std::string name, address, ssid;
        int result = RunPageWith(view, IDC_PD_TITLE, {[&](HWND v) {
            name = ControlText(v, IDC_PF_NAME);
            address = ControlText(v, IDC_PD_PJT_IP);
            ssid = ControlText(v, IDC_PF_SSID);
            ::PostMessageA(v, WM_CLOSE, 0, 0);
            return true;
        }});
        EXPECT_EQ(3, result) << "the close box ends the view with 3 as well";
        EXPECT_EQ("Shown", name);
        EXPECT_EQ(c.address, address) << c.key;
        EXPECT_EQ(c.ssid, ssid) << c.key;
    }
}

TEST_F(ProfilePanels, TheStartPageConnectsWithTheCheckedProfileOrHistoryEntry) {
    AddProfile(1, "Office", "20240101000000", "office-net");
    AddHistory(3, "Hall", "10.0.0.8", "20240101100000");
    // The cases also pin the method numbers, 2 for a profile and 3 for a history entry. Their
    // adapters differ, so the adapter number has to come from the record.
    struct Case { int radio, list, method; const char* ssid; const char* address; WORD adapter; } cases[] = {
        {IDC_RADIO_PROFILE, IDC_PROFILE_LIST, 2, "office-net", "10.1.0.9", 1},
        {IDC_RADIO_HISTORY, IDC_HISTORY_LIST, 3, "hall", "10.0.0.8", 3},
    };
    for (const Case& c : cases) {
        // A number no adapter has, so a value left from the case before can't satisfy the check.
        dlg.m_nCurrentAdapter = 0xFFFF;
        CProjectorConnection501 start(&dlg);
        bool disabledBeforeCheck = false;
        int result = RunPageWith(start, IDC_RADIO_MYCONNECTION, {[&](HWND open) {
            ClickControl(open, c.radio);
            HWND list = nullptr;
            // GetDlgItem looks at direct children, and the lists are children of the panels, not
            // of the page. So each child of the page is asked in turn until one has the list.
            for (HWND p = ::GetWindow(open, GW_CHILD); p && !list; p = ::GetWindow(p, GW_HWNDNEXT))
                list = ::GetDlgItem(p, c.list);
            EXPECT_NE(nullptr, list);
            // Without a list nothing could be checked, so the page is left through Exit; otherwise
            // its modal loop would go on. An ASSERT can't be used in a lambda that returns a
            // value.
            if (!list) {
                ClickControl(open, IDC_PAGE_EXIT);
                return true;
            }
            disabledBeforeCheck = !::IsWindowEnabled(::GetDlgItem(open, IDC_PAGE_CONNECT));
            ListView_SetCheckState(list, 0, TRUE);
            ClickControl(open, IDC_PAGE_CONNECT);
            return true;
        }});
        EXPECT_EQ(7, result) << c.method;
        EXPECT_TRUE(disabledBeforeCheck) << c.method;
        EXPECT_EQ(c.method, dlg.m_nConnectMethod);
        EXPECT_EQ(c.ssid, dlg.m_strSSID);
        EXPECT_EQ(c.address, dlg.m_strProjectorAddress);
        EXPECT_EQ(c.adapter, dlg.m_nCurrentAdapter);
    }
}

TEST_F(ProfilePanels, RowsWithTheSameTextsEachActOnTheirOwnRecord) {
    // Two same-named profiles with invalid times: both rows read "Office" and "".
    AddProfile(1, "Office", "2024", "first");
    // "2024" is too short for a store time, so the time column stays empty and the rows can't be
    // ordered by it; they are expected in stored order.
    AddProfile(1, "Office", "2024", "second");
    // Two history entries with the same texts, the second on the adapter that is not present.
    AddHistory(1, "Hall", "10.0.0.8", "bad");
    AddHistory(2, "Hall", "10.0.0.8", "bad");
    OpenBoth();
    ASSERT_EQ(2, history.m_list.GetItemCount());
    for (int row = 0; row < 2; ++row) {
        Select(history.m_list, row);
        // Row 0 is the entry on adapter 1 and row 1 the one on the absent adapter 2. With equal
        // texts, just a row that knows its own record gives different answers.
        EXPECT_EQ(row == 0, history.PropertyEnabled() != FALSE) << "row " << row;
    }

    ASSERT_EQ(2, profiles.m_list.GetItemCount());
    ASSERT_EQ(profiles.m_list.GetItemText(0, 1), profiles.m_list.GetItemText(1, 1));
    Select(profiles.m_list, 1);
    RunWith(IDYES, {Answer(IDYES)}, [&] { Command(profiles.m_hWnd, IDC_PROFILE_DELETE); });
    EXPECT_EQ(1, store.ReadInt(kKeys[1], "ProfileCount"));
    EXPECT_EQ("first", store.GetSSID(kKeys[1], 1)) << "the second row's profile is the one deleted";
}

TEST_F(ProfilePanels, AfterADeleteAMyConnectionOnAnAbsentAdapterLeavesTheRadioDisabled) {
    AddProfile(2, "mine", "20240101000000");  // adapter 2 is not present
    AddProfile(1, "other", "20240102000000");
    // My Connection points to the profile on the absent adapter, while the profile deleted below
    // is a different one.
    store.WriteString("General", "MyConnection", CStoreFile::EntrySection(kKeys[2], 1).c_str());
    Host(profiles, IDD_PAGE501_PROFILE);
    ASSERT_EQ("other", profiles.m_list.GetItemText(0, 0));
    Select(profiles.m_list, 0);
    RunWith(IDYES, {Answer(IDYES)}, [&] { Command(profiles.m_hWnd, IDC_PROFILE_DELETE); });
    // Deleting another profile must not empty the setting, but the radio is still disabled because
    // the adapter can't be used now.
    EXPECT_EQ(CStoreFile::EntrySection(kKeys[2], 1), store.GetMyConnection()) << "kept for the adapter's return";
    EXPECT_FALSE(::IsWindowEnabled(page.GetDlgItem(IDC_RADIO_MYCONNECTION)));
    EXPECT_TRUE(::IsWindowVisible(page.GetDlgItem(IDC_PAGE_LINE2)));
}

// The editor takes the keys the wireless pages take: 10 or 26 WEP characters
// are hexadecimal, a passphrase is printable ASCII.
TEST_F(ProfilePanels, TheEditorRefusesAWepKeyThatIsNotHexAndAPassphraseThatIsNotPrintableAscii) {
    Host(profiles, IDD_PAGE501_PROFILE);
    // "0123456789" and "qwertyuiop" both have ten characters, so just the hex rule separates them;
    // "abcde" has five and is taken as text. The two refused passphrases have 9 and 12 characters,
    // so they fail for the byte 0xE9 and the tab, not for being too short.
    const struct {
        const char* item;
        const char* key;
        bool complete;
    } cases[] = {
        {"WEP64bit", "0123456789", true},      {"WEP64bit", "qwertyuiop", false},
        {"WEP64bit", "abcde", true},           {"WPA-PSK(AES)", "long-enough-key", true},
        {"WPA-PSK(AES)", "pass\xe9word", false}, {"WPA-PSK(AES)", "tab\there-key", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " " + c.key);
        CProfileNewDlg editor(&profiles);
        editor.m_pMainDlg = &dlg;
        editor.m_pOwner = &profiles;
        // Starts as the wrong answer, so the check fails if the step doesn't run.
        bool complete = !c.complete;
        int result = RunPageWith(editor, IDC_PE_TITLE, {
            FillWireless("keys", c.item, c.key),
            [&](HWND e) {
                complete = editor.InputComplete() != FALSE;
                ::PostMessageA(e, WM_COMMAND, MAKEWPARAM(IDC_PF_CANCEL, BN_CLICKED), 0);
                return true;
            }});
        // DoModal gives -1 when the dialog can't be created, which is told apart here from a wrong
        // verdict on the key.
        EXPECT_NE(-1, result);
        EXPECT_EQ(c.complete, complete);
    }
}

TEST_F(ProfilePanels, TheEditorsOkStartsDisabledAndRefusesAnIncompleteProfile) {
    Host(profiles, IDD_PAGE501_PROFILE);
    // A marker value: if OK wrote the incomplete input back, it would be replaced by "half".
    profiles.m_strEditName = "untouched";
    CProfileNewDlg editor(&profiles);
    editor.m_pMainDlg = &dlg;
    editor.m_pOwner = &profiles;
    // Modeless, and no message handled yet: the enabling timer has not run.
    ASSERT_TRUE(editor.Create(IDD_PROFILE_NEW, &profiles));
    HWND ok = editor.GetDlgItem(IDC_PF_OK);
    EXPECT_FALSE(::IsWindowEnabled(ok));
    ::SetDlgItemTextA(editor.m_hWnd, IDC_PF_NAME, "half");  // no adapter, no addresses
    // The command goes straight to the handler, which a disabled button alone wouldn't stop. The
    // handler has to check the input itself, write nothing and leave the window open.
    Command(editor.m_hWnd, IDC_PF_OK);
    EXPECT_EQ("untouched", profiles.m_strEditName) << "nothing written back";
    EXPECT_TRUE(::IsWindow(editor.m_hWnd));
    editor.DestroyWindow();
}

TEST_F(ProfilePanels, TheSameSettingsOnAnotherAdapterAreAskedAboutToo) {
    Host(profiles, IDD_PAGE501_PROFILE);
    RunWith(IDC_PE_TITLE, {FillWireless("first", "OFF", ""), ClickOkWhenEnabled()},
            [&] { Command(profiles.m_hWnd, IDC_PROFILE_ADD); });
    ASSERT_EQ(1, store.ReadInt(kKeys[1], "ProfileCount"));

    std::string adapter, question;
    RunWith(IDC_PE_TITLE,
            {FillWireless("second", "OFF", "", 2),
             [&](HWND editor) {
                 // The editor's list leaves out the absent adapter 2, so row 2 is adapter 3.
                 // Reading the text confirms that the twin was the one checked.
                 adapter = ListItemText(::GetDlgItem(editor, IDC_PF_ADAPTERS), 2, 0);
                 return true;
             },
             ClickOkWhenEnabled(),
             [&](HWND) {
                 HWND box = FindPage(IDNO);
                 if (!box) return false;
                 // 0xFFFF is the control ID of the text in a message box.
                 question = ControlText(box, 0xFFFF);
                 ::PostMessageA(box, WM_COMMAND, IDNO, 0);
                 return true;
             },
             [&](HWND editor) {
                 ::PostMessageA(editor, WM_COMMAND, MAKEWPARAM(IDC_PF_CANCEL, BN_CLICKED), 0);
                 return true;
             }},
            [&] { Command(profiles.m_hWnd, IDC_PROFILE_ADD); });
    EXPECT_EQ("Wireless Network Connection 2", adapter);
    EXPECT_EQ(MessageText(1, 226) + "\r\n" + MessageText(1, 227), question);
    // Neither adapter gains a profile: the twin stays at none and adapter 1 keeps its one.
    EXPECT_EQ(0, store.ReadInt(kKeys[3], "ProfileCount")) << "No keeps it unsaved";
    EXPECT_EQ(1, store.ReadInt(kKeys[1], "ProfileCount"));
}
