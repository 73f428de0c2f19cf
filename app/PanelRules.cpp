/*
 * Works out the mode bar's picture, button action and layout and the order of addresses from the
 * arguments alone, keeping no state between calls.
 */
#include "PanelRules.h"
#include <shlwapi.h>

// The four bits index the table directly: state 5 (bits 0 and 2) gives 231, while 16 and above
// give 206.
UINT ModeStatePicture(unsigned state) {
    static const UINT kPictures[16] = {207, 211, 215, 227, 219, 231, 239, 251,
                                       223, 235, 243, 255, 247, 259, 270, 263};
    return state < 16 ? kPictures[state] : 206;
}

ModeBarAction ModeBarActionOf(int playState, int requestedMode, int requestedPosition, int buttonMode,
                              int buttonPosition) {
    if (playState == 0) return kModeBarChangeAndStart;
    if (playState != 1 && playState != 2) return kModeBarNothing;
    const ModeBarAction change = playState == 2 ? kModeBarResumeChangeStart : kModeBarChangeAndStart;
    // A mode 1 button acts on a request that is mode 1 position 1 (plain Start) or mode 4
    // (change); other requests do nothing.
    if (buttonMode == 1) {
        if (requestedMode == 1) return requestedPosition == 1 ? kModeBarStart : kModeBarNothing;
        if (requestedMode != 4) return kModeBarNothing;
        return change;
    }
    // With play state 1, request 4/2 and button 4/2 just start, while button 4/3 changes first.
    if (requestedMode == buttonMode && requestedPosition == buttonPosition) return kModeBarStart;
    return change;
}

ModeBarPlaces ModeBarPlacesOf(bool leftToRight) {
    if (leftToRight) return {1, {33, 65, 97, 129}, 161, 163};
    return {163, {131, 99, 67, 35}, 33, 1};
}

namespace {
std::wstring Wide(const std::string& text) {
    // Cutting at 255 bytes leaves room in buf for the terminator.
    wchar_t buf[256] = {0};
    ::MultiByteToWideChar(CP_ACP, 0, text.substr(0, 255).c_str(), -1, buf, 256);
    return buf;
}
}  // namespace

int LogicalCompare(const std::string& a, const std::string& b) {
    return ::StrCmpLogicalW(Wide(a).c_str(), Wide(b).c_str());
}

std::vector<std::string> NaturalOrder(const std::vector<std::string>& addresses) {
    std::vector<std::string> sorted;
    for (const std::string& a : addresses) {
        auto at = sorted.begin();
        while (at != sorted.end() && LogicalCompare(*at, a) <= 0) ++at;
        sorted.insert(at, a);
    }
    return sorted;
}
