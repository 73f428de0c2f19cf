#pragma once
// The scripted access-point list of the wireless doubles: section [APList]
// Count=n, then one section [APk] per entry with SSID, BSSID (12 hex digits)
// and Infrastructure. The list comes from the process heap, as the libraries
// hand theirs over.
#include "../../libs/OC_WLANdll/APInfo.h"

stAPInfo* ScriptedAPList(const char* library, int* count);
