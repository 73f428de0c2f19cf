/*
 * Runs the wireless test through the callbacks it is given; a failed medium query counts as not
 * wireless, not as an error.
 */
#include "WirelessTest.h"

bool IsWirelessMedium(DWORD medium) { return medium == 1 || medium == 9; }

namespace {
int MediumAnswer(const WirelessSteps& steps) {
    DWORD medium = 0;
    return steps.queryMedium(&medium) && IsWirelessMedium(medium) ? 1 : 0;
}
}  // namespace

int WirelessAnswer(const WirelessSteps& steps) {
    if (steps.isEnabled() == 1) return MediumAnswer(steps);
    if (!steps.enable()) return -1;
    int answer = MediumAnswer(steps);
    if (!steps.disable()) return -1;
    return answer;
}
