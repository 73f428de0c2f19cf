// Test double of OC_NwAdapter. Script "OC_NwAdapter.ini":
//   [Cards] Count=n          cards 0..n-1; past them 259 (no more items)
//   [Card<i>] Description=, ServiceName= (absent: "Unknown"), Exist=, Enable=,
//             Wireless=, Status=, ConnectionName= (absent: no name)
//   [Results] EnableAdapter=, DisableAdapter=   (default 1)
#include "DoubleRecorder.h"
#include "AdapterRegistryInfo.h"
#include <cstdio>
#include <cstring>

#define OC_EXPORT extern "C"

namespace {
const char kLib[] = "OC_NwAdapter";
// Cursor of the card enumeration, shared by the First and Next functions: there is one for the
// whole loaded library, so two enumerations at a time would move each other on.
DWORD g_index = 0;

// Section of the card whose service name is key, or "".
std::string CardFor(const char* key) {
    // The first match wins. A card without a ServiceName line answers to the key "Unknown", and a
    // null key is compared as an empty text.
    int count = ScriptInt(kLib, "Cards", "Count", 0);
    for (int i = 0; i < count; ++i) {
        char section[32];
        std::snprintf(section, sizeof(section), "Card%d", i);
        if (ScriptText(kLib, section, "ServiceName", "Unknown") == (key ? key : "")) return section;
    }
    return std::string();
}

int CardInt(const char* key, const char* field) {
    std::string section = CardFor(key);
    // An unknown card and a known card without the field both give 0, so the number alone does not
    // tell them apart.
    return section.empty() ? 0 : ScriptInt(kLib, section.c_str(), field, 0);
}
}  // namespace

OC_EXPORT LONG WINAPI OC_GetNextAdapterRegistryInfo(stAdapterRegistryInfo* info) {
    // The cursor moves on even past the last card. With Count=2 the calls take the indexes 0, 1
    // and 2, the third gets ERROR_NO_MORE_ITEMS, and so does each later one until the enumeration
    // starts again.
    DWORD index = g_index++;
    RecordCall(kLib, "OC_GetNextAdapterRegistryInfo(%lu)", index);
    if ((int)index >= ScriptInt(kLib, "Cards", "Count", 0)) return ERROR_NO_MORE_ITEMS;
    char section[32];
    std::snprintf(section, sizeof(section), "Card%lu", index);
    // snprintf cuts a long scripted text to the field and keeps its terminator. At the end of the
    // list info is not touched.
    std::snprintf(info->szDescription, sizeof(info->szDescription), "%s",
                  ScriptText(kLib, section, "Description", "Unknown").c_str());
    std::snprintf(info->szTitle, sizeof(info->szTitle), "%s", ScriptText(kLib, section, "Title", "Unknown").c_str());
    std::snprintf(info->szServiceName, sizeof(info->szServiceName), "%s",
                  ScriptText(kLib, section, "ServiceName", "Unknown").c_str());
    return ERROR_SUCCESS;
}

OC_EXPORT LONG WINAPI OC_GetFirstAdapterRegistryInfo(stAdapterRegistryInfo* info) {
    RecordCall(kLib, "OC_GetFirstAdapterRegistryInfo");
    // The reset has to come before the call to Next, which reads card 0 and records itself, so
    // starting an enumeration leaves two lines in the record.
    g_index = 0;
    return OC_GetNextAdapterRegistryInfo(info);
}

OC_EXPORT int WINAPI OC_IsAdapterExist(const char* key) {
    RecordCall(kLib, "OC_IsAdapterExist(%s)", key);
    return CardInt(key, "Exist");
}

OC_EXPORT int WINAPI OC_IsAdapterWireless(const char* key) {
    RecordCall(kLib, "OC_IsAdapterWireless(%s)", key);
    return CardInt(key, "Wireless");
}

OC_EXPORT int WINAPI OC_IsAdapterEnable(const char* key) {
    RecordCall(kLib, "OC_IsAdapterEnable(%s)", key);
    return CardInt(key, "Enable");
}

OC_EXPORT BOOL WINAPI OC_GetAdapterConnectionName(const char* key, char* buffer, unsigned size) {
    RecordCall(kLib, "OC_GetAdapterConnectionName(%s,%u)", key, size);
    std::string section = CardFor(key);
    if (section.empty()) return FALSE;
    // The control character stands for a missing line. An empty name in the script is thus still a
    // name and returns TRUE, while no line at all returns FALSE.
    std::string name = ScriptText(kLib, section.c_str(), "ConnectionName", "\x01");
    if (name == "\x01") return FALSE;
    std::memcpy(buffer, name.c_str(), name.size() + 1 < size ? name.size() + 1 : size);
    return TRUE;
}

OC_EXPORT BOOL WINAPI OC_EnableAdapter(const char* key) {
    RecordCall(kLib, "OC_EnableAdapter(%s)", key);
    // Only the result is scripted: the card's Enable value stays as the ini has it, so
    // OC_IsAdapterEnable gives the same answer before and after.
    return ScriptInt(kLib, "Results", "EnableAdapter", 1);
}

OC_EXPORT BOOL WINAPI OC_DisableAdapter(const char* key) {
    RecordCall(kLib, "OC_DisableAdapter(%s)", key);
    return ScriptInt(kLib, "Results", "DisableAdapter", 1);
}

OC_EXPORT int WINAPI OC_GetAdapterStatus(const char* key) {
    RecordCall(kLib, "OC_GetAdapterStatus(%s)", key);
    return CardInt(key, "Status");
}

OC_EXPORT BOOL WINAPI OC_GetNetworkSettings(const char* key, DWORD* address, DWORD* mask) {
    RecordCall(kLib, "OC_GetNetworkSettings(%s)", key);
    *address = 0;
    *mask = 0;
    // Fixed answer, not scripted: both outputs are cleared and the call fails for each adapter.
    return FALSE;
}
