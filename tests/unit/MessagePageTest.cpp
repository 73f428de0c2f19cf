// The message page: the lines and buttons of every kind (from plain data),
// and the page itself with its results, keys and the forced end.
#include "StoreFixture.h"
#include "WizardFixture.h"
#include "app/DottedAddress.h"
#include "app/MessageCatalog.h"
#include "app/Messages.h"
#include "app/Orbicast5Dlg.h"
#include "res/resource.h"
#include "wizard/MessageLines.h"
#include "wizard/ProjectorConnectionMessage.h"
#include <gtest/gtest.h>

namespace {
using Lines = std::vector<std::string>;

// "#n", "#n(insert)": which catalog text went where.
class NumberTexts : public CMessageTexts {
public:
    std::string Text(unsigned n) override { return "#" + std::to_string(n); }
    // Both variants with an insert build on the virtual Text, so a subclass that blanks a number
    // affects them as well. TextWith(328, "PJ-A") gives "#328(PJ-A)".
    std::string TextWith(unsigned n, const std::string& s) override { return Text(n) + "(" + s + ")"; }
    std::string TextWithNumber(unsigned n, int v) override { return Text(n) + "(" + std::to_string(v) + ")"; }
};

// The lines up to the last one that is not empty.
Lines Shown(const MessageLayout& l) {
    // Copies all line slots and trims empty ones from the end only. Empty lines in between stay,
    // so the tests can check the gaps as well.
    Lines out(l.lines, l.lines + MessageLayout::kLines);
    while (!out.empty() && out.back().empty()) out.pop_back();
    return out;
}

stConnectIpData Target(const char* address, int switcher) {
    stConnectIpData t{};
    ParseDottedAddress(address, &t.dwProjectorAddress);
    t.bSwitcher = switcher;
    return t;
}

// One row of the table: the kind and detail that go in, the lines and button set that must come
// out.
struct KindCase {
    int kind;
    unsigned char detail;
    Lines lines;
    MessageButtons buttons;
};
}  // namespace

TEST(MessageLines, EveryKindShowsTheLinesOfItsDetailWithItsButtons) {
    // Kinds 5 and 9 are left out as their lines depend on further data, which the tests below
    // supply. Details 7 of kind 10 and 9 of kind 16 stand for values without texts of their own,
    // which get the general ones. A kind or detail without any text, such as kind 24 or detail 3
    // of kind 22, gives no lines and an OK button.
    const KindCase cases[] = {
        {0, 0, {"#1", "#2", "#3"}, kMessageButtonsYesNo},
        {1, 0xFF, {"#11", "#12"}, kMessageButtonsYesNo},
        {2, 0xFF, {"#13", "#14"}, kMessageButtonsOK},
        {3, 0xFF, {"#16", "#17", "#18", "#19"}, kMessageButtonsOK},
        {4, 0, {"#22", "#23"}, kMessageButtonsYesNo},
        {4, 1, {"#24", "#25"}, kMessageButtonsYesNo},
        {4, 0xFF, {"#20", "#21"}, kMessageButtonsYesNo},
        {6, 0xFF, {"#42", "#43", "#44"}, kMessageButtonsOK},
        {7, 0, {"#55", "#56", "#57", "#58"}, kMessageButtonsOK},
        {7, 1, {"#59", "#60", "#61", "#62"}, kMessageButtonsOK},
        {7, 2, {"#51", "#52", "#53", "#54"}, kMessageButtonsOK},
        {8, 0, {"#131", "#132", "#133"}, kMessageButtonsOK},
        {8, 1, {"#134", "#135", "#136"}, kMessageButtonsOK},
        {8, 0xFF, {"#128", "#129", "#130"}, kMessageButtonsOK},
        {10, 0, {"#158(4)", "#159"}, kMessageButtonsOK},
        {10, 1, {"#160(4)", "#161"}, kMessageButtonsOK},
        {10, 7, {"#156(4)", "#157"}, kMessageButtonsOK},
        {11, 0, {}, kMessageButtonsOK},
        {12, 0, {}, kMessageButtonsOK},
        {13, 0xFF, {"#165", "#166", "#167"}, kMessageButtonsOK},
        {14, 0, {"#273", "#274", "#275"}, kMessageButtonsThree},
        {14, 1, {"#360", "#361", "#362"}, kMessageButtonsThree},
        {14, 2, {"#363", "#364", "#365"}, kMessageButtonsThree},
        {14, 3, {"#366", "#367", "#368"}, kMessageButtonsThree},
        {14, 4, {"#276", "#277", "#278"}, kMessageButtonsThree},
        {14, 5, {"#369", "#370", "#371"}, kMessageButtonsThree},
        {14, 6, {"#372", "#373", "#374"}, kMessageButtonsThree},
        {14, 7, {"#375", "#376", "#377"}, kMessageButtonsThree},
        {14, 0xFF, {"#270", "#271", "#272"}, kMessageButtonsThree},
        {15, 0, {"#282", "#283", "#284"}, kMessageButtonsYesNo},
        {15, 1, {"#348", "#349", "#350"}, kMessageButtonsYesNo},
        {15, 2, {"#354", "#355", "#356"}, kMessageButtonsYesNo},
        {15, 3, {"#342", "#343", "#344"}, kMessageButtonsYesNo},
        {15, 4, {"#285", "#286", "#287"}, kMessageButtonsYesNo},
        {15, 5, {"#357", "#358", "#359"}, kMessageButtonsYesNo},
        {15, 6, {"#345", "#346", "#347"}, kMessageButtonsYesNo},
        {15, 7, {"#351", "#352", "#353"}, kMessageButtonsYesNo},
        {15, 0xFF, {"#279", "#280", "#281"}, kMessageButtonsYesNo},
        {16, 0, {"#140", "#141", "#142"}, kMessageButtonsYesNo},
        {16, 1, {"#143", "#144", "#145"}, kMessageButtonsYesNo},
        {16, 9, {"#137", "#138", "#139"}, kMessageButtonsYesNo},
        {17, 0, {"#152", "#153"}, kMessageButtonsYesNo},
        {17, 1, {"#154", "#155"}, kMessageButtonsYesNo},
        {17, 0xFF, {"#150", "#151"}, kMessageButtonsYesNo},
        {18, 0, {}, kMessageButtonsOK},
        {19, 0, {}, kMessageButtonsOK},
        {20, 0, {"#316", "#317"}, kMessageButtonsOK},
        {20, 1, {"#318", "#319"}, kMessageButtonsOK},
        {20, 0xFF, {"#314", "#315"}, kMessageButtonsOK},
        {21, 0xFF, {"#324"}, kMessageButtonsOK},
        {22, 0, {"#328(PJ-A)", "#329(PJ-A)", "#330"}, kMessageButtonsOK},
        {22, 1, {"#381(PJ-A)", "#382(PJ-A)", "#383"}, kMessageButtonsOK},
        {22, 2, {"#381(PJ-A)", "#382(PJ-A)", "#383"}, kMessageButtonsOK},
        {22, 3, {}, kMessageButtonsOK},
        {22, 4, {"#331(PJ-A)", "#332(PJ-A)", "#333"}, kMessageButtonsOK},
        {22, 5, {"#331(PJ-A)", "#332(PJ-A)", "#333"}, kMessageButtonsOK},
        {22, 6, {}, kMessageButtonsOK},
        {22, 0xFF, {"#378(PJ-A)", "#379(PJ-A)", "#380"}, kMessageButtonsOK},
        {23, 0xFF, {"#405"}, kMessageButtonsOK},
        {24, 0, {}, kMessageButtonsOK},
        {-1, 0, {}, kMessageButtonsOK},
    };
    NumberTexts texts;
    for (const KindCase& c : cases) {
        // A new context for every row, because building a layout can change it: playFromPanel is
        // cleared on reading.
        MessageContext context;
        // Appears as the insert of the kind 10 lines, as in "#158(4)"; the projector name below
        // does the same for kind 22.
        context.maxConnection = 4;
        context.moderatorProjector = "PJ-A";
        MessageLayout l = BuildMessageLayout(c.kind, c.detail, context, texts);
        EXPECT_EQ(c.lines, Shown(l)) << "kind " << c.kind << " detail " << (int)c.detail;
        EXPECT_EQ(c.buttons, l.buttons) << "kind " << c.kind << " detail " << (int)c.detail;
        EXPECT_EQ(c.kind == 0, l.showCheckBox) << "kind " << c.kind;
    }
}

TEST(MessageLines, ThePasscodeLineJoinsTheThreeGroupsAfterAnEmptyLine) {
    NumberTexts texts;
    MessageContext context;
    context.passcode = "ABCD1234EFGH";
    // The twelve characters are split four by four and follow text 341 directly, with no space
    // between.
    EXPECT_EQ((Lines{"#40", "", "#341ABCD - 1234 - EFGH"}), Shown(BuildMessageLayout(5, 0xFF, context, texts)));
}

TEST(MessageLines, TheAddressLineNeedsTwoSessionsAndIsLeftOutOnceAfterAPlayFromThePanel) {
    NumberTexts texts;
    MessageContext context;
    context.messageAddress = "10.0.0.5";
    // With one session the address is not shown although it is set. From two on it follows the
    // three texts after an empty line, which makes five lines.
    context.sessionCount = 1;
    EXPECT_EQ((Lines{"#131", "#132", "#133"}), Shown(BuildMessageLayout(8, 0, context, texts)));
    context.sessionCount = 2;
    EXPECT_EQ((Lines{"#131", "#132", "#133", "", "   #37 : 10.0.0.5"}), Shown(BuildMessageLayout(8, 0, context, texts)));

    // The flag suppresses the address for a single layout. Since the build itself clears it, the
    // same call made again below gives five lines once more.
    context.playFromPanel = 1;
    EXPECT_EQ((Lines{"#131", "#132", "#133"}), Shown(BuildMessageLayout(8, 0, context, texts)));
    EXPECT_EQ(0, context.playFromPanel) << "read and cleared";
    EXPECT_EQ(5u, Shown(BuildMessageLayout(8, 0, context, texts)).size()) << "only once";
}

TEST(MessageLines, TheAddressLineTakesTheFirstFreeOfLines3To5) {
    class Blank : public NumberTexts {
    public:
        // Blanks the second and third text of kind 8 with detail 0xFF, which uses 128, 129 and
        // 130, so that the address has room higher up.
        std::string Text(unsigned n) override { return n == 130 || n == 129 ? "" : NumberTexts::Text(n); }
    } texts;
    MessageContext context;
    context.messageAddress = "10.0.0.5";
    context.sessionCount = 3;
    EXPECT_EQ((Lines{"#128", "", "   #37 : 10.0.0.5"}), Shown(BuildMessageLayout(8, 0xFF, context, texts)));
}

TEST(MessageLines, Kind9ListsTimeOutsBeforeFailuresAtMostTwelveWithThePasswordMark) {
    NumberTexts texts;
    MessageContext context;
    // The first two targets are switchers and the third is not. Kind 9 looks up the failed
    // addresses among these targets to choose its heading.
    context.targets = {Target("10.0.0.1", 1), Target("10.0.0.2", 1), Target("10.0.0.3", 0)};
    context.timeoutAddress = {"10.0.0.1", "10.0.0.2"};
    context.failedAddress = {"10.0.0.3"};
    context.passwordInvalidAddress = {"10.0.0.3"};
    MessageLayout l = BuildMessageLayout(9, 0, context, texts);
    // Addresses begin at the third line, time-outs first. The password mark goes only to the
    // address that is also in passwordInvalidAddress.
    EXPECT_EQ((Lines{"#267", "", "    10.0.0.1", "    10.0.0.2", "    10.0.0.3 #403"}), Shown(l));
    // The detail is worked out from the addresses and does not keep the 0 passed in: a switcher
    // and another target both failed, which gives 0xFF and heading 267.
    EXPECT_EQ(0xFF, l.detail) << "both kinds failed";

    context.failedAddress.clear();
    l = BuildMessageLayout(9, 0, context, texts);
    EXPECT_EQ("#269", l.lines[0]) << "only switchers";
    EXPECT_EQ(1, l.detail);
    // Detail 1 is passed, yet heading 268 appears, because the one address that has a target
    // belongs to no switcher.
    context.timeoutAddress = {"10.0.0.3", "10.9.9.9"};
    EXPECT_EQ("#268", BuildMessageLayout(9, 1, context, texts).lines[0]) << "an address without a target marks nothing";
    context.timeoutAddress = {"10.9.9.9"};
    EXPECT_EQ("#267", BuildMessageLayout(9, 1, context, texts).lines[0]) << "nothing marked";

    context.timeoutAddress.clear();
    // Seven time-outs and six failures make 13 addresses, one more than fits; the failure list was
    // emptied above.
    for (int i = 1; i <= 7; ++i) context.timeoutAddress.push_back("10.1.0." + std::to_string(i));
    for (int i = 1; i <= 6; ++i) context.failedAddress.push_back("10.2.0." + std::to_string(i));
    l = BuildMessageLayout(9, 0, context, texts);
    // Line index 8 is 2 + 6, the seventh time-out. Index 13 is 2 + 11, the twelfth address and so
    // the fifth failure, and there the list stops.
    EXPECT_EQ("    10.1.0.7", l.lines[8]);
    EXPECT_EQ("    10.2.0.5", l.lines[13]) << "the 12th";
    Lines shown = Shown(l);
    EXPECT_EQ(std::find(shown.begin(), shown.end(), "    10.2.0.6"), shown.end()) << "the 13th is left out";
}

namespace {
class MessagePage : public WizardPageTest {
protected:
    // Opens the page for kind and detail, runs steps(page) in its loop, returns its result.
    int Run(int kind, unsigned char detail, std::vector<PageStep> steps) {
        // The kind and detail are set on the page object before it is run, since its lines and
        // buttons are chosen from them when it opens.
        CProjectorConnectionMessage page(&dlg);
        page.m_nMessageID = kind;
        page.m_nMessageDetail = detail;
        return RunPageWith(page, IDC_MSG_OK, std::move(steps));
    }
    static RECT Place(HWND page, int id) {
        // GetWindowRect gives screen coordinates. Mapping the rectangle's two corners into the
        // page makes the numbers independent of where the page stands on the screen.
        RECT r;
        ::GetWindowRect(::GetDlgItem(page, id), &r);
        ::MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
};
}  // namespace

// The third button of kind 14 is the OK control with another caption, so it ends the page with 3
// just as OK does in the other kinds.
TEST_F(MessagePage, Kind14ShowsThreeButtonsAndItsThirdAnswersOK) {
    std::string third;
    int result = Run(14, 4, {[&](HWND page) {
                         // While the page is open the dialog knows its kind and its address. Both
                         // are checked again after the run, when they must be back to -1 and null
                         // so that nothing reaches for a page that is gone.
                         EXPECT_EQ(14, dlg.m_nMessagePageKind);
                         EXPECT_NE(nullptr, dlg.m_pMessagePage);
                         for (int id : {IDC_MSG_OK, IDC_MSG_YES, IDC_MSG_NO})
                             EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(page, id))) << id;
                         // The three buttons stand 97 apart: 212, 309, 406.
                         EXPECT_EQ(212, Place(page, IDC_MSG_YES).left);
                         EXPECT_EQ(309, Place(page, IDC_MSG_NO).left);
                         EXPECT_EQ(406, Place(page, IDC_MSG_OK).left);
                         // Taken while the page is open, because the control no longer exists when
                         // the result is compared.
                         third = ControlText(page, IDC_MSG_OK);
                         EXPECT_EQ(MessageText(1, 276), ControlText(page, IDC_PAGE_LINE1));
                         EXPECT_EQ(29 + 18 * 13, Place(page, IDC_PAGE_LINE14).top);
                         ClickControl(page, IDC_MSG_OK);
                         return true;
                     }});
    EXPECT_EQ(3, result);
    EXPECT_EQ(MessageText(1, 182), third);
    EXPECT_EQ(nullptr, dlg.m_pMessagePage) << "cleared when the page is gone";
    EXPECT_EQ(-1, dlg.m_nMessagePageKind);
}

TEST_F(MessagePage, AnswersOfButtonsKeysTheCloseBoxAndTheForcedEnd) {
    // IsWindowVisible also needs the parents to be visible, so this holds only while the page
    // itself is shown.
    auto visible = [](HWND page, int id) { return ::IsWindowVisible(::GetDlgItem(page, id)) != FALSE; };
    EXPECT_EQ(1, Run(1, 0, {[&](HWND page) {
                  EXPECT_FALSE(visible(page, IDC_MSG_OK));
                  ClickControl(page, IDC_MSG_YES);
                  return true;
              }}));
    EXPECT_EQ(2, Run(1, 0, {[&](HWND page) {
                  ClickControl(page, IDC_MSG_NO);
                  return true;
              }}));
    // Esc does nothing: the page is still open for Yes a step later.
    EXPECT_EQ(1, Run(4, 0, {[&](HWND page) {
                                ::SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                                // Ends this step only. Had Esc closed the page, the Yes of the
                                // next step could not give the expected 1.
                                return true;
                            },
                            [&](HWND page) {
                                ClickControl(page, IDC_MSG_YES);
                                return true;
                            }}));
    // Enter acts on the focused button; the close box ends with 0.
    EXPECT_EQ(2, Run(4, 0, {[&](HWND page) {
                             ::SetFocus(::GetDlgItem(page, IDC_MSG_NO));
                             ::SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                             // The command sent is IDOK, yet the result must be 2: the page passes
                             // Enter on to the button that has the focus, here No.
                             return true;
                         }}));
    EXPECT_EQ(0, Run(2, 0, {[&](HWND page) {
                  EXPECT_TRUE(visible(page, IDC_MSG_OK));
                  EXPECT_FALSE(visible(page, IDC_MSG_YES));
                  ::SendMessageA(page, WM_CLOSE, 0, 0);
                  return true;
              }}));
    // The forced end gives 3, the same as a click on OK, so the caller cannot tell the two apart
    // by the result alone.
    EXPECT_EQ(3, Run(9, 0, {[&](HWND page) {
                  ::SendMessageA(page, WM_MESSAGEPAGE_END, 0, 0);
                  return true;
              }}));
}

TEST_F(MessagePage, Kind0ShowsItsCheckBoxInPlaceOfLine5AndKind9ItsAddresses) {
    Run(0, 0, {[&](HWND page) {
            EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(page, IDC_MSG_CHECK)));
            EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(page, IDC_PAGE_LINE5)));
            EXPECT_EQ(MessageText(1, 6), ControlText(page, IDC_MSG_CHECK));
            // Needed only to end the page; the answer is not looked at.
            ClickControl(page, IDC_MSG_NO);
            return true;
        }});
    dlg.m_arrTimeoutAddress = {"127.0.0.9"};
    dlg.m_arrFailedAddress = {"127.0.0.8"};
    dlg.m_arrPasswordInvalidAddress = {"127.0.0.8"};
    Run(9, 0, {[&](HWND page) {
            EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(page, IDC_MSG_CHECK)));
            EXPECT_EQ(MessageText(1, 267), ControlText(page, IDC_PAGE_LINE1));
            EXPECT_EQ("    127.0.0.9", ControlText(page, IDC_PAGE_LINE3));
            EXPECT_EQ("    127.0.0.8 " + MessageText(1, 403), ControlText(page, IDC_PAGE_LINE4));
            ClickControl(page, IDC_MSG_OK);
            return true;
        }});
}
