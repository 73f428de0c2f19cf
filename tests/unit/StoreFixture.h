#pragma once
#include "TestSupport.h"
#include "app/Orbicast5App.h"
#include "app/Orbicast5Dlg.h"
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Points the application's settings, history and profile paths at files in a
// fresh folder for one test, and puts them back afterwards.
class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        COrbicast5App* app = theOrbicastApp();
        m_savedHistory = app->m_strHistoryPath;
        m_savedProfile = app->m_strProfilePath;
        // The name may be null, and a std::string must not be built from a null pointer, so null
        // is saved as an empty text.
        m_savedSettings = app->m_pszProfileName ? app->m_pszProfileName : "";
        historyPath = dir.file("History");
        profilePath = dir.file("Profile");
        settingsPath = dir.file("Orbicast.ini");
        app->m_strHistoryPath = historyPath;
        app->m_strProfilePath = profilePath;
        app->SetProfileName(settingsPath.c_str());
    }
    void TearDown() override {
        COrbicast5App* app = theOrbicastApp();
        app->m_strHistoryPath = m_savedHistory;
        app->m_strProfilePath = m_savedProfile;
        app->SetProfileName(m_savedSettings.c_str());
    }
    // The default text tells a missing key from one stored empty, which reads as "".
    static std::string Raw(const std::string& path, const char* section, const char* key) {
        char buf[1024];
        ::GetPrivateProfileStringA(section, key, "<missing>", buf, sizeof(buf), path.c_str());
        return buf;
    }
    // "key=value" lines of one section.
    static std::vector<std::string> SectionLines(const std::string& path, const char* section) {
        std::vector<char> buf(32768);
        ::GetPrivateProfileSectionA(section, buf.data(), static_cast<DWORD>(buf.size()), path.c_str());
        std::vector<std::string> lines;
        // The buffer holds zero-terminated lines one after another, closed by an empty one. Each
        // step skips the line just added and its zero: "SSID=a" moves the pointer by 7.
        for (const char* p = buf.data(); *p; p += lines.back().size() + 1) lines.emplace_back(p);
        return lines;
    }

    ScopedTempDir dir;
    std::string historyPath, profilePath, settingsPath;

private:
    std::string m_savedHistory, m_savedProfile, m_savedSettings;
};

// The same with a dialog whose adapter table holds one adapter.
class OneAdapterStore : public StoreFixture {
protected:
    explicit OneAdapterStore(const char* key) : m_key(key) {}
    void SetUp() override {
        StoreFixture::SetUp();
        std::strcpy(dlg.m_AdapterInfo[0].szKey, m_key);
        dlg.m_AdapterInfo[0].bExist = 1;
        dlg.m_nAdapterCount = 1;
        table[0] = dlg.m_AdapterInfo[0];
    }
    // A wired connection to 192.168.5.10 on that adapter.
    void ConnectWired() {
        dlg.m_nCurrentAdapter = 0;
        dlg.m_strProjectorAddress = "192.168.5.10";
        dlg.m_strProjectorSubnetMask = "255.255.255.0";
        dlg.m_nNetworkType = -1;
        dlg.m_nEncryption = -1;
    }
    COrbicast5Dlg dlg;
    stAdapterInfo table[1] = {};

private:
    const char* m_key;
};
