// Test double of OC_Firewall. Script "OC_Firewall.ini", section [Firewall]:
//   IsOnResult=, On=, AppIsEnabledResult=, Enabled=, AddAppResult=, DeleteAppResult=
// (results default to 1, On to 1, Enabled to 0).
#include "DoubleRecorder.h"

#define OC_EXPORT extern "C"

namespace {
const char kLib[] = "OC_Firewall";
// Reads the script at each call, so an answer changed in the ini between two calls takes effect.
int Script(const char* key, int defaultValue) { return ScriptInt(kLib, "Firewall", key, defaultValue); }
}  // namespace

OC_EXPORT BOOL WINAPI OC_WindowsFirewallIsOn(int* on) {
    RecordCall(kLib, "OC_WindowsFirewallIsOn");
    // A scripted failure returns before on is written, so the caller's variable keeps the value it
    // had.
    if (!Script("IsOnResult", 1)) return FALSE;
    *on = Script("On", 1);
    return TRUE;
}

OC_EXPORT BOOL WINAPI OC_WindowsFirewallAddApp(const char* path, const char* name) {
    // Recorded before the result is looked up, so a call scripted to fail leaves its line too.
    RecordCall(kLib, "OC_WindowsFirewallAddApp(%s,%s)", path, name);
    return Script("AddAppResult", 1);
}

OC_EXPORT BOOL WINAPI OC_WindowsFirewallDeleteApp(const char* path) {
    RecordCall(kLib, "OC_WindowsFirewallDeleteApp(%s)", path);
    return Script("DeleteAppResult", 1);
}

OC_EXPORT BOOL WINAPI OC_WindowsFirewallAppIsEnabled(const char* path, int* enabled) {
    RecordCall(kLib, "OC_WindowsFirewallAppIsEnabled(%s)", path);
    // Here too a failed query leaves the output alone; "Enabled=0" with a result of 1 is a query
    // that succeeds and reports a disabled program.
    if (!Script("AppIsEnabledResult", 1)) return FALSE;
    *enabled = Script("Enabled", 0);
    return TRUE;
}
