/*
 * Runs the wireless scan page as a live dialog against scripted access points and checks its rows,
 * its OK button and the two strings it leaves with its owner. The fixture links page, main dialog
 * and owner by hand before the page is run. A run is a list of steps: what one step checks or
 * clicks is usually examined by the next, and the run's result is 3 through OK and 9 through a
 * cancel. Calls logged by the library doubles show which wireless library was used and when. The
 * last two suites need no fixture: one reads the dialog template from the resources, the other
 * fills a bare list control.
 */
#include "WirelessDoubles.h"
#include "WizardFixture.h"
#include "res/resource.h"
#include "wizard/PageLayout.h"
#include "wizard/AccessPointScan.h"
#include "wizard/ScanSSID.h"
#include <commctrl.h>
#include <cstring>

namespace {
// The same adapter in two spellings: the OC_WLANdll2 log is expected to show the bare GUID, the
// OC_WLANdll log the one in braces.
const char kGuid[] = "6B29FC40-CA47-1067-B31D-00DD010662DA";
const char kKey[] = "{6B29FC40-CA47-1067-B31D-00DD010662DA}";

std::string Cell(HWND page, int row, int column) {
    return ListItemText(::GetDlgItem(page, IDC_WLAN_AP_LIST), row, column);
}
int Rows(HWND page) { return ListView_GetItemCount(::GetDlgItem(page, IDC_WLAN_AP_LIST)); }
void Check(HWND page, int row, BOOL on) { ListView_SetCheckState(::GetDlgItem(page, IDC_WLAN_AP_LIST), row, on); }
// The macro gives the item's state image index less one: image 2 gives 1, checked, and image 1
// gives 0, unchecked.
bool Checked(HWND page, int row) { return ListView_GetCheckState(::GetDlgItem(page, IDC_WLAN_AP_LIST), row) != 0; }
bool OkEnabled(HWND page) { return ::IsWindowEnabled(::GetDlgItem(page, IDC_SCAN_OK)) != FALSE; }
}  // namespace

class ScanSSIDTest : public WizardPageTest {
protected:
    void SetUp() override {
        WizardPageTest::SetUp();
        wlan.AddAdapter(dlg);
        dlg.m_bVistaOrLater = 1;
        // Each entry is a name, a BSSID and 1 for infrastructure or 0 for ad hoc. The hidden
        // network stands second, so row and scan positions differ after it: row 1 is entry 2 and
        // row 2 is entry 3. A page that used the row number as a scan index would take the wrong
        // BSSID.
        wlan.ScriptAPs({{"proj", "0011223344AA", 1}, {"", "DEADBEEF0001", 1}, {"adhoc", "010203040506", 0},
                        {"next", "66778899AABB", 1}});
        // Marker values that no scripted network has, so a test can tell an owner left alone from
        // one that was written.
        owner.m_strScanSSID = "before";
        owner.m_strScanBSSID = "BEFORE";
        scan.m_pMainDlg = &dlg;
        scan.m_pOwner = &owner;
        scan.m_nAdapterIndex = 0;
    }
    WirelessDoubles wlan;
    CScanSSIDOwner owner;
    CScanSSID scan{nullptr};
};

// Rows 0 and 2 are checked in turn, so the result must come from the check that is left and not
// from the first one made.
TEST_F(ScanSSIDTest, ListsNamedNetworksWithBssidsOfInfrastructureOnlyAndTakesTheCheckedRow) {
    int result = RunPageWith(scan, IDC_SCAN_OK, {
        [](HWND p) {
            EXPECT_EQ(3, Rows(p)) << "the hidden network is not listed";
            EXPECT_EQ("proj", Cell(p, 0, 0));
            EXPECT_EQ("0011223344AA", Cell(p, 0, 1));
            EXPECT_EQ("adhoc", Cell(p, 1, 0));
            EXPECT_EQ("", Cell(p, 1, 1)) << "an ad hoc network has no BSSID";
            EXPECT_EQ("next", Cell(p, 2, 0));
            EXPECT_EQ("66778899AABB", Cell(p, 2, 1)) << "rows after the hidden one keep their own BSSIDs";
            EXPECT_FALSE(OkEnabled(p));
            Check(p, 0, TRUE);
            return true;
        },
        [](HWND p) {
            EXPECT_TRUE(OkEnabled(p));
            Check(p, 2, TRUE);
            return true;
        },
        [](HWND p) {
            EXPECT_FALSE(Checked(p, 0)) << "checking a second row unchecks the first";
            EXPECT_TRUE(Checked(p, 2));
            ClickControl(p, IDC_SCAN_OK);
            return true;
        },
    });
    EXPECT_EQ(3, result);
    EXPECT_EQ("next", owner.m_strScanSSID);
    EXPECT_EQ("66778899AABB", owner.m_strScanBSSID);
    // The whole log is compared, so a second scan during the run would fail here as well as a
    // wrong adapter.
    EXPECT_EQ(std::string("GetBssList ") + kGuid + "\r\n", wlan.Calls("OC_WLANdll2"));
    // The service calls are expected because m_bWzcStopped was not set; the test of Enter and Find
    // sets it and expects none.
    EXPECT_EQ("GetServiceStatus Wlansvc\r\nStartService Wlansvc\r\n", wlan.CallsAfterAttach("OC_WLANdll"))
        << "the services are prepared before the first scan";
}

TEST_F(ScanSSIDTest, OkWithNoRowCheckedEndsWith3AndLeavesTheOwnerAlone) {
    // Row 1 is checked and then unchecked, which takes OK through enabled and back, instead of
    // testing a button that never changed.
    int result = RunPageWith(scan, IDC_SCAN_OK, {
        [](HWND p) {
            Check(p, 1, TRUE);
            return true;
        },
        [](HWND p) {
            Check(p, 1, FALSE);
            return true;
        },
        [](HWND p) {
            // The command goes straight to the page because a disabled button sends none itself.
            // It reaches the OK handling with no row checked, which must still end with 3.
            EXPECT_FALSE(OkEnabled(p)) << "OK follows the check state";
            ::SendMessageA(p, WM_COMMAND, MAKEWPARAM(IDC_SCAN_OK, BN_CLICKED), 0);
            return true;
        },
    });
    EXPECT_EQ(3, result);
    EXPECT_EQ("before", owner.m_strScanSSID);
    EXPECT_EQ("BEFORE", owner.m_strScanBSSID);
}

TEST_F(ScanSSIDTest, EnterActsOnlyOnOkAndCancelFindScansAgainAndTheCloseBoxCancels) {
    // Marks the services as prepared, so the log compared after the run must be empty.
    dlg.m_bWzcStopped = 1;
    int result = RunPageWith(scan, IDC_SCAN_OK, {
        [&](HWND p) {
            // The new script is set after the first scan has filled the list. Three rows in the
            // next step therefore mean that Enter did not scan, and one row after the click means
            // that Find did.
            wlan.ScriptAPs({{"late", "0A0B0C0D0E0F", 1}});
            ::SetFocus(::GetDlgItem(p, IDC_WLAN_FIND));
            ::SendMessageA(p, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            return true;
        },
        [](HWND p) {
            EXPECT_TRUE(::IsWindowVisible(p)) << "Enter on Find does nothing";
            EXPECT_EQ(3, Rows(p));
            ClickControl(p, IDC_WLAN_FIND);
            return true;
        },
        [](HWND p) {
            EXPECT_EQ(1, Rows(p)) << "Find scans again";
            EXPECT_EQ("0A0B0C0D0E0F", Cell(p, 0, 1));
            EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(p, IDC_WLAN_FIND)));
            // A row is checked before Enter on Cancel, so the unchanged owner shows that
            // cancelling drops a choice that was really there.
            Check(p, 0, TRUE);
            ::SetFocus(::GetDlgItem(p, IDC_SCAN_CANCEL));
            ::SendMessageA(p, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            return true;
        },
    });
    EXPECT_EQ(9, result) << "Enter on Cancel cancels";
    EXPECT_EQ("before", owner.m_strScanSSID);
    EXPECT_EQ("", wlan.CallsAfterAttach("OC_WLANdll")) << "services already prepared";

    // A fresh page for the close box. WM_CLOSE is posted, not sent, so the step returns before the
    // page handles it.
    CScanSSID again(nullptr);
    again.m_pMainDlg = &dlg;
    again.m_pOwner = &owner;
    again.m_nAdapterIndex = 0;
    EXPECT_EQ(9, RunPageWith(again, IDC_SCAN_OK, {[](HWND p) {
                  ::PostMessageA(p, WM_CLOSE, 0, 0);
                  return true;
              }}));
}

TEST_F(ScanSSIDTest, NoAdapterOrAWiredOneGivesAnEmptyListWithoutLibraryCalls) {
    // Pass 0 keeps a wireless adapter but gives the page the index 0xFFFF, for no adapter; pass 1
    // gives index 0 with that adapter marked as wired.
    for (int wired : {0, 1}) {
        // The logs must be empty at the end of each pass, so calls from before are dropped first.
        wlan.ClearCalls();
        dlg.m_AdapterInfo[0].bWireless = wired ? 0 : 1;
        CScanSSID page(nullptr);
        page.m_pMainDlg = &dlg;
        page.m_pOwner = &owner;
        page.m_nAdapterIndex = wired ? 0 : 0xFFFF;
        EXPECT_EQ(9, RunPageWith(page, IDC_SCAN_OK, {[](HWND p) {
                      EXPECT_EQ(0, Rows(p));
                      ClickControl(p, IDC_SCAN_CANCEL);
                      return true;
                  }}));
        EXPECT_EQ("", wlan.Calls("OC_WLANdll2")) << wired;
        EXPECT_EQ("", wlan.Calls("OC_WLANdll")) << wired;
    }
}

TEST_F(ScanSSIDTest, BeforeNt6TheOlderLibraryListsOnlyWhileItsDriverServiceRuns) {
    dlg.m_bVistaOrLater = 0;
    dlg.m_bWzcStopped = 1;
    // With {1, 1} the scan gives three rows. With {1, 0} the list call is made but reports
    // failure, and with {0, 1} the driver service is not running, so the call is not made at all;
    // both leave no rows.
    struct Case { int driverRunning, listResult, rows; } cases[] = {{1, 1, 3}, {1, 0, 0}, {0, 1, 0}};
    for (const Case& c : cases) {
        wlan.ClearCalls();
        wlan.Script("OC_WLANdll", "Services", "VEXTREL4", std::to_string(c.driverRunning));
        wlan.Script("OC_WLANdll", "APList", "Result", std::to_string(c.listResult));
        CScanSSID page(nullptr);
        page.m_pMainDlg = &dlg;
        page.m_pOwner = &owner;
        page.m_nAdapterIndex = 0;
        RunPageWith(page, IDC_SCAN_OK, {[&](HWND p) {
            EXPECT_EQ(c.rows, Rows(p)) << c.driverRunning << c.listResult;
            ClickControl(p, IDC_SCAN_CANCEL);
            return true;
        }});
        std::string calls = wlan.CallsAfterAttach("OC_WLANdll");
        // The two sides are compared as truth values: the call must be in the log when the driver
        // service runs and absent when it does not. Row counts alone could not tell the last two
        // cases apart.
        EXPECT_EQ(c.driverRunning != 0, calls.find(std::string("GetAPList ") + kKey) != std::string::npos) << calls;
        EXPECT_EQ("", wlan.Calls("OC_WLANdll2"));
    }
}

namespace {
// The text that an extended dialog template of the program gives one of its
// controls, as stored (UTF-16); "<none>" when the control is not there.
std::wstring TemplateText(UINT dialog, DWORD control) {
    HRSRC found = ::FindResourceA(nullptr, MAKEINTRESOURCEA(dialog), MAKEINTRESOURCEA(5));  // RT_DIALOG
    const WORD* w = found ? (const WORD*)::LockResource(::LoadResource(nullptr, found)) : nullptr;
    // An extended template starts with version 1 and the signature 0xFFFF. A plain one starts with
    // its style and has other offsets, so it is turned away here.
    if (!w || w[0] != 1 || w[1] != 0xFFFF) return L"<none>";
    // An ordinal is the word 0xFFFF and one more word, so two words are passed. A string is passed
    // together with its terminator, so an empty one takes one word.
    auto skip = [](const WORD* p) {  // a name or an ordinal
        if (*p == 0xFFFF) return p + 2;
        while (*p) ++p;
        return p + 1;
    };
    // Offsets in words: version and signature 0 to 1, help id 2, extended style 4, style 6, item
    // count 8, position and size 9 to 12, and from 13 the fields of varying length.
    DWORD style = *(const DWORD*)(w + 6);
    WORD items = w[8];
    const WORD* p = skip(skip(skip(w + 13)));  // menu, class, title
    // The font part is present only with this style bit: three words for size, weight and italic
    // with character set, then the face name.
    if (style & DS_SETFONT) p = skip(p + 3);
    for (WORD i = 0; i < items; ++i) {
        // Items start on 4-byte boundaries: an address ending in 2 becomes (2 + 3) & ~3 = 4, and
        // one already aligned stays.
        p = (const WORD*)(((ULONG_PTR)p + 3) & ~(ULONG_PTR)3);
        // Help id, extended style, style and the four position words fill words 0 to 9, the id
        // takes 10 and 11, and the class begins at 12.
        DWORD id = *(const DWORD*)(p + 10);
        const WORD* title = skip(p + 12);
        if (id == control) return *title == 0xFFFF ? L"<ordinal>" : std::wstring((const wchar_t*)title);
        p = skip(title);
        // A word after the title counts the bytes of creation data. They must be stepped over in
        // bytes, or the next item would be read from the wrong place.
        p = (const WORD*)((const BYTE*)(p + 1) + *p);
    }
    return L"<none>";
}
}  // namespace

TEST(ScanSSIDTemplate, TheHiddenCancelButtonHasItsOwnText) {
    // Template text is stored as UTF-16, so this comparison does not depend on the system code
    // page.
    EXPECT_EQ(std::wstring(L"\x30AD\x30E3\x30F3\x30BB\x30EB"), TemplateText(IDD_SCAN_SSID, IDCANCEL));
    EXPECT_EQ(std::wstring(L"OK"), TemplateText(IDD_SCAN_SSID, IDOK));
    EXPECT_EQ(std::wstring(L"Cancel"), TemplateText(IDD_SCAN_SSID, IDC_SCAN_CANCEL));
}

// Run under a Japanese (932) and a Chinese (936) system code page: a UTF-8
// network name is not text of either, so only the scanned bytes keep it.
TEST(ScanRowsCodePage, AUtf8NameIsTakenBackByteForByteFromItsRow) {
    UINT cp = ::GetACP();
    // Under another code page the test fails instead of passing without having tried anything.
    ASSERT_TRUE(cp == 932 || cp == 936) << "code page " << cp;
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_LISTVIEW_CLASSES};
    ::InitCommonControlsEx(&icc);
    HWND list = ::CreateWindowExA(0, WC_LISTVIEWA, "", WS_POPUP | LVS_REPORT, 0, 0, 200, 100, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(nullptr, list);
    LVCOLUMNA column{};
    column.mask = LVCF_WIDTH;
    column.cx = 100;
    ::SendMessageA(list, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
    ::SendMessageA(list, LVM_INSERTCOLUMNA, 1, reinterpret_cast<LPARAM>(&column));
    // The first name is plain ASCII and reads the same in both code pages; the others hold bytes
    // above 0x7F, which the code page decides how to read.
    const std::string names[] = {"office", "\xE3\x81\x82 1\xC4\x81", "Caf\xC3\xA9-\xE6\x97\xA5\x82"};
    std::vector<stAPInfo> points;
    for (const std::string& name : names) {
        stAPInfo ap{};
        // No terminator is copied; the zeroed structure supplies it.
        std::memcpy(ap.SSID, name.data(), name.size());
        ap.infrastructure = 1;
        points.push_back(ap);
    }
    std::vector<std::string> scanned;
    // The vector filled here is handed to ScannedSSID below, which can then answer with the
    // scanned bytes whatever the control made of its text.
    AddAccessPointRows(list, points, &scanned);
    ASSERT_EQ(3, ListView_GetItemCount(list));
    // At least one name has to come back changed from the control itself. Otherwise the byte
    // comparison would prove nothing about why the scanned names are kept.
    bool textChanged = false;
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(names[row], ScannedSSID(list, row, scanned)) << row;
        textChanged = textChanged || ListItemText(list, row, 0) != names[row];
    }
    EXPECT_TRUE(textChanged) << "the list's own text does not keep such a name here";
    ::DestroyWindow(list);
}
