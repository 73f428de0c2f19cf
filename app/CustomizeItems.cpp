#include "Orbicast5Dlg.h"

namespace {
// Controls of the options panel that the options load and save.
enum : UINT {
    kNetworkConfirmCheck = 1202,
    kPresenterModeCheck = 1154,
    kDisplayNameCheck = 1155,
    kSpeedRadio = 1140,
    kQualityRadio = 1141,
    kSoundOnRadio = 1048,
    kSoundOffRadio = 1049,
    kLayeredCaptureCheck = 1084,
};
}  // namespace

void COrbicast5Dlg::InitializeCustomizeItems() {
    int x = -1, y = -1;
    m_IniFile.GetWindowPosition(x, y);
    POINT at = {x, y};
    if (m_hWnd && ::MonitorFromPoint(at, MONITOR_DEFAULTTONULL))
        ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    SetOptionCheck(kPresenterModeCheck, m_IniFile.GetPresenterMode());
    SetOptionCheck(kDisplayNameCheck, m_IniFile.GetDisplayNameFlag());
    SetOptionUserName(m_IniFile.GetUserNameText());
    SetOptionCheck(kNetworkConfirmCheck, m_IniFile.GetNotDispConfirmNetworkSetting());

    m_nQualityOption = m_IniFile.GetProcessQuality();
    SetOptionCheck(kSpeedRadio, m_nQualityOption != 2 ? BST_CHECKED : BST_UNCHECKED);
    SetOptionCheck(kQualityRadio, m_nQualityOption == 2 ? BST_CHECKED : BST_UNCHECKED);

    // Any non-zero value means on, so that what the radio shows is what is sent.
    // The value as read: any value but 0 is on, and is written back as it was.
    m_bSoundOn = m_IniFile.ReadInt("Sound", "Capture", 1);
    SetOptionCheck(kSoundOnRadio, m_bSoundOn ? BST_CHECKED : BST_UNCHECKED);
    SetOptionCheck(kSoundOffRadio, m_bSoundOn ? BST_UNCHECKED : BST_CHECKED);
    m_bSoundSent = m_bSoundOn;

    m_bLayeredCapture = m_bWin8OrLater ? 1 : m_IniFile.GetLayeredCapture();
    SetOptionCheck(kLayeredCaptureCheck, m_bLayeredCapture != 0 ? BST_CHECKED : BST_UNCHECKED);

    m_nWirelessWaitTime = m_IniFile.ReadInt("WirelessConnect", "WaitTime", 3000);
    m_nLogLevel = m_IniFile.GetLogging();
    m_bLogEnabled = m_nLogLevel != 0 ? 1 : 0;

    m_strDefaultSSID[0] = m_IniFile.GetDefaultSSID1();
    m_strDefaultSSID[1] = m_IniFile.GetDefaultSSID2();
    m_strDefaultSSID[2] = m_IniFile.GetDefaultSSID3();
    m_strDefaultSSID[3] = m_IniFile.GetDefaultSSID4();
    m_strDefaultSSID[4] = m_IniFile.GetDefaultSSID5();
    m_strDefaultSSID[5] = m_IniFile.GetDefaultSSIDSAP();
    m_bOptionsLoaded = 1;
}

void COrbicast5Dlg::TerminateCustomizeItems() {
    // A start that stopped before the options were read has nothing to write.
    if (!m_bOptionsLoaded) return;
    RECT rc;
    if (m_hWnd && ::GetWindowRect(m_hWnd, &rc))
        m_IniFile.SetWindowPosition(rc.left, rc.top);
    else
        m_IniFile.SetWindowPosition(-1, -1);

    // Without the panel its controls hold nothing to save: the file keeps its values.
    const bool panel = HasOptionPanel() != FALSE;
    if (panel) {
        m_IniFile.SetPresenterMode(IsPresenterModeChecked());
        m_IniFile.SetDisplayNameFlag(IsDisplayUserNameChecked());
        m_IniFile.SetUserNameText(GetDisplayUserName().c_str());
        m_IniFile.SetNotDispConfirmNetworkSetting(IsNetworkConfirmSkipChecked());
        m_nQualityOption = GetProcessQualityOption();
        m_IniFile.SetProcessQuality(m_nQualityOption);
    }
    // Taken from the member, not from the radios, so it can be written without the panel too.
    m_IniFile.WriteInt("Sound", "Capture", m_bSoundOn);
    if (panel) {
        m_bLayeredCapture = IsLayeredCaptureChecked() ? 1 : 0;
        m_IniFile.SetLayeredCapture(m_bLayeredCapture);
    }
}
