// Every catalog number the program asks for is in both catalogs, and every
// text fits the control it is shown in, measured with that control's own
// font. TextFitChinese.* runs under a Chinese system (code page 936, see
// tests/CMakeLists.txt), as a Simplified-Chinese user sees the texts.
#include "WirelessDoubles.h"
#include "WizardFixture.h"
#include "app/AboutDlg.h"
#include "app/DottedAddress.h"
#include "app/ModeSetDlg.h"
#include "app/ModeratorControl.h"
#include "app/MultiProjectorControl.h"
#include "app/OptionNew3Dlg.h"
#include "app/PasswordDlg.h"
#include "res/resource.h"
#include "wizard/MessageLines.h"
#include "wizard/MyConnectionDlg.h"
#include "wizard/ProfileNewDetail.h"
#include "wizard/ProfileNewDlg.h"
#include "wizard/ProjectorConnection501.h"
#include "wizard/ProjectorConnection501Profile.h"
#include "wizard/ProjectorConnection502.h"
#include "wizard/ProjectorConnection503.h"
#include "wizard/ProjectorConnection504.h"
#include "wizard/ProjectorConnection505.h"
#include "wizard/ProjectorConnection506.h"
#include "wizard/ProjectorConnection508.h"
#include "wizard/ProjectorConnection509.h"
#include "wizard/ProjectorConnectionMessage.h"
#include "wizard/StartPanel.h"
#include "wizard/ScanSSID.h"
#include "wizard/SelectProjector.h"
#include <commctrl.h>
#include <algorithm>
#include <gtest/gtest.h>
#include <cstring>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace {
// Every number the program can ask for (group 1), by where it is shown.
const std::pair<unsigned, unsigned> kAskedNumbers[] = {
    {0, 26},        // wizard title, message page lines and buttons, methods, start page
    {29, 44},       // methods, Next, Find, labels, Connect, message page lines
    {51, 108},      // message page lines, wireless and mask pages
    {117, 119},     // address list guidance
    {126, 145},     // display selection, display refused, slideshow
    {150, 161},     // message page lines
    {165, 177},     // subnet message, network-change pages, profile editor
    {180, 186},     // profile editor, details view, picker, Cancel
    {189, 191},     // options: performance group
    {193, 194},     // options: check boxes
    {197, 197},     // Close
    {200, 200},     // options title
    {202, 221},     // options, about box, indicator, tooltips, message step
    {223, 240},     // profile texts, options, catalog language, methods, search panel
    {243, 249},     // profile, history and passcode panels, My Connection
    {252, 253},     // BSSID column, address list instruction
    {256, 324},     // connecting panel, page 509, message lines, picker, options, status texts
    {328, 335},     // other moderator, search list limit
    {340, 383},     // scan title, passcode line, message lines
    {400, 405},     // profile texts, password prompt, message lines
    {10005, 10006}, // tray menu
    {10010, 10010}, // list menu
};
}  // namespace

TEST(CatalogTexts, EveryNumberTheProgramAsksForIsInBothCatalogs) {
    for (const char* name : {"OC_mcdll.dll", "OC_mcschn.dll"}) {
        // Loaded as a data file, the DLL gives access to its resources without any of its code
        // being run.
        HMODULE catalog = ::LoadLibraryExA(name, nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(nullptr, catalog) << name;
        // The missing numbers are collected rather than asserted one by one, so that a single run
        // lists every gap of a catalog.
        std::vector<unsigned> missing;
        for (const auto& range : kAskedNumbers)
            for (unsigned n = range.first; n <= range.second; ++n) {
                char text[1024];
                LookupCatalogText(catalog, 0x409, true, false, 1, n, sizeof(text), text, nullptr, 0);
                // A number counts as missing when the lookup answers with its fallback text or
                // leaves the text empty.
                if (!std::strcmp(text, "No Message Catalog") || !text[0]) missing.push_back(n);
            }
        std::ostringstream list;
        for (unsigned n : missing) list << ' ' << n;
        EXPECT_TRUE(missing.empty()) << name << " lacks" << list.str();
        ::FreeLibrary(catalog);
    }
}

namespace {
// Both ends of a range belong to it: 26 lies in {0, 26} and 29 in {29, 44}, while 27 and 28 lie in
// no range and give false.
bool Asked(unsigned n) {
    for (const auto& range : kAskedNumbers)
        if (n >= range.first && n <= range.second) return true;
    return false;
}
}  // namespace

// The table above holds every number written in the program's sources: in
// lookups, in the pages' placement tables, as named texts and in menus.
TEST(CatalogTexts, TheTableHoldsEveryNumberTheSourcesAskFor) {
    // One pattern for each way a number is written, with the number as group 1: a call such as
    // MessageText(1, 232), a placement row of a control id, the number and four coordinates, a
    // quoted text that starts with digits and a semicolon, and a constant whose name starts with k
    // and ends in Text. A number written in a new form is not seen until a pattern is added here.
    const std::regex asks[] = {
        std::regex(R"((?:Get)?MessageText\(1,\s*(\d+))"),
        std::regex(R"(\{\s*(?:IDC_\w+|IDOK|IDCANCEL),\s*(\d+),\s*-?\d+,\s*-?\d+,\s*\d+,\s*\d+\s*\})"),
        std::regex(R"("(\d+);)"),
        std::regex(R"(\bk\w*Text\s*=\s*(\d+))"),
    };
    // Sets, because the same number is asked for in many places and should be listed once, in
    // ascending order.
    std::set<unsigned> found, outside;
    int files = 0;
    for (const char* folder : {"app", "wizard", "link", "res"}) {
        std::string dir = std::string(OC_SOURCE_DIR) + "/" + folder + "/";
        WIN32_FIND_DATAA f;
        HANDLE find = ::FindFirstFileA((dir + "*").c_str(), &f);
        ASSERT_NE(INVALID_HANDLE_VALUE, find) << dir;
        do {
            std::string name = f.cFileName;
            size_t dot = name.rfind('.');
            std::string ext = dot == std::string::npos ? "" : name.substr(dot);
            // In a do-while loop continue jumps to the condition, so FindNextFileA still moves on
            // to the next entry. The entries "." and ".." are dropped here too, since their
            // extension comes out as a single dot.
            if (ext != ".cpp" && ext != ".h" && ext != ".rc") continue;
            std::ifstream in(dir + name, std::ios::binary);
            // The file is searched as one string and not line by line, so a call or table row
            // broken over two lines still matches through the \s* in the patterns.
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            ++files;
            for (const std::regex& ask : asks)
                for (std::sregex_iterator m(text.begin(), text.end(), ask), end; m != end; ++m) {
                    unsigned n = std::stoul((*m)[1].str());
                    found.insert(n);
                    if (!Asked(n)) outside.insert(n);
                }
        } while (::FindNextFileA(find, &f));
        ::FindClose(find);
    }
    std::ostringstream list;
    for (unsigned n : outside) list << ' ' << n;
    EXPECT_TRUE(outside.empty()) << "asked for in the sources, not in the table:" << list.str();
    // These two floors keep the test from passing emptily: with a wrong source folder or a pattern
    // that matches nothing, the list of outside numbers would be empty as well.
    EXPECT_GT(files, 100);
    EXPECT_GT(found.size(), 100u) << "numbers found";
}

namespace {
std::string WindowText(HWND h) {
    // Longer texts are cut to 1023 characters; the buffer starts zeroed, so a failed call gives an
    // empty string.
    char text[1024] = {0};
    ::GetWindowTextA(h, text, sizeof(text));
    return text;
}

// What a control's text needs against the room its control gives it, with
// the control's own font; the misfits are described into out.
class TextMeasure {
public:
    // The vector is held by reference, so it has to outlive the measure.
    explicit TextMeasure(std::vector<std::string>& out) : m_out(out) {}

    void Dialog(HWND dialog, const std::string& where) {
        m_where = where;
        // Counts the windows measured as a whole; Check compares the sum with a floor to notice
        // pages that were skipped. Controls does not add to it.
        ++m_dialogs;
        ::EnumChildWindows(dialog, &TextMeasure::Each, reinterpret_cast<LPARAM>(this));
    }
    // Only the given controls of dialog.
    void Controls(HWND dialog, const int* ids, size_t count, const std::string& where) {
        m_where = where;
        // An id the dialog does not have gives a null handle, which Control ignores.
        for (size_t i = 0; i < count; ++i) Control(::GetDlgItem(dialog, ids[i]));
    }
    int Measured() const { return m_measured; }
    int Dialogs() const { return m_dialogs; }

    // Every character of the control's text is drawn with the control's font
    // (or a font it links to) as a glyph, not as the box of a missing one.
    static bool AllGlyphs(HWND control) {
        std::string text = WindowText(control);
        wchar_t wide[512];
        // With length -1 the result counts the terminating null, hence the minus 1. An empty text
        // gives 0 and a failed conversion, such as a text too long for the buffer, gives -1; both
        // are reported as not readable.
        int n = ::MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide, 512) - 1;
        if (n <= 0) return false;
        HDC dc = ::CreateCompatibleDC(nullptr);
        BITMAPINFO bi{};
        // The negative height makes the bitmap top-down, and 32 bits a pixel leave no padding
        // between rows, so the picture is one plain run of 64 * 64 DWORDs that can be compared as
        // a vector.
        bi.bmiHeader = {sizeof(bi.bmiHeader), 64, -64, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        HBITMAP bitmap = ::CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ oldBitmap = ::SelectObject(dc, bitmap);
        HGDIOBJ oldFont = ::SelectObject(dc, Font(control));
        // Draws one character on a freshly whitened bitmap and returns a copy of its pixels. GDI
        // may batch its calls, so the flush has to come before the bits are read.
        auto draw = [&](wchar_t c) {
            RECT all = {0, 0, 64, 64};
            ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
            ::TextOutW(dc, 0, 0, &c, 1);
            ::GdiFlush();
            const DWORD* p = static_cast<const DWORD*>(bits);
            return std::vector<DWORD>(p, p + 64 * 64);
        };
        // U+FFFF is not a character, so its picture is what the font shows for a missing glyph. A
        // character whose picture equals this one has no glyph either.
        const std::vector<DWORD> box = draw(0xFFFF);
        bool all = true;
        // Spaces are left out, because a blank picture says nothing about whether a glyph exists.
        for (int i = 0; i < n; ++i)
            if (wide[i] != L' ' && draw(wide[i]) == box) all = false;
        ::SelectObject(dc, oldFont);
        ::SelectObject(dc, oldBitmap);
        ::DeleteObject(bitmap);
        ::DeleteDC(dc);
        return all;
    }

private:
    static HFONT Font(HWND control) {
        HFONT font = reinterpret_cast<HFONT>(::SendMessageA(control, WM_GETFONT, 0, 0));
        // A control answers WM_GETFONT with null when it was given no font and draws with the
        // system font, so that is the one to measure with.
        return font ? font : static_cast<HFONT>(::GetStockObject(SYSTEM_FONT));
    }
    static BOOL CALLBACK Each(HWND h, LPARAM lp) {
        reinterpret_cast<TextMeasure*>(lp)->Control(h);
        // TRUE keeps the enumeration going. EnumChildWindows also descends into the children of
        // children, so the controls inside a panel are reached through the dialog that holds it.
        return TRUE;
    }
    void Control(HWND h) {
        if (!h) return;
        LONG style = ::GetWindowLongA(h, GWL_STYLE);
        // The control's own style bit is tested and not IsWindowVisible, which would be false for
        // every control inside a hidden panel and leave that panel unmeasured.
        if (!(style & WS_VISIBLE)) return;  // hidden by its page (panels count: they are shown by their method)
        std::string text = WindowText(h);
        if (text.empty()) return;
        char cls[32] = {0};
        ::GetClassNameA(h, cls, sizeof(cls));
        RECT client;
        ::GetClientRect(h, &client);
        // A client rectangle starts at 0, 0, so its right and bottom are the width and the height.
        int room = client.right, height = client.bottom;
        HDC dc = ::GetDC(h);
        // DrawText measures with the font selected in the device context, so the control's font
        // goes in first; the old one is put back before the context is released.
        HGDIOBJ old = ::SelectObject(dc, Font(h));
        TEXTMETRICA tm;
        ::GetTextMetricsA(dc, &tm);
        // With DT_CALCRECT DrawText draws nothing and gives back the size it would need.
        UINT flags = DT_CALCRECT | DT_EXPANDTABS;
        bool wrap = false;
        if (!_stricmp(cls, "Static")) {
            LONG type = style & SS_TYPEMASK;
            // Left, centred and right statics break their text into lines, so there the height
            // decides as well. The two unwrapped kinds are measured without word breaks, and other
            // kinds, such as icons and frames, get -1 and are skipped.
            if (type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT) wrap = true;
            else if (type != SS_LEFTNOWORDWRAP && type != SS_SIMPLE) type = -1;
            if (style & SS_NOPREFIX) flags |= DT_NOPREFIX;
            if (type != -1) Fit(dc, h, text, room, height, flags | (wrap ? DT_WORDBREAK : 0), "static");
        } else if (!_stricmp(cls, "Button")) {
            LONG type = style & BS_TYPEMASK;
            // A multiline button may wrap and is checked for height; a plain one has to hold its
            // text on one line.
            bool multiline = (style & BS_MULTILINE) != 0;
            switch (type) {
            case BS_PUSHBUTTON:
            case BS_DEFPUSHBUTTON:
            case BS_OWNERDRAW:
                // The raised edge: 2 pixels a side.
                Fit(dc, h, text, room - 4, height, flags | (multiline ? DT_WORDBREAK : DT_SINGLELINE), "button");
                break;
            case BS_CHECKBOX:
            case BS_AUTOCHECKBOX:
            case BS_3STATE:
            case BS_AUTO3STATE:
            case BS_RADIOBUTTON:
            case BS_AUTORADIOBUTTON: {
                // The box and the gap before the text, then the focus rectangle's pixel.
                int box = ::GetSystemMetrics(SM_CXMENUCHECK) + std::max(4L, tm.tmAveCharWidth / 2) + 1;
                // The mark's space is taken off the width first. For example, with a 13 pixel mark
                // and an average character width of 10, max(4, 5) + 1 is 6, so 19 pixels are lost
                // to the text.
                Fit(dc, h, text, room - box, height, flags | (multiline ? DT_WORDBREAK : DT_SINGLELINE),
                    type >= BS_RADIOBUTTON && type != BS_3STATE && type != BS_AUTO3STATE ? "radio" : "check box");
                break;
            }
            case BS_GROUPBOX:
                // The caption sits in the top line of the frame, so 16 pixels of the width are
                // held back for the frame, and as a single line it is not checked for height.
                Fit(dc, h, text, room - 16, height, flags | DT_SINGLELINE, "group box");
                break;
            default:
                break;
            }
        }
        ::SelectObject(dc, old);
        ::ReleaseDC(h, dc);
    }
    // Measures text for a room of room x height pixels and adds one line to m_out if it does not
    // fit. The caller must have selected the control's font into dc, and flags must contain
    // DT_CALCRECT.
    void Fit(HDC dc, HWND h, const std::string& text, int room, int height, UINT flags, const char* kind) {
        ++m_measured;
        // The rectangle starts at the width available: with word breaks DrawText wraps there and
        // widens it just for a word that is too long, and for a single line it sets the right edge
        // to the text's real width.
        RECT need = {0, 0, room, 0};
        ::DrawTextA(dc, text.c_str(), -1, &need, flags);
        // A single line's ink: its first and last glyphs' outer bearings are blank.
        wchar_t wide[512];
        int n = ::MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide, 512) - 1;
        ABC first, last;
        // Positive bearings are taken off and negative ones count as 0. A line of 52 pixels whose
        // first and last glyphs have a blank pixel outside each needs 50 and fits a room of 50.
        if ((flags & DT_SINGLELINE) && n > 0 && ::GetCharABCWidthsW(dc, wide[0], wide[0], &first) &&
            ::GetCharABCWidthsW(dc, wide[n - 1], wide[n - 1], &last))
            need.right -= std::max(0, first.abcA) + std::max(0, (int)last.abcC);
        bool tooWide = need.right > room;
        // A single line is judged by its width alone; its height would count the font's empty
        // space above and below the letters.
        bool tooHigh = !(flags & DT_SINGLELINE) && need.bottom > height;
        if (!tooWide && !tooHigh) return;
        std::ostringstream s;
        s << m_where << ": " << kind << ' ' << ::GetDlgCtrlID(h) << " \"" << text << "\" needs " << need.right << 'x'
          << need.bottom << ", has " << room << 'x' << height;
        m_out.push_back(s.str());
    }

    std::vector<std::string>& m_out;
    std::string m_where;
    int m_measured = 0, m_dialogs = 0;
};

// Lets BuildMessageLayout take its lines from the catalog that is loaded, with the inserted names
// and numbers in place, so what is measured is the finished text.
struct CatalogMessageTexts : CMessageTexts {
    std::string Text(unsigned n) override { return MessageText(1, n); }
    std::string TextWith(unsigned n, const std::string& s) override { return MessageText(1, n, s); }
    std::string TextWithNumber(unsigned n, int v) override { return MessageText(1, n, v); }
};

const char* kKeys[] = {"{A0000000-0000-0000-0000-000000000000}", "{B0000000-0000-0000-0000-000000000000}"};

// Opens every page, panel and dialog of the program the way it is shown,
// in every variant of its texts, and measures each.
class TextFitBase : public WizardPageTest {
protected:
    void Open(bool chinese) {
        if (chinese) {
            // Checked before anything is changed: under another code page the narrow Chinese
            // strings would be read as other characters, and every measurement after that would
            // mean nothing.
            ASSERT_EQ(936u, ::GetACP()) << "the Chinese texts need a Chinese system code page (LC_ALL=zh_CN.UTF-8)";
            FreeMessageCatalog();
            // The file has to be in place before LoadMessageCatalog runs; the check of text 232
            // below shows which catalog came out of it.
            WriteFileText(dir.file("GETSCH"), "");
            ASSERT_EQ(1, LoadMessageCatalog());
        }
        ASSERT_EQ(chinese ? "SChinese" : "English", MessageText(1, 232));
        COrbicast5App* app = theOrbicastApp();
        // The application object is shared by all tests of the program, so its language and main
        // window are remembered here and put back in TearDown.
        m_savedLanguage = app->m_nLanguage;
        app->m_nLanguage = chinese ? 2 : 0;
        m_savedMain = app->m_pMainWnd;
        app->m_pMainWnd = &dlg;
        // The window classes of the common controls must be registered before a dialog that
        // contains one is created, or its creation fails.
        INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_LISTVIEW_CLASSES | ICC_INTERNET_CLASSES};
        ::InitCommonControlsEx(&icc);
        const char* names[] = {"Local Area Connection", "Wireless Network Connection"};
        // Slot 0 becomes the wired adapter and slot 1 the wireless one, so texts that depend on
        // either kind have an adapter to refer to.
        for (int i = 0; i < 2; ++i) {
            stAdapterInfo& a = dlg.m_AdapterInfo[i];
            a.bExist = 1;
            a.bWireless = i == 1;
            std::strcpy(a.szConnectionName, names[i]);
            std::strcpy(a.szDescription, i ? "Wireless adapter" : "Wired adapter");
            std::strcpy(a.szKey, kKeys[i]);
        }
        dlg.m_nAdapterCount = 2;
        dlg.m_nCurrentAdapter = 0;
    }
    void TearDown() override {
        COrbicast5App* app = theOrbicastApp();
        app->m_nLanguage = m_savedLanguage;
        // The value -1 means Open ended before it saved the main window. Null cannot serve as that
        // mark, because it is a valid saved value.
        if (m_savedMain != reinterpret_cast<CWnd*>(-1)) app->m_pMainWnd = m_savedMain;
        WizardPageTest::TearDown();
    }
    // Runs page modally, measures it once open (and after each change that
    // shows other texts), then ends it.
    template <class Page>
    void Measure(Page& page, int controlId, const std::string& where,
                 std::vector<std::pair<std::string, std::function<void(HWND)>>> changes = {}) {
        // The function runs while the page is open in its modal loop. The changes are applied one
        // after the other to the same window, so each one starts from what the previous one left,
        // and EndDialog then closes the page.
        RunPageWith(page, controlId, {[&](HWND open) {
                        measure.Dialog(open, where);
                        for (auto& c : changes) {
                            c.second(open);
                            measure.Dialog(open, where + " " + c.first);
                        }
                        page.EndDialog(0);
                        return true;
                    }});
    }
    // The page's title is drawn with glyphs its font has.
    template <class Page>
    void TitleReadable(Page& page, int controlId, const char* where) {
        RunPageWith(page, controlId, {[&](HWND open) {
                        EXPECT_TRUE(TextMeasure::AllGlyphs(::GetDlgItem(open, IDC_PAGE_TITLE)))
                            << where << ": \"" << WindowText(::GetDlgItem(open, IDC_PAGE_TITLE)) << "\"";
                        page.EndDialog(0);
                        return true;
                    }});
    }
    void AddTarget(const char* address, int switcher) {
        // Zero-initialised, so the fields not set here are empty and not leftovers of the stack.
        stConnectIpData t{};
        ParseDottedAddress(address, &t.dwProjectorAddress);
        std::strcpy(t.szName, "PJ-MEETING-ROOM-2");
        t.bSwitcher = switcher;
        dlg.m_arrConnectTarget.Add(t);
    }

    void Everything() {
        {
            // Every page lives in a block or loop body of its own, so it is destroyed before the
            // next one is built on the same dialog.
            CProjectorConnection501 page(&dlg);
            Measure(page, IDC_RADIO_MYCONNECTION, "start page",
                    {{"(Manual)", [](HWND p) { ClickControl(p, IDC_RADIO_MANUAL); }}});
        }
        // Two network settings times three guidance kinds give six variants of page 502, each with
        // all of the other questions switched on so that their controls show their texts.
        for (int network = 0; network < 2; ++network)
            for (int kind : {0, 1, 255}) {
                dlg.m_bAskNetwork = network;
                dlg.m_bAskKey = dlg.m_bAskSSID = dlg.m_bAskSubnetMask = 1;
                dlg.m_nGuidanceKind = kind;
                CProjectorConnection502 page(&dlg);
                Measure(page, IDC_WLAN_BACK, "page 502 (network " + std::to_string(network) + ", guidance " +
                                                 std::to_string(kind) + ")");
            }
        // Set back after the loop, which ends with 1; the pages that follow would otherwise open
        // with that value.
        dlg.m_bAskNetwork = 0;
        AddTarget("192.168.100.200", 0);
        for (int kind : {0, 1, 255}) {
            dlg.m_nGuidanceKind = kind;
            CProjectorConnection503 page(&dlg);
            Measure(page, IDC_PAGE_TITLE, "page 503 (guidance " + std::to_string(kind) + ")");
        }
        for (int type : {0, 1, 2}) {
            dlg.m_nNetworkType = type;
            CProjectorConnection504 page(&dlg);
            Measure(page, IDC_WLAN_NEXT, "page 504 (mode " + std::to_string(type) + ")");
        }
        {
            CProjectorConnection505 page(&dlg);
            Measure(page, IDC_PAGE_TITLE, "page 505");
        }
        {
            // The panels measured below are reached through pointers of the dialog, so a failure
            // here has to stop the run before they are used.
            ASSERT_TRUE(dlg.CreatePanels());
            CProjectorConnection506 page(&dlg);
            Measure(page, IDC_PAGE_TITLE, "page 506");
            CProjectorConnection507 change(&dlg);
            Measure(change, IDC_PAGE_TITLE, "page 507");
            // The panels are measured where they stand, without being opened by a page; Control
            // accepts them because it looks at each control's own visible style.
            measure.Dialog(dlg.m_pConnection508->m_hWnd, "connecting panel");
            measure.Dialog(dlg.m_pOptionDlg->m_hWnd, "options panel");
            measure.Dialog(dlg.m_pModeratorControl->m_hWnd, "moderator panel");
            measure.Dialog(dlg.m_pMultiProjectorControl->m_hWnd, "projector list panel");
            measure.Dialog(dlg.m_pModeSetDlg->m_hWnd, "screen-mode bar");
        }
        for (int switcher : {0, 1, 2}) {
            // Emptied in each round, so page 509 sees exactly two targets and both have the same
            // switcher value.
            dlg.m_arrConnectTarget.RemoveAll();
            AddTarget("192.168.100.200", switcher);
            AddTarget("192.168.100.201", switcher);
            dlg.m_arrConnectedTarget = dlg.m_arrConnectTarget;
            CProjectorConnection509 page(&dlg);
            Measure(page, IDC_PAGE_DISPLAY, "page 509 (switcher " + std::to_string(switcher) + ")");
        }
        MessagePage();
        {
            CAboutDlg about;
            Measure(about, IDOK, "about box");
            CPasswordDlg prompt;
            // The prompt gets its address and name before it opens, so they are there when its
            // texts are built.
            prompt.m_strAddress = "192.168.100.200";
            prompt.m_strName = "PJ-MEETING-ROOM-2";
            Measure(prompt, IDOK, "password prompt");
            CSelectProjector picker(&dlg);
            Measure(picker, IDOK, "projector picker");
        }
        Profiles();
    }

    // Every kind and detail's lines, in the page's own line statics.
    void MessagePage() {
        CProjectorConnectionMessage page(&dlg);
        // Kind 0 with detail 0xFF is just what the page opens with; the loops below replace its
        // lines with those of every other combination.
        page.m_nMessageID = 0;
        page.m_nMessageDetail = 0xFF;
        RunPageWith(page, IDC_MSG_OK, {[&](HWND open) {
                        measure.Dialog(open, "message page");
                        // The position in this table is the index into the layout's lines. The ids
                        // are not consecutive, 1016, 1021 and 1022 are left out, so they cannot be
                        // computed from the first one.
                        const int ids[MessageLayout::kLines] = {IDC_PAGE_LINE1, 1008, 1009, 1010, 1011, 1012, 1013,
                                                                1014, 1015, 1017, 1018, 1019, 1020, 1023};
                        CatalogMessageTexts texts;
                        // 24 kinds times 9 details make 216 layouts, all shown in the one open
                        // page.
                        for (int kind = 0; kind <= 23; ++kind)
                            for (int detail : {0, 1, 2, 3, 4, 5, 6, 7, 0xFF}) {
                                MessageContext c;
                                c.passcode = "ABCD1234WXYZ";
                                // With fifteen characters this is as long as a dotted address
                                // gets, so the lines are measured at their widest for an address.
                                c.messageAddress = "192.168.100.200";
                                c.sessionCount = 2;
                                c.failedAddress = {"192.168.100.200"};
                                c.passwordInvalidAddress = {"192.168.100.200"};
                                c.maxConnection = 12;
                                c.moderatorProjector = "PJ-MEETING-ROOM-2";
                                MessageLayout l = BuildMessageLayout(kind, (unsigned char)detail, c, texts);
                                // Every line is written each time, including the empty ones: an
                                // empty text wipes what the previous layout left there, and
                                // Control then skips it.
                                for (int k = 0; k < MessageLayout::kLines; ++k)
                                    ::SetDlgItemTextA(open, ids[k], l.lines[k].c_str());
                                measure.Controls(open, ids, MessageLayout::kLines,
                                                 "message kind " + std::to_string(kind) + " detail " +
                                                     std::to_string(detail));
                            }
                        page.EndDialog(0);
                        return true;
                    }});
    }

    void Profiles() {
        RECT rc = {50, 50, 560, 420};
        CWnd host;
        // A bare window takes the place of the start page: it is the panel's parent and carries
        // plain controls under the ids the page would have.
        host.CreateEx(0, AfxRegisterWndClass(0), "Page", WS_POPUP | WS_VISIBLE, rc, nullptr, 0);
        for (int id : {kPageConnectButton, IDC_RADIO_PROFILE, IDC_RADIO_HISTORY, IDC_RADIO_MYCONNECTION})
            ::CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, host.m_hWnd, (HMENU)(INT_PTR)id,
                              nullptr, nullptr);
        ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, host.m_hWnd,
                          (HMENU)(INT_PTR)IDC_PAGE_LINE2, nullptr, nullptr);
        CProjectorConnection501Profile profiles;
        // The links to the dialog and the page are set before Create, because the panel's
        // initialisation runs inside that call.
        profiles.m_pMainDlg = &dlg;
        profiles.m_pPage = &host;
        ASSERT_TRUE(profiles.Create(IDD_PAGE501_PROFILE, &host));
        {
            CProfileNewDlg editor(&profiles);
            editor.m_pMainDlg = &dlg;
            editor.m_pOwner = &profiles;
            Measure(editor, IDC_PE_MODE, "profile editor");
            CProfileNewDetail details(&profiles);
            details.m_pMainDlg = &dlg;
            details.m_pOwner = &profiles;
            Measure(details, IDOK, "profile details");
            CMyConnectionDlg mine(&profiles);
            Measure(mine, IDOK, "My Connection picker");
        }
        {
            // The doubles and their adapter have to exist before the scan dialog opens, and the
            // block keeps them alive until it has been measured.
            WirelessDoubles wlan;
            wlan.AddAdapter(dlg);
            CScanSSIDOwner owner;
            CScanSSID scan(nullptr);
            scan.m_pMainDlg = &dlg;
            scan.m_pOwner = &owner;
            scan.m_nAdapterIndex = 0;
            Measure(scan, IDC_SCAN_OK, "network scan");
        }
        // The panel goes first, since it is a child of host and destroying the host would take its
        // window along.
        profiles.DestroyWindow();
        host.DestroyWindow();
    }

    void Check() {
        // A fatal assertion just leaves the function it stands in, so this check is what keeps a
        // half-finished run from being judged by the lines below.
        ASSERT_NO_FATAL_FAILURE(Everything());
        std::ostringstream all;
        for (const auto& m : misfits) all << "\n  " << m;
        EXPECT_TRUE(misfits.empty()) << misfits.size() << " texts do not fit:" << all.str();
        // A complete run measures 33 windows: 29 up to the projector picker and 4 in Profiles. The
        // floor catches a run in which pages were left out.
        EXPECT_GE(measure.Dialogs(), 30);
        EXPECT_GT(measure.Measured(), 300) << "texts measured";
    }
    void TitlesReadable() {
        // Two pages are enough to look at here: a font without the needed glyphs still measures
        // normally, so Check would not notice it.
        CProjectorConnection501 start(&dlg);
        TitleReadable(start, IDC_RADIO_MYCONNECTION, "start page");
        CProjectorConnectionMessage message(&dlg);
        TitleReadable(message, IDC_MSG_OK, "message page");
    }

    std::vector<std::string> misfits;
    // Bound to the list above, so every test has a list and counters of its own that start empty.
    TextMeasure measure{misfits};
    int m_savedLanguage = 0;
    CWnd* m_savedMain = reinterpret_cast<CWnd*>(-1);
};

class TextFit : public TextFitBase {
protected:
    void SetUp() override {
        // The base has to be set up first, since Open works on its dialog and its folder.
        TextFitBase::SetUp();
        Open(false);
    }
};
class TextFitChinese : public TextFitBase {
protected:
    void SetUp() override {
        TextFitBase::SetUp();
        Open(true);
    }
};
}  // namespace

TEST_F(TextFit, EveryControlTextFitsItsControl) { Check(); }
TEST_F(TextFit, PageTitlesHaveTheirGlyphs) { TitlesReadable(); }
TEST_F(TextFitChinese, EveryControlTextFitsItsControl) { Check(); }
TEST_F(TextFitChinese, PageTitlesHaveTheirGlyphs) { TitlesReadable(); }
