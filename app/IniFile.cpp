/*
 * Reads and writes the application's settings with the Windows private profile functions. The
 * named getters and setters supply section, key and default, and end in ReadString, ReadInt,
 * WriteString or WriteInt, which ask Path for the file name on each call. No value is cached in
 * the object, so every getter goes back to the profile. Some section and key names are literals
 * and others come from string resources, so changing those resources changes where settings are
 * found.
 */
#include "IniFile.h"
#include "../res/resource.h"
#include <cstdio>
#include <cstdlib>

// The application pointer is taken once, so the application object has to exist before a CIniFile
// is constructed; otherwise Path keeps returning an empty name.
CIniFile::CIniFile() : m_pApp(AfxGetApp()) {}

const char* CIniFile::Path() const {
    return m_pApp && m_pApp->m_pszProfileName ? m_pApp->m_pszProfileName : "";
}

std::string CIniFile::ReadString(const char* section, const char* key, const char* defaultText) {
    // Holds 511 characters and the terminator; a longer value is cut by the profile function.
    char buf[512];
    DWORD n = ::GetPrivateProfileStringA(section, key, defaultText ? defaultText : "", buf, sizeof(buf), Path());
    return n == 0 ? std::string() : std::string(buf);
}

int CIniFile::ReadInt(const char* section, const char* key, int defaultValue) {
    char def[16];
    // The default travels as text and is parsed like a stored value: -1 becomes "-1" and is turned
    // back into a number below. It applies when the key is missing; a key that is present but
    // empty hands an empty string to ParseIniInt instead.
    std::snprintf(def, sizeof(def), "%d", defaultValue);
    return ParseIniInt(ReadString(section, key, def).c_str());
}

void CIniFile::WriteInt(const char* section, const char* key, int value) {
    char text[16];
    std::snprintf(text, sizeof(text), "%d", value);
    ::WritePrivateProfileStringA(section, key, text, Path());
}

// A null text makes the profile function delete the key, after which the getter's default applies
// again.
void CIniFile::WriteString(const char* section, const char* key, const char* text) {
    ::WritePrivateProfileStringA(section, key, text, Path());
}

namespace {
// Returned by value: the temporary lives until the end of the full expression, so c_str() on it is
// good for the call it is passed to but must not be stored.
std::string S(UINT id) { return AfxLoadString(id); }
}  // namespace

void CIniFile::GetWindowPosition(int& x, int& y) {
    // A position never saved reads as -1, -1, the same pair that TerminateCustomizeItems writes
    // when there is no window.
    x = ReadInt(S(IDS_SECTION_SETTINGS).c_str(), "x", -1);
    y = ReadInt(S(IDS_SECTION_SETTINGS).c_str(), "y", -1);
}

void CIniFile::SetWindowPosition(int x, int y) {
    WriteInt(S(IDS_SECTION_SETTINGS).c_str(), "x", x);
    WriteInt(S(IDS_SECTION_SETTINGS).c_str(), "y", y);
}

int CIniFile::GetPresenterMode() { return ReadInt(S(IDS_SECTION_GENERAL).c_str(), S(IDS_KEY_PRESENTERMODE).c_str(), 1); }
void CIniFile::SetPresenterMode(int value) {
    WriteInt(S(IDS_SECTION_GENERAL).c_str(), S(IDS_KEY_PRESENTERMODE).c_str(), value);
}

int CIniFile::GetDisplayNameFlag() { return ReadInt(S(IDS_SECTION_GENERAL).c_str(), S(IDS_KEY_DISPLAYNAME).c_str(), 1); }
void CIniFile::SetDisplayNameFlag(int value) {
    WriteInt(S(IDS_SECTION_GENERAL).c_str(), S(IDS_KEY_DISPLAYNAME).c_str(), value);
}

std::string CIniFile::GetUserNameText() {
    return ReadString(S(IDS_SECTION_GENERAL).c_str(), S(IDS_KEY_USERNAME).c_str(), "Unnamed");
}
void CIniFile::SetUserNameText(const char* text) {
    WriteString(S(IDS_SECTION_GENERAL).c_str(), S(IDS_KEY_USERNAME).c_str(), text);
}

// The flag is negative: non-zero means the confirmation is skipped, and the default 0 leaves it
// on.
int CIniFile::GetNotDispConfirmNetworkSetting() {
    return ReadInt(S(IDS_SECTION_GENERAL).c_str(), S(IDS_KEY_NOTDISPCONFIRM).c_str(), 0);
}
void CIniFile::SetNotDispConfirmNetworkSetting(int value) {
    WriteInt(S(IDS_SECTION_GENERAL).c_str(), S(IDS_KEY_NOTDISPCONFIRM).c_str(), value);
}

int CIniFile::GetLayeredWindow() { return ReadInt(S(IDS_SECTION_GENERAL).c_str(), S(IDS_KEY_LAYEREDWINDOW).c_str(), 1); }

int CIniFile::GetLayeredCapture() {
    return ReadInt(S(IDS_SECTION_GENERAL).c_str(), S(IDS_KEY_LAYEREDCAPTURE).c_str(), 0);
}
void CIniFile::SetLayeredCapture(int value) {
    WriteInt(S(IDS_SECTION_GENERAL).c_str(), S(IDS_KEY_LAYEREDCAPTURE).c_str(), value);
}

// The default 2 is the value for which the options panel selects its quality radio.
int CIniFile::GetProcessQuality() { return ReadInt(S(IDS_SECTION_JPEG).c_str(), S(IDS_KEY_PROCESSQUALITY).c_str(), 2); }
void CIniFile::SetProcessQuality(int value) {
    WriteInt(S(IDS_SECTION_JPEG).c_str(), S(IDS_KEY_PROCESSQUALITY).c_str(), value);
}

std::string CIniFile::GetNwCategoryWizardShow() { return ReadString("Vista", "NwCategoryWizardShow", ""); }
void CIniFile::SetNwCategoryWizardShow(const char* text) { WriteString("Vista", "NwCategoryWizardShow", text); }

// Off by default; the dialog treats any non-zero level as logging enabled.
int CIniFile::GetLogging() { return ReadInt(S(IDS_SECTION_DEBUG).c_str(), "Log", 0); }

// The numbered defaults and the SAP one fill the dialog's m_strDefaultSSID, slots 0 to 5, in this
// order. The names given here are used when the file has no such key.
std::string CIniFile::GetDefaultSSID1() { return ReadString("SSID", "Default1", "wireless"); }
std::string CIniFile::GetDefaultSSID2() { return ReadString("SSID", "Default2", "WLANProjector1"); }
std::string CIniFile::GetDefaultSSID3() { return ReadString("SSID", "Default3", "WLANProjector2"); }
std::string CIniFile::GetDefaultSSID4() { return ReadString("SSID", "Default4", "WLANProjector3"); }
std::string CIniFile::GetDefaultSSID5() { return ReadString("SSID", "Default5", "switcher"); }
std::string CIniFile::GetDefaultSSIDSAP() { return ReadString("SSID", "Default_SAP", "SimpleAccessPoint"); }
