#pragma once
// The access-point list of the wireless pages and the scan dialog.
#include "../framework/WinHeaders.h"
#include "../libs/OC_WLANdll/APInfo.h"
#include <commctrl.h>
#include <string>
#include <vector>

class COrbicast5Dlg;

// The access points a wireless adapter of the table sees, from OC_WLANdll2
// from NT 6 on, else from OC_WLANdll while its driver service runs. Empty for
// no adapter, a wired one, or a missing library or export. The library's own
// list is released here.
std::vector<stAPInfo> ScanAccessPoints(COrbicast5Dlg* main, WORD adapterIndex);
// "%02X" six times.
std::string BssidText(const BYTE bssid[6]);
// Appends a row per record with an SSID: column 0 the SSID, column 1 the
// BSSID for infrastructure networks (empty for ad hoc ones). Each row's SSID
// bytes as scanned are appended to scanned, the row holding their index:
// the list's text goes through the system code page and need not come back
// byte for byte.
void AddAccessPointRows(HWND list, const std::vector<stAPInfo>& points, std::vector<std::string>* scanned);
// The scanned SSID bytes of a row (its text when it has none).
std::string ScannedSSID(HWND list, int row, const std::vector<std::string>& scanned);
// Check boxes and full-row selection; the list's client width.
int SetUpCheckList(HWND list);
// A row's check box turned on in this change.
bool CheckTurnedOn(const NMLISTVIEW* change);
// Unchecks every row but keep.
void UncheckOtherRows(HWND list, int keep);
// The first checked row from the top, or -1.
int FirstCheckedRow(HWND list);
