// Stand-in for wlanapi.dll: records every call and answers from a script.
#include "../WlanStandIn.h"
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Exports Native Wi-Fi functions that touch no adapter; requests write their arguments to a text
// log and answer from g_state. A test obtains that state through StandIn_State, fills in result
// codes and data, runs the code under test, then reads back the log, the last profile and the
// counters. Answer raises outstanding and WlanFreeMemory lowers it, so a value other than 0 at the
// end shows memory that was not released; openHandles does the same for client handles.
static WlanStandInState g_state = [] {
    WlanStandInState s = {};
    // Zero would refuse the PHY with index 0, so "none" needs a value no real index reaches.
    s.refuseRadioAt = 0xFFFFFFFF;
    s.radioStateSize = sizeof(WLAN_RADIO_STATE);
    return s;
}();

// Hands out the live state, not a copy, so changes to the script take effect at the next call; the
// pointer is good only while the library stays loaded.
extern "C" __declspec(dllexport) WlanStandInState* StandIn_State() { return &g_state; }

static void Log(const char* fmt, ...) {
    char line[512];
    va_list args;
    va_start(args, fmt);
    vsnprintf(line, sizeof line, fmt, args);
    va_end(args);
    strncat(g_state.log, line, sizeof g_state.log - strlen(g_state.log) - 2);
    strcat(g_state.log, "\n");
}

// calloc leaves unscripted fields at zero, so a list that nobody fills reports no items.
static void* Answer(size_t size) {
    ++g_state.outstanding;
    return calloc(1, size);
}

// Keeps the first 32 bits only: a GUID beginning 0F1E2D3C is logged as 0F1E2D3C, a null pointer as
// zeros.
static unsigned long G(const GUID* g) { return g ? g->Data1 : 0; }

extern "C" {

// Succeeds whatever result says, so a scripted failure reaches the request that follows. Handles
// count up from 0x101 and are mere numbers, not pointers to anything.
DWORD WINAPI WlanOpenHandle(DWORD version, PVOID, PDWORD negotiated, PHANDLE handle) {
    Log("WlanOpenHandle version=%lu", version);
    *negotiated = 1;
    *handle = (HANDLE)(ULONG_PTR)(0x100 + ++g_state.opens);
    ++g_state.openHandles;
    return ERROR_SUCCESS;
}

DWORD WINAPI WlanCloseHandle(HANDLE, PVOID) {
    --g_state.openHandles;
    return ERROR_SUCCESS;
}

VOID WINAPI WlanFreeMemory(PVOID memory) {
    if (memory) --g_state.outstanding;
    free(memory);
}

DWORD WINAPI WlanConnect(HANDLE, const GUID* guid, const PWLAN_CONNECTION_PARAMETERS p, PVOID) {
    char bssid[16] = "none";
    if (p->pDesiredBssidList) {
        const DOT11_BSSID_LIST* l = p->pDesiredBssidList;
        // The list line logs how many BSSIDs were passed, but only the first is written out.
        const BYTE* b = l->BSSIDs[0];
        snprintf(bssid, sizeof bssid, "%02X%02X%02X%02X%02X%02X", b[0], b[1], b[2], b[3], b[4], b[5]);
        Log("BssidList type=%u rev=%u size=%u entries=%lu total=%lu", l->Header.Type, l->Header.Revision,
            l->Header.Size, l->uNumOfEntries, l->uTotalNumOfEntries);
    }
    // An SSID carries its own length and need not end in NUL, so the precision in %.*s limits what
    // is read.
    Log("WlanConnect guid=%08lX mode=%d profile=%ls ssid=%.*s len=%lu type=%d flags=%lu bssid=%s", G(guid),
        p->wlanConnectionMode, p->strProfile ? p->strProfile : L"(none)", (int)p->pDot11Ssid->uSSIDLength,
        (const char*)p->pDot11Ssid->ucSSID, p->pDot11Ssid->uSSIDLength, p->dot11BssType, p->dwFlags, bssid);
    return g_state.result;
}

DWORD WINAPI WlanDisconnect(HANDLE, const GUID* guid, PVOID) {
    Log("WlanDisconnect guid=%08lX", G(guid));
    return g_state.result;
}

DWORD WINAPI WlanDeleteProfile(HANDLE, const GUID* guid, LPCWSTR name, PVOID) {
    Log("WlanDeleteProfile guid=%08lX name=%ls", G(guid), name);
    return g_state.result;
}

DWORD WINAPI WlanSaveTemporaryProfile(HANDLE, const GUID* guid, LPCWSTR name, LPCWSTR security, DWORD flags,
                                      WINBOOL overwrite, PVOID) {
    Log("WlanSaveTemporaryProfile guid=%08lX name=%ls security=%s flags=%lu overwrite=%d", G(guid), name,
        security ? "set" : "none", flags, overwrite);
    return g_state.result;
}

DWORD WINAPI WlanSetProfile(HANDLE, const GUID* guid, DWORD flags, LPCWSTR xml, LPCWSTR security,
                            WINBOOL overwrite, PVOID, DWORD* reason) {
    Log("WlanSetProfile guid=%08lX flags=%lu security=%s overwrite=%d", G(guid), flags, security ? "set" : "none",
        overwrite);
    // Copies at most 8191 characters, so the last of the 8192 stays zero and ends the text;
    // wcsncpy also zero-fills behind a shorter profile, wiping the previous one.
    wcsncpy(g_state.profileXml, xml ? xml : L"", 8191);
    if (reason) *reason = 0;
    return g_state.result;
}

DWORD WINAPI WlanScan(HANDLE, const GUID* guid, const PDOT11_SSID ssid, const PWLAN_RAW_DATA ie, PVOID) {
    Log("WlanScan guid=%08lX ssid=%s ie=%s", G(guid), ssid ? "set" : "none", ie ? "set" : "none");
    return g_state.result;
}

// The list is allocated before result is considered, so a scripted failure still hands out memory
// that counts as outstanding.
DWORD WINAPI WlanEnumInterfaces(HANDLE, PVOID, PWLAN_INTERFACE_INFO_LIST* list) {
    Log("WlanEnumInterfaces");
    *list = (PWLAN_INTERFACE_INFO_LIST)Answer(sizeof(WLAN_INTERFACE_INFO_LIST));
    return g_state.result;
}

DWORD WINAPI WlanGetNetworkBssList(HANDLE, const GUID* guid, const PDOT11_SSID ssid, DOT11_BSS_TYPE type,
                                   WINBOOL security, PVOID, PWLAN_BSS_LIST* list) {
    Log("WlanGetNetworkBssList guid=%08lX ssid=%s type=%d", G(guid), ssid ? "set" : "none", type);
    (void)security;
    if (g_state.result != ERROR_SUCCESS) return g_state.result;
    // Room for one entry more than reported: bssCount 2 allocates 3. The count must not exceed 8,
    // the size of the scripted array.
    size_t size = offsetof(WLAN_BSS_LIST, wlanBssEntries) + sizeof(WLAN_BSS_ENTRY) * (g_state.bssCount + 1);
    PWLAN_BSS_LIST l = (PWLAN_BSS_LIST)Answer(size);
    l->dwTotalSize = (DWORD)size;
    l->dwNumberOfItems = g_state.bssCount;
    memcpy(l->wlanBssEntries, g_state.bss, sizeof(WLAN_BSS_ENTRY) * g_state.bssCount);
    *list = l;
    return ERROR_SUCCESS;
}

DWORD WINAPI WlanQueryInterface(HANDLE, const GUID* guid, WLAN_INTF_OPCODE code, PVOID, PDWORD size, PVOID* data,
                                PWLAN_OPCODE_VALUE_TYPE) {
    Log("WlanQueryInterface guid=%08lX opcode=%d", G(guid), code);
    // A separate code lets the query fail while other requests succeed; data and size are then not
    // written.
    if (g_state.queryResult != ERROR_SUCCESS) return g_state.queryResult;
    switch (code) {
    case wlan_intf_opcode_current_connection:
        *data = Answer(sizeof g_state.current);
        memcpy(*data, &g_state.current, sizeof g_state.current);
        *size = sizeof g_state.current;
        break;
    // radioStateSize changes only the reported size; the memory behind it is a full zeroed
    // WLAN_RADIO_STATE.
    case wlan_intf_opcode_radio_state:
        *data = Answer(sizeof(WLAN_RADIO_STATE));
        *size = g_state.radioStateSize;
        break;
    default:
        *data = Answer(4);
        *size = 4;
        break;
    }
    return ERROR_SUCCESS;
}

DWORD WINAPI WlanSetInterface(HANDLE, const GUID* guid, WLAN_INTF_OPCODE code, DWORD size, const PVOID data, PVOID) {
    const WLAN_PHY_RADIO_STATE* s = (const WLAN_PHY_RADIO_STATE*)data;
    Log("WlanSetInterface guid=%08lX opcode=%d size=%lu phy=%lu soft=%d", G(guid), code, size, s->dwPhyIndex,
        s->dot11SoftwareRadioState);
    // With refuseRadioAt 1 and three PHYs, index 1 gets ERROR_ACCESS_DENIED while 0 and 2 get
    // result.
    return s->dwPhyIndex == g_state.refuseRadioAt ? ERROR_ACCESS_DENIED : g_state.result;
}

DWORD WINAPI WlanGetInterfaceCapability(HANDLE, const GUID* guid, PVOID, PWLAN_INTERFACE_CAPABILITY* cap) {
    Log("WlanGetInterfaceCapability guid=%08lX", G(guid));
    *cap = (PWLAN_INTERFACE_CAPABILITY)Answer(sizeof(WLAN_INTERFACE_CAPABILITY));
    (*cap)->dwNumberOfSupportedPhys = g_state.phys;
    return g_state.result;
}

// The profile text is a single zero character, an empty string that still has to be freed.
DWORD WINAPI WlanGetProfile(HANDLE, const GUID* guid, LPCWSTR name, PVOID, LPWSTR* xml, DWORD* flags, PDWORD access) {
    Log("WlanGetProfile guid=%08lX name=%ls", G(guid), name);
    *xml = (LPWSTR)Answer(sizeof(wchar_t));
    if (flags) *flags = 0;
    if (access) *access = 0;
    return g_state.result;
}

DWORD WINAPI WlanGetProfileList(HANDLE, const GUID* guid, PVOID, PWLAN_PROFILE_INFO_LIST* list) {
    Log("WlanGetProfileList guid=%08lX", G(guid));
    *list = (PWLAN_PROFILE_INFO_LIST)Answer(sizeof(WLAN_PROFILE_INFO_LIST));
    return g_state.result;
}

DWORD WINAPI WlanGetAvailableNetworkList(HANDLE, const GUID* guid, DWORD flags, PVOID,
                                         PWLAN_AVAILABLE_NETWORK_LIST* list) {
    Log("WlanGetAvailableNetworkList guid=%08lX flags=%lu", G(guid), flags);
    *list = (PWLAN_AVAILABLE_NETWORK_LIST)Answer(sizeof(WLAN_AVAILABLE_NETWORK_LIST));
    return g_state.result;
}

}  // extern "C"
