#pragma once
#include <windows.h>
#include <functional>

// Physical medium values that mean wireless: wireless LAN (1) and native 802.11 (9).
bool IsWirelessMedium(DWORD medium);

// The steps of the wireless test of one adapter.
struct WirelessSteps {
    std::function<int()> isEnabled;           // 1 enabled
    std::function<bool(DWORD*)> queryMedium;  // the physical medium, false when the query fails
    std::function<bool()> enable, disable;
};

// 1 wireless, 0 not; a disabled adapter is enabled for the test and disabled
// again, and -1 comes back when either change fails.
int WirelessAnswer(const WirelessSteps& steps);
