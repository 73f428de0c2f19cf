#pragma once
// Rules of the screen-mode bar and the panels that need no window.
#include "../framework/WinHeaders.h"
#include <string>
#include <vector>

// The state icon's picture for the four occupied-quadrant bits.
UINT ModeStatePicture(unsigned state);

// What a mode button of the screen-mode bar does, by the play state, the
// requested split and the button's split (mode 1 position 1, or 4 and n).
enum ModeBarAction {
    kModeBarNothing,
    kModeBarStart,            // press Start with the request as it is
    kModeBarChangeAndStart,   // keep the request as the active one, take the button's, press Start
    kModeBarResumeChangeStart // the same, with Pause pressed first (paused)
};
ModeBarAction ModeBarActionOf(int playState, int requestedMode, int requestedPosition, int buttonMode,
                              int buttonPosition);

// Places of the bar's controls (x of the whole-image button, quadrants 1 to 4,
// separator and state icon), left to right or right to left.
struct ModeBarPlaces {
    int whole, quad[4], separator, icon;
};
ModeBarPlaces ModeBarPlacesOf(bool leftToRight);

// Addresses in natural order (StrCmpLogicalW): each one goes in front of the
// first sorted one that compares greater, else at the end.
std::vector<std::string> NaturalOrder(const std::vector<std::string>& addresses);
// The shell's logical comparison of two ANSI texts (at most 255 characters).
int LogicalCompare(const std::string& a, const std::string& b);
// A column's next sort order: 1 becomes 2, anything else 1.
inline int NextSortOrder(int order) { return order == 1 ? 2 : 1; }
