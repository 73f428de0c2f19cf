/*
 * Fills the dialog's adapter table and tests or switches single adapters through the exports of
 * OC_NwAdapter.dll, with a new library object for each operation. GetNetworkAdapterInfo walks the
 * library's registry list and stores each adapter's key, the name by which the exports are then
 * asked about it. IsAdapterConnected takes the key from the current table entry, while the enable
 * and disable calls get it from their caller. A missing export counts as a failed answer
 * throughout.
 */
#include "AdapterTable.h"
#include "ScopedLibrary.h"
#include "../app/Orbicast5Dlg.h"
#include "../libs/OC_NwAdapter/AdapterRegistryInfo.h"
#include <cstdio>
#include <cstring>

void GuidTextFromKey(const char* key, char* out, size_t size) {
    if (!out || size == 0) return;
    out[0] = '\0';
    if (!key) return;
    const char* open = std::strchr(key, '{');
    const char* close = std::strchr(key, '}');
    size_t length = std::strlen(key);
    if (!open || !close || length <= 2) return;
    // The key's length less its two braces, from after the "{", within the key.
    size_t start = (size_t)(open - key) + 1;
    // For "{AB-12}" the length is 7, start is 1 and count is 5, which gives AB-12.
    size_t count = length - 2;
    // Keeps the copy inside the key when the brace comes later: at index 2 of a 6-character key
    // start is 3, and count drops from 4 to 3.
    if (start + count > length) count = length - start;
    if (count >= size) count = size - 1;
    std::memcpy(out, key + start, count);
    out[count] = '\0';
}

namespace {
typedef LONG(WINAPI* RegistryInfoFn)(stAdapterRegistryInfo*);
typedef int(WINAPI* AdapterTestFn)(const char*);
typedef BOOL(WINAPI* ConnectionNameFn)(const char*, char*, unsigned);

// OC_NwAdapter for one operation.
class CNwAdapterLibrary : public CScopedLibrary {
public:
    CNwAdapterLibrary() : CScopedLibrary("OC_NwAdapter.dll") {}
    // One adapter test by key: the export's answer, 0 when it is missing.
    int Test(const char* name, const char* key) const {
        AdapterTestFn fn = Bind<AdapterTestFn>(name);
        return fn ? fn(key) : 0;
    }
};

void CopyText(char* out, size_t size, const char* text) {
    // Goes through "%s" so that a percent sign in an adapter name is not read as a format. Text
    // that is too long is cut and still terminated.
    std::snprintf(out, size, "%s", text);
}
}  // namespace

void COrbicast5Dlg::GetNetworkAdapterInfo() {
    if (m_bLogEnabled) WriteLog("Function : COrbicast5Dlg::GetNetworkAdapterInfo", 255, this);
    m_nAdapterCount = 0;
    std::memset(m_AdapterInfo, 0, sizeof(m_AdapterInfo));

    CNwAdapterLibrary lib;
    RegistryInfoFn first = lib.Bind<RegistryInfoFn>("OC_GetFirstAdapterRegistryInfo");
    RegistryInfoFn next = lib.Bind<RegistryInfoFn>("OC_GetNextAdapterRegistryInfo");
    AdapterTestFn exist = lib.Bind<AdapterTestFn>("OC_IsAdapterExist");
    AdapterTestFn enable = lib.Bind<AdapterTestFn>("OC_IsAdapterEnable");
    AdapterTestFn wireless = lib.Bind<AdapterTestFn>("OC_IsAdapterWireless");
    ConnectionNameFn connectionName = lib.Bind<ConnectionNameFn>("OC_GetAdapterConnectionName");
    if (!first) return;  // no library, or no list: an empty table

    // A missing export counts as a failed call: the list ends, a test gives 0.
    stAdapterRegistryInfo record;
    std::memset(&record, 0, sizeof(record));
    const WORD capacity = sizeof(m_AdapterInfo) / sizeof(m_AdapterInfo[0]);
    // The capacity test comes before the body takes a slot, so a record fetched when the table is
    // full is dropped.
    for (LONG rc = first(&record); rc == 0 && m_nAdapterCount < capacity;
         rc = next ? next(&record) : ERROR_PROC_NOT_FOUND) {
        // The library fills whole fields; keep them terminated all the same.
        record.szDescription[sizeof(record.szDescription) - 1] = '\0';
        record.szServiceName[sizeof(record.szServiceName) - 1] = '\0';
        stAdapterInfo& entry = m_AdapterInfo[m_nAdapterCount++];
        CopyText(entry.szDescription, sizeof(entry.szDescription), record.szDescription);
        CopyText(entry.szKey, sizeof(entry.szKey), record.szServiceName);
        GuidTextFromKey(entry.szKey, entry.szGuid, sizeof(entry.szGuid));
        // The adapter keeps its place in the table and counts in m_nAdapterCount, but its flags
        // stay 0 and its connection name empty from the memset above.
        if (!exist || exist(entry.szKey) != 1) continue;
        entry.bExist = 1;
        if (enable && enable(entry.szKey) == 1) entry.bEnable = 1;
        if (wireless && wireless(entry.szKey) == 1) entry.bWireless = 1;
        char name[261] = {0};  // one more than the library may fill, for the terminator
        if (connectionName && connectionName(entry.szKey, name, 260)) CopyText(entry.szConnectionName, sizeof(entry.szConnectionName), name);
    }
}

BOOL COrbicast5Dlg::IsAdapterConnected() {
    BOOL result = 0;
    // An index past the table counts as not connected, and no library is loaded for it.
    if (m_nCurrentAdapter < sizeof(m_AdapterInfo) / sizeof(m_AdapterInfo[0])) {
        CNwAdapterLibrary lib;
        result = lib.Test("OC_GetAdapterStatus", m_AdapterInfo[m_nCurrentAdapter].szKey) == 1;
    }
    if (m_bLogEnabled) {
        char line[128];
        std::snprintf(line, sizeof(line), "Function : COrbicast5Dlg::IsAdapterConnected, bResult=%d", result);
        WriteLog(line, 255, this);
    }
    return result;
}

namespace {
// One adapter operation by key with its trace line.
BOOL AdapterCall(COrbicast5Dlg* dlg, const char* exportName, const char* key, const char* traceFormat, bool exactlyOne) {
    CNwAdapterLibrary lib;
    int answer = key ? lib.Test(exportName, key) : 0;
    // Tests accept only the answer 1, while operations accept any nonzero one: an answer of 2 is
    // TRUE for EnableAdapter but FALSE for IsAdapterEnable.
    BOOL result = exactlyOne ? (answer == 1) : (answer != 0);
    if (dlg->m_bLogEnabled) {
        char line[400];
        // traceFormat must hold one %s and then one %d, for the key and the result. A null key is
        // never passed to the library and is logged as empty text.
        std::snprintf(line, sizeof(line), traceFormat, key ? key : "", result);
        COrbicast5Dlg::WriteLog(line, 255, dlg);
    }
    return result;
}
}  // namespace

BOOL COrbicast5Dlg::EnableAdapter(const char* key) {
    return AdapterCall(this, "OC_EnableAdapter", key, "Function : COrbicast5Dlg::EnableAdapter(%s), bResult=%d", false);
}

BOOL COrbicast5Dlg::DisableAdapter(const char* key) {
    return AdapterCall(this, "OC_DisableAdapter", key, "Function : COrbicast5Dlg::DisableAdapter(%s), bResult=%d", false);
}

BOOL COrbicast5Dlg::IsAdapterEnable(const char* key) {
    return AdapterCall(this, "OC_IsAdapterEnable", key, "Function : COrbicast5Dlg::IsAdapterEnable(%s), bEnable=%d", true);
}
