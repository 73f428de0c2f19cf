#include "ProjectorSimFixture.h"
#include "WirelessDoubles.h"
#include "app/Messages.h"
#include "app/Orbicast5App.h"
#include "link/ConnectThread.h"
#include "link/WirelessText.h"
#include <gtest/gtest.h>
#include <cstring>

namespace {
const char kGuid[] = "6B29FC40-CA47-1067-B31D-00DD010662DA";
const char kKey[] = "{6B29FC40-CA47-1067-B31D-00DD010662DA}";

// What a join thread left behind once it has deleted itself.
struct JoinSeen {
    int linkWaits = 0;
    std::string helperFile;
    bool helperFileThere = false;
};

// Starts at a join step; at the link wait it notes the helper's file and
// cancels (the real adapter library is not asked about a made-up adapter).
class JoinThread : public CConnectThread {
public:
    UINT m_nFirstStep = kStepNativeJoin;
    JoinSeen* m_pSeen = nullptr;
    BOOL InitInstance() override {
        PostThreadMessage(m_nFirstStep, 0, 0);
        return TRUE;
    }
    BOOL PreTranslateMessage(MSG* msg) override {
        if (!msg->hwnd && msg->message == kStepLinkWait) {
            ++m_pSeen->linkWaits;
            m_pSeen->helperFile = m_strHelperFile;
            m_pSeen->helperFileThere =
                !m_strHelperFile.empty() && ::GetFileAttributesA(m_strHelperFile.c_str()) != INVALID_FILE_ATTRIBUTES;
            // The helper reads its file as it starts.
            for (int i = 0; m_hHelperProcess && i < 200 && ::GetFileAttributesA("Vellmark.calls") == INVALID_FILE_ATTRIBUTES; ++i)
                ::Sleep(25);
            m_bCancel = 1;
        }
        return CConnectThread::PreTranslateMessage(msg);
    }
};

class AddressCalls : public FakePlatform {
public:
    DWORD DeleteIPAddress(ULONG context) override {
        deleted.push_back(context);
        return NO_ERROR;
    }
    std::vector<ULONG> deleted;
};

// Files of the user's temporary folder matching pattern.
int TempFiles(const char* pattern) {
    char temp[MAX_PATH] = {0};
    ::GetTempPathA(MAX_PATH, temp);
    WIN32_FIND_DATAA found;
    HANDLE h = ::FindFirstFileA((std::string(temp) + pattern).c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return 0;
    int n = 0;
    do ++n; while (::FindNextFileA(h, &found));
    ::FindClose(h);
    return n;
}
}  // namespace

class WirelessJoin : public ::testing::Test {
protected:
    void SetUp() override {
        wlan.AddAdapter(dlg);
        dlg.m_bLogEnabled = 1;
        dlg.m_nLogLevel = 255;
        // A temporary folder of the test's own: the file counts see only its files.
        for (const char* name : {"TMP", "TEMP"}) {
            char value[MAX_PATH] = {0};
            bool set = ::GetEnvironmentVariableA(name, value, MAX_PATH) != 0;
            savedTemp.push_back({set, value});
        }
        std::string temp = wlan.dir.file("temp");
        ASSERT_TRUE(::CreateDirectoryA(temp.c_str(), nullptr));
        ::SetEnvironmentVariableA("TMP", temp.c_str());
        ::SetEnvironmentVariableA("TEMP", temp.c_str());
    }
    void TearDown() override {
        dlg.EndWpaHelper();
        ::DeleteFileA(wlan.dir.file("Vellmark.calls").c_str());
        const char* names[] = {"TMP", "TEMP"};
        for (size_t i = 0; i < savedTemp.size(); ++i)
            ::SetEnvironmentVariableA(names[i], savedTemp[i].first ? savedTemp[i].second.c_str() : nullptr);
    }
    std::vector<std::pair<bool, std::string>> savedTemp;
    // Runs the join of one target through the thread to its end report.
    JoinSeen Join(int networkType, int security, const char* ssid, const char* key, const char* bssid = "0011223344AA") {
        JoinSeen seen;
        JoinThread* t = AfxBeginThread<JoinThread>(THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
        EXPECT_NE(nullptr, t);
        if (!t) return seen;
        t->m_pSeen = &seen;
        t->m_pMainDlg = &dlg;
        t->m_nFirstStep = dlg.m_bVistaOrLater ? CConnectThread::kStepNativeJoin : CConnectThread::kStepLegacyJoin;
        t->m_strAdapterKey = dlg.m_AdapterInfo[0].szKey;
        t->m_strAdapterGuid = dlg.m_AdapterInfo[0].szGuid;
        t->m_hWlanDll = dlg.m_hWlanDll;
        t->m_bVistaOrLater = dlg.m_bVistaOrLater;
        t->m_nAdapterIndex = 0;
        t->m_nConnectKind = 0;
        t->m_nNetworkType = networkType;
        t->m_nSecurity = security;
        t->m_strSSID = ssid;
        t->m_strNetworkKey = key;
        t->m_strBSSID = bssid;
        theOrbicastApp()->m_bConnectThreadRunning = 1;
        {
            std::lock_guard<std::mutex> hold(dlg.m_threadSlotLock);
            dlg.m_pConnectThread = t;
        }
        t->ResumeThread();
        EXPECT_TRUE(window.PumpUntil([&] { return !window.Of(WM_CONNECTTHREAD_END).empty(); }, 10000));
        window.PumpUntil([&] {
            std::lock_guard<std::mutex> hold(dlg.m_threadSlotLock);
            return !dlg.m_pConnectThread;
        }, 5000);
        window.records.clear();
        return seen;
    }
    std::string Log() const { return TodaysLog(wlan.dir); }

    WirelessDoubles wlan;
    COrbicast5Dlg dlg;
    MainWindowRecorder window{dlg};
};

TEST_F(WirelessJoin, AdHocWpa2AesStoresTheExactProfileThenJoinsWithoutBssidAndLeavesNoFile) {
    dlg.m_bVistaOrLater = 1;
    int before = TempFiles("ocw*.xml");
    JoinSeen seen = Join(0, 5, "A&B room", "pass<word>9");
    EXPECT_EQ(1, seen.linkWaits);
    EXPECT_EQ(std::string("DeleteProfile ") + kGuid + "|Orbicast\r\nSetProfile " + kGuid + "\r\nConnect " + kGuid +
                  "|A&B room|0|Orbicast|\r\n",
              wlan.Calls("OC_WLANdll2"));
    std::string stored = ReadFileText(wlan.dir.file("OC_WLANdll2.profile"));
    EXPECT_EQ(wireless::ProfileXml(0, 5, "A&B room", "pass<word>9"), stored);
    EXPECT_NE(std::string::npos, stored.find("<name>A&amp;B room</name>"));
    EXPECT_NE(std::string::npos, stored.find("<keyMaterial>pass&lt;word&gt;9</keyMaterial>"));
    EXPECT_EQ(before, TempFiles("ocw*.xml")) << "the profile file is gone once stored";
    std::string log = Log();
    EXPECT_NE(std::string::npos, log.find("DeleteWirelessProfile(0)"));
    EXPECT_EQ(std::string::npos, log.find("pass<word>9")) << "the key is never logged";
    EXPECT_EQ(std::string::npos, log.find("pass&lt;word"));
}

TEST_F(WirelessJoin, NativeJoinFailuresEndTheAttemptWithTheirCodes) {
    dlg.m_bVistaOrLater = 1;
    struct Case { const char *section, *code; int type; const char* connectLine; } cases[] = {
        {"SetProfile", "ConnectFail(3)", 1, nullptr},
        {"Connect", "ConnectFail(6)", 1, "|net|1|Orbicast|0011223344AA"},
    };
    for (const Case& c : cases) {
        wlan.ClearCalls();
        wlan.Script("OC_WLANdll2", "SetProfile", "Result", "1");
        wlan.Script("OC_WLANdll2", "Connect", "Result", "1");
        wlan.Script("OC_WLANdll2", c.section, "Result", "0");
        JoinSeen seen = Join(c.type, 4, "net", "wpakey99");
        EXPECT_EQ(0, seen.linkWaits) << c.code;
        EXPECT_NE(std::string::npos, Log().find(c.code)) << c.code;
        EXPECT_FALSE(theOrbicastApp()->m_bConnectThredResult);
        std::string calls = wlan.Calls("OC_WLANdll2");
        EXPECT_EQ(c.connectLine != nullptr, calls.find(std::string("Connect ") + kGuid + (c.connectLine ? c.connectLine : "")) != std::string::npos) << calls;
    }
    EXPECT_EQ(std::string::npos, Log().find("ConnectFail(10)"));
}

TEST_F(WirelessJoin, OlderJoinPassesCharacterWepKeysAsHexAndFailsWithItsCodes) {
    dlg.m_bVistaOrLater = 0;
    struct Case { int type, security; const char *key, *line; } joins[] = {
        {1, 1, "abcde", "|1|1|6162636465|0011223344AA"},
        {0, 2, "ABCDEFGHIJKLM", "|0|2|4142434445464748494A4B4C4D|"},
        {2, 1, "0123456789", "|2|1|0123456789|0011223344AA"},
        {1, 0, "", "|1|0||0011223344AA"},
    };
    for (const Case& c : joins) {
        wlan.ClearCalls();
        JoinSeen seen = Join(c.type, c.security, "net", c.key);
        EXPECT_EQ(1, seen.linkWaits) << c.key;
        EXPECT_EQ(std::string("Connect ") + kKey + "|net" + c.line + "\r\n", wlan.CallsAfterAttach("OC_WLANdll"));
    }
    wlan.Script("OC_WLANdll", "Connect", "Result", "0");
    EXPECT_EQ(0, Join(1, 1, "net", "abcde").linkWaits);
    EXPECT_NE(std::string::npos, Log().find("ConnectFail(9)"));
    EXPECT_EQ(0, Join(1, 7, "net", "abcde").linkWaits);
    EXPECT_NE(std::string::npos, Log().find("ConnectFail(10)"));
    dlg.m_hWlanDll = nullptr;
    EXPECT_EQ(0, Join(1, 1, "net", "abcde").linkWaits);
    EXPECT_NE(std::string::npos, Log().find("ConnectFail(7)"));
}

TEST_F(WirelessJoin, WpaBeforeNt6StartsTheHelperWithItsFileAndTheDisconnectEndsIt) {
    dlg.m_bVistaOrLater = 0;
    JoinSeen seen = Join(1, 5, "proj net", "secret12");
    EXPECT_EQ(1, seen.linkWaits);
    ASSERT_TRUE(seen.helperFileThere);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(seen.helperFile.c_str())) << "gone after the link wait";
    EXPECT_EQ("", wlan.CallsAfterAttach("OC_WLANdll")) << "the helper joins, not the library";
    std::string expected = std::string("command: Vellmark.exe -i \"") + kKey + "\" -c \"" + seen.helperFile +
                           "\"\r\narg: -i\r\narg: " + kKey + "\r\narg: -c\r\narg: " + seen.helperFile +
                           "\r\nfile:\r\nnetwork={\r\n\tssid=\"proj net\"\r\n\tpsk=\"secret12\"\r\n}\r\n";
    EXPECT_EQ(expected, ReadFileText(wlan.dir.file("Vellmark.calls")));
    EXPECT_EQ(std::string::npos, Log().find("secret12"));

    ASSERT_NE(nullptr, dlg.m_hHelperProcess) << "the main dialog holds the helper";
    HANDLE helper = nullptr;
    ::DuplicateHandle(::GetCurrentProcess(), dlg.m_hHelperProcess, ::GetCurrentProcess(), &helper, SYNCHRONIZE, FALSE, 0);
    EXPECT_EQ(WAIT_TIMEOUT, ::WaitForSingleObject(helper, 0)) << "it runs until it is ended";
    dlg.m_nCurrentAdapter = 0;
    dlg.DisconnectWirelessLAN();
    EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(helper, 5000));
    ::CloseHandle(helper);
    EXPECT_EQ(nullptr, dlg.m_hHelperProcess);
    EXPECT_EQ(nullptr, dlg.m_hHelperThread);
    EXPECT_EQ("Disconnect\r\n", wlan.CallsAfterAttach("OC_WLANdll"));
}

TEST_F(WirelessJoin, AnAdapterKeyThatIsNoGuidStartsNoHelper) {
    dlg.m_bVistaOrLater = 0;
    std::strcpy(dlg.m_AdapterInfo[0].szKey, "{x\" -c \"C:\\evil}");
    JoinSeen seen = Join(1, 3, "net", "secret12");
    EXPECT_EQ(1, seen.linkWaits) << "the link wait decides";
    EXPECT_TRUE(seen.helperFile.empty());
    EXPECT_EQ(nullptr, dlg.m_hHelperProcess);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(wlan.dir.file("Vellmark.calls").c_str()));
}

TEST_F(WirelessJoin, ANetworkThatWouldLeaveItsQuotesStartsNoHelper) {
    dlg.m_bVistaOrLater = 0;
    std::strcpy(dlg.m_AdapterInfo[0].szKey, "{6B29FC40-CA47-1067-B31D-00DD010662DA}");
    struct Case { const char *ssid, *key; } cases[] = {{"net\"\r\n\tscan_ssid=1", "secret12"}, {"net", "secret12\"\n}"}};
    for (const Case& c : cases) {
        JoinSeen seen = Join(1, 3, c.ssid, c.key);
        EXPECT_EQ(1, seen.linkWaits) << c.ssid << " / the link wait decides";
        EXPECT_TRUE(seen.helperFile.empty()) << c.ssid;
        EXPECT_EQ(nullptr, dlg.m_hHelperProcess) << c.ssid;
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(wlan.dir.file("Vellmark.calls").c_str())) << c.ssid;
    }
}

TEST_F(WirelessJoin, ServicesArePreparedOnlyInTheStateToChangeAndUndoneAtExit) {
    struct Case { int vista, running; const char *init, *exit; int stopped; } cases[] = {
        {1, 0, "GetServiceStatus Wlansvc\r\nStartService Wlansvc\r\n", "StopService Wlansvc\r\n", 1},
        {1, 1, "GetServiceStatus Wlansvc\r\n", "", 0},
        {0, 1, "GetServiceStatus WZCSVC\r\nStopService WZCSVC\r\nStartService VEXTREL4\r\n",
         "StopService VEXTREL4\r\nStartService WZCSVC\r\n", 1},
        {0, 0, "GetServiceStatus WZCSVC\r\nStartService VEXTREL4\r\n", "StopService VEXTREL4\r\n", 0},
    };
    for (const Case& c : cases) {
        dlg.m_bVistaOrLater = c.vista;
        dlg.m_bWzcStopped = 0;
        wlan.Script("OC_WLANdll", "Services", c.vista ? "Wlansvc" : "WZCSVC", std::to_string(c.running));
        wlan.ClearCalls();
        dlg.WlanInit();
        EXPECT_EQ(c.init, wlan.Calls("OC_WLANdll")) << c.vista << c.running;
        EXPECT_EQ(c.stopped, dlg.m_bWzcStopped);
        wlan.ClearCalls();
        dlg.WlanExit();
        EXPECT_EQ(c.exit, wlan.Calls("OC_WLANdll")) << c.vista << c.running;
        EXPECT_EQ(0, dlg.m_bWzcStopped);
    }
    dlg.m_hWlanDll = nullptr;
    dlg.WlanInit();
    dlg.WlanExit();
    EXPECT_EQ(0, dlg.m_bWzcStopped);
}

TEST_F(WirelessJoin, CurrentSsidAndSettingsComeFromTheLibraryOfTheSystem) {
    dlg.m_nCurrentAdapter = 0;
    struct Case { int vista, driver; const char* ssid; int security, encryption; BOOL got; int encOut; } cases[] = {
        {1, 0, "proj", 1, 0, TRUE, -2},
        {1, 0, "", 0, 0, FALSE, 0},
        {0, 1, "proj", 0, 1, TRUE, 0},
        {0, 1, "proj", 0, 0, TRUE, -2},
        {0, 0, "proj", 0, 1, FALSE, 99},
    };
    for (const Case& c : cases) {
        dlg.m_bVistaOrLater = c.vista;
        for (const char* lib : {"OC_WLANdll", "OC_WLANdll2"}) {
            wlan.Script(lib, "Current", "SSID", c.ssid);
            wlan.Script(lib, "Current", "Security", std::to_string(c.security));
            wlan.Script(lib, "Current", "Encryption", std::to_string(c.encryption));
            wlan.Script(lib, "Current", "Infrastructure", "0");
        }
        wlan.Script("OC_WLANdll", "Services", "VEXTREL4", std::to_string(c.driver));
        char ssid[33];
        std::memset(ssid, 'x', sizeof(ssid));
        EXPECT_EQ(c.got, dlg.GetConnectedSSID(ssid)) << c.vista << c.driver << c.ssid;
        EXPECT_EQ(c.got ? std::string(c.ssid) : std::string(33, 'x'), std::string(ssid, c.got ? std::strlen(ssid) : 33));
        int encryption = 99, infrastructure = 7;
        char current[33] = {0};
        dlg.GetCurrentWirelessSettings(0, &encryption, current, &infrastructure);
        EXPECT_EQ(c.encOut, encryption) << c.vista << c.driver << c.encryption;
        if (c.encOut != 99) EXPECT_EQ(0, infrastructure);
    }
}

TEST_F(WirelessJoin, LeavingTheNetworkDisconnectsSessionsAndRestoresTheSwitchedAdapter) {
    AddressCalls platform;
    dlg.m_bVistaOrLater = 1;
    for (const char* address : {"192.168.0.10", "192.168.0.11"}) {
        stSessionInfo s{};
        std::strcpy(s.szAddress, address);
        dlg.m_arrSessionInfo.push_back(s);
    }
    dlg.m_dwNteContext = 0x101;
    dlg.DisconnectWirelessLAN();  // no adapter chosen
    EXPECT_EQ((std::vector<std::string>{"192.168.0.10", "192.168.0.11"}),
              std::vector<std::string>(dlg.m_arrExpectedDisconnect.begin(), dlg.m_arrExpectedDisconnect.end()));
    EXPECT_EQ(std::vector<ULONG>{0x101}, platform.deleted);
    EXPECT_EQ(0u, dlg.m_dwNteContext);
    EXPECT_EQ("", wlan.Calls("OC_WLANdll2"));

    dlg.m_nCurrentAdapter = 0;
    dlg.m_bSwitchedToDhcp = 1;
    dlg.m_strSwitchedAdapterKey = "{00000000-0000-0000-0000-0000000000EE}";
    dlg.m_bWirelessConnected = 1;
    dlg.m_bWzcStopped = 1;
    dlg.DisconnectAll();
    EXPECT_EQ(0, dlg.m_bWirelessConnected);
    EXPECT_EQ(0, dlg.m_bWzcStopped) << "the services are undone too";
    EXPECT_EQ(std::string("Disconect ") + kGuid + "\r\nDeleteProfile " + kGuid + "|Orbicast\r\n", wlan.Calls("OC_WLANdll2"));
    std::string log = Log();
    EXPECT_NE(std::string::npos, log.find("RestoreStaticAddresses({00000000-0000-0000-0000-0000000000EE})"))
        << "the adapter that was switched, not the current one";
    EXPECT_EQ(std::string::npos, log.find(std::string("RestoreStaticAddresses(") + kKey));
}

TEST_F(WirelessJoin, ExitEndsTheHelperByItsHandleLeavesTheNetworkAndUndoesTheServices) {
    dlg.m_bVistaOrLater = 1;
    dlg.m_nCurrentAdapter = 0;
    dlg.m_bWirelessConnected = 1;
    dlg.m_bWzcStopped = 1;
    dlg.m_hWlanDll = ::LoadLibraryA((ProgramFolder() + "doubles\\OC_WLANdll.dll").c_str());  // the exit frees it
    std::string command = "\"" + ProgramFolder() + "Vellmark.exe\" -i " + kKey;
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION helper{};
    ASSERT_TRUE(::CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &helper));
    HANDLE watch = nullptr;
    ::DuplicateHandle(::GetCurrentProcess(), helper.hProcess, ::GetCurrentProcess(), &watch, SYNCHRONIZE, FALSE, 0);
    dlg.KeepWpaHelper(helper.hProcess, helper.hThread);

    dlg.AppExit();
    EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(watch, 5000));
    ::CloseHandle(watch);
    EXPECT_EQ(nullptr, dlg.m_hHelperProcess);
    EXPECT_EQ(0, dlg.m_bWirelessConnected);
    EXPECT_EQ(0, dlg.m_bWzcStopped);
    EXPECT_EQ(nullptr, dlg.m_hWlanDll);
    EXPECT_EQ(std::string("Disconect ") + kGuid + "\r\nDeleteProfile " + kGuid + "|Orbicast\r\n", wlan.Calls("OC_WLANdll2"));
    EXPECT_EQ("StopService Wlansvc\r\n", wlan.CallsAfterAttach("OC_WLANdll"));
}
