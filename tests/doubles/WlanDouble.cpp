// Test double of OC_WLANdll: records when it is attached and when it is freed
// (as against unloaded at process end), and every call with its arguments;
// answers come from "OC_WLANdll.ini".
#include "APListScript.h"
#include "DoubleRecorder.h"
#include <cstring>

namespace {
const char* kLib = "OC_WLANdll";
}

extern "C" {
BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH) RecordCall(kLib, "attach");
    // Windows passes a null reserved when FreeLibrary unloads the library and a non-null one when
    // the process is ending. That is how the record tells a caller that frees the library from one
    // that just exits.
    if (reason == DLL_PROCESS_DETACH) RecordCall(kLib, reserved ? "detach at process end" : "freed");
    return TRUE;
}

int WINAPI OC_WLANdll_Connect(const char* adapter, const char* ssid, int type, int security, const char* key,
                              const char* bssid) {
    // The arguments are written in the order of the parameters, type before security, with bars
    // between them so that empty texts stay visible.
    RecordCall(kLib, "Connect %s|%s|%d|%d|%s|%s", adapter, ssid, type, security, key, bssid);
    return ScriptInt(kLib, "Connect", "Result", 1);
}
int WINAPI OC_WLANdll_Disconnect() {
    // Disconnect, Exit and Init have a fixed success. What a test gets from them is the place of
    // their lines among the others, such as Init before the first Connect.
    RecordCall(kLib, "Disconnect");
    return 1;
}
int WINAPI OC_WLANdll_Exit() {
    RecordCall(kLib, "Exit");
    return 1;
}
int WINAPI OC_WLANdll_Init() {
    RecordCall(kLib, "Init");
    return 1;
}
int WINAPI OC_WLANdll_GetAPList(const char* adapter, stAPInfo** list, int* count) {
    RecordCall(kLib, "GetAPList %s", adapter);
    *list = ScriptedAPList(kLib, count);
    // As the result is read last, list and count are filled even when the script makes the call
    // fail.
    return ScriptInt(kLib, "APList", "Result", 1);
}
int WINAPI OC_WLANdll_GetAuthenticationMode(const char* adapter, int* mode) {
    RecordCall(kLib, "GetAuthenticationMode %s", adapter);
    *mode = ScriptInt(kLib, "Current", "Authentication", 0);
    // The query itself cannot be made to fail; without a script line the mode is 0.
    return 1;
}
int WINAPI OC_WLANdll_GetEncryptionStatus(const char* adapter, int* status) {
    RecordCall(kLib, "GetEncryptionStatus %s", adapter);
    *status = ScriptInt(kLib, "Current", "Encryption", 0);
    return 1;
}
int WINAPI OC_WLANdll_GetInfrastructureMode(const char* adapter, int* mode) {
    RecordCall(kLib, "GetInfrastructureMode %s", adapter);
    *mode = ScriptInt(kLib, "Current", "Infrastructure", 1);
    return 1;
}
int WINAPI OC_WLANdll_GetSSID(const char* adapter, char* ssid, int* length) {
    RecordCall(kLib, "GetSSID %s", adapter);
    std::string text = ScriptText(kLib, "Current", "SSID", "");
    // Up to 32 bytes go out without a terminator, and length carries the same limit. Both are
    // written before the result is read, so a failed call fills them as well.
    std::memcpy(ssid, text.data(), text.size() < 32 ? text.size() : 32);
    *length = (int)(text.size() < 32 ? text.size() : 32);
    return ScriptInt(kLib, "Current", "Result", 1);
}
int WINAPI OC_WLANdll_GetServiceStatus(const char* name) {
    RecordCall(kLib, "GetServiceStatus %s", name);
    // The service name is itself the key in [Services]: a line "name=4" answers 4 for that
    // service, and one that is not listed gives 0.
    return ScriptInt(kLib, "Services", name, 0);
}
// Starting or stopping only leaves a line. GetServiceStatus goes on answering from the ini, so a
// caller polling for a change sees one only if the script file changes.
void WINAPI OC_WLANdll_StartService(const char* name) { RecordCall(kLib, "StartService %s", name); }
void WINAPI OC_WLANdll_StopService(const char* name) { RecordCall(kLib, "StopService %s", name); }
}
