/*
 * Lets the dialog call the shared resolution rule as a member; the arguments pass through
 * unchanged and in order.
 */
#include "../app/Orbicast5Dlg.h"
#include "ResolutionRules.h"

int COrbicast5Dlg::IsResolutionCompatible(int refSwitcherResolution, int refWidth, int refHeight, int refCode,
                                          int code, int width, int height) {
    return ResolutionCompatible(refSwitcherResolution, refWidth, refHeight, refCode, code, width, height);
}
