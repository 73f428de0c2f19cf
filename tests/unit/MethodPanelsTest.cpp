// What the start page's panels leave in the main dialog when Connect is
// pressed, and the manual and My Connection panels themselves.
#include "StartPageHost.h"
#include "StoreFixture.h"
#include "WizardFixture.h"
#include "app/DottedAddress.h"
#include "app/ListControls.h"
#include "app/ProfileFile.h"
#include "res/resource.h"
#include "wizard/ProjectorConnection501.h"
#include "wizard/ProjectorConnection501List.h"
#include "wizard/ProjectorConnection501Manual.h"
#include "wizard/ProjectorConnection501Passcode.h"
#include <cstring>


namespace {
// Fixture for one panel at a time on a host page. A panel gets dlg as its main dialog and writes
// its choices there, so the tests set dlg to other values first and read it after OnPageConnect or
// OnChosen. host is declared after dlg and is therefore destroyed before it.
class MethodPanels : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        LoadMessageCatalog();
        // The third adapter has bExist 0 but is still counted in m_nAdapterCount, so a panel has
        // to look at the flag and not just at the count.
        const char* names[] = {"Local Area Connection", "Wireless Network Connection", "Gone"};
        for (int i = 0; i < 3; ++i) {
            stAdapterInfo& a = dlg.m_AdapterInfo[i];
            a.bExist = i != 2;
            a.bEnable = 1;
            std::snprintf(a.szConnectionName, sizeof(a.szConnectionName), "%s", names[i]);
            std::snprintf(a.szDescription, sizeof(a.szDescription), "Adapter %d", i);
            // The index is the last digit of the first group, which gives each adapter its own
            // key. The My Connection test builds its profile section name from the key of adapter
            // 1.
            std::snprintf(a.szKey, sizeof(a.szKey), "{0000000%d-0000-0000-0000-000000000000}", i);
        }
        dlg.m_nAdapterCount = 3;
    }
    void TearDown() override {
        FreeMessageCatalog();
        StoreFixture::TearDown();
    }
    template <class Panel>
    void Open(Panel& panel, UINT templateId) {
        // ASSERT_TRUE can only be used in a function that returns void, so Open hands nothing back
        // to the test.
        ASSERT_TRUE(host.Host(panel, templateId, &dlg));
    }
    static std::vector<std::string> Rows(CListCtrl& list) {
        std::vector<std::string> out;
        for (int r = 0; r < list.GetItemCount(); ++r) out.push_back(list.GetItemText(r, 0));
        return out;
    }
    COrbicast5Dlg dlg;
    StartPageHost host;
};
}  // namespace

TEST_F(MethodPanels, ListConnectTakesCheckedRowsWithoutASessionAndTheOneTargetsAdapter) {
    CProjectorConnection501List panel;
    Open(panel, IDD_PAGE501_LIST);
    // g_ListDiscovery is a global outside the panel object. It is emptied together with the
    // panel's own records so that row i and record i describe the same projector.
    g_ListDiscovery.DeleteAllItems();
    panel.m_arrDiscData.clear();
    const char* addresses[] = {"127.0.0.31", "127.0.0.32", "127.0.0.33"};
    for (int i = 0; i < 3; ++i) {
        g_ListDiscovery.AddProjectorRow(("PJ" + std::to_string(i)).c_str(), addresses[i], 0);
        stDiscData d{};
        DWORD v = 0;
        ParseDottedAddress(addresses[i], &v);
        d.dwAddress = v;
        // All records name adapter 1 while dlg starts on adapter 0 below, so a change to 1 can
        // only come from a record.
        d.nAdapterIndex = 1;
        panel.m_arrDiscData.push_back(d);
    }
    g_ListDiscovery.SetCheck(0, TRUE);
    g_ListDiscovery.SetCheck(1, TRUE);
    stSessionInfo session{};
    std::strcpy(session.szAddress, "127.0.0.32");
    dlg.m_arrSessionInfo.push_back(session);
    // An old target and an old unchecked address are planted here. Connect has to replace both
    // lists: one target remains afterwards and "old" is gone.
    dlg.m_arrConnectTarget.Add(stConnectIpData{});
    dlg.m_arrUncheckedAddress = {"old"};
    dlg.m_nCurrentAdapter = 0;
    EXPECT_TRUE(panel.CanConnect());
    panel.OnPageConnect();
    ASSERT_EQ(1u, dlg.m_arrConnectTarget.size()) << "the checked row with a session adds nothing";
    stConnectIpData t = dlg.m_arrConnectTarget[0];
    EXPECT_EQ("127.0.0.31", FormatDottedAddress(t.dwProjectorAddress));
    EXPECT_EQ(-1, t.nModelType);
    EXPECT_EQ(-1, t.nResolutionCode);
    EXPECT_EQ((CAddressList{"127.0.0.33"}), dlg.m_arrUncheckedAddress);
    EXPECT_EQ(3u, dlg.m_arrDiscData.size());
    EXPECT_EQ(1, dlg.m_nCurrentAdapter) << "the one target's search record";

    g_ListDiscovery.SetCheck(2, TRUE);
    dlg.m_nCurrentAdapter = 0;
    panel.OnPageConnect();
    EXPECT_EQ(2u, dlg.m_arrConnectTarget.size());
    EXPECT_EQ(0, dlg.m_nCurrentAdapter) << "two targets: the adapter is left";
    panel.DestroyWindow();
}

TEST_F(MethodPanels, PasscodeConnectTakesTheAdapterAndTheUpperCasedPasscodeAndReentryRefillsIt) {
    CProjectorConnection501Passcode panel;
    Open(panel, IDD_PAGE501_PASSCODE);
    panel.m_listAdapter.SetCheck(1, TRUE);
    // The parts mix lower case, upper case and digits. Joined in edit order and upper-cased, they
    // give "ABCDEFGHJK23".
    const char* parts[] = {"abcd", "EFgh", "jk23"};
    // The three edit controls are reached by adding i to the first id, so their resource ids have
    // to stay consecutive.
    for (int i = 0; i < 3; ++i) ::SetWindowTextA(panel.GetDlgItem(IDC_PASSCODE_EDIT1 + i), parts[i]);
    panel.OnPageConnect();
    EXPECT_EQ("ABCDEFGHJK23", dlg.m_strPasscode);
    EXPECT_EQ(1, dlg.m_nCurrentAdapter);
    // The first panel's window goes away before a second one is opened from the same template on
    // the same host.
    panel.DestroyWindow();

    CProjectorConnection501Passcode again;
    // The second panel knows nothing of the first, so what it shows after OnReenter comes from
    // dlg. Characters 5 to 8 of the stored passcode, "EFGH", belong in the second edit.
    dlg.m_bWizardReenter = 1;
    Open(again, IDD_PAGE501_PASSCODE);
    again.OnReenter();
    char text[8] = {0};
    ::GetWindowTextA(again.GetDlgItem(IDC_PASSCODE_EDIT2), text, sizeof(text));
    EXPECT_STREQ("EFGH", text);
    EXPECT_TRUE(again.m_listAdapter.GetCheck(1)) << "the adapter in use checked again";
    again.DestroyWindow();
}

TEST_F(MethodPanels, ManualListsPresentAdaptersKeepsOneCheckedAndEnablesConnect) {
    // Puts a checked Manual radio button on the host page before the panel opens, so the page
    // looks as it does when the manual method is chosen.
    HWND manualRadio = ::CreateWindowExA(0, "BUTTON", "Manual", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, 54, 141,
                                         130, 18, host.page.m_hWnd, (HMENU)(INT_PTR)kPageManualRadio, nullptr, nullptr);
    ::SendMessageA(manualRadio, BM_SETCHECK, BST_CHECKED, 0);
    CProjectorConnection501Manual panel;
    Open(panel, IDD_PAGE501_MANUAL);
    EXPECT_EQ((std::vector<std::string>{"Local Area Connection", "Wireless Network Connection"}),
              Rows(panel.m_listAdapter))
        << "only present adapters";
    // The title is compared with the catalog entry and not with literal text, so the fixture has
    // to load the catalog before the panel opens.
    EXPECT_EQ(MessageText(1, 288), ControlText(panel.m_hWnd, IDC_PANEL_TITLE));
    EXPECT_FALSE(panel.CanConnect());
    // No panel method is called between the check and the test of the button, so Connect has to
    // follow the change in the list by itself.
    panel.m_listAdapter.SetCheck(0, TRUE);
    EXPECT_TRUE(host.ConnectEnabled());
    panel.m_listAdapter.SetCheck(1, TRUE);
    EXPECT_FALSE(panel.m_listAdapter.GetCheck(0)) << "one adapter at a time";
    panel.OnPageConnect();
    EXPECT_EQ(1, dlg.m_nCurrentAdapter);
    // Row 0 was already cleared when row 1 was checked, so this leaves no adapter checked and
    // Connect has to go grey again.
    panel.m_listAdapter.SetCheck(1, FALSE);
    EXPECT_FALSE(host.ConnectEnabled());
    panel.DestroyWindow();
}

TEST_F(MethodPanels, MyConnectionLoadsItsProfileWhenChosenAndConnectNeedsItsAddress) {
    // The section name is the key of adapter 1 plus a suffix. That is how the profile leads to an
    // adapter: dlg starts on 0 below and has to end on 1.
    std::string section = std::string(dlg.m_AdapterInfo[1].szKey) + "_002";
    // EncryptionKey and AuthPassword are written in encoded form, while the checks below expect
    // plain text in dlg. The other values are stored as they are.
    WriteFileText(profilePath, "[General]\nMyConnection=" + section + "\n[" + section +
                                   "]\nSSID=Hall\nEncryption=4\nEncryptionKey=" + CProfileFile::EncodeValue("secret8!") +
                                   "\nMode=1\nPJT_IP=10.1.2.3\nPJT_SUBNET=255.255.0.0\nPC_IP=10.1.0.9\n"
                                   "PC_SUBNET=255.255.0.0\nAPMacAddress=00AABBCCDDEE\nAuthPassword=" +
                                   CProfileFile::EncodeValue("pw") + "\n");
    CProjectorConnection501MyConnection panel;
    Open(panel, IDD_PAGE501_MYCONNECTION);
    dlg.m_nCurrentAdapter = 0;
    panel.OnChosen();
    EXPECT_EQ(1, dlg.m_nCurrentAdapter);
    EXPECT_EQ("Hall", dlg.m_strSSID);
    EXPECT_EQ(4, dlg.m_nEncryption);
    EXPECT_EQ("secret8!", dlg.m_strNetworkKey);
    EXPECT_EQ(1, dlg.m_nNetworkType);
    EXPECT_EQ("10.1.2.3", dlg.m_strProjectorAddress);
    EXPECT_EQ("255.255.0.0", dlg.m_strProjectorSubnetMask);
    EXPECT_EQ("10.1.0.9", dlg.m_strPCAddress);
    EXPECT_EQ("255.255.0.0", dlg.m_strPCSubnetMask);
    EXPECT_EQ("00AABBCCDDEE", dlg.m_strBSSID);
    EXPECT_EQ("pw", dlg.m_strAuthPassword);
    EXPECT_EQ("10.1.2.3", ControlText(panel.m_hWnd, IDC_MYCONN_ADDRESS));
    EXPECT_TRUE(::IsWindowVisible(panel.GetDlgItem(IDC_MYCONN_LABEL)));
    EXPECT_TRUE(panel.CanConnect());

    // The same panel reads a profile that now holds only the SSID. Values from the first load must
    // not survive: the address becomes empty and the encryption drops from 4 to 0.
    WriteFileText(profilePath, "[General]\nMyConnection=" + section + "\n[" + section + "]\nSSID=Hall\n");
    panel.OnChosen();
    EXPECT_EQ("", dlg.m_strProjectorAddress);
    EXPECT_EQ(0, dlg.m_nEncryption) << "absent: 0";
    EXPECT_EQ("", ControlText(panel.m_hWnd, IDC_MYCONN_ADDRESS));
    EXPECT_FALSE(::IsWindowVisible(panel.GetDlgItem(IDC_MYCONN_ADDRESS)));
    EXPECT_FALSE(panel.CanConnect()) << "no projector address";
    panel.DestroyWindow();
}

namespace {
// Adds nothing to WizardPageTest; it only gives the test below a suite name of its own.
class StartPageConnect : public WizardPageTest {};
}  // namespace

TEST_F(StartPageConnect, ManualConnectEndsThePageWithTheCheckedAdapter) {
    dlg.m_nAdapterCount = 2;
    for (int i = 0; i < 2; ++i) {
        dlg.m_AdapterInfo[i].bExist = 1;
        std::snprintf(dlg.m_AdapterInfo[i].szConnectionName, sizeof(dlg.m_AdapterInfo[i].szConnectionName), "Connection %d", i);
        std::snprintf(dlg.m_AdapterInfo[i].szKey, sizeof(dlg.m_AdapterInfo[i].szKey), "{K%d}", i);
    }
    dlg.m_nCurrentAdapter = 0;
    CProjectorConnection501 page(&dlg);
    // The lambda works on the page while it is open, and p is the page's window. The checks after
    // RunPageWith see what the closed page left in dlg.
    int result = RunPageWith(page, IDC_RADIO_MANUAL,
                             {[&](HWND p) {
                                  ClickControl(p, IDC_RADIO_MANUAL);
                                  EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(p, IDC_PAGE_CONNECT)));
                                  // The cast is right only for the kMethodManual index, since each
                                  // method has a panel class of its own.
                                  auto* manual = static_cast<CProjectorConnection501Manual*>(page.Panel(kMethodManual));
                                  manual->m_listAdapter.SetCheck(1, TRUE);
                                  EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(p, IDC_PAGE_CONNECT)));
                                  // This click ends the page, so the checks on the button's state
                                  // have to come before it.
                                  ClickControl(p, IDC_PAGE_CONNECT);
                                  return true;
                              }});
    EXPECT_EQ(7, result);
    EXPECT_EQ(kMethodManual, dlg.m_nConnectMethod);
    EXPECT_EQ(1, dlg.m_nCurrentAdapter);
}
