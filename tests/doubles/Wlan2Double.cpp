// Test double of OC_WLANdll2: records every call the program makes with its
// arguments; answers come from "OC_WLANdll2.ini". The profile file handed to
// OC_WLAN_SetProfile is copied to "OC_WLANdll2.profile" byte for byte.
#include "APListScript.h"
#include "DoubleRecorder.h"
#include <cstring>

namespace {
const char* kLib = "OC_WLANdll2";

void CopyProfile(const char* path) {
    char dir[MAX_PATH] = {0};
    ::GetCurrentDirectoryA(MAX_PATH, dir);
    // One fixed name, and FALSE lets CopyFileA overwrite, so the copy is that of the latest
    // SetProfile call.
    std::string copy = std::string(dir) + "\\OC_WLANdll2.profile";
    ::CopyFileA(path, copy.c_str(), FALSE);
}
}  // namespace

extern "C" {
int WINAPI OC_WLAN_Connect(const char* guid, const char* ssid, int type, const char* profile, const char* bssid) {
    // The bars keep the five arguments apart, so an empty one still shows as two bars side by
    // side.
    RecordCall(kLib, "Connect %s|%s|%d|%s|%s", guid, ssid, type, profile, bssid);
    return ScriptInt(kLib, "Connect", "Result", 1);
}
int WINAPI OC_WLAN_DeleteProfile(const char* guid, const char* profile) {
    RecordCall(kLib, "DeleteProfile %s|%s", guid, profile);
    // Success is fixed here, with no script key to make it fail.
    return 1;
}
int WINAPI OC_WLAN_Disconect(const char* guid) {
    RecordCall(kLib, "Disconect %s", guid);
    return 1;
}
// Leaves no line in the record, like the other one-line functions below, so a test cannot see from
// the .calls file that one of them was called.
int WINAPI OC_WLAN_Discover(const char*, const char*, int, int) { return 0; }
void WINAPI OC_WLAN_EnumInterface() {}
int WINAPI OC_WLAN_GetBssList(const char* guid, stAPInfo** list, DWORD* count) {
    RecordCall(kLib, "GetBssList %s", guid);
    int n = 0;
    *list = ScriptedAPList(kLib, &n);
    *count = (DWORD)n;
    // The list and its count are already handed over when the result is read, so a scripted
    // failure still gives the caller a heap block.
    return ScriptInt(kLib, "APList", "Result", 1);
}
void WINAPI OC_WLAN_GetDriverStatistics(const char*) {}
void WINAPI OC_WLAN_GetInterfaceCapability(const char*) {}
void WINAPI OC_WLAN_GetProfile(const char*, const char*) {}
void WINAPI OC_WLAN_GetProfileList(const char*) {}
int WINAPI OC_WLAN_GetSSID(const char* guid, char* ssid, int* length, int* infrastructure, int* securityEnabled,
                           int* authentication, int* cipher) {
    RecordCall(kLib, "GetSSID %s", guid);
    // On a scripted failure the call returns before any output is written.
    if (!ScriptInt(kLib, "Current", "Result", 1)) return 0;
    std::string text = ScriptText(kLib, "Current", "SSID", "");
    // An SSID has at most 32 bytes. It is copied without a terminator, so only length says where
    // it ends: a scripted text of 40 characters gives 32 bytes and a length of 32.
    size_t n = text.size() < 32 ? text.size() : 32;
    std::memcpy(ssid, text.data(), n);
    *length = (int)n;
    *infrastructure = ScriptInt(kLib, "Current", "Infrastructure", 1);
    *securityEnabled = ScriptInt(kLib, "Current", "Security", 0);
    *authentication = 0;
    *cipher = 0;
    return 1;
}
void WINAPI OC_WLAN_GetVisibleNetworkList(const char*) {}
void WINAPI OC_WLAN_QueryInterface(const char*) {}
int WINAPI OC_WLAN_SaveTemporaryProfile(const char*, const char*) { return 0; }
int WINAPI OC_WLAN_Scan(const char*) { return 0; }
int WINAPI OC_WLAN_SetProfile(const char* guid, const char* path) {
    RecordCall(kLib, "SetProfile %s", guid);
    // The copy is made during the call, so a test can still compare the profile when the caller
    // has since deleted its file.
    CopyProfile(path);
    return ScriptInt(kLib, "SetProfile", "Result", 1);
}
void WINAPI OC_WLAN_SetRadioState(const char*, int) {}
}
