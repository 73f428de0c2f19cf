/*
 * Drives the main dialog and its connect thread in process against the doubles, and judges them by
 * the calls the doubles record, today's log and the dialog's fields. A test sets the dialog's
 * system flag and scripts answers, starts a join on a thread of its own, then pumps messages until
 * the end report arrives or the thread slot empties. The doubles' folder is the current folder
 * throughout, so files opened by bare name, such as the helper's record, land there. Scripts and
 * records outlast a single join, so loops clear or rewrite them between rounds. The leaving and
 * exit tests then check that what a join changed is undone.
 */
#include "ProjectorSimFixture.h"
#include "WirelessDoubles.h"
#include "app/Messages.h"
#include "app/Orbicast5App.h"
#include "link/ConnectThread.h"
#include "link/WirelessText.h"
#include "../../outside/StandInText.h"
#include <gtest/gtest.h>
#include <cstring>
#include <functional>

namespace {
// The same identifier in both spellings, as AddAdapter gives it to adapter 0. The newer library's
// calls are recorded with the bare form, the older library's Connect and the helper's -i argument
// with the braced one.
const char kGuid[] = "6B29FC40-CA47-1067-B31D-00DD010662DA";
const char kKey[] = "{6B29FC40-CA47-1067-B31D-00DD010662DA}";

// What a join thread left behind once it has deleted itself.
struct JoinSeen {
    // Stays 0 when the attempt ended in a join step and becomes 1 when it got as far as the link
    // wait, which is how the tests tell a refused join from a started one.
    int linkWaits = 0;
    // A copy of the thread's own string, because the thread object is gone by the time the test
    // looks.
    std::string helperFile;
    bool helperFileThere = false;
};

// Starts at a join step; at the link wait it notes the helper's file and
// cancels (the real adapter library is not asked about a made-up adapter).
class JoinThread : public CConnectThread {
public:
    // Join replaces this with kStepLegacyJoin when the dialog's flag says the system is an older
    // one.
    UINT m_nFirstStep = kStepNativeJoin;
    // Points at a local variable of Join, which therefore has to wait for the end report before it
    // returns.
    JoinSeen* m_pSeen = nullptr;
    // Posts the step instead of calling it, so it arrives through PreTranslateMessage like the
    // steps that follow. The base class's InitInstance is not run, so the attempt begins directly
    // at the join.
    BOOL InitInstance() override {
        PostThreadMessage(m_nFirstStep, 0, 0);
        return TRUE;
    }
    // Looks only at thread messages, which carry no window. Everything is noted before the base
    // class handles the step, because the key file is gone once the link wait is over. With a
    // helper running it first waits for the helper's record, at most 200 rounds of 25 ms, or 5
    // seconds, so that the cancel cannot remove the file before the helper has read it.
    BOOL PreTranslateMessage(MSG* msg) override {
        if (!msg->hwnd && msg->message == kStepLinkWait) {
            ++m_pSeen->linkWaits;
            m_pSeen->helperFile = m_strHelperFile;
            m_pSeen->helperFileThere =
                !m_strHelperFile.empty() && ::GetFileAttributesA(m_strHelperFile.c_str()) != INVALID_FILE_ATTRIBUTES;
            // The helper reads its file as it starts.
            for (int i = 0; m_hHelperProcess && i < 200 && ::GetFileAttributesA("Vellmark.calls") == INVALID_FILE_ATTRIBUTES; ++i)
                ::Sleep(25);
            // Set before the base class is called, so its link wait finds the cancel already
            // there.
            m_bCancel = 1;
        }
        return CConnectThread::PreTranslateMessage(msg);
    }
};

// Switches its adapter to DHCP, as a type-2 attempt on a fixed-address
// adapter does (Wine reports DHCP on for every adapter), then joins.
class SwitchingJoinThread : public CConnectThread {
public:
    // The switch comes before the join step is posted, so a join that fails at once still leaves a
    // switched adapter for the tests to see restored.
    BOOL InitInstance() override {
        SwitchToDhcpIfStatic(true, false);
        PostThreadMessage(m_bVistaOrLater ? kStepNativeJoin : kStepLegacyJoin, 0, 0);
        return TRUE;
    }
};

// The adapter library's double, loaded first so that the link wait's load by
// name finds it: no card is scripted, so the link never comes up.
class LinkNeverUp {
public:
    LinkNeverUp() : lib(::LoadLibraryA((ProgramFolder() + "doubles\\OC_NwAdapter.dll").c_str())) {}
    ~LinkNeverUp() {
        // Gives back only the reference taken in the constructor; Windows counts loads, so a load
        // made by the code under test keeps the module until it is freed as well.
        if (lib) ::FreeLibrary(lib);
    }
    HMODULE lib;
};

// Notes the contexts of the addresses to be deleted and reports success, so no address of the
// machine running the test is touched. Everything else behaves as in the base class.
class AddressCalls : public OwnNetshPlatform {
public:
    explicit AddressCalls(const std::string& folder) : OwnNetshPlatform(folder) {}
    DWORD DeleteIPAddress(ULONG context) override {
        deleted.push_back(context);
        return NO_ERROR;
    }
    std::vector<ULONG> deleted;
};

// The helper stand-in started from a copy named otherwise: what ends every
// process named Vellmark.exe leaves it, only its handle ends it.
PROCESS_INFORMATION StartHelperCopy(const ScopedTempDir& dir) {
    // Each copy gets a name of its own, HelperCopy1.exe, HelperCopy2.exe and so on, because the
    // file of a copy that is still running cannot be overwritten. The count goes on across the
    // tests of one process.
    static int copies = 0;
    PROCESS_INFORMATION helper{};
    std::string copy = dir.file(("HelperCopy" + std::to_string(++copies) + ".exe").c_str());
    // On failure the structure goes back all zero, so callers test hProcess. On success the caller
    // owns both handles, and the tests pass them on to the main dialog.
    if (!::CopyFileA((ProgramFolder() + "Vellmark.exe").c_str(), copy.c_str(), FALSE)) return helper;
    std::string command = "\"" + copy + "\" -i " + kKey;
    // CreateProcessA takes the command line as a non-const pointer, hence a buffer of its own with
    // the closing zero added by hand.
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    if (!::CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, dir.path().c_str(), &startup, &helper))
        helper = PROCESS_INFORMATION{};
    return helper;
}

// Makes a second handle with just the right to wait. The main dialog closes its own handle when it
// ends a helper, while the process object stays waitable through this one. The caller closes it;
// it is null when the duplication failed.
HANDLE Watch(HANDLE process) {
    HANDLE watch = nullptr;
    ::DuplicateHandle(::GetCurrentProcess(), process, ::GetCurrentProcess(), &watch, SYNCHRONIZE, FALSE, 0);
    return watch;
}

// Files of the user's temporary folder matching pattern.
int TempFiles(const char* pattern) {
    char temp[MAX_PATH] = {0};
    ::GetTempPathA(MAX_PATH, temp);
    WIN32_FIND_DATAA found;
    // The path from GetTempPathA ends in a backslash, so the pattern is appended directly. That
    // path follows TMP and TEMP, which SetUp points at the test's own folder.
    HANDLE h = ::FindFirstFileA((std::string(temp) + pattern).c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return 0;
    int n = 0;
    // FindFirstFileA has already delivered one match, so the count goes up before the next one is
    // asked for.
    do ++n; while (::FindNextFileA(h, &found));
    ::FindClose(h);
    return n;
}
}  // namespace

class WirelessJoin : public ::testing::Test {
protected:
    void SetUp() override {
        wlan.AddAdapter(dlg);
        // Logging is switched on because the ConnectFail codes are looked up in the log.
        dlg.m_bLogEnabled = 1;
        dlg.m_nLogLevel = 255;
        // A temporary folder of the test's own: the file counts see only its files.
        for (const char* name : {"TMP", "TEMP"}) {
            char value[MAX_PATH] = {0};
            // A result of 0 marks the variable as not set, so that TearDown removes it again
            // instead of leaving an empty one behind.
            bool set = ::GetEnvironmentVariableA(name, value, MAX_PATH) != 0;
            savedTemp.push_back({set, value});
        }
        std::string temp = wlan.dir.file("temp");
        // The folder has to exist before the variables name it, or the temporary files of a join
        // could not be created there.
        ASSERT_TRUE(::CreateDirectoryA(temp.c_str(), nullptr));
        ::SetEnvironmentVariableA("TMP", temp.c_str());
        ::SetEnvironmentVariableA("TEMP", temp.c_str());
    }
    void TearDown() override {
        // A test that stopped at a failed assertion may leave its helper running, so the helper is
        // ended before its record is deleted.
        dlg.EndWpaHelper();
        ::DeleteFileA(wlan.dir.file("Vellmark.calls").c_str());
        // Must keep the order used in SetUp, since entry 0 of savedTemp belongs to TMP and entry 1
        // to TEMP. A null value deletes the variable.
        const char* names[] = {"TMP", "TEMP"};
        for (size_t i = 0; i < savedTemp.size(); ++i)
            ::SetEnvironmentVariableA(names[i], savedTemp[i].first ? savedTemp[i].second.c_str() : nullptr);
    }
    std::vector<std::pair<bool, std::string>> savedTemp;
    // Starts a join thread of class T for adapter 0, kept as ConnectFunction keeps it.
    template <class T>
    T* StartJoin(int networkType, int security, const char* ssid, const char* key, const char* bssid,
                 const std::function<void(T*)>& prepare = nullptr) {
        // Created suspended, so that all fields are filled and the dialog knows the thread before
        // any of its code runs. A thread that is already running could read half-filled fields or
        // delete itself while they are being set.
        T* t = AfxBeginThread<T>(THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
        EXPECT_NE(nullptr, t);
        if (!t) return nullptr;
        dlg.KeepWorkerHandle(t);
        t->m_pMainDlg = &dlg;
        // Key, GUID, library and system flag are copied from the dialog here, so a test has to
        // change them before it starts the join.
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
        // Runs after the standard fields are set, so it can override any of them, and before the
        // thread is resumed.
        if (prepare) prepare(t);
        // Raised before the thread can run. Tests wait for this flag to fall, and one raised after
        // a very short attempt had ended would stay up.
        theOrbicastApp()->m_bConnectThreadRunning = 1;
        {
            // The slot is filled under its lock, and the lock is released before the resume so
            // that the new thread does not have to wait for it.
            std::lock_guard<std::mutex> hold(dlg.m_threadSlotLock);
            dlg.m_pConnectThread = t;
        }
        t->ResumeThread();
        // The thread deletes itself at its end, so the result is good for a null check but not for
        // a later look at its fields.
        return t;
    }
    // Runs the join of one target through the thread to its end report.
    JoinSeen Join(int networkType, int security, const char* ssid, const char* key, const char* bssid = "0011223344AA") {
        JoinSeen seen;
        if (!StartJoin<JoinThread>(networkType, security, ssid, key, bssid, [&](JoinThread* t) {
                t->m_pSeen = &seen;
                t->m_nFirstStep = dlg.m_bVistaOrLater ? CConnectThread::kStepNativeJoin : CConnectThread::kStepLegacyJoin;
            }))
            return seen;
        // The end report proves that the thread no longer writes to seen, which lives in this
        // function.
        EXPECT_TRUE(window.PumpUntil([&] { return !window.Of(WM_CONNECTTHREAD_END).empty(); }, 10000));
        // The slot empties separately from the report. Waiting for it keeps the next join of a
        // loop from meeting a thread that is still on its way out.
        window.PumpUntil([&] {
            std::lock_guard<std::mutex> hold(dlg.m_threadSlotLock);
            return !dlg.m_pConnectThread;
        }, 5000);
        // Without this, the next call would find the old end report and stop waiting at once.
        window.records.clear();
        return seen;
    }
    // A switching join of the projector's own access point.
    void StartSwitchingJoin(int security, const char* ssid, const char* key) {
        // Returns without waiting for the end, unlike Join, so a test can act while the attempt is
        // running.
        StartJoin<SwitchingJoinThread>(2, security, ssid, key, "");
    }
    // Starts the helper stand-in as a join does and hands it to the main dialog;
    // a handle to watch it by (NULL when it did not start).
    HANDLE StartHelper() {
        PROCESS_INFORMATION helper = StartHelperCopy(wlan.dir);
        if (!helper.hProcess) return nullptr;
        // Taken before the hand-over, because the dialog may end the helper and close its handle
        // within KeepWpaHelper, as it does after the exit.
        HANDLE watch = Watch(helper.hProcess);
        dlg.KeepWpaHelper(helper.hProcess, helper.hThread);
        return watch;
    }
    // A second adapter, the one the user picks while the attempt runs.
    void AddOtherAdapter() {
        std::strcpy(dlg.m_AdapterInfo[1].szKey, "{11111111-2222-3333-4444-555555555555}");
        std::strcpy(dlg.m_AdapterInfo[1].szGuid, "11111111-2222-3333-4444-555555555555");
        dlg.m_nAdapterCount = 2;
    }
    std::string Log() const { return TodaysLog(wlan.dir); }

    // Declared ahead of the dialog and the recorder: the folder and the libraries are there before
    // the dialog is built and go only after it has been destroyed.
    WirelessDoubles wlan;
    COrbicast5Dlg dlg;
    MainWindowRecorder window{dlg};
};

TEST_F(WirelessJoin, AdHocWpa2AesStoresTheExactProfileThenJoinsWithoutBssidAndLeavesNoFile) {
    dlg.m_bVistaOrLater = 1;
    int before = TempFiles("ocw*.xml");
    // Join passes its default BSSID here, yet the expected Connect line ends with an empty one:
    // type 0 joins by name alone.
    JoinSeen seen = Join(0, 5, "A&B room", "pass<word>9");
    EXPECT_EQ(1, seen.linkWaits);
    // Cancelled in the link wait: the stored profile goes with the attempt.
    EXPECT_EQ(std::string("DeleteProfile ") + kGuid + "|Orbicast\r\nSetProfile " + kGuid + "\r\nConnect " + kGuid +
                  "|A&B room|0|Orbicast|\r\nDeleteProfile " + kGuid + "|Orbicast\r\n",
              wlan.Calls("OC_WLANdll2"));
    // A cancelled attempt no longer counts its adapter as joined, so a later exit finds nothing to
    // leave.
    EXPECT_EQ(-1, dlg.JoinedAdapter());
    std::string stored = ReadFileText(wlan.dir.file("OC_WLANdll2.profile"));
    EXPECT_EQ(wireless::ProfileXml(0, 5, "A&B room", "pass<word>9"), stored);
    // The name and the key are escaped for XML in the profile, so & is stored as &amp; and < as
    // &lt;. The join itself still uses the plain SSID, as the Connect line shows.
    EXPECT_NE(std::string::npos, stored.find("<name>A&amp;B room</name>"));
    EXPECT_NE(std::string::npos, stored.find("<keyMaterial>pass&lt;word&gt;9</keyMaterial>"));
    EXPECT_EQ(before, TempFiles("ocw*.xml")) << "the profile file is gone once stored";
    std::string log = Log();
    EXPECT_NE(std::string::npos, log.find("DeleteWirelessProfile(0)"));
    EXPECT_EQ(std::string::npos, log.find("pass<word>9")) << "the key is never logged";
    // The escaped spelling is looked for as well, since logging the profile text would give the
    // key away in that form.
    EXPECT_EQ(std::string::npos, log.find("pass&lt;word"));
}

TEST_F(WirelessJoin, NativeJoinFailuresEndTheAttemptWithTheirCodes) {
    dlg.m_bVistaOrLater = 1;
    // deletes: the one before storing, and once more for a stored profile whose join failed.
    struct Case { const char *section, *code; int type; const char* connectLine; int deletes; } cases[] = {
        {"SetProfile", "ConnectFail(3)", 1, nullptr, 1},
        {"Connect", "ConnectFail(6)", 1, "|net|1|Orbicast|0011223344AA", 2},
    };
    for (const Case& c : cases) {
        wlan.ClearCalls();
        // Scripted answers stay in the .ini file from round to round, so both are set back to
        // success before the one under test is made to fail.
        wlan.Script("OC_WLANdll2", "SetProfile", "Result", "1");
        wlan.Script("OC_WLANdll2", "Connect", "Result", "1");
        wlan.Script("OC_WLANdll2", c.section, "Result", "0");
        JoinSeen seen = Join(c.type, 4, "net", "wpakey99");
        EXPECT_EQ(0, seen.linkWaits) << c.code;
        EXPECT_NE(std::string::npos, Log().find(c.code)) << c.code;
        EXPECT_FALSE(theOrbicastApp()->m_bConnectThredResult);
        std::string calls = wlan.Calls("OC_WLANdll2");
        // A null connectLine means that no Connect call is expected: the search is then for the
        // bare prefix, and both sides must be false. Otherwise the full line has to be there,
        // BSSID included.
        EXPECT_EQ(c.connectLine != nullptr, calls.find(std::string("Connect ") + kGuid + (c.connectLine ? c.connectLine : "")) != std::string::npos) << calls;
        int deletes = 0;
        for (size_t at = calls.find("DeleteProfile "); at != std::string::npos; at = calls.find("DeleteProfile ", at + 1))
            ++deletes;
        EXPECT_EQ(c.deletes, deletes) << calls;
        EXPECT_EQ(-1, dlg.JoinedAdapter());
    }
    // Code 10 belongs to a security value the older join does not take, so it must not turn up for
    // a refusal by the newer library.
    EXPECT_EQ(std::string::npos, Log().find("ConnectFail(10)"));
}

TEST_F(WirelessJoin, OlderJoinPassesCharacterWepKeysAsHexAndFailsWithItsCodes) {
    dlg.m_bVistaOrLater = 0;
    // Keys given as characters become two hex digits each: "abcde" is 61 62 63 64 65, and the 13
    // letters become 26 digits. The ten digits "0123456789" already have the hex form and pass
    // unchanged. An empty key stays empty, and type 0 again drops the BSSID.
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
    // From here on each join fails for a different reason. The log keeps growing, so every step
    // looks for a code of its own: 9 for a refused Connect, 10 for security 7 and 7 for no
    // library.
    wlan.Script("OC_WLANdll", "Connect", "Result", "0");
    EXPECT_EQ(0, Join(1, 1, "net", "abcde").linkWaits);
    EXPECT_NE(std::string::npos, Log().find("ConnectFail(9)"));
    EXPECT_EQ(0, Join(1, 7, "net", "abcde").linkWaits);
    EXPECT_NE(std::string::npos, Log().find("ConnectFail(10)"));
    // Set on the dialog before the join, since StartJoin copies the handle. The double itself
    // stays loaded through the fixture.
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
    // The command line carries quotes around the key and the path, while the arguments arrive
    // without them. The file's text is compared by digest, so the record holds no readable key;
    // its lines end in CR LF, and a tab stands before ssid and psk.
    std::string expected = std::string("command: Vellmark.exe -i \"") + kKey + "\" -c \"" + seen.helperFile +
                           "\"\r\narg: -i\r\narg: " + kKey + "\r\narg: -c\r\narg: " + seen.helperFile +
                           "\r\nfile digest: " +
                           standin::Digest("network={\r\n\tssid=\"proj net\"\r\n\tpsk=\"secret12\"\r\n}\r\n") + "\r\n";
    EXPECT_EQ(expected, ReadFileText(wlan.dir.file("Vellmark.calls")));
    EXPECT_EQ(std::string::npos, Log().find("secret12"));

    ASSERT_NE(nullptr, dlg.m_hHelperProcess) << "the main dialog holds the helper";
    // Watched through a second handle, because the disconnect closes the dialog's own and sets it
    // to null.
    HANDLE helper = Watch(dlg.m_hHelperProcess);
    EXPECT_EQ(WAIT_TIMEOUT, ::WaitForSingleObject(helper, 0)) << "it runs until it is ended";
    // A later helper under another name replaces the handle held; the first is still ended by its name.
    PROCESS_INFORMATION copy = StartHelperCopy(wlan.dir);
    ASSERT_NE(nullptr, copy.hProcess);
    HANDLE copyWatch = Watch(copy.hProcess);
    dlg.KeepWpaHelper(copy.hProcess, copy.hThread);
    // The library's disconnect needs a chosen adapter; without one the library is not called.
    dlg.m_nCurrentAdapter = 0;
    dlg.DisconnectWirelessLAN();
    EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(copyWatch, 5000)) << "the helper held, by its handle";
    EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(helper, 5000)) << "the helper named Vellmark.exe";
    ::CloseHandle(copyWatch);
    ::CloseHandle(helper);
    EXPECT_EQ(nullptr, dlg.m_hHelperProcess);
    EXPECT_EQ(nullptr, dlg.m_hHelperThread);
    // The join went through the helper and left this record empty, so the disconnect is the
    // library's only call.
    EXPECT_EQ("Disconnect\r\n", wlan.CallsAfterAttach("OC_WLANdll"));
}

TEST_F(WirelessJoin, AnAdapterKeyThatIsNoGuidStartsNoHelper) {
    dlg.m_bVistaOrLater = 0;
    // The key goes between quotes on the helper's command line. This one has the braces of a GUID,
    // but its inner quote would close the argument and add a second -c, so the whole form has to
    // be checked, not just the ends.
    std::strcpy(dlg.m_AdapterInfo[0].szKey, "{x\" -c \"C:\\evil}");
    JoinSeen seen = Join(1, 3, "net", "secret12");
    // Starting no helper is not an end of its own: the attempt still goes on to the link wait.
    EXPECT_EQ(1, seen.linkWaits) << "the link wait decides";
    EXPECT_TRUE(seen.helperFile.empty());
    EXPECT_EQ(nullptr, dlg.m_hHelperProcess);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(wlan.dir.file("Vellmark.calls").c_str()));
}

TEST_F(WirelessJoin, ANetworkThatWouldLeaveItsQuotesStartsNoHelper) {
    dlg.m_bVistaOrLater = 0;
    std::strcpy(dlg.m_AdapterInfo[0].szKey, "{6B29FC40-CA47-1067-B31D-00DD010662DA}");
    // Both values are written between quotes in the helper's file. The first would end the ssid
    // line and add a setting line below it; the second would close the psk and then the whole
    // network block.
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
    // On the newer system Wlansvc is started only when it was not running, and only then stopped
    // at the exit. On the older one WZCSVC is stopped only when it was running, VEXTREL4 is
    // started either way, and the exit undoes the steps in reverse order.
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
        // The flag says that the system's own service was changed, in either direction. In the
        // last row only VEXTREL4 was started, so the flag stays 0 although the exit still has that
        // driver to stop.
        EXPECT_EQ(c.stopped, dlg.m_bWzcStopped);
        wlan.ClearCalls();
        dlg.WlanExit();
        EXPECT_EQ(c.exit, wlan.Calls("OC_WLANdll")) << c.vista << c.running;
        EXPECT_EQ(0, dlg.m_bWzcStopped);
    }
    // With no library loaded, both calls must return without changing anything.
    dlg.m_hWlanDll = nullptr;
    dlg.WlanInit();
    dlg.WlanExit();
    EXPECT_EQ(0, dlg.m_bWzcStopped);
}

TEST_F(WirelessJoin, CurrentSsidAndSettingsComeFromTheLibraryOfTheSystem) {
    dlg.m_nCurrentAdapter = 0;
    // The newer system's rows expect -2 for Security 1 and 0 when there is no SSID. The older
    // system's rows expect 0 for Encryption 1 and -2 for Encryption 0. In the last row the driver
    // is not running, so nothing is answered and the 99 put in beforehand is left.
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
        // Room for the 32 bytes an SSID may have and the closing zero. The fill shows whether a
        // call that fails leaves the buffer alone.
        char ssid[33];
        std::memset(ssid, 'x', sizeof(ssid));
        EXPECT_EQ(c.got, dlg.GetConnectedSSID(ssid)) << c.vista << c.driver << c.ssid;
        // After a failure the buffer has no closing zero, so all 33 bytes are compared by length;
        // strlen would run past its end.
        EXPECT_EQ(c.got ? std::string(c.ssid) : std::string(33, 'x'), std::string(ssid, c.got ? std::strlen(ssid) : 33));
        // Start values that no row expects as an answer, so an output that was never written can
        // be recognised.
        int encryption = 99, infrastructure = 7;
        char current[33] = {0};
        dlg.GetCurrentWirelessSettings(0, &encryption, current, &infrastructure);
        EXPECT_EQ(c.encOut, encryption) << c.vista << c.driver << c.encryption;
        if (c.encOut != 99) EXPECT_EQ(0, infrastructure);
    }
}

TEST_F(WirelessJoin, LeavingTheNetworkDisconnectsSessionsAndRestoresTheSwitchedAdapter) {
    AddressCalls platform(wlan.dir.path());
    dlg.m_bVistaOrLater = 1;
    for (const char* address : {"192.168.0.10", "192.168.0.11"}) {
        stSessionInfo s{};
        std::strcpy(s.szAddress, address);
        dlg.m_arrSessionInfo.push_back(s);
    }
    dlg.m_dwNteContext = 0x101;
    // Even with no adapter chosen, the sessions are marked as expected to end and the added
    // address is deleted; only the wireless library is left out.
    dlg.DisconnectWirelessLAN();  // no adapter chosen
    EXPECT_EQ((std::vector<std::string>{"192.168.0.10", "192.168.0.11"}),
              std::vector<std::string>(dlg.m_arrExpectedDisconnect.begin(), dlg.m_arrExpectedDisconnect.end()));
    EXPECT_EQ(std::vector<ULONG>{0x101}, platform.deleted);
    EXPECT_EQ(0u, dlg.m_dwNteContext);
    EXPECT_EQ("", wlan.Calls("OC_WLANdll2"));

    // The switched adapter is another one of the table, with the values saved when it was switched.
    const char switchedKey[] = "{00000000-0000-0000-0000-0000000000EE}";
    std::strcpy(dlg.m_AdapterInfo[1].szKey, switchedKey);
    std::strcpy(dlg.m_AdapterInfo[1].szConnectionName, "Switched Wired EE");
    dlg.m_AdapterInfo[1].bExist = 1;
    // The count has to cover index 1, or the switched adapter's entry would lie outside the table.
    dlg.m_nAdapterCount = 2;
    // The four lists run in parallel: entry 0 of the first two makes one address with its mask,
    // entry 0 of the others one gateway with its metric.
    dlg.m_arrSavedIPAddress = {"10.0.0.5"};
    dlg.m_arrSavedSubnetMask = {"255.0.0.0"};
    dlg.m_arrSavedGateway = {"10.0.0.1"};
    dlg.m_arrSavedGatewayMetric = {"0"};
    // The current adapter is deliberately not the switched one, so a restore that went by the
    // current index would show up in the log and in the netsh lines.
    dlg.m_nCurrentAdapter = 0;
    dlg.m_bSwitchedToDhcp = 1;
    dlg.m_strSwitchedAdapterKey = switchedKey;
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
    // The address is set first and the gateway added after it, each under the connection name
    // found through the saved key.
    EXPECT_EQ("netsh interface ip set address \"Switched Wired EE\" static 10.0.0.5 255.0.0.0\r\n"
              "netsh interface ip add address \"Switched Wired EE\" gateway=10.0.0.1 gwmetric=0\r\n",
              platform.NetshLog());
    EXPECT_EQ(0, dlg.m_bSwitchedToDhcp);
    // The saved values are dropped once they are restored, so leaving a second time has nothing to
    // put back.
    EXPECT_TRUE(dlg.m_arrSavedIPAddress.empty());
}

TEST_F(WirelessJoin, ExitEndsTheHelperByItsHandleLeavesTheNetworkAndUndoesTheServices) {
    dlg.m_bVistaOrLater = 1;
    dlg.m_nCurrentAdapter = 0;
    dlg.m_bWirelessConnected = 1;
    dlg.m_bWzcStopped = 1;
    // A load of its own adds a reference for the exit to release, which leaves the fixture's
    // reference for its destructor.
    dlg.m_hWlanDll = ::LoadLibraryA((ProgramFolder() + "doubles\\OC_WLANdll.dll").c_str());  // the exit frees it
    // The copy has another name, so ending processes by the helper's usual name would not reach
    // it.
    HANDLE watch = StartHelper();
    ASSERT_NE(nullptr, watch);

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

TEST_F(WirelessJoin, ClosingInAnOlderWpaLinkWaitStopsTheThreadEndsItsHelperAndLeavesNoKeyFile) {
    // Loaded before the join starts, as the link wait looks the library up by name.
    LinkNeverUp link;
    ASSERT_NE(nullptr, link.lib);
    dlg.m_bVistaOrLater = 0;
    dlg.m_hWlanDll = ::LoadLibraryA((ProgramFolder() + "doubles\\OC_WLANdll.dll").c_str());  // the exit frees it
    int before = TempFiles("ocn*.conf");
    stConnectIpData t{};
    t.nNetworkType = 1;
    t.nSecurity = 5;
    std::strcpy(t.szSSID, "proj net");
    std::strcpy(t.szKey, "secret12");
    dlg.m_arrConnectTarget.Add(t);
    // Goes through the dialog's real entry point rather than StartJoin, so the thread takes its
    // SSID and key from the target list.
    dlg.ConnectFunction(1, 0);
    HANDLE helper = nullptr;
    ASSERT_TRUE(window.PumpUntil([&] {
        // The connect thread hands the helper over while this test is looking, so the handle is
        // read and duplicated under the lock. Otherwise it could be closed between the two.
        std::lock_guard<std::mutex> hold(dlg.m_pcChangeLock);
        return dlg.m_hHelperProcess && ::DuplicateHandle(::GetCurrentProcess(), dlg.m_hHelperProcess,
                                                         ::GetCurrentProcess(), &helper, SYNCHRONIZE, FALSE, 0);
    }, 5000)) << "the main dialog holds the helper from its start";
    // The helper has written its record, so it has started and read its file before the exit
    // removes that file.
    ASSERT_TRUE(window.PumpUntil([&] { return FileExists(wlan.dir.file("Vellmark.calls")); }, 5000));
    EXPECT_EQ(before + 1, TempFiles("ocn*.conf"));

    DWORD start = ::GetTickCount();
    dlg.AppExit();
    // The exit may wait for the thread up to the dialog's own bound; the 500 ms on top leave room
    // for the remaining steps.
    EXPECT_LT(::GetTickCount() - start, 500 + COrbicast5Dlg::kWorkerStopBoundMs);
    EXPECT_EQ(before, TempFiles("ocn*.conf")) << "no key file left";
    EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(helper, 5000));
    ::CloseHandle(helper);
    {
        std::lock_guard<std::mutex> hold(dlg.m_threadSlotLock);
        EXPECT_EQ(nullptr, dlg.m_pConnectThread) << "the thread ended inside the exit";
    }
    EXPECT_EQ(0, theOrbicastApp()->m_bConnectThreadRunning);
    std::string log = Log();
    EXPECT_NE(std::string::npos, log.find("m_bConnectThredResult:FALSE(Connect Cancel)"));
    EXPECT_EQ(std::string::npos, log.find("still running"));
}

TEST_F(WirelessJoin, ClosingBeforeTheLinkCameUpPutsTheSwitchedAdapterBackAndDeletesTheProfileWhereItWasStored) {
    LinkNeverUp link;
    OwnNetshPlatform platform(wlan.dir.path());
    // Keeps the saved address settings of adapter 0 fixed, so the expected netsh lines do not
    // depend on the machine running the test.
    FixedSettingsKey settings(kKey);
    std::strcpy(dlg.m_AdapterInfo[0].szConnectionName, "Wireless Network Connection");
    AddOtherAdapter();
    dlg.m_bVistaOrLater = 1;
    dlg.m_nCurrentAdapter = 0;
    dlg.m_hWlanDll = ::LoadLibraryA((ProgramFolder() + "doubles\\OC_WLANdll.dll").c_str());  // the exit frees it
    int before = TempFiles("ocw*.xml");
    StartSwitchingJoin(5, "proj ap", "wpakey99");
    ASSERT_TRUE(window.PumpUntil([&] { return wlan.Calls("OC_WLANdll2").find("Connect ") != std::string::npos; }, 5000));
    // Both waits are needed: the join has to be under way and the switch to DHCP has to be in the
    // netsh record before the exit is asked to undo them.
    ASSERT_TRUE(window.PumpUntil([&] { return platform.NetshLog().find(" dhcp") != std::string::npos; }, 5000));
    dlg.m_nCurrentAdapter = 1;  // the user picked another adapter on the start page
    // Cleared so that the record holds only what the exit does.
    wlan.ClearCalls();

    dlg.AppExit();
    EXPECT_EQ(FixedSettingsKey::SwitchAndRestoreLines("Wireless Network Connection"), platform.NetshLog());
    EXPECT_EQ(0, dlg.m_bSwitchedToDhcp);
    // The link never came up, so there is nothing to disconnect and the stored profile is all that
    // has to go.
    EXPECT_EQ(std::string("DeleteProfile ") + kGuid + "|Orbicast\r\n", wlan.Calls("OC_WLANdll2"))
        << "on the adapter that was joined";
    EXPECT_EQ(-1, dlg.JoinedAdapter());
    EXPECT_EQ(before, TempFiles("ocw*.xml"));
}

TEST_F(WirelessJoin, AFailedOrCancelledJoinPutsTheSwitchedAdapterBackWhenItEnds) {
    LinkNeverUp link;
    OwnNetshPlatform platform(wlan.dir.path());
    FixedSettingsKey settings(kKey);
    std::strcpy(dlg.m_AdapterInfo[0].szConnectionName, "Wireless Network Connection");
    dlg.m_bVistaOrLater = 1;
    // "0" lets the library refuse the join, which ends the attempt by itself; "1" accepts it and
    // leaves the attempt in the link wait until it is cancelled.
    for (const char* connectResult : {"0", "1"}) {
        SCOPED_TRACE(connectResult);
        ::DeleteFileA(wlan.dir.file("netsh-log.txt").c_str());
        wlan.Script("OC_WLANdll2", "Connect", "Result", connectResult);
        StartSwitchingJoin(5, "proj ap", "wpakey99");
        ASSERT_TRUE(window.PumpUntil([&] { return wlan.Calls("OC_WLANdll2").find("Connect ") != std::string::npos; }, 5000));
        if (*connectResult == '1') dlg.CancelConnectThread();  // refused: ConnectFail(6); joined: cancelled in the link wait
        ASSERT_TRUE(window.PumpUntil([&] { return !theOrbicastApp()->m_bConnectThreadRunning; }, 5000));
        ASSERT_TRUE(window.PumpUntil([&] { return platform.NetshLog().find(" dhcp") != std::string::npos; }, 5000));
        dlg.ConnectThreadPoll();  // timer 12 sees the attempt's end
        EXPECT_EQ(FixedSettingsKey::SwitchAndRestoreLines("Wireless Network Connection"), platform.NetshLog());
        EXPECT_EQ(0, dlg.m_bSwitchedToDhcp);
        // The next round puts its own thread into the slot, so this one has to be out of it first.
        window.PumpUntil([&] {
            std::lock_guard<std::mutex> hold(dlg.m_threadSlotLock);
            return !dlg.m_pConnectThread;
        }, 5000);
        // Otherwise the next round would find this round's Connect line and cancel before its own
        // join had happened.
        wlan.ClearCalls();
    }
    EXPECT_NE(std::string::npos, Log().find("ConnectFail(6)"));
}

TEST_F(WirelessJoin, ASecondHelperEndsTheFirst) {
    // The two are initialised from left to right, so the first helper is already held when the
    // second is handed over.
    HANDLE first = StartHelper(), second = StartHelper();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(first, 5000));
    EXPECT_EQ((DWORD)WAIT_TIMEOUT, ::WaitForSingleObject(second, 0));
    dlg.EndWpaHelper();
    EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(second, 5000));
    ::CloseHandle(first);
    ::CloseHandle(second);
}

TEST_F(WirelessJoin, AKeyFileThatCannotBeDeletedIsLoggedAndDeletedAtTheExit) {
    std::string path = wlan.dir.file("ocn-held.conf");
    WriteFileText(path, "network={}");
    dlg.KeepKeyFile(path);
    // Opened without FILE_SHARE_DELETE, which makes DeleteFile fail for as long as this handle is
    // open.
    HANDLE held = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    // A failed deletion keeps the path in the dialog's list, and the exit tries it again from
    // there.
    EXPECT_FALSE(dlg.DeleteKeyFile(path));
    EXPECT_NE(std::string::npos, Log().find("DeleteFile(" + path + ") failed"));
    EXPECT_TRUE(FileExists(path));
    ::CloseHandle(held);
    dlg.m_hWlanDll = nullptr;
    dlg.AppExit();
    EXPECT_FALSE(FileExists(path)) << "still known, deleted at the exit";
    EXPECT_TRUE(dlg.m_arrKeyFile.empty());
}


TEST_F(WirelessJoin, ExitLeavesEveryJoinedAdapterAndDeletesEachProfile) {
    AddOtherAdapter();
    dlg.m_bVistaOrLater = 1;
    // An attempt joined adapter 0, an added one adapter 1 (as a stored profile keeps them).
    dlg.KeepJoinedAdapter(0);
    // Adds to the adapters already kept instead of replacing the first one, so the exit has both
    // to leave.
    dlg.KeepJoinedAdapter(1);
    dlg.AppExit();
    const std::string other = dlg.m_AdapterInfo[1].szGuid;
    // The adapters are left in the order they were kept, each disconnected before its profile is
    // deleted.
    EXPECT_EQ(std::string("Disconect ") + kGuid + "\r\nDeleteProfile " + kGuid + "|Orbicast\r\nDisconect " + other +
                  "\r\nDeleteProfile " + other + "|Orbicast\r\n",
              wlan.Calls("OC_WLANdll2"));
    EXPECT_EQ(-1, dlg.JoinedAdapter());
}

TEST_F(WirelessJoin, ExitDisablesAgainEveryAdapterTheProgramEnabled) {
    // The adapter library's test double, bound by its name.
    HMODULE adapters = ::LoadLibraryA((ProgramFolder() + "doubles\\OC_NwAdapter.dll").c_str());
    ASSERT_NE(nullptr, adapters);
    // Keys of adapters the program is taken to have enabled; the exit has to disable them in this
    // order.
    dlg.m_arrEnabledAdapter = {"{E0}", "{E1}"};
    dlg.AppExit();
    std::string calls = ReadFileText(wlan.dir.file("OC_NwAdapter.calls"));
    size_t first = calls.find("OC_DisableAdapter({E0})"), second = calls.find("OC_DisableAdapter({E1})");
    EXPECT_NE(std::string::npos, first) << calls;
    EXPECT_NE(std::string::npos, second) << calls;
    EXPECT_LT(first, second) << "in order";
    ::FreeLibrary(adapters);
}

TEST_F(WirelessJoin, ACancelBeforeTheJoinStepsStoresNoProfileAndJoinsNothing) {
    dlg.m_bVistaOrLater = 1;
    // Uses CConnectThread itself, so the attempt runs from its real beginning. The cancel is set
    // while the thread is still suspended and is there before its first step.
    ASSERT_NE(nullptr, StartJoin<CConnectThread>(1, 5, "proj net", "wpakey99", "0011223344AA",
                                                 [](CConnectThread* t) { t->m_bCancel = 1; }));
    ASSERT_TRUE(window.PumpUntil([&] { return !window.Of(WM_CONNECTTHREAD_END).empty(); }, 10000));
    // An empty record also rules out the DeleteProfile call that comes before a profile is stored.
    EXPECT_EQ("", wlan.Calls("OC_WLANdll2")) << "a join step ran";
    EXPECT_NE(std::string::npos, Log().find("m_bConnectThredResult:FALSE(Connect Cancel)"));
}

TEST_F(WirelessJoin, AHelperAJoinStartsAfterTheExitEndedTheHelpersIsEndedAtOnce) {
    // The exit comes first on purpose: a join may start its helper just as the program closes, and
    // the dialog has to remember that helpers are no longer kept.
    dlg.AppExit();
    HANDLE watch = StartHelper();
    ASSERT_NE(nullptr, watch);
    EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(watch, 5000)) << "a helper outlived the exit";
    ::CloseHandle(watch);
    EXPECT_EQ(nullptr, dlg.m_hHelperProcess);
}
