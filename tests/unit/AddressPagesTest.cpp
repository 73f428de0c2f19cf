// The subnet mask page, the address list page and the network-change pages,
// run modally and driven through their controls, and the address rules.
#include "WizardFixture.h"
#include "app/DottedAddress.h"
#include "res/resource.h"
#include "wizard/AddressEntry.h"
#include "wizard/ProjectorConnection503.h"
#include "wizard/ProjectorConnection505.h"
#include "wizard/ProjectorConnection506.h"
#include <commctrl.h>
#include <gtest/gtest.h>
#include <cstring>
#include <functional>

namespace {
DWORD Host(const char* dotted) {
    DWORD v = 0;
    ParseDottedAddress(dotted, &v);
    return HostOrder(v);
}

// Prepares a dialog with two adapters for the pages. Each test then runs a page through
// RunPageWith and works its controls from inside a lambda while the page is up; the helpers below
// type, wait and read for it.
class AddressPages : public WizardPageTest {
protected:
    void SetUp() override {
        WizardPageTest::SetUp();
        dlg.m_nAdapterCount = 2;
        std::strcpy(dlg.m_AdapterInfo[0].szKey, "{K0}");
        std::strcpy(dlg.m_AdapterInfo[1].szKey, "{K1}");
        // Adapter 1 is the wireless one. The tests start on adapter 0, and the access point case
        // of page 505 switches to 1.
        dlg.m_AdapterInfo[1].bWireless = 1;
        dlg.m_nCurrentAdapter = 0;
    }
    // Stores both addresses as the parser gives them, without the HostOrder step of Host(),
    // because FormatDottedAddress reads the records in that form. The fields not set here are
    // zero.
    void AddTarget(const char* address, const char* mask) {
        stConnectIpData t{};
        ParseDottedAddress(address, &t.dwProjectorAddress);
        ParseDottedAddress(mask, &t.dwProjectorSubnetMask);
        dlg.m_arrConnectTarget.Add(t);
    }
    // The control's four fields filled with the address, or one of them emptied.
    static void Type(HWND page, int id, const char* dotted, bool oneFieldEmpty = false) {
        HWND control = ::GetDlgItem(page, id);
        ::SendMessageA(control, IPM_SETADDRESS, 0, (LPARAM)Host(dotted));
        // Has to follow IPM_SETADDRESS, which fills all four fields again. The first child window
        // is one of the control's edit fields, so exactly one field ends up blank and the other
        // three keep their numbers.
        if (oneFieldEmpty) ::SetWindowTextA(::GetWindow(control, GW_CHILD), "");
    }
    // Reads the window's state at this moment. The page updates its buttons on a timer, so after
    // typing use Settled() instead.
    static bool Enabled(HWND page, int id) { return ::IsWindowEnabled(::GetDlgItem(page, id)) != FALSE; }
    // The page's input timer (id 1) has had a turn since the call and the button is as expected.
    static bool Settled(HWND page, int id, bool enabled) {
        DWORD start = ::GetTickCount();
        int ticks = 0;
        // At least one tick is required even when the button already looks right: before the page
        // has looked at the new input the button still shows the state for the old one, and a
        // check without the tick would pass on that. After a tick the loop goes on until the state
        // matches or 2 seconds are over. The unsigned subtraction also holds when the tick count
        // wraps.
        while ((ticks == 0 || Enabled(page, id) != enabled) && ::GetTickCount() - start < 2000) {
            MSG m;
            while (::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
                // Counted before the message is dispatched, but the dispatch follows in the same
                // pass, so the page has handled the tick by the time the outer condition reads the
                // button.
                if (m.message == WM_TIMER && m.hwnd == page && m.wParam == 1) ++ticks;
                ::DispatchMessageA(&m);
            }
            ::Sleep(10);
        }
        // Both conditions are tested again because the loop also ends on the time limit; a page
        // whose timer never fired gives false whatever the button shows.
        return ticks > 0 && Enabled(page, id) == enabled;
    }
    // A usable value enables the button first, so that the refused one is seen to disable it.
    static void ExpectRefused(HWND page, int button, const std::function<void()>& typeUsable,
                              const std::function<void()>& typeRefused, const std::string& what) {
        typeUsable();
        // A failed ASSERT returns from this helper alone, so the refused value is then not typed
        // but the calling test goes on. It also needs the helper to return void.
        ASSERT_TRUE(Settled(page, button, true)) << what << ": the usable value before it";
        typeRefused();
        EXPECT_TRUE(Settled(page, button, false)) << what;
    }
    // Returns the entries in the list box's own order, so comparing the whole vector checks
    // sorting and duplicates together.
    static std::vector<std::string> ListEntries(HWND page) {
        HWND list = ::GetDlgItem(page, IDC_ADDR_LIST);
        std::vector<std::string> out;
        for (int i = 0; i < (int)::SendMessageA(list, LB_GETCOUNT, 0, 0); ++i) {
            // LB_GETTEXT takes no buffer size, so the buffer must hold the longest entry: a dotted
            // address has at most 15 characters and the NUL.
            char text[32] = {0};
            ::SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
            out.push_back(text);
        }
        return out;
    }
};
}  // namespace

TEST(AddressRules, MasksAndHostAddresses) {
    struct Mask {
        const char* mask;
        bool usable;
    } masks[] = {{"255.255.255.0", true}, {"255.0.0.0", true},  {"255.255.255.255", true}, {"128.0.0.0", true},
                 {"0.0.0.0", false},      {"255.0.255.0", false}, {"0.255.255.255", false}, {"255.255.254.1", false}};
    for (const Mask& m : masks) EXPECT_EQ(m.usable, IsUsableMask(Host(m.mask))) << m.mask;
    struct Address {
        const char* address;
        bool host;
    } addresses[] = {{"192.168.1.10", true}, {"10.0.0.1", true},   {"1.0.0.0", true},        {"223.255.255.1", true},
                     {"0.0.0.0", false},     {"0.1.2.3", false},   {"127.0.0.1", false},     {"224.0.5.128", false},
                     {"239.1.1.1", false},   {"240.0.0.1", false}, {"255.255.255.255", false}};
    for (const Address& a : addresses) EXPECT_EQ(a.host, IsUnicastHostAddress(Host(a.address))) << a.address;
}

TEST(AddressRules, ThePCAddressToAddAgainstTheProjector) {
    struct Case {
        const char *projector, *projectorMask, *address, *mask;
        int result;
    } cases[] = {
        // The Part's cases.
        {"192.168.1.10", "255.255.255.0", "192.168.1.10", "255.0.0.0", 12},
        {"192.168.1.10", "255.255.255.0", "192.168.1.10", "0.0.0.0", 12},
        {"192.168.1.10", "255.255.255.0", "192.168.1.20", "255.255.255.0", 3},
        {"192.168.1.10", "255.255.255.0", "192.168.2.20", "255.255.255.0", 11},
        {"10.1.2.3", "255.255.0.0", "10.1.5.6", "255.255.255.0", 11},
        {"10.1.2.3", "255.255.0.0", "10.1.2.6", "255.255.0.0", 3},
        // Different masks: each side's mask must hold both addresses.
        {"10.1.2.3", "255.255.0.0", "10.1.2.6", "255.0.0.0", 3},
        {"192.168.1.10", "255.255.255.0", "192.168.0.5", "255.255.0.0", 11},
        {"192.168.1.10", "255.255.255.0", "192.168.1.20", "255.255.0.0", 3},
        {"192.168.1.10", "255.255.0.0", "192.168.2.20", "255.255.255.0", 11},
        // Refused.
        {"192.168.1.10", "255.255.255.0", "0.0.0.0", "0.0.0.0", 0},
        {"192.168.1.10", "255.255.255.0", "192.168.1.20", "0.0.0.0", 0},
        {"192.168.1.10", "255.255.255.0", "192.168.1.20", "255.0.255.0", 0},
        {"192.168.1.10", "255.255.255.0", "127.0.0.5", "255.0.0.0", 0},
        {"192.168.1.10", "255.255.255.0", "224.0.0.9", "255.255.255.0", 0},
        {"192.168.1.10", "255.255.255.0", "255.255.255.255", "255.255.255.0", 0},
        {"192.168.1.10", "255.255.255.0", "192.168.1.0", "255.255.255.0", 0},
        {"192.168.1.10", "255.255.255.0", "192.168.1.255", "255.255.255.0", 0},
        {"192.168.1.10", "255.255.255.0", "192.168.1.20", "255.255.255.255", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, CheckPCAddress(Host(c.projector), Host(c.projectorMask), Host(c.address), Host(c.mask)))
            << c.address << "/" << c.mask << " against " << c.projector << "/" << c.projectorMask;
}

// Both targets start with a zero mask, so the unchanged second one shows that Connect writes the
// mask to the first record and to the dialog's current mask, and nowhere else in the list.
TEST_F(AddressPages, Page503TakesAUsableMaskIntoTheFirstTargetOnly) {
    AddTarget("10.1.2.3", "0.0.0.0");
    AddTarget("10.1.2.4", "0.0.0.0");
    dlg.m_nGuidanceKind = 1;
    CProjectorConnection503 page(&dlg);
    int result = RunPageWith(page, IDC_MASK_EDIT,
                             {[&](HWND p) {
                                  EXPECT_EQ(MessageText(1, 92), ControlText(p, IDC_PAGE_LINE2));
                                  EXPECT_FALSE(Enabled(p, IDC_PAGE_CONNECT)) << "empty";
                                  // Typed again before every refusal, so each refused value is met
                                  // with the button enabled and has to turn it off.
                                  auto usable = [&] { Type(p, IDC_MASK_EDIT, "255.255.0.0"); };
                                  ExpectRefused(
                                      p, IDC_PAGE_CONNECT, usable,
                                      [&] { ::SendDlgItemMessageA(p, IDC_MASK_EDIT, IPM_CLEARADDRESS, 0, 0); },
                                      "empty");
                                  // The same digits as the usable mask with one field blank: a
                                  // partly filled control must count as incomplete, not as a mask
                                  // with a 0 in that place.
                                  ExpectRefused(
                                      p, IDC_PAGE_CONNECT, usable,
                                      [&] { Type(p, IDC_MASK_EDIT, "255.255.0.0", true); }, "one field empty");
                                  for (const char* refused : {"0.0.0.0", "255.0.255.0"})
                                      ExpectRefused(
                                          p, IDC_PAGE_CONNECT, usable, [&] { Type(p, IDC_MASK_EDIT, refused); },
                                          refused);
                                  // The last refused value left Connect disabled, so the mask is
                                  // typed once more and the button waited for before the click.
                                  usable();
                                  EXPECT_TRUE(Settled(p, IDC_PAGE_CONNECT, true));
                                  ClickControl(p, IDC_PAGE_CONNECT);
                                  return true;
                              }});
    EXPECT_EQ(7, result);
    EXPECT_EQ("255.255.0.0", dlg.m_strProjectorSubnetMask);
    EXPECT_EQ("255.255.0.0", FormatDottedAddress(dlg.m_arrConnectTarget[0].dwProjectorSubnetMask));
    EXPECT_EQ("0.0.0.0", FormatDottedAddress(dlg.m_arrConnectTarget[1].dwProjectorSubnetMask));

    // Each run gets a page object of its own. Back ends the page with 5 and Exit with 0, against 7
    // for Connect.
    for (int id : {IDC_PAGE_BACK, IDC_PAGE_EXIT}) {
        CProjectorConnection503 again(&dlg);
        EXPECT_EQ(id == IDC_PAGE_BACK ? 5 : 0, RunPageWith(again, IDC_MASK_EDIT, {[&](HWND p) {
                                                               ClickControl(p, id);
                                                               return true;
                                                           }}));
    }
}

TEST_F(AddressPages, Page505BuildsSortedTargetsFromHostAddressesUnderOneMask) {
    // Set while the wired adapter is current; the target built below must still have an empty
    // SSID.
    dlg.m_strSSID = "ignored on a wired adapter";
    CProjectorConnection505 page(&dlg);
    int result = RunPageWith(
        page, IDC_ADDR_LIST, {[&](HWND p) {
            EXPECT_FALSE(Enabled(p, IDC_PAGE_CONNECT));
            for (const char* refused : {"0.0.0.0", "127.0.0.1", "224.0.5.128", "255.255.255.255"})
                ExpectRefused(
                    p, IDC_ADDR_ADD, [&] { Type(p, IDC_ADDR_EDIT, "192.168.0.9"); },
                    [&] { Type(p, IDC_ADDR_EDIT, refused); }, refused);
            // The third address repeats the first. Add stays enabled for it, and the list must
            // still hold it once.
            for (const char* a : {"192.168.0.9", "192.168.0.10", "192.168.0.9"}) {
                Type(p, IDC_ADDR_EDIT, a);
                EXPECT_TRUE(Settled(p, IDC_ADDR_ADD, true)) << a;
                ClickControl(p, IDC_ADDR_ADD);
            }
            // The entries sort as text, not as numbers: at the first difference '1' comes before
            // '9', so .10 stands ahead of .9. The targets are built in this order, which is why
            // .10 is the first one below.
            EXPECT_EQ((std::vector<std::string>{"192.168.0.10", "192.168.0.9"}), ListEntries(p)) << "text order, once";
            auto usableMask = [&] { Type(p, IDC_MASK_EDIT, "255.255.255.0"); };
            // With two host addresses in the list, the mask alone decides whether Connect is
            // enabled.
            ExpectRefused(p, IDC_PAGE_CONNECT, usableMask, [&] { Type(p, IDC_MASK_EDIT, "0.0.0.0"); }, "zero mask");
            usableMask();
            EXPECT_TRUE(Settled(p, IDC_PAGE_CONNECT, true));
            ClickControl(p, IDC_PAGE_CONNECT);
            return true;
        }});
    EXPECT_EQ(7, result);
    ASSERT_EQ(2u, dlg.m_arrConnectTarget.size());
    stConnectIpData first = dlg.m_arrConnectTarget[0];
    EXPECT_EQ("192.168.0.10", FormatDottedAddress(first.dwProjectorAddress));
    EXPECT_EQ("255.255.255.0", FormatDottedAddress(first.dwProjectorSubnetMask));
    // -1 marks what a typed address on a wired adapter does not tell. It differs from the 0 in a
    // record that was merely zeroed, and from the network type 2 and security 5 that the access
    // point case stores.
    EXPECT_EQ(-1, first.nModelType);
    EXPECT_EQ(-1, first.nNetworkType);
    EXPECT_EQ(-1, first.nSecurity);
    EXPECT_STREQ("", first.szSSID);
    EXPECT_EQ(0, first.nAdapterIndex);
}

TEST_F(AddressPages, Page505StopsAddingAtTwelveAndComesBackWithThePreviousTargets) {
    for (int i = 1; i <= 12; ++i) AddTarget(("10.0.0." + std::to_string(i)).c_str(), "255.255.0.0");
    // Makes the page load its list and mask from the targets already stored. Running the page puts
    // the flag back to 0, as checked after it.
    dlg.m_bWizardReenter = 1;
    CProjectorConnection505 page(&dlg);
    EXPECT_EQ(5, RunPageWith(page, IDC_ADDR_LIST, {[&](HWND p) {
                                 EXPECT_EQ(12u, ListEntries(p).size());
                                 EXPECT_EQ("255.255.0.0", AddressText(AddressValue(::GetDlgItem(p, IDC_MASK_EDIT))));
                                 EXPECT_TRUE(Settled(p, IDC_ADDR_REMOVE, true)) << "the first entry is selected";
                                 ExpectRefused(
                                     p, IDC_ADDR_ADD,
                                     [&] {
                                         ClickControl(p, IDC_ADDR_REMOVE);
                                         Type(p, IDC_ADDR_EDIT, "10.0.0.13");
                                     },
                                     [&] {
                                         EXPECT_FALSE(Enabled(p, IDC_ADDR_REMOVE)) << "nothing selected after Remove";
                                         ClickControl(p, IDC_ADDR_ADD);
                                         EXPECT_EQ(12u, ListEntries(p).size());
                                         Type(p, IDC_ADDR_EDIT, "10.0.0.14");
                                     },
                                     "12 entries");
                                 ClickControl(p, IDC_PAGE_BACK);
                                 return true;
                             }}));
    EXPECT_EQ(0, dlg.m_bWizardReenter);

    // The projector's own access point: the mask is fixed.
    dlg.m_nCurrentAdapter = 1;
    dlg.m_nNetworkType = 2;
    dlg.m_strSSID = "PJ-AP";
    dlg.m_nEncryption = 5;
    dlg.m_strNetworkKey = "wpa2-key-1";
    CProjectorConnection505 ap(&dlg);
    EXPECT_EQ(7, RunPageWith(ap, IDC_ADDR_LIST, {[&](HWND p) {
                                 EXPECT_FALSE(Enabled(p, IDC_MASK_EDIT));
                                 Type(p, IDC_ADDR_EDIT, "192.168.1.20");
                                 ClickControl(p, IDC_ADDR_ADD);
                                 EXPECT_TRUE(Settled(p, IDC_PAGE_CONNECT, true));
                                 ClickControl(p, IDC_PAGE_CONNECT);
                                 return true;
                             }}));
    stConnectIpData t = dlg.m_arrConnectTarget[0];
    EXPECT_EQ("255.255.255.0", FormatDottedAddress(t.dwProjectorSubnetMask));
    EXPECT_STREQ("PJ-AP", t.szSSID);
    EXPECT_EQ(2, t.nNetworkType);
    EXPECT_EQ(5, t.nSecurity);
    EXPECT_STREQ("wpa2-key-1", t.szKey);
}

TEST_F(AddressPages, Page506ShowsTheProposalAndPage507AcceptsOnlyAUsableAddress) {
    struct Case {
        // A button of 0 stands for closing the window, which must give the same result as No.
        int button, result;
    } answers[] = {{IDC_MSG_YES, 1}, {IDC_MSG_NO, 2}, {IDC_PAGE_CHANGE, 10}, {0, 2}};
    for (const Case& c : answers) {
        CProjectorConnection506 page(&dlg);
        // The page takes the proposed address and mask in host order and shows them as dotted
        // text.
        page.m_dwGivenPCAddress = Host("10.211.0.61");
        page.m_dwGivenPCMask = Host("255.255.255.0");
        EXPECT_EQ(c.result, RunPageWith(page, IDC_PAGE_NOASK, {[&](HWND p) {
                                            EXPECT_EQ("10.211.0.61", ControlText(p, IDC_ADDR_VALUE));
                                            EXPECT_EQ("255.255.255.0", ControlText(p, IDC_MASK_VALUE));
                                            if (c.button) ClickControl(p, c.button);
                                            else ::SendMessageA(p, WM_CLOSE, 0, 0);
                                            return true;
                                        }}));
    }

    // Yes sets the options panel's box to this page's box, clear or checked.
    ASSERT_TRUE(dlg.CreatePanels());
    for (bool box : {false, true}) {
        // The option is first set to the opposite of what is expected, so Yes has to write it in
        // both directions. In the first round the option is 1 and the page's box is left alone,
        // yet the option must end at 0: the page's box starts clear and does not copy the option.
        dlg.SetOptionCheck(IDC_OPT_NETCONFIRM, box ? 0 : 1);
        CProjectorConnection506 page(&dlg);
        EXPECT_EQ(1, RunPageWith(page, IDC_PAGE_NOASK, {[&](HWND p) {
                                     if (box) ClickControl(p, IDC_PAGE_NOASK);
                                     ClickControl(p, IDC_MSG_YES);
                                     return true;
                                 }}));
        EXPECT_EQ(box ? 1 : 0, dlg.IsNetworkConfirmSkipChecked());
    }

    dlg.m_strProjectorAddress = "192.168.1.10";
    dlg.m_strProjectorSubnetMask = "255.255.255.0";
    // Cleared so that the values read after the run can have come from the page alone.
    dlg.m_dwGivenPCAddress = dlg.m_dwGivenPCMask = 0;
    CProjectorConnection507 page(&dlg);
    EXPECT_EQ(3, RunPageWith(page, IDC_MASK_EDIT, {[&](HWND p) {
                                 auto usable = [&] {
                                     Type(p, IDC_ADDR_EDIT, "192.168.1.20");
                                     Type(p, IDC_MASK_EDIT, "255.255.255.0");
                                 };
                                 // The address and the mask are both zero here; the next case
                                 // keeps the usable address and spoils the mask alone.
                                 ExpectRefused(
                                     p, IDC_MSG_OK, usable,
                                     [&] {
                                         Type(p, IDC_ADDR_EDIT, "0.0.0.0");
                                         Type(p, IDC_MASK_EDIT, "0.0.0.0");
                                     },
                                     "0.0.0.0/0.0.0.0");
                                 ExpectRefused(
                                     p, IDC_MSG_OK, usable, [&] { Type(p, IDC_MASK_EDIT, "255.255.255.0", true); },
                                     "a field empty");
                                 usable();
                                 EXPECT_TRUE(Settled(p, IDC_MSG_OK, true));
                                 ClickControl(p, IDC_MSG_OK);
                                 return true;
                             }}));
    EXPECT_EQ("192.168.1.20", AddressText(dlg.m_dwGivenPCAddress));
    EXPECT_EQ("255.255.255.0", AddressText(dlg.m_dwGivenPCMask));

    // Both values are well formed, so OK is enabled and ends the page, but with 11 or 12 instead
    // of 3. In these cases the address accepted earlier must stay in the dialog.
    for (const char* entered : {"192.168.2.20", "192.168.1.10"}) {
        CProjectorConnection507 other(&dlg);
        EXPECT_EQ(std::string(entered) == "192.168.1.10" ? 12 : 11,
                  RunPageWith(other, IDC_MASK_EDIT, {[&](HWND p) {
                                  Type(p, IDC_ADDR_EDIT, entered);
                                  Type(p, IDC_MASK_EDIT, "255.255.255.0");
                                  EXPECT_TRUE(Settled(p, IDC_MSG_OK, true));
                                  ClickControl(p, IDC_MSG_OK);
                                  return true;
                              }}));
        EXPECT_EQ("192.168.1.20", AddressText(dlg.m_dwGivenPCAddress)) << "left as it was";
    }
    CProjectorConnection507 cancelled(&dlg);
    // Closing the window gives 9, a result apart from those of the address check.
    EXPECT_EQ(9, RunPageWith(cancelled, IDC_MASK_EDIT, {[&](HWND p) {
                                 ::SendMessageA(p, WM_CLOSE, 0, 0);
                                 return true;
                             }}));
}

TEST_F(AddressPages, Page507OnTheListAndManualRoutesChecksAgainstTheFirstTarget) {
    // A stale current connection from an earlier projector.
    dlg.m_strProjectorAddress = "10.9.9.9";
    dlg.m_strProjectorSubnetMask = "255.0.0.0";
    AddTarget("192.168.1.10", "255.255.255.0");
    AddTarget("172.16.0.10", "255.255.0.0");
    struct Case {
        int route;
        const char *address, *mask;
        int result;
    } cases[] = {
        {5505, "192.168.1.10", "255.255.255.0", 12}, {5505, "192.168.1.20", "255.255.255.0", 3},
        {5505, "192.168.2.20", "255.255.255.0", 11}, {5003, "192.168.1.20", "255.255.255.0", 3},
        {1000, "192.168.1.10", "255.0.0.0", 12},     {1000, "192.168.1.20", "255.255.255.0", 3},
        {1000, "10.9.9.20", "255.0.0.0", 11},
        // The other methods set the current connection: it decides.
        {3000, "10.9.9.9", "255.255.255.0", 12},     {3000, "10.9.9.20", "255.0.0.0", 3},
        {3000, "192.168.1.20", "255.255.255.0", 11},
    };
    for (const Case& c : cases) {
        dlg.m_nConnectRoute = c.route;
        CProjectorConnection507 page(&dlg);
        EXPECT_EQ(c.result, RunPageWith(page, IDC_MASK_EDIT, {[&](HWND p) {
                                            Type(p, IDC_ADDR_EDIT, c.address);
                                            Type(p, IDC_MASK_EDIT, c.mask);
                                            // OK is enabled for the cases that end in 11 or 12
                                            // too: the button depends on the input being usable,
                                            // and the comparison with the projector shows up in
                                            // the page's result.
                                            EXPECT_TRUE(Settled(p, IDC_MSG_OK, true));
                                            ClickControl(p, IDC_MSG_OK);
                                            return true;
                                        }}))
            << c.route << " " << c.address << "/" << c.mask;
    }
}

TEST_F(AddressPages, Page505ConnectRefusesEntriesThatAreNoHostUnderTheMask) {
    // A passcode kind's target for projector 0 comes back as "0.0.0.0".
    AddTarget("0.0.0.0", "255.255.255.0");
    AddTarget("192.168.1.0", "255.255.255.0");
    dlg.m_bWizardReenter = 1;
    CProjectorConnection505 page(&dlg);
    // Sends the click notification straight to the page, so it reaches the handler even while the
    // button is disabled. This tests the handler's own check, which the button's state would
    // otherwise hide.
    auto connect = [](HWND p) {
        ::SendMessageA(p, WM_COMMAND, MAKEWPARAM(IDC_PAGE_CONNECT, BN_CLICKED), (LPARAM)::GetDlgItem(p, IDC_PAGE_CONNECT));
    };
    EXPECT_EQ(7, RunPageWith(page, IDC_ADDR_LIST, {[&](HWND p) {
                                 EXPECT_EQ((std::vector<std::string>{"0.0.0.0", "192.168.1.0"}), ListEntries(p));
                                 EXPECT_TRUE(Settled(p, IDC_PAGE_CONNECT, false)) << "0.0.0.0 is listed";
                                 connect(p);
                                 EXPECT_TRUE(::IsWindow(p)) << "Connect itself refuses it too";
                                 ::SendDlgItemMessageA(p, IDC_ADDR_LIST, LB_SETCURSEL, 0, 0);
                                 ClickControl(p, IDC_ADDR_REMOVE);
                                 // 192.168.1.0 is the network address under /24, a host under /16.
                                 EXPECT_TRUE(Settled(p, IDC_PAGE_CONNECT, false)) << "the network address";
                                 Type(p, IDC_ADDR_EDIT, "192.168.1.255");
                                 ClickControl(p, IDC_ADDR_ADD);
                                 Type(p, IDC_MASK_EDIT, "255.255.255.0");
                                 EXPECT_TRUE(Settled(p, IDC_PAGE_CONNECT, false));
                                 connect(p);
                                 EXPECT_TRUE(::IsWindow(p));
                                 // With 16 host bits the host parts become 1.0 and 1.255, that is
                                 // 256 and 511, neither all zeros nor all ones. The same two
                                 // entries are now hosts and Connect is enabled.
                                 Type(p, IDC_MASK_EDIT, "255.255.0.0");
                                 EXPECT_TRUE(Settled(p, IDC_PAGE_CONNECT, true));
                                 ClickControl(p, IDC_PAGE_CONNECT);
                                 return true;
                             }}));
    ASSERT_EQ(2u, dlg.m_arrConnectTarget.size());
    EXPECT_EQ("192.168.1.0", FormatDottedAddress(dlg.m_arrConnectTarget[0].dwProjectorAddress));
    EXPECT_EQ("192.168.1.255", FormatDottedAddress(dlg.m_arrConnectTarget[1].dwProjectorAddress));
    EXPECT_EQ("255.255.0.0", FormatDottedAddress(dlg.m_arrConnectTarget[1].dwProjectorSubnetMask));
}
