#pragma once
// The wireless libraries' test doubles for in-process tests: both are loaded
// from bin\doubles by full path (so the program's loads by name find them),
// and they record into and read their scripts from a fresh current folder.
#include "TestSupport.h"
#include "app/Orbicast5Dlg.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>

class WirelessDoubles {
public:
    WirelessDoubles() {
        char saved[MAX_PATH] = {0};
        ::GetCurrentDirectoryA(MAX_PATH, saved);
        m_saved = saved;
        ::SetCurrentDirectoryA(dir.path().c_str());
        wlan = ::LoadLibraryA((ProgramFolder() + "doubles\\OC_WLANdll.dll").c_str());
        wlan2 = ::LoadLibraryA((ProgramFolder() + "doubles\\OC_WLANdll2.dll").c_str());
        EXPECT_TRUE(wlan && wlan2);
    }
    ~WirelessDoubles() {
        if (wlan) ::FreeLibrary(wlan);
        if (wlan2) ::FreeLibrary(wlan2);
        ::SetCurrentDirectoryA(m_saved.c_str());
    }
    // Scripts one answer of a double ("OC_WLANdll" or "OC_WLANdll2").
    void Script(const char* library, const char* section, const char* key, const std::string& value) {
        ::WritePrivateProfileStringA(section, key, value.c_str(), dir.file((std::string(library) + ".ini").c_str()).c_str());
    }
    // Scripts the access-point list of both doubles: {ssid, bssid, infrastructure}.
    struct AP { const char* ssid; const char* bssid; int infrastructure; };
    void ScriptAPs(std::initializer_list<AP> aps) {
        for (const char* lib : {"OC_WLANdll", "OC_WLANdll2"}) {
            Script(lib, "APList", "Count", std::to_string(aps.size()));
            int i = 0;
            for (const AP& ap : aps) {
                std::string section = "AP" + std::to_string(i++);
                Script(lib, section.c_str(), "SSID", ap.ssid);
                Script(lib, section.c_str(), "BSSID", ap.bssid);
                Script(lib, section.c_str(), "Infrastructure", std::to_string(ap.infrastructure));
            }
        }
    }
    std::string Calls(const char* library) const { return ReadFileText(dir.file((std::string(library) + ".calls").c_str())); }
    // Calls after the double's own "attach" line.
    std::string CallsAfterAttach(const char* library) const {
        std::string text = Calls(library);
        return text.rfind("attach\r\n", 0) == 0 ? text.substr(8) : text;
    }
    void ClearCalls() {
        ::DeleteFileA(dir.file("OC_WLANdll.calls").c_str());
        ::DeleteFileA(dir.file("OC_WLANdll2.calls").c_str());
    }
    // One wireless adapter at index 0 of the main dialog's table.
    void AddAdapter(COrbicast5Dlg& dlg, int wireless = 1) {
        stAdapterInfo& a = dlg.m_AdapterInfo[0];
        a = stAdapterInfo{};
        a.bExist = a.bEnable = 1;
        a.bWireless = wireless;
        std::strcpy(a.szKey, "{6B29FC40-CA47-1067-B31D-00DD010662DA}");
        std::strcpy(a.szGuid, "6B29FC40-CA47-1067-B31D-00DD010662DA");
        dlg.m_nAdapterCount = 1;
        dlg.m_hWlanDll = wlan;
    }

    ScopedTempDir dir;
    HMODULE wlan = nullptr, wlan2 = nullptr;

private:
    std::string m_saved;
};
