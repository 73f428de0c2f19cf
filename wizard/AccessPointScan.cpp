#include "AccessPointScan.h"
#include "PageLayout.h"
#include "../app/Orbicast5Dlg.h"
#include "../link/ScopedLibrary.h"
#include <cstdio>
#include <cstring>

namespace {
typedef int(WINAPI* BssListFn)(const char*, stAPInfo**, DWORD*);
typedef int(WINAPI* APListFn)(const char*, stAPInfo**, int*);

// Takes over the block, which must come from the process heap since it is freed with HeapFree. A
// count of 0 copies nothing but still frees it; a null list is ignored whatever the count.
void TakeList(stAPInfo* list, long count, std::vector<stAPInfo>* out) {
    for (long i = 0; list && i < count; ++i) out->push_back(list[i]);
    if (list) ::HeapFree(::GetProcessHeap(), 0, list);
}
}  // namespace

std::vector<stAPInfo> ScanAccessPoints(COrbicast5Dlg* main, WORD adapterIndex) {
    std::vector<stAPInfo> points;
    if (!main || adapterIndex >= 32 || adapterIndex >= main->m_nAdapterCount) return points;
    const stAdapterInfo& adapter = main->m_AdapterInfo[adapterIndex];
    if (!adapter.bWireless) return points;
    if (main->m_bVistaOrLater) {
        CScopedLibrary lib("OC_WLANdll2.dll");
        if (BssListFn get = lib.Bind<BssListFn>("OC_WLAN_GetBssList")) {
            // Both start out empty, so a call that fails without touching them adds no points.
            stAPInfo* list = nullptr;
            DWORD count = 0;
            get(adapter.szGuid, &list, &count);  // the result is not looked at
            TakeList(list, (long)count, &points);
        }
    } else if (main->m_hWlanDll && main->IsVEXTREL2Service()) {
        APListFn get = reinterpret_cast<APListFn>(
            reinterpret_cast<void*>(::GetProcAddress(main->m_hWlanDll, "OC_WLANdll_GetAPList")));
        if (get) {
            stAPInfo* list = nullptr;
            int count = 0;
            int ok = get(adapter.szKey, &list, &count);
            // After a failed call the count is taken as 0: a list that was handed over is still
            // freed, but none of its records are used.
            TakeList(list, ok ? count : 0, &points);
        }
    }
    return points;
}

std::string BssidText(const BYTE b[6]) {
    // Six bytes make 12 hex digits, and the terminator makes 13.
    char text[13];
    std::snprintf(text, sizeof(text), "%02X%02X%02X%02X%02X%02X", b[0], b[1], b[2], b[3], b[4], b[5]);
    return text;
}

void AddAccessPointRows(HWND list, const std::vector<stAPInfo>& points, std::vector<std::string>* scanned) {
    for (const stAPInfo& ap : points) {
        char ssid[33] = {0};
        std::memcpy(ssid, ap.SSID, 32);
        if (!ssid[0]) continue;
        LVITEMA item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = ListView_GetItemCount(list);
        item.pszText = ssid;
        item.lParam = (LPARAM)scanned->size();
        int row = (int)::SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
        if (row >= 0) scanned->push_back(ssid);
        if (row >= 0 && ap.infrastructure == 1) {
            std::string bssid = BssidText(ap.BSSID);
            ListView_SetItemText(list, row, 1, const_cast<char*>(bssid.c_str()));
        }
    }
}

std::string ScannedSSID(HWND list, int row, const std::vector<std::string>& scanned) {
    LVITEMA item{};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    item.lParam = -1;
    if (::SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)) && item.lParam >= 0 &&
        (size_t)item.lParam < scanned.size())
        return scanned[(size_t)item.lParam];
    return ListItemText(list, row, 0);
}

bool CheckTurnedOn(const NMLISTVIEW* change) {
    if (!change || change->iItem < 0 || !(change->uChanged & LVIF_STATE)) return false;
    UINT now = change->uNewState & LVIS_STATEIMAGEMASK, before = change->uOldState & LVIS_STATEIMAGEMASK;
    // State image 1 is an empty box and 2 a ticked one. A change from 1 to 2 counts; a new row
    // going from 0 to 1, or a mere selection change, does not.
    return now == INDEXTOSTATEIMAGEMASK(2) && before != INDEXTOSTATEIMAGEMASK(2);
}

// Each box cleared here sends its own change notice to the list's parent; CheckTurnedOn answers
// false for those.
void UncheckOtherRows(HWND list, int keep) {
    for (int r = 0, n = ListView_GetItemCount(list); r < n; ++r)
        if (r != keep && ListView_GetCheckState(list, r)) ListView_SetCheckState(list, r, FALSE);
}

int FirstCheckedRow(HWND list) {
    for (int r = 0, n = ListView_GetItemCount(list); r < n; ++r)
        if (ListView_GetCheckState(list, r)) return r;
    return -1;
}

int SetUpCheckList(HWND list) {
    ListView_SetExtendedListViewStyle(list, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    RECT client;
    ::GetClientRect(list, &client);
    return client.right - client.left;
}
