// The two classifications of the switcher flags that give message pages
// their detail: the targets' common flag and the mix of connected and new.
#include "app/Orbicast5Dlg.h"
#include <gtest/gtest.h>
#include <vector>

namespace {
// Only bSwitcher is set; the value-initialised rest stays zero, so a result can depend on nothing
// but the flags and their number.
void Fill(CTargetList& list, const std::vector<int>& flags) {
    list.RemoveAll();
    for (int flag : flags) {
        stConnectIpData t{};
        t.bSwitcher = flag;
        list.Add(t);
    }
}
}  // namespace

// A lone target's flag comes back as its low byte, whatever it is: 2 stays 2 and 0x102 gives 2.
// Several targets must be all 0 or all 1, so {2, 2} gives 255 although they agree.
TEST(SwitcherFlags, TheTargetsCommonFlagIs255WhenNoneOrMixedOrNeither0Nor1) {
    struct Case {
        std::vector<int> targets;
        int flag;
    } cases[] = {
        {{}, 255},     {{0}, 0},       {{1}, 1},       {{2}, 2},          {{0x102}, 2}, {{0, 0, 0}, 0},
        {{1, 1}, 1},   {{0, 1}, 255},  {{1, 0, 1}, 255}, {{2, 2}, 255},   {{1, 2}, 255},
    };
    COrbicast5Dlg dlg;
    for (const Case& c : cases) {
        Fill(dlg.m_arrConnectTarget, c.targets);
        EXPECT_EQ(c.flag, (int)dlg.GetTargetsSwitcherFlag()) << ::testing::PrintToString(c.targets);
    }
}

// The kinds run as three times the connected side plus the new side, each 0, 1 or 2 for both: {1}
// against {0, 1} is 3 + 2 = 5. Both against both, and an empty side, give -1.
TEST(SwitcherFlags, TheMixKindNamesWhatIsConnectedAgainstWhatIsNew) {
    struct Case {
        std::vector<int> connected, fresh;
        int kind;
    } cases[] = {
        {{0}, {0}, 0},         {{0, 0}, {1}, 1},     {{0}, {1, 0}, 2},    {{1}, {0}, 3},      {{1}, {1, 1}, 4},
        {{1}, {0, 1}, 5},      {{0, 1}, {0}, 6},     {{1, 0}, {1}, 7},    {{0, 1}, {0, 1}, -1},
        {{}, {0}, -1},         {{}, {1}, -1},        {{0}, {}, -1},       {{1}, {}, -1},
        // A flag other than 0 or 1 counts as both.
        {{0}, {5}, 2},         {{3}, {0}, 6},        {{3}, {3}, -1},
    };
    COrbicast5Dlg dlg;
    for (const Case& c : cases) {
        Fill(dlg.m_arrConnectedTarget, c.connected);
        Fill(dlg.m_arrConnectTarget, c.fresh);
        EXPECT_EQ(c.kind, (int)dlg.GetSwitcherMixKind())
            << ::testing::PrintToString(c.connected) << " " << ::testing::PrintToString(c.fresh);
    }
}
