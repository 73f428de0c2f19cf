/*
 * Turns the scripted entries of the named library into one zeroed process-heap array, which passes
 * to the caller together with its length.
 */
#include "APListScript.h"
#include "DoubleRecorder.h"
#include <cstdio>
#include <cstring>

stAPInfo* ScriptedAPList(const char* library, int* count) {
    int n = ScriptInt(library, "APList", "Count", 0);
    if (n < 0) n = 0;
    // With no entries one element is still allocated, so an empty list has a real block and a
    // count of 0.
    stAPInfo* list = (stAPInfo*)::HeapAlloc(::GetProcessHeap(), HEAP_ZERO_MEMORY, (n ? n : 1) * sizeof(stAPInfo));
    for (int i = 0; list && i < n; ++i) {
        char section[16];
        std::snprintf(section, sizeof(section), "AP%d", i);
        std::string ssid = ScriptText(library, section, "SSID", "");
        std::strncpy(list[i].SSID, ssid.c_str(), 32);
        std::string bssid = ScriptText(library, section, "BSSID", "000000000000");
        // Each pair of digits gives one byte: b=1 reads from offset 2. A text under 12 characters
        // leaves the zeros.
        for (int b = 0; b < 6 && bssid.size() >= 12; ++b) {
            unsigned v = 0;
            std::sscanf(bssid.c_str() + 2 * b, "%2x", &v);
            list[i].BSSID[b] = (BYTE)v;
        }
        list[i].infrastructure = ScriptInt(library, section, "Infrastructure", 1);
    }
    *count = list ? n : 0;
    return list;
}
