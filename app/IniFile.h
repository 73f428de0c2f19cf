/*
 * Declares typed access to stored settings: named getters and setters for single values, and four
 * general calls that take a section and a key. Several settings, such as the logging flag and the
 * default SSIDs, have a named getter but no named setter.
 */
#pragma once
#include "../framework/Afx.h"
#include "StoreText.h"
#include <string>

// The settings store over the private-profile functions. The file path is the
// application's profile name, read again at every call.
class CIniFile : public CCmdTarget {
public:
    CIniFile();

    void GetWindowPosition(int& x, int& y);
    void SetWindowPosition(int x, int y);
    int GetPresenterMode();
    void SetPresenterMode(int value);
    int GetDisplayNameFlag();
    void SetDisplayNameFlag(int value);
    std::string GetUserNameText();
    void SetUserNameText(const char* text);
    int GetNotDispConfirmNetworkSetting();
    void SetNotDispConfirmNetworkSetting(int value);
    int GetLayeredWindow();
    int GetLayeredCapture();
    void SetLayeredCapture(int value);
    int GetProcessQuality();
    void SetProcessQuality(int value);
    std::string GetNwCategoryWizardShow();
    void SetNwCategoryWizardShow(const char* text);
    int GetLogging();
    std::string GetDefaultSSID1();
    std::string GetDefaultSSID2();
    std::string GetDefaultSSID3();
    std::string GetDefaultSSID4();
    std::string GetDefaultSSID5();
    std::string GetDefaultSSIDSAP();

    // The general calls leave the choice of section, key and default to the caller. Strings come
    // back by value, so a result stays valid after later calls.
    int ReadInt(const char* section, const char* key, int defaultValue);
    std::string ReadString(const char* section, const char* key, const char* defaultText);
    void WriteInt(const char* section, const char* key, int value);
    void WriteString(const char* section, const char* key, const char* text);

private:
    const char* Path() const;
    // Plain pointer that this class does not release: it declares no destructor.
    CWinApp* m_pApp;
};
