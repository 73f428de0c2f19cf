// Test double of OC_WLANdll for the program's start and exit: records when it
// is attached and when it is freed (as against unloaded at process end).
#include "DoubleRecorder.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH) RecordCall("OC_WLANdll", "attach");
    if (reason == DLL_PROCESS_DETACH) RecordCall("OC_WLANdll", reserved ? "detach at process end" : "freed");
    return TRUE;
}
