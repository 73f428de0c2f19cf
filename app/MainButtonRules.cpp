/*
 * Pure rules behind the main buttons: they turn modes, sessions and connected targets into codes,
 * picture ids and texts, without touching a window or any shared state. The caller passes in
 * copies or members and applies the results.
 */
#include "MainButtonRules.h"

int DisplayCodeOf(int mode, int position) {
    if (mode == 1) return 1;
    // Mode 4, position 2 gives code 5. A position outside 1 to 4 falls through to 0, which callers
    // take as nothing to send.
    if (mode == 4 && position >= 1 && position <= 4) return 3 + position;
    return 0;
}

std::string JoinedSessionAddresses(const std::vector<stSessionInfo>& sessions) {
    const size_t limit = 255;
    std::string list;
    for (const stSessionInfo& s : sessions) {
        std::string address(s.szAddress, strnlen(s.szAddress, sizeof(s.szAddress)));
        // Counts the separator before adding it. Seventeen addresses of 14 characters make 254
        // with their 16 separators; the next one would pass 255, so the loop stops and later
        // addresses are left out too, even shorter ones.
        size_t grown = list.size() + (list.empty() ? 0 : 1) + address.size();
        if (grown > limit) break;
        if (!list.empty()) list += ';';
        list += address;
    }
    return list;
}

SwitcherMix SwitcherMixOf(const std::vector<stConnectIpData>& targets) {
    // Must come first: with no targets both flags below would stay true and the result would be
    // kAllPlain.
    if (targets.empty()) return kNoTarget;
    bool allPlain = true, allSwitcher = true;
    for (const stConnectIpData& t : targets) {
        allPlain = allPlain && t.bSwitcher == 0;
        // A flag other than 0 or 1 fails both tests and gives kMixedSwitcher.
        allSwitcher = allSwitcher && t.bSwitcher == 1;
    }
    return allPlain ? kAllPlain : allSwitcher ? kAllSwitcher : kMixedSwitcher;
}

bool IsModelWithoutModerator(int modelType) {
    for (int m : {0x3CA, 0x409, 0x40A, 0x40C9, 0x40CA, 0x40CB, 0x40CC})
        if (modelType == m) return true;
    return false;
}

const ButtonPictures kStartIdlePictures = {104, 105, 106, 107};
const ButtonPictures kStartSendingPictures = {108, 109, 110, 111};
const ButtonPictures kPausePictures = {112, 113, 114, 115};
const ButtonPictures kModeMultiPictures = {293, 294, 291, 292};

// Writes *out only when it returns true, so the caller must not use it after false.
bool ModePicturesOf(int mode, int position, ButtonPictures* out) {
    static const ButtonPictures quadrant[4] = {
        {124, 125, 126, 127}, {156, 157, 158, 159}, {168, 169, 170, 171}, {176, 177, 178, 179}};
    if (mode == 1 && position == 1) {
        *out = {116, 117, 118, 119};
        return true;
    }
    if (mode == 4 && position >= 1 && position <= 4) {
        *out = quadrant[position - 1];
        return true;
    }
    return false;
}

UINT IndicatorNameLabel(const std::vector<stConnectIpData>& targets) {
    if (targets.size() == 1 && targets[0].bSwitcher == 0) return 207;
    if (targets.size() == 1 && targets[0].bSwitcher == 1) return 208;
    // Also the label for no target and for several.
    return 206;
}

std::string IndicatorLines(const std::string& nameLabel, const std::string& name, const std::string& addressLabel,
                           const std::string& address, const std::string& modeLabel, const std::string& mode) {
    return nameLabel + name + "\r\n" + addressLabel + address + "\r\n" + modeLabel + mode;
}

std::string ModeratorLineValue(const std::string& user, const std::string& address) {
    // An unknown user leaves the address without brackets.
    return user.empty() ? address : user + " (" + address + ")";
}
