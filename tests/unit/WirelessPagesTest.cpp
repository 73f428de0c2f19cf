/*
 * Runs the two wireless wizard pages, CProjectorConnection502 and CProjectorConnection504, as
 * modal dialogs and checks their lists, button states, results and what they write back. The
 * fixture supplies an adapter, scripted access points and one stored target; a test sets mode
 * fields on dlg, builds a page and hands RunPageWith its steps. A timer runs those steps in order
 * inside the page's own loop, so a step sees the effect of the page's periodic check only if
 * enough ticks have passed since the last change. Once the page closes, the test compares the
 * result code, dlg's fields and the first connection target.
 */
#include "WirelessDoubles.h"
#include "WizardFixture.h"
#include "app/DottedAddress.h"
#include "res/resource.h"
#include "wizard/PageLayout.h"
#include "wizard/ProjectorConnection502.h"
#include "wizard/ProjectorConnection504.h"
#include <commctrl.h>
#include <cstring>

typedef std::vector<std::string> Texts;

namespace {
// Collects the items in list order, so comparing the result checks the order as well as the texts.
// CB_GETLBTEXT takes no buffer size: an item may have at most 63 characters here. A missing
// control gives a count of 0 and an empty result.
Texts ComboItems(HWND page, int id) {
    Texts items;
    HWND combo = ::GetDlgItem(page, id);
    for (int i = 0, n = (int)::SendMessageA(combo, CB_GETCOUNT, 0, 0); i < n; ++i) {
        char text[64] = {0};
        ::SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        items.push_back(text);
    }
    return items;
}
// CB_GETCURSEL gives -1 when nothing is selected, which comes back as an empty string.
std::string Selected(HWND page, int id) {
    HWND combo = ::GetDlgItem(page, id);
    int at = (int)::SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (at < 0) return "";
    char text[64] = {0};
    ::SendMessageA(combo, CB_GETLBTEXT, at, reinterpret_cast<LPARAM>(text));
    return text;
}
// Selects an item as the user does: the page hears of the change.
void Choose(HWND page, int id, const char* text) {
    // CB_SELECTSTRING searches from the top (-1) and matches by prefix, so a text must not be the
    // start of an earlier item. A selection made by message sends no CBN_SELCHANGE, hence the
    // WM_COMMAND that follows; without it the page would keep its old state.
    HWND combo = ::GetDlgItem(page, id);
    ::SendMessageA(combo, CB_SELECTSTRING, (WPARAM)-1, reinterpret_cast<LPARAM>(text));
    ::SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}
// Setting the text this way bypasses the edit's length limit, which holds for typed input. That
// lets a test enter a key longer than a user could type.
void Type(HWND page, int id, const std::string& text) { ::SetDlgItemTextA(page, id, text.c_str()); }
bool Enabled(HWND page, int id) { return ::IsWindowEnabled(::GetDlgItem(page, id)) != FALSE; }
// The list view itself notifies the page when a check state changes, so unlike Choose this sends
// nothing by hand.
void CheckRow(HWND page, int row, BOOL on) { ListView_SetCheckState(::GetDlgItem(page, IDC_WLAN_AP_LIST), row, on); }
int Rows(HWND page) { return ListView_GetItemCount(::GetDlgItem(page, IDC_WLAN_AP_LIST)); }
// Waits a few ticks of the page's 100 ms check, then reads the button.
PageStep After(int ticks, std::function<bool(HWND)> step) {
    // The count is shared because a std::function is copied on its way into the driver, and the
    // copies must go on counting together. With ticks = 5 the first five calls return false and
    // the sixth runs the step: about 180 ms at 30 ms a tick, enough for at least one 100 ms check.
    auto count = std::make_shared<int>(0);
    return [count, ticks, step](HWND p) { return ++*count > ticks && step(p); };
}
// Presses the forward button once the check has enabled it.
PageStep Press(int id) {
    // The click closes the page, so this has to be the last step: one after it would not run, and
    // RunPageWith would report the driver as not done.
    return After(5, [id](HWND p) {
        EXPECT_TRUE(Enabled(p, id));
        ClickControl(p, id);
        return true;
    });
}
// This is the display order, not the order of the codes: WPA2-PSK(TKIP) stands before
// WPA2-PSK(AES), yet its code is 6 and the other's is 5.
const Texts kWpa = {"WPA-PSK(TKIP)", "WPA-PSK(AES)", "WPA2-PSK(TKIP)", "WPA2-PSK(AES)"};
}  // namespace

class WirelessPageTest : public WizardPageTest {
protected:
    void SetUp() override {
        // The base creates the dialog window and the stores first; the lines below fill in dlg on
        // top of that.
        WizardPageTest::SetUp();
        wlan.AddAdapter(dlg);
        dlg.m_bVistaOrLater = 1;
        dlg.m_nCurrentAdapter = 0;
        // The nameless second entry gets no row in the page's list. Row 0 is therefore "proj" and
        // row 1 is "adhoc", the numbers that CheckRow is given in the tests.
        wlan.ScriptAPs({{"proj", "0011223344AA", 1}, {"", "DEADBEEF0001", 1}, {"adhoc", "010203040506", 0}});
        // The target starts zeroed and gets values that no test enters, so a field the page left
        // alone can be told from one it wrote.
        stConnectIpData t{};
        ParseDottedAddress("192.168.0.10", &t.dwProjectorAddress);
        std::strcpy(t.szSSID, "old");
        std::strcpy(t.szBSSID, "AAAAAAAAAAAA");
        std::strcpy(t.szKey, "oldkey");
        t.nSecurity = 3;
        dlg.m_arrConnectTarget.Add(t);
    }
    // Returns a copy, so a value taken before a page runs can be compared with one taken
    // afterwards.
    stConnectIpData First() { return dlg.m_arrConnectTarget[0]; }
    WirelessDoubles wlan;
};

TEST_F(WirelessPageTest, KeyOnlyOnTheProjectorsAccessPointOffersTheFourWpaKindsWithoutGuidance) {
    dlg.m_bAskKey = 1;
    dlg.m_bKeyOnlyPrompt = 1;
    // Type 2 is the projector's access point. Page 504 stores the same number for SIMPLE ACCESS
    // POINT, 1 for INFRASTRUCTURE and 0 for AD-HOC.
    dlg.m_nNetworkType = 2;
    dlg.m_nGuidanceKind = 0;
    CProjectorConnection502 page(&dlg);
    int result = RunPageWith(page, IDC_WLAN_ENC_502, {
        [](HWND p) {
            EXPECT_EQ(kWpa, ComboItems(p, IDC_WLAN_ENC_502));
            EXPECT_EQ("WPA-PSK(TKIP)", Selected(p, IDC_WLAN_ENC_502));
            for (int id : {IDC_PAGE_LINE2, IDC_PAGE_LINE3, IDC_PAGE_LINE4}) EXPECT_EQ("", ControlText(p, id));
            // A WPA passphrase has 8 to 63 characters. The seven typed below fall one short of the
            // minimum.
            EXPECT_EQ(63, (int)::SendMessageA(::GetDlgItem(p, IDC_WLAN_KEY), EM_GETLIMITTEXT, 0, 0));
            EXPECT_FALSE(Enabled(p, IDC_WLAN_SSID));
            EXPECT_FALSE(Enabled(p, IDC_WLAN_AP_LIST));
            EXPECT_FALSE(Enabled(p, IDC_WLAN_MASK));
            EXPECT_EQ(0, Rows(p)) << "the network name is not asked";
            Type(p, IDC_WLAN_KEY, "1234567");
            return true;
        },
        After(5, [](HWND p) {
            EXPECT_FALSE(Enabled(p, IDC_PAGE_CONNECT)) << "7 characters";
            // Nine characters, so the length is fine and only the byte outside ASCII can keep the
            // button disabled.
            Type(p, IDC_WLAN_KEY, "pass\xe9word");
            return true;
        }),
        After(5, [](HWND p) {
            EXPECT_FALSE(Enabled(p, IDC_PAGE_CONNECT)) << "a passphrase is printable ASCII";
            Type(p, IDC_WLAN_KEY, "12345678");
            Choose(p, IDC_WLAN_ENC_502, "WPA2-PSK(TKIP)");
            return true;
        }),
        Press(IDC_PAGE_CONNECT),
    });
    // 7 is the result of connecting. The other tests show 5 for back, 0 for exit or closing, and 4
    // for next on page 504.
    EXPECT_EQ(7, result);
    EXPECT_EQ(6, First().nSecurity) << "the sixth text stands for code 6";
    EXPECT_STREQ("12345678", First().szKey);
    EXPECT_STREQ("old", First().szSSID) << "the name was not asked";
    EXPECT_EQ(6, dlg.m_nEncryption);
    EXPECT_EQ("12345678", dlg.m_strNetworkKey);
    EXPECT_EQ("", wlan.Calls("OC_WLANdll2")) << "no scan when the name is not asked";
}

TEST_F(WirelessPageTest, EncryptionListsFollowTheModeAndTheNetworkType) {
    // OFF is offered only in the case that asks for the network too. When just the key is asked,
    // the list starts at WEP64bit, and for type 0, ad hoc, the WPA kinds drop out.
    struct Case { int network, type; Texts items; } cases[] = {
        {1, 1, {"OFF", "WEP64bit", "WEP128bit", "WPA-PSK(TKIP)", "WPA-PSK(AES)", "WPA2-PSK(TKIP)", "WPA2-PSK(AES)"}},
        {0, 0, {"WEP64bit", "WEP128bit"}},
        {0, 1, {"WEP64bit", "WEP128bit", "WPA-PSK(TKIP)", "WPA-PSK(AES)", "WPA2-PSK(TKIP)", "WPA2-PSK(AES)"}},
    };
    for (const Case& c : cases) {
        // The same dlg serves every case, so each pass sets all the fields the cases differ in and
        // builds a new page.
        dlg.m_bAskNetwork = c.network;
        dlg.m_bAskKey = 1;
        dlg.m_nNetworkType = c.type;
        CProjectorConnection502 page(&dlg);
        RunPageWith(page, IDC_WLAN_ENC_502, {[&](HWND p) {
            EXPECT_EQ(c.items, ComboItems(p, IDC_WLAN_ENC_502)) << c.network << c.type;
            EXPECT_EQ(c.items[0], Selected(p, IDC_WLAN_ENC_502));
            // The first item is preselected: OFF when the network is asked, which needs no key,
            // and WEP64bit otherwise, which does.
            EXPECT_EQ(c.network == 0, Enabled(p, IDC_WLAN_KEY)) << "OFF keeps the key disabled";
            ClickControl(p, IDC_PAGE_EXIT);
            return true;
        }});
    }
}

TEST_F(WirelessPageTest, WepKeysMustHaveExactlyTheirLengthsAndASwitchKeepsTheTypedKey) {
    dlg.m_bAskKey = 1;
    dlg.m_nNetworkType = 1;
    // Ten characters are hexadecimal digits; five are any.
    struct Length { int length; char fill; bool ok; } lengths[] = {
        {4, 'k', false}, {5, 'k', true}, {6, 'a', false}, {9, 'a', false}, {10, 'a', true}, {10, 'k', false}, {11, 'a', false}};
    std::vector<PageStep> steps;
    for (const Length& l : lengths) {
        // Each length takes two steps, one that types and one that waits, because the button
        // follows the page's timed check and not the typing itself.
        steps.push_back([l](HWND p) {
            Type(p, IDC_WLAN_KEY, std::string(l.length, l.fill));
            return true;
        });
        steps.push_back(After(5, [l](HWND p) {
            EXPECT_EQ(l.ok, Enabled(p, IDC_PAGE_CONNECT)) << "WEP64bit with " << l.length;
            return true;
        }));
    }
    steps.push_back([](HWND p) {
        Choose(p, IDC_WLAN_ENC_502, "WEP128bit");
        // Thirteen characters are a full WEP128bit key and too long for WEP64bit. After the switch
        // back the text must survive while the button goes off.
        Type(p, IDC_WLAN_KEY, "abcdefghijklm");
        Choose(p, IDC_WLAN_ENC_502, "WEP64bit");
        return true;
    });
    steps.push_back(After(5, [](HWND p) {
        EXPECT_EQ("abcdefghijklm", ControlText(p, IDC_WLAN_KEY)) << "the new limit does not cut the key";
        EXPECT_FALSE(Enabled(p, IDC_PAGE_CONNECT));
        ::SendMessageA(p, WM_CLOSE, 0, 0);
        return true;
    }));
    CProjectorConnection502 page(&dlg);
    // WM_CLOSE ends the page with the same result as the exit button.
    EXPECT_EQ(0, RunPageWith(page, IDC_WLAN_ENC_502, steps));
}

TEST_F(WirelessPageTest, NetworkModeTakesACheckedRowOverTheEditAndAnAdHocRowHasNoBssid) {
    dlg.m_bAskNetwork = 1;
    dlg.m_bAskSSID = 1;
    dlg.m_nNetworkType = 1;
    dlg.m_nGuidanceKind = 1;
    CProjectorConnection502 page(&dlg);
    int result = RunPageWith(page, IDC_WLAN_ENC_502, {
        [](HWND p) {
            EXPECT_EQ(2, Rows(p)) << "a hidden network is not listed";
            EXPECT_EQ(MessageText(1, 74), ControlText(p, IDC_PAGE_LINE2));
            EXPECT_EQ(MessageText(1, 76), ControlText(p, IDC_PAGE_LINE4));
            Type(p, IDC_WLAN_SSID, "typed");
            // The typed name stays in the edit. The target must still end up with the name of the
            // checked row, not with "typed".
            CheckRow(p, 0, TRUE);
            return true;
        },
        [](HWND p) {
            EXPECT_FALSE(Enabled(p, IDC_WLAN_SSID)) << "a checked row greys the name";
            CheckRow(p, 1, TRUE);
            return true;
        },
        [](HWND p) {
            EXPECT_FALSE(ListView_GetCheckState(::GetDlgItem(p, IDC_WLAN_AP_LIST), 0)) << "one row at most";
            Choose(p, IDC_WLAN_ENC_502, "WEP64bit");
            // The key is entered so that choosing OFF in the next step has something to empty.
            Type(p, IDC_WLAN_KEY, "abcde");
            return true;
        },
        [](HWND p) {
            EXPECT_TRUE(Enabled(p, IDC_WLAN_KEY));
            Choose(p, IDC_WLAN_ENC_502, "OFF");
            EXPECT_EQ("", ControlText(p, IDC_WLAN_KEY)) << "OFF empties the key";
            EXPECT_FALSE(Enabled(p, IDC_WLAN_KEY));
            return true;
        },
        Press(IDC_PAGE_CONNECT),
    });
    EXPECT_EQ(7, result);
    stConnectIpData t = First();
    EXPECT_STREQ("adhoc", t.szSSID);
    // The whole field is compared with zeros, not just the string. The stored target held twelve
    // letters here, and leftovers behind a first zero byte would pass a string comparison.
    EXPECT_EQ(0, std::memcmp(t.szBSSID, std::string(sizeof(t.szBSSID), '\0').data(), sizeof(t.szBSSID)));
    EXPECT_EQ(0, t.nSecurity);
    EXPECT_EQ(0, std::memcmp(t.szKey, std::string(sizeof(t.szKey), '\0').data(), sizeof(t.szKey)));
    EXPECT_EQ("adhoc", dlg.m_strSSID);
    EXPECT_EQ("", dlg.m_strBSSID);
    EXPECT_EQ("", dlg.m_strNetworkKey);
    EXPECT_EQ(0, dlg.m_nEncryption);
    // The match is exact, so any further recorded call after the attach would fail it.
    EXPECT_EQ("GetServiceStatus Wlansvc\r\nStartService Wlansvc\r\n", wlan.CallsAfterAttach("OC_WLANdll"));
}

TEST_F(WirelessPageTest, NoFlagsConnectsAtOnceWithoutWritingAndTheMaskNeedsAllFields) {
    stConnectIpData before = First();
    CProjectorConnection502 plain(&dlg);
    EXPECT_EQ(7, RunPageWith(plain, IDC_WLAN_ENC_502, {After(5, [](HWND p) {
                  EXPECT_TRUE(Enabled(p, IDC_PAGE_CONNECT));
                  ClickControl(p, IDC_PAGE_CONNECT);
                  return true;
              })}));
    stConnectIpData after = First();
    // Comparing the whole structure catches a write to any field, including bytes behind a
    // string's terminator.
    EXPECT_EQ(0, std::memcmp(&before, &after, sizeof(before)));

    // Only this flag is added; dlg otherwise carries over from the first half of the test.
    dlg.m_bAskSubnetMask = 1;
    CProjectorConnection502 mask(&dlg);
    EXPECT_EQ(7, RunPageWith(mask, IDC_WLAN_ENC_502, {
        After(5, [](HWND p) {
            EXPECT_FALSE(Enabled(p, IDC_PAGE_CONNECT)) << "empty mask fields";
            ::SendMessageA(::GetDlgItem(p, IDC_WLAN_MASK), IPM_SETADDRESS, 0, MAKEIPADDRESS(0, 0, 0, 0));
            return true;
        }),
        After(5, [](HWND p) {
            EXPECT_FALSE(Enabled(p, IDC_PAGE_CONNECT)) << "a zero mask";
            ::SendMessageA(::GetDlgItem(p, IDC_WLAN_MASK), IPM_SETADDRESS, 0, MAKEIPADDRESS(255, 0, 255, 0));
            return true;
        }),
        After(5, [](HWND p) {
            EXPECT_FALSE(Enabled(p, IDC_PAGE_CONNECT)) << "a mask that is not contiguous";
            ::SendMessageA(::GetDlgItem(p, IDC_WLAN_MASK), IPM_SETADDRESS, 0, MAKEIPADDRESS(255, 255, 252, 0));
            return true;
        }),
        Press(IDC_PAGE_CONNECT),
    }));
    // The expected number comes from the same parser that the fixture uses for addresses, so the
    // byte order need not be spelled out here.
    DWORD expected = 0;
    ParseDottedAddress("255.255.252.0", &expected);
    EXPECT_EQ(expected, First().dwProjectorSubnetMask);
    EXPECT_EQ("255.255.252.0", dlg.m_strProjectorSubnetMask);
    EXPECT_STREQ("old", First().szSSID);
}

TEST_F(WirelessPageTest, BackExitAndEnterEndThePagesWithTheirResults) {
    // With enter false the focus entry is simply the button to click. IDC_WLAN_FIND is a marker
    // for the Esc case, which must leave the page open and then goes back, hence its result 5.
    struct Case { int forward; int focus; bool enter; int result; } cases[] = {
        {0, IDC_WLAN_BACK, false, 5}, {0, IDC_PAGE_EXIT, false, 0}, {0, IDC_WLAN_BACK, true, 5},
        {1, IDC_WLAN_BACK, true, 5},  {1, IDC_PAGE_EXIT, true, 0},  {1, IDC_WLAN_FIND, false, 5},
    };
    for (const Case& c : cases) {
        auto step = [&](HWND p) {
            // Enter reaches a dialog as IDOK, and the expected result is that of the focused
            // button. Focus and message share one step so that nothing can move the focus in
            // between.
            if (c.enter) {
                ::SetFocus(::GetDlgItem(p, c.focus));
                ::SendMessageA(p, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            } else if (c.focus == IDC_WLAN_FIND) {
                ::SendMessageA(p, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);  // Esc does nothing
                EXPECT_TRUE(::IsWindowVisible(p));
                ClickControl(p, IDC_WLAN_BACK);
            } else {
                ClickControl(p, c.focus);
            }
            return true;
        };
        int result;
        // The pages need separate branches because their types differ, and so does the control id
        // by which RunPageWith finds the open window.
        if (c.forward) {
            CProjectorConnection504 page(&dlg);
            result = RunPageWith(page, IDC_WLAN_ENC_504, {step});
        } else {
            CProjectorConnection502 page(&dlg);
            result = RunPageWith(page, IDC_WLAN_ENC_502, {step});
        }
        EXPECT_EQ(c.result, result) << c.forward << " " << c.focus << " " << c.enter;
    }
}

TEST_F(WirelessPageTest, ManualPageKeepsWpa2AesOnTheAccessPointAndFallsBackToOffAdHoc) {
    dlg.m_nNetworkType = 1;
    dlg.m_strSSID = "office";
    // Code 5 is WPA2-PSK(AES), which the first step finds selected.
    dlg.m_nEncryption = 5;
    dlg.m_strNetworkKey = "wpa2secret";
    CProjectorConnection504 page(&dlg);
    int result = RunPageWith(page, IDC_WLAN_ENC_504, {
        [](HWND p) {
            EXPECT_EQ("INFRASTRUCTURE", Selected(p, IDC_WLAN_MODE));
            EXPECT_EQ("office", ControlText(p, IDC_WLAN_SSID));
            EXPECT_EQ("WPA2-PSK(AES)", Selected(p, IDC_WLAN_ENC_504));
            EXPECT_EQ(MessageText(1, 104), ControlText(p, IDC_PAGE_LINE2));
            EXPECT_EQ("", ControlText(p, IDC_PAGE_LINE3));
            EXPECT_EQ(2, Rows(p));
            Choose(p, IDC_WLAN_MODE, "SIMPLE ACCESS POINT");
            return true;
        },
        [](HWND p) {
            // The access point list has no WEP items, so WPA2-PSK(AES) changes position. The
            // selection has to be kept by its code and not by its index.
            EXPECT_EQ((Texts{"OFF", "WPA-PSK(TKIP)", "WPA-PSK(AES)", "WPA2-PSK(TKIP)", "WPA2-PSK(AES)"}),
                      ComboItems(p, IDC_WLAN_ENC_504));
            EXPECT_EQ("WPA2-PSK(AES)", Selected(p, IDC_WLAN_ENC_504)) << "code 5 kept";
            EXPECT_EQ("wpa2secret", ControlText(p, IDC_WLAN_KEY));
            EXPECT_EQ(MessageText(1, 108), ControlText(p, IDC_PAGE_LINE5));
            Choose(p, IDC_WLAN_MODE, "AD-HOC");
            return true;
        },
        After(5, [](HWND p) {
            // Ad hoc offers no WPA kind, so code 5 has no item left: the page falls back to OFF
            // and empties the key. "office" still stands as the name, and next is therefore
            // enabled.
            EXPECT_EQ((Texts{"OFF", "WEP64bit", "WEP128bit"}), ComboItems(p, IDC_WLAN_ENC_504));
            EXPECT_EQ("OFF", Selected(p, IDC_WLAN_ENC_504));
            EXPECT_EQ("", ControlText(p, IDC_WLAN_KEY));
            EXPECT_FALSE(Enabled(p, IDC_WLAN_KEY));
            EXPECT_TRUE(Enabled(p, IDC_WLAN_NEXT));
            CheckRow(p, 1, TRUE);
            return true;
        }),
        [](HWND p) {
            ClickControl(p, IDC_WLAN_NEXT);
            return true;
        },
    });
    EXPECT_EQ(4, result);
    EXPECT_EQ(0, dlg.m_nNetworkType);
    EXPECT_EQ(0, dlg.m_nEncryption);
    EXPECT_EQ("", dlg.m_strNetworkKey);
    EXPECT_EQ("adhoc", dlg.m_strSSID) << "a checked row wins over the edit";
    EXPECT_EQ("", dlg.m_strBSSID) << "an ad hoc row gives no BSSID";
    EXPECT_STREQ("old", First().szSSID) << "page 504 writes no target";
}

TEST_F(WirelessPageTest, ManualPageNextFollowsModeNameAndKeyLength) {
    dlg.m_nNetworkType = 1;
    // Code 2 is WEP128bit, which the 70 characters below cannot fit.
    dlg.m_nEncryption = 2;
    dlg.m_strNetworkKey = std::string(70, 'k');
    CProjectorConnection504 page(&dlg);
    int result = RunPageWith(page, IDC_WLAN_ENC_504, {
        After(5, [](HWND p) {
            EXPECT_EQ(std::string(70, 'k'), ControlText(p, IDC_WLAN_KEY)) << "not cut before an item change";
            EXPECT_FALSE(Enabled(p, IDC_WLAN_NEXT)) << "no name and a key that does not fit";
            Type(p, IDC_WLAN_SSID, "office");
            Type(p, IDC_WLAN_KEY, "abcdefghijklm");
            return true;
        }),
        After(5, [](HWND p) {
            EXPECT_TRUE(Enabled(p, IDC_WLAN_NEXT)) << "WEP128bit with 13";
            Choose(p, IDC_WLAN_ENC_504, "WEP64bit");
            // Ten letters, the right length for hexadecimal WEP64bit digits but not the right
            // content. The digits typed in the following step pass.
            Type(p, IDC_WLAN_KEY, "qwertyuiop");
            return true;
        }),
        After(5, [](HWND p) {
            EXPECT_FALSE(Enabled(p, IDC_WLAN_NEXT)) << "10 characters must be hexadecimal";
            Type(p, IDC_WLAN_KEY, "0123456789");
            return true;
        }),
        After(5, [](HWND p) {
            EXPECT_TRUE(Enabled(p, IDC_WLAN_NEXT));
            Choose(p, IDC_WLAN_MODE, "SIMPLE ACCESS POINT");
            return true;
        }),
        After(5, [](HWND p) {
            EXPECT_EQ("OFF", Selected(p, IDC_WLAN_ENC_504)) << "WEP is not offered on the access point";
            Choose(p, IDC_WLAN_ENC_504, "WPA-PSK(AES)");
            // The length is valid again, so only the non-ASCII byte holds the button back.
            Type(p, IDC_WLAN_KEY, "pass\xe9phrase");
            return true;
        }),
        After(5, [](HWND p) {
            EXPECT_FALSE(Enabled(p, IDC_WLAN_NEXT)) << "a passphrase is printable ASCII";
            Type(p, IDC_WLAN_KEY, "passphrase");
            return true;
        }),
        After(5, [](HWND p) {
            ClickControl(p, IDC_WLAN_NEXT);
            return true;
        }),
    });
    EXPECT_EQ(4, result);
    EXPECT_EQ(2, dlg.m_nNetworkType);
    EXPECT_EQ(4, dlg.m_nEncryption);
    EXPECT_EQ("passphrase", dlg.m_strNetworkKey);
    // The name typed in the first step must survive the later changes of encryption and mode.
    EXPECT_EQ("office", dlg.m_strSSID);
    EXPECT_EQ("", dlg.m_strBSSID);
}
