#pragma once
// The main buttons' rules that need no window: display codes, the joined
// session list, the kind of the connected projectors, picture sets.
#include "../link/ConnectIpData.h"
#include "../link/SessionInfo.h"
#include <windows.h>
#include <string>
#include <vector>

// Display code of a requested split: 1 whole image, 4 to 7 quadrant 1 to 4, 0 none.
int DisplayCodeOf(int mode, int position);

// Session addresses in order joined by ";", at most 255 characters (an
// address that no longer fits whole is left out).
std::string JoinedSessionAddresses(const std::vector<stSessionInfo>& sessions);

// The switcher flags of the connected targets.
enum SwitcherMix { kNoTarget, kAllPlain, kAllSwitcher, kMixedSwitcher };
SwitcherMix SwitcherMixOf(const std::vector<stConnectIpData>& targets);

// Models that offer no moderator mode.
bool IsModelWithoutModerator(int modelType);

// Bitmap ids of a button look: normal, hover, pressed, disabled.
struct ButtonPictures {
    UINT normal, hover, pressed, disabled;
};
// The Mode button's set for a split; false for a split without one.
bool ModePicturesOf(int mode, int position, ButtonPictures* out);
extern const ButtonPictures kStartIdlePictures, kStartSendingPictures, kPausePictures, kModeMultiPictures;

// Catalog text that opens the indicator's first line for these connected targets.
UINT IndicatorNameLabel(const std::vector<stConnectIpData>& targets);
// The indicator's lines joined by CR LF: the label texts already looked up.
std::string IndicatorLines(const std::string& nameLabel, const std::string& name, const std::string& addressLabel,
                           const std::string& address, const std::string& modeLabel, const std::string& mode);
// The moderator line's value: "user (address)" or the address alone.
std::string ModeratorLineValue(const std::string& user, const std::string& address);
