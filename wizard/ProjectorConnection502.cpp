#include "ProjectorConnection502.h"
#include "AddressEntry.h"
#include "EncryptionItems.h"
#include "PageLayout.h"
#include "WizardSkin.h"
#include "../app/Orbicast5Dlg.h"
#include "../res/resource.h"
#include <cstring>

namespace {
const int kGuidanceIds[3] = {IDC_PAGE_LINE2, IDC_PAGE_LINE3, IDC_PAGE_LINE4};
// By guidance kind 0, 1 and any other value.
const unsigned kNetworkLines[3][3] = {{71, 72, 73}, {74, 75, 76}, {68, 69, 70}};
const unsigned kKeyLines[3][3] = {{80, 81, 82}, {83, 84, 85}, {77, 78, 79}};
const unsigned kNoLines[3] = {kNoText, kNoText, kNoText};
}  // namespace

CProjectorConnection502::CProjectorConnection502(COrbicast5Dlg* main)
    : CWirelessPage(IDD_PJT_CONNECTION_502, SKIN_PAGE_502, main, IDC_WLAN_ENC_502, IDC_PAGE_CONNECT) {}

BOOL CProjectorConnection502::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    const PagePlace places[] = {
        {IDC_PAGE_TITLE, 0, 51, 5, 200, 16},          {IDC_PAGE_LINE1, 63, 54, 29, 440, 18},
        {IDC_WLAN_SSID_LABEL, 64, 54, 55, 110, 18},   {IDC_WLAN_COLON1, kNoText, 164, 55, 15, 18},
        {IDC_WLAN_SSID, kNoText, 179, 55, 300, 18},   {IDC_WLAN_AP_LIST, kNoText, 179, 75, 300, 75},
        {IDC_WLAN_FIND, 33, 139, 129, 36, 21},        {IDC_WLAN_ENC_LABEL, 65, 54, 158, 110, 18},
        {IDC_WLAN_COLON2, kNoText, 164, 158, 15, 18}, {IDC_WLAN_ENC_502, kNoText, 179, 157, 175, 200},
        {IDC_WLAN_KEY_LABEL, 66, 54, 184, 110, 18},   {IDC_WLAN_COLON3, kNoText, 164, 184, 15, 18},
        {IDC_WLAN_KEY, kNoText, 179, 184, 300, 18},   {IDC_WLAN_MASK_LABEL, 41, 54, 210, 110, 18},
        {IDC_WLAN_COLON4, kNoText, 164, 210, 15, 18}, {IDC_WLAN_MASK, kNoText, 179, 210, 175, 18},
        {IDC_PAGE_LINE2, kNoText, 54, 240, 440, 18},  {IDC_PAGE_LINE3, kNoText, 54, 258, 440, 18},
        {IDC_PAGE_LINE4, kNoText, 54, 276, 440, 18},  {IDC_WLAN_BACK, 67, 212, 312, 88, 21},
        {IDC_PAGE_CONNECT, 39, 309, 312, 88, 21},     {IDC_PAGE_EXIT, 8, 406, 312, 88, 21},
    };
    PlaceControls(m_hWnd, places, sizeof(places) / sizeof(places[0]), IDC_PAGE_TITLE, m_hTitleFont, m_hBodyFont);
    SetUpPage();
    if (!m_pMain) return TRUE;
    COrbicast5Dlg& main = *m_pMain;
    m_bNetworkMode = main.m_bAskNetwork != 0;
    int kind = main.m_nGuidanceKind == 0 ? 0 : main.m_nGuidanceKind == 1 ? 1 : 2;
    if (m_bNetworkMode) SetLines(kGuidanceIds, kNetworkLines[kind], 3);
    else if (main.m_bKeyOnlyPrompt) SetLines(kGuidanceIds, kNoLines, 3);
    else SetLines(kGuidanceIds, kKeyLines[kind], 3);

    // Network mode starts at code 0 with the key box off, since only a code above 0 takes a key. A
    // key question lists the codes for the network type already known. Otherwise the list gets no
    // codes and both controls are off.
    if (m_bNetworkMode) {
        FillEncryption(SettingsPageCodes(true, 1));
        SelectCode(0);
        SetKeyEnabled(false, false);
    } else if (main.m_bAskKey) {
        std::vector<int> codes = SettingsPageCodes(false, main.m_nNetworkType);
        FillEncryption(codes);
        ::SendMessageA(Item(IDC_WLAN_ENC_502), CB_SETCURSEL, 0, 0);
        ::EnableWindow(Item(IDC_WLAN_ENC_502), TRUE);
        SetKeyEnabled(true, false);
        // The list can be empty, so codes[0] is read only after this check; it belongs to row 0,
        // selected above.
        if (!codes.empty()) SetKeyLimit(codes[0]);
    } else {
        FillEncryption({});
        ::EnableWindow(Item(IDC_WLAN_ENC_502), FALSE);
        SetKeyEnabled(false, false);
    }
    if (!m_bNetworkMode) {
        BOOL ssid = main.m_bAskSSID != 0;
        for (int id : {IDC_WLAN_SSID, IDC_WLAN_AP_LIST, IDC_WLAN_FIND}) ::EnableWindow(Item(id), ssid);
    }
    ::EnableWindow(Item(IDC_WLAN_MASK), main.m_bAskSubnetMask != 0);
    if (AdapterInUseIsWireless() && main.m_bAskSSID) {
        // Comes before AddAccessPoints, and is skipped when m_bWzcStopped is already set.
        if (!main.m_bWzcStopped) main.WlanInit();
        AddAccessPoints();
    }
    StartTimer();
    return TRUE;
}

void CProjectorConnection502::OnEncryptionChanged() {
    int code = SelectedCode();
    SetKeyLimit(code);
    // Outside network mode the key box keeps the state it got in OnInitDialog, whichever code is
    // picked.
    if (m_bNetworkMode) SetKeyEnabled(code > 0, code == 0);
}

BOOL CProjectorConnection502::ForwardAllowed() {
    if (!m_pMain) return TRUE;
    const COrbicast5Dlg& main = *m_pMain;
    bool ok = true;
    if (main.m_bAskSSID && ::GetWindowTextLengthA(Item(IDC_WLAN_SSID)) == 0) ok = AnyRowChecked();
    if (ok && (m_bNetworkMode || main.m_bAskKey)) ok = KeyTextFits(SelectedCode(), Text(IDC_WLAN_KEY));
    if (ok && main.m_bAskSubnetMask)
        ok = AddressFilled(Item(IDC_WLAN_MASK)) && IsUsableMask(AddressValue(Item(IDC_WLAN_MASK)));
    return ok;
}

void CProjectorConnection502::OnForward() {
    if (!m_pMain) return EndDialog(7);
    COrbicast5Dlg& main = *m_pMain;
    if (!m_bNetworkMode && !main.m_bAskSSID && !main.m_bAskKey && !main.m_bAskSubnetMask) return EndDialog(7);
    // Works on a copy of the first target, so fields that were not asked for keep their values
    // when it is put back. With no target the copy is dropped and only the main dialog's members
    // carry the answers.
    stConnectIpData target{};
    bool haveTarget = main.m_arrConnectTarget.GetAt(0, &target);
    if (m_bNetworkMode || main.m_bAskSSID) {
        std::string ssid, bssid;
        PickedNetwork(&ssid, &bssid);
        // Clearing the array and copying at most size - 1 characters keeps the text terminated. A
        // longer name is cut here but stays whole in m_strSSID.
        std::memset(target.szSSID, 0, sizeof(target.szSSID));
        std::strncpy(target.szSSID, ssid.c_str(), sizeof(target.szSSID) - 1);
        std::memset(target.szBSSID, 0, sizeof(target.szBSSID));
        std::strncpy(target.szBSSID, bssid.c_str(), sizeof(target.szBSSID) - 1);
        main.m_strSSID = ssid;
        main.m_strBSSID = bssid;
    }
    if (m_bNetworkMode || main.m_bAskKey) {
        int code = SelectedCode();
        std::string key = Text(IDC_WLAN_KEY);
        target.nSecurity = code;
        main.m_nEncryption = code;
        std::memset(target.szKey, 0, sizeof(target.szKey));
        // Code 0 has no key, so text left in the box is dropped and both copies end up empty.
        if (m_bNetworkMode && code == 0) {
            main.m_strNetworkKey.clear();
        } else {
            std::strncpy(target.szKey, key.c_str(), sizeof(target.szKey) - 1);
            main.m_strNetworkKey = key;
        }
    }
    if (main.m_bAskSubnetMask) {
        DWORD mask = AddressValue(Item(IDC_WLAN_MASK));
        // The target holds the mask in network byte order, the main dialog as dotted text.
        target.dwProjectorSubnetMask = NetworkOrder(mask);
        main.m_strProjectorSubnetMask = AddressText(mask);
    }
    if (haveTarget) main.m_arrConnectTarget.SetAt(0, target);
    EndDialog(7);
}

INT_PTR COrbicast5Dlg::RunWirelessSettingsPage() {
    CProjectorConnection502 page(this);
    return page.DoModal();
}
