#include "ProjectorConnection504.h"
#include "EncryptionItems.h"
#include "PageLayout.h"
#include "WizardSkin.h"
#include "../app/Orbicast5Dlg.h"
#include "../res/resource.h"
#include <algorithm>

namespace {
// Collects a complete description of a wireless network by hand. The mode picked decides which
// encryption codes are offered and which guidance is shown, while m_nCurrentCode remembers the
// encryption choice when the list is refilled. OnForward leaves the result in the main dialog's
// members and touches no connect target; the address list page later copies those members into the
// targets it builds.
const int kGuidanceIds[4] = {IDC_PAGE_LINE2, IDC_PAGE_LINE3, IDC_PAGE_LINE4, IDC_PAGE_LINE5};
// The position is the network type: the selected index is stored directly as m_nNetworkType, so
// reordering these texts would change what 0, 1 and 2 mean.
const char* const kModes[3] = {"AD-HOC", "INFRASTRUCTURE", "SIMPLE ACCESS POINT"};
}  // namespace

CProjectorConnection504::CProjectorConnection504(COrbicast5Dlg* main)
    : CWirelessPage(IDD_PJT_CONNECTION_504, SKIN_PAGE_504, main, IDC_WLAN_ENC_504, IDC_WLAN_NEXT) {}

BOOL CProjectorConnection504::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    const PagePlace places[] = {
        {IDC_PAGE_TITLE, 0, 51, 5, 200, 16},          {IDC_PAGE_LINE1, 63, 54, 29, 440, 18},
        {IDC_WLAN_MODE_LABEL, 103, 54, 55, 110, 18},  {IDC_WLAN_COLON1, kNoText, 164, 55, 15, 18},
        {IDC_WLAN_MODE, kNoText, 179, 54, 175, 200},  {IDC_WLAN_SSID_LABEL, 64, 54, 81, 110, 18},
        {IDC_WLAN_COLON2, kNoText, 164, 81, 15, 18},  {IDC_WLAN_SSID, kNoText, 179, 80, 300, 18},
        {IDC_WLAN_AP_LIST, kNoText, 179, 101, 300, 75}, {IDC_WLAN_FIND, 33, 139, 155, 36, 21},
        {IDC_WLAN_ENC_LABEL, 65, 54, 184, 110, 18},   {IDC_WLAN_COLON3, kNoText, 164, 184, 15, 18},
        {IDC_WLAN_ENC_504, kNoText, 179, 183, 175, 200}, {IDC_WLAN_KEY_LABEL, 66, 54, 210, 110, 18},
        {IDC_WLAN_COLON4, kNoText, 164, 210, 15, 18}, {IDC_WLAN_KEY, kNoText, 179, 210, 300, 18},
        {IDC_PAGE_LINE2, kNoText, 54, 240, 440, 18},  {IDC_PAGE_LINE3, kNoText, 54, 258, 440, 18},
        {IDC_PAGE_LINE4, kNoText, 54, 276, 440, 18},  {IDC_PAGE_LINE5, kNoText, 54, 294, 440, 18},
        {IDC_WLAN_BACK, 67, 212, 312, 88, 21},        {IDC_WLAN_NEXT, 32, 309, 312, 88, 21},
        {IDC_PAGE_EXIT, 8, 406, 312, 88, 21},
    };
    PlaceControls(m_hWnd, places, sizeof(places) / sizeof(places[0]), IDC_PAGE_TITLE, m_hTitleFont, m_hBodyFont);
    SetUpPage();
    if (!m_pMain) return TRUE;
    COrbicast5Dlg& main = *m_pMain;
    HWND mode = Item(IDC_WLAN_MODE);
    for (const char* text : kModes) ::SendMessageA(mode, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    ::SendMessageA(mode, CB_SETCURSEL, main.m_nNetworkType >= 0 && main.m_nNetworkType <= 2 ? main.m_nNetworkType : -1, 0);
    ::SetDlgItemTextA(m_hWnd, IDC_WLAN_SSID, main.m_strSSID.c_str());
    ::SetWindowTextA(m_editKey.m_hWnd, main.m_strNetworkKey.c_str());
    // Set before the encryption list is filled, because SelectCode below looks for this code among
    // the ones the mode allows.
    m_nCurrentCode = main.m_nEncryption;

    FillEncryption(ManualPageCodes(SelectedMode()));
    // A stored code that the mode does not offer becomes -1, meaning no choice yet, and the key
    // box is then disabled.
    if (!SelectCode(m_nCurrentCode)) m_nCurrentCode = -1;
    ::EnableWindow(m_editKey.m_hWnd, m_nCurrentCode > 0);
    ShowGuidance(SelectedMode());
    if (AdapterInUseIsWireless()) {
        if (!main.m_bWzcStopped) main.WlanInit();
        AddAccessPoints();
    }
    StartTimer();
    return TRUE;
}

// Gives -1 (CB_ERR) while no mode is selected; ForwardAllowed refuses that value.
int CProjectorConnection504::SelectedMode() const {
    return (int)::SendMessageA(Item(IDC_WLAN_MODE), CB_GETCURSEL, 0, 0);
}

void CProjectorConnection504::ShowGuidance(int mode) {
    const unsigned modeLines[4] = {105, 106, 107, 108};
    const unsigned infrastructureLines[4] = {104, kNoText, kNoText, kNoText};
    SetLines(kGuidanceIds, mode == 1 ? infrastructureLines : modeLines, 4);
}

BOOL CProjectorConnection504::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == CBN_SELCHANGE && LOWORD(wParam) == IDC_WLAN_MODE) return OnModeChanged(), TRUE;
    return CWirelessPage::OnCommand(wParam, lParam);
}

void CProjectorConnection504::OnEncryptionChanged() {
    m_nCurrentCode = SelectedCode();
    // With nothing selected there is no code to take a key limit from, so the method stops here.
    if (m_nCurrentCode < 0) return SetKeyEnabled(false, false);
    SetKeyEnabled(m_nCurrentCode > 0, m_nCurrentCode == 0);
    SetKeyLimit(m_nCurrentCode);
}

// Refills the encryption list for the new mode and puts the earlier choice back if it is still
// offered. For example, code 0 chosen under one mode is selected again under the next. With -1 no
// code is looked up or selected.
void CProjectorConnection504::OnModeChanged() {
    int mode = SelectedMode();
    ShowGuidance(mode);
    std::vector<int> codes = ManualPageCodes(mode);
    FillEncryption(codes);
    if (m_nCurrentCode >= 0) {
        if (std::find(codes.begin(), codes.end(), m_nCurrentCode) == codes.end()) {
            // WEP on the access point or WPA ad hoc: no encryption instead.
            m_nCurrentCode = 0;
            SetKeyEnabled(false, true);
        }
        SelectCode(m_nCurrentCode);
    }
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

BOOL CProjectorConnection504::ForwardAllowed() {
    if (SelectedMode() < 0) return FALSE;
    if (::GetWindowTextLengthA(Item(IDC_WLAN_SSID)) == 0 && !AnyRowChecked()) return FALSE;
    int code = SelectedCode();
    return code >= 0 && KeyTextFits(code, Text(IDC_WLAN_KEY));
}

void CProjectorConnection504::OnForward() {
    if (!m_pMain) return EndDialog(4);
    COrbicast5Dlg& main = *m_pMain;
    main.m_nNetworkType = SelectedMode();
    // Fills the name and the access point's address straight into the main dialog's members.
    PickedNetwork(&main.m_strSSID, &main.m_strBSSID);
    main.m_nEncryption = SelectedCode();
    // Code 0 clears the stored key, so a key from an earlier visit cannot remain beside an
    // unencrypted network.
    if (main.m_nEncryption != 0) main.m_strNetworkKey = Text(IDC_WLAN_KEY);
    else main.m_strNetworkKey.clear();
    EndDialog(4);
}

INT_PTR COrbicast5Dlg::RunManualWirelessPage() {
    CProjectorConnection504 page(this);
    return page.DoModal();
}
