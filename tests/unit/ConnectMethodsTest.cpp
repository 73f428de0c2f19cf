// The start page's Connect for each connection method: the route, the step
// or message posted, the targets built and whether the attempt starts.
#include "ProjectorSimFixture.h"
#include "StoreFixture.h"
#include "TestListener.h"
#include "../support/LoopbackPeer.h"
#include "app/DottedAddress.h"
#include "app/Messages.h"
#include "wizard/MethodPanels.h"
#include "wizard/PasscodeFormat.h"
#include <gtest/gtest.h>
#include <cstring>

namespace {
// Timer ID that Reset() and TearDown() kill on the dialog, so that a watchdog started by one case
// is never taken for the watchdog of the next.
const UINT kWatchdog = 500;
const UINT S502 = WM_PJT_CONNECT_502, S503 = WM_PJT_CONNECT_503, S504 = WM_PJT_CONNECT_504,
           S505 = WM_PJT_CONNECT_505, SMSG = WM_PJT_CONNECT_MESSAGE;
using Steps = std::vector<UINT>;
// Indices into dlg.m_AdapterInfo, in the order of the [Card0] to [Card4] sections that SetUp
// writes. Index 2 has a link there, so its refusal comes from bEnable alone. Indices 1 and 4 are
// both wireless and differ only in Status: 0 for not joined, 1 for joined.
enum { kWired = 0, kWireless = 1, kWiredOff = 2, kWiredNoLink = 3, kWirelessJoined = 4 };

std::string Passcode(int a, int b, int c, int ssid, int subnet, const char* address = "127.0.0.20") {
    stPasscodeInfo p{};
    p.wFlagA = (PasscodeWord)a;
    p.wFlagB = (PasscodeWord)b;
    p.wFlagC = (PasscodeWord)c;
    p.wSSIDCode = (PasscodeWord)ssid;
    p.wSubnetClass = (PasscodeWord)subnet;
    // Fixed for every passcode made here; PasscodeFillsWhatPage502AsksAndTheTarget expects the
    // same 5 back in m_nPasscodeThirdCode.
    p.wThirdCode = 5;
    DWORD v = 0;
    ParseDottedAddress(address, &v);
    // The four bytes are copied in the memory order that ParseDottedAddress leaves them in, with
    // no byte swap.
    std::memcpy(p.byAddress, &v, 4);
    return EncodePasscode(p);
}

// The dialog's method switch with the test double of OC_NwAdapter for the
// link test. The adapter count stays 0, so that a connection start ends at
// once after its trace line, which records the call.
class ConnectMethods : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        // Loaded by full path from the doubles folder. Windows gives the module already in the
        // process to a later load by the same bare name, so this has to come before anything in
        // the test asks for that DLL.
        double_ = ::LoadLibraryA((ProgramFolder() + "doubles\\OC_NwAdapter.dll").c_str());
        ASSERT_NE(nullptr, double_);
        WriteFileText(dir.file("OC_NwAdapter.ini"),
                      "[Cards]\nCount=5\n[Card0]\nServiceName={W0}\nStatus=1\n[Card1]\nServiceName={R1}\nStatus=0\n"
                      "[Card2]\nServiceName={W2}\nStatus=1\n[Card3]\nServiceName={W3}\nStatus=0\n"
                      "[Card4]\nServiceName={R4}\nStatus=1\n");
        // These keys must equal the ServiceName values written above: they are what links an
        // adapter entry to its Status line.
        const char* keys[] = {"{W0}", "{R1}", "{W2}", "{W3}", "{R4}"};
        for (int i = 0; i < 5; ++i) {
            std::strcpy(dlg.m_AdapterInfo[i].szKey, keys[i]);
            dlg.m_AdapterInfo[i].bExist = 1;
            // Only index 2 is disabled, and only indices 1 and 4 are wireless; the rest count as
            // enabled and wired.
            dlg.m_AdapterInfo[i].bEnable = i != kWiredOff;
            dlg.m_AdapterInfo[i].bWireless = i == kWireless || i == kWirelessJoined;
        }
        // The stock names: Default1 to Default5, then Default_SAP.
        const char* defaults[6] = {"wireless", "WLANProjector1", "WLANProjector2", "WLANProjector3", "switcher",
                                   "SimpleAccessPoint"};
        // The passcode cases show which slot an SSID code takes: codes 0 to 3 use slots 0 to 3,
        // code 5 uses slot 4 ("switcher"), and an access point with code 0 uses slot 5.
        for (int i = 0; i < 6; ++i) dlg.m_strDefaultSSID[i] = defaults[i];
        // Starts() reads connection starts out of the trace log, so with logging off every case
        // would seem to start nothing.
        dlg.m_bLogEnabled = 1;
        dlg.m_nLogLevel = 255;
        window.forwardToDialog = false;
    }
    // The order matters. Model check threads may still be running when a test ends, so their slots
    // must empty, for up to 20 seconds of pumping, before the DLL double is unloaded and the
    // dialog is destroyed. GoogleTest also calls this after a fatal failure in SetUp, hence the
    // null test on the handle.
    void TearDown() override {
        window.PumpUntil([&] { return NoModelCheckLeft(); }, 20000);
        dlg.KillTimer(kWatchdog);
        if (double_) ::FreeLibrary(double_);
        StoreFixture::TearDown();
    }
    // Holds the slot lock for the whole scan, as the threads share these slots with the test. True
    // means that every slot is null at this moment, and not that no check ever ran.
    bool NoModelCheckLeft() {
        std::lock_guard<std::mutex> hold(dlg.m_threadSlotLock);
        for (CModelCheckThread* t : dlg.m_pModelCheckThread)
            if (t) return false;
        return true;
    }
    // The step messages that reached the main window since the last call.
    Steps Posted() { return window.TakeSteps(); }
    // "wireless, mode" of each connection start since the last call.
    std::vector<std::string> Starts() {
        // Takes the text between the mark and the next closing bracket, so a trace of
        // "ConnectFunction(1, 255)" gives "1, 255". The log file is deleted afterwards, which is
        // why a second call reports only newer starts and why a test must keep the result if it
        // needs it twice.
        std::vector<std::string> out;
        std::string log = TodaysLog(dir);
        const std::string mark = "ConnectFunction(";
        for (size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1))
            out.push_back(log.substr(at + mark.size(), log.find(')', at) - at - mark.size()));
        ::DeleteFileA(dir.file(LogFileName(Now(), true, "").c_str()).c_str());
        return out;
    }
    static SYSTEMTIME Now() {
        SYSTEMTIME now;
        ::GetLocalTime(&now);
        return now;
    }
    bool WatchdogRunning() { return ConnectWatchdogRunning(dlg); }
    // Puts the dialog into a known state before each case. The values -1 for route and message
    // kind and 0xFF for the detail mean "not set", and the tables expect them wherever a method
    // should leave these fields alone. The search records and the unchecked addresses are not
    // touched, so the List tests set those themselves.
    void Reset() {
        dlg.KillTimer(kWatchdog);
        dlg.m_bWizardActive = 1;
        dlg.m_nMessageID = -1;
        dlg.m_nMessageDetail = 0xFF;
        dlg.m_nConnectRoute = -1;
        dlg.m_arrConnectTarget.RemoveAll();
        dlg.m_arrSessionInfo.clear();
        dlg.m_arrTimeoutAddress.clear();
        dlg.m_bModeratorPresent = 0;
        dlg.m_bAskNetwork = dlg.m_bAskSSID = dlg.m_bAskKey = dlg.m_bAskSubnetMask = 0;
        dlg.m_bKeyOnlyPrompt = 0;
        // A recognisable leftover: the (0, 0) passcode case expects this text to survive in
        // m_strSSID, while the other passcode cases expect it to be replaced.
        dlg.m_strSSID = "earlier";
        dlg.m_strProjectorAddress = "127.0.0.30";
        dlg.m_strProjectorSubnetMask = "255.0.0.0";
        dlg.m_strPCAddress = "127.0.0.1";
        dlg.m_strPCSubnetMask = "255.0.0.0";
        dlg.m_strBSSID = "0011223344AA";
        dlg.m_nEncryption = 0;
        dlg.m_strNetworkKey = "";
        dlg.m_nNetworkType = 1;
        dlg.m_strAuthPassword = "pw";
        dlg.m_bFromMyConnection = 0;
        // Both calls are made for their side effect: they throw away the messages and log lines
        // left by the previous case. They stand last so that nothing from before the reset is
        // counted.
        Posted();
        Starts();
    }
    // Adds an open session, which by itself turns a passcode or profile start into message kind
    // 14. The address is copied without a length check, so it must fit szAddress.
    void AddSession(const char* address) {
        stSessionInfo s{};
        std::strcpy(s.szAddress, address);
        dlg.m_arrSessionInfo.push_back(s);
    }
    // Declared before the recorder, which holds a reference to it. Members are destroyed in
    // reverse order, so the recorder goes first and never refers to a dead dialog.
    COrbicast5Dlg dlg;
    MainWindowRecorder window{dlg};
    HMODULE double_ = nullptr;
};

// What one case should leave behind: the route, the posted steps, the message kind and its detail,
// the starts as Starts() reports them, and the number of entries in m_arrConnectTarget.
struct Outcome {
    int route;
    Steps posted;
    int message, detail;
    std::vector<std::string> starts;
    size_t targets;
};
}  // namespace

// Feeds one page result per case into the dialog and compares everything it leaves. The thousands
// of the route follow the method, 2000 for method 1 up to 6000 for method 5. A route ending in 000
// is a start, small endings such as 001 go with a message, and endings from 502 to 505 name the
// page step that is posted.
TEST_F(ConnectMethods, EachMethodReachesItsPageMessageOrStart) {
    struct Case {
        const char* name;
        int method, adapter;
        // Case-specific changes to the dialog; empty when the values from Reset() will do.
        std::function<void()> prepare;
        Outcome out;
    };
    const Steps none, message{SMSG};
    const Case cases[] = {
        // Passcode
        {"passcode, adapter disabled", 1, kWiredOff, [&] { dlg.m_strPasscode = Passcode(1, 1, 0, 0, 2); },
         {2001, message, 1, 0xFF, {}, 1}},
        {"passcode, wired without link", 1, kWiredNoLink, [&] { dlg.m_strPasscode = Passcode(1, 1, 0, 0, 2); },
         {2002, message, 2, 0xFF, {}, 1}},
        {"passcode refused", 1, kWired, [&] { dlg.m_strPasscode = "AAAAAAAAAAAA"; }, {2003, message, 5, 0xFF, {}, 0}},
        {"passcode, wired, ad hoc SSID code 5", 1, kWired, [&] { dlg.m_strPasscode = Passcode(1, 0, 0, 5, 2); },
         {2004, message, 7, 1, {}, 1}},
        {"passcode, wired, access point SSID code 2", 1, kWired, [&] { dlg.m_strPasscode = Passcode(0, 1, 0, 2, 2); },
         {2004, message, 7, 0, {}, 1}},
        {"passcode, wired, (1, 1) over the LAN", 1, kWired, [&] { dlg.m_strPasscode = Passcode(1, 1, 0, 0, 2); },
         {2000, none, -1, 0xFF, {"0, 0"}, 1}},
        {"passcode, wired, (0, 0) over the LAN", 1, kWired, [&] { dlg.m_strPasscode = Passcode(0, 0, 0, 0, 0); },
         {2000, none, -1, 0xFF, {"0, 0"}, 1}},
        {"passcode, wired, class 3", 1, kWired, [&] { dlg.m_strPasscode = Passcode(1, 1, 0, 0, 3); },
         {2503, {S503}, -1, 0xFF, {}, 1}},
        {"passcode, wired, a session open", 1, kWired,
         [&] {
             // The same passcode starts a connection in the "(1, 1) over the LAN" case, so the
             // open session alone accounts for the different outcome.
             dlg.m_strPasscode = Passcode(1, 1, 0, 0, 2);
             AddSession("127.0.0.90");
         },
         {2006, message, 14, 0xFF, {}, 1}},
        {"passcode, wireless, class 3", 1, kWireless, [&] { dlg.m_strPasscode = Passcode(1, 0, 0, 2, 3); },
         {2502, {S502}, -1, 0xFF, {}, 1}},
        {"passcode, wireless, (0, 0) asks the network", 1, kWireless,
         [&] { dlg.m_strPasscode = Passcode(0, 0, 0, 0, 2); }, {2502, {S502}, -1, 0xFF, {}, 1}},
        {"passcode, wireless, Default3 ad hoc, nothing to ask", 1, kWireless,
         [&] { dlg.m_strPasscode = Passcode(1, 0, 0, 2, 2); }, {2000, none, -1, 0xFF, {"1, 0"}, 1}},
        {"passcode, wireless, joined to another network", 1, kWirelessJoined,
         [&] { dlg.m_strPasscode = Passcode(1, 0, 0, 2, 2); }, {2005, message, 4, 0, {}, 1}},
        {"passcode, wireless, key asked", 1, kWireless, [&] { dlg.m_strPasscode = Passcode(1, 1, 1, 0, 2); },
         {2502, {S502}, -1, 0xFF, {}, 1}},
        {"passcode, wireless, SSID code 7", 1, kWireless, [&] { dlg.m_strPasscode = Passcode(1, 1, 0, 7, 2); },
         {2502, {S502}, -1, 0xFF, {}, 1}},
        // Profile, History, My Connection
        {"profile, wired", 2, kWired, nullptr, {3000, none, -1, 0xFF, {"0, 0"}, 1}},
        {"profile, wireless, key unknown", 2, kWireless, [&] { dlg.m_nEncryption = -2; },
         {3000, none, -1, 0xFF, {"1, 0"}, 1}},
        {"profile, a session open", 2, kWired, [&] { AddSession("127.0.0.90"); }, {3004, message, 14, 0xFF, {}, 1}},
        {"history, wired without link", 3, kWiredNoLink, nullptr, {4002, message, 2, 0xFF, {}, 1}},
        {"history, wireless, key unknown", 3, kWireless, [&] { dlg.m_nEncryption = -2; },
         {4502, {S502}, -1, 0xFF, {}, 1}},
        {"history, wireless, joined to another network", 3, kWirelessJoined, nullptr, {4003, message, 4, 0, {}, 1}},
        {"My Connection, adapter disabled", 5, kWiredOff, nullptr, {6001, message, 1, 0xFF, {}, 1}},
        {"My Connection, wired", 5, kWired, nullptr, {6000, none, -1, 0xFF, {"0, 0"}, 1}},
        // Manual
        {"manual, wired", 4, kWired, nullptr, {5505, {S505}, -1, 0xFF, {}, 0}},
        {"manual, wireless", 4, kWireless, nullptr, {5504, {S504}, -1, 0xFF, {}, 0}},
        {"manual, adapter disabled", 4, kWiredOff, nullptr, {5001, message, 1, 0xFF, {}, 0}},
        {"manual, wired without link", 4, kWiredNoLink, nullptr, {5002, message, 2, 0xFF, {}, 0}},
        // Moderator of another PC, unknown method
        {"moderator refusal", 2, kWired, [&] { dlg.m_bModeratorPresent = 1; }, {-1, message, 21, 0xFF, {}, 0}},
    };
    for (const Case& c : cases) {
        Reset();
        dlg.m_nConnectMethod = c.method;
        dlg.m_nCurrentAdapter = (WORD)c.adapter;
        // Runs after Reset(), because it overrides values set there, such as m_nEncryption. The
        // test for an empty function is needed, as calling one throws std::bad_function_call.
        if (c.prepare) c.prepare();
        dlg.OnPage501Result(7);
        // Starts() and Posted() both empty their source, so each is read once per case and kept
        // for the checks below.
        std::vector<std::string> starts = Starts();
        Steps posted = Posted();
        // A started attempt ends at once here (no adapter in the count): its kind 9 is not the method's.
        if (!starts.empty() && !posted.empty() && posted.back() == SMSG && dlg.m_nMessageID == 9) {
            // For "profile, wired" the recorder holds {SMSG} with kind 9, and after this it holds
            // nothing with kind -1, as the row expects. The condition needs a logged start, so a
            // kind 9 that came without one would still fail the case.
            posted.pop_back();
            dlg.m_nMessageID = -1;
            dlg.m_nMessageDetail = 0xFF;
        }
        EXPECT_EQ(c.out.route, dlg.m_nConnectRoute) << c.name;
        EXPECT_EQ(c.out.posted, posted) << c.name;
        EXPECT_EQ(c.out.message, dlg.m_nMessageID) << c.name;
        EXPECT_EQ(c.out.detail, dlg.m_nMessageDetail) << c.name;
        EXPECT_EQ(c.out.starts, starts) << c.name;
        // The watchdog has to run exactly when an attempt was started: pages and messages wait for
        // the user and must not be under its time limit.
        EXPECT_EQ(!c.out.starts.empty(), WatchdogRunning()) << c.name;
        EXPECT_EQ(c.out.targets, dlg.m_arrConnectTarget.size()) << c.name;
        EXPECT_EQ(1, dlg.m_bWizardActive) << c.name;
        // Reset() clears this flag, so a 1 here can only have been set while this case ran.
        EXPECT_EQ(c.method == kMethodMyConnection ? 1 : 0, dlg.m_bFromMyConnection) << c.name;
    }

    // Method 7 belongs to none of the methods in the table. Reset() sets m_bWizardActive to 1, so
    // the 0 expected below is a real change.
    Reset();
    dlg.m_nConnectMethod = 7;
    dlg.OnPage501Result(7);
    EXPECT_EQ(0, dlg.m_bWizardActive) << "an unknown method leaves the wizard";
}

// Checks how a passcode is spread over the dialog fields and the single connection target. The
// adapter is wireless and not joined, so the question about another network cannot come up: with
// nothing to ask the attempt starts on route 2000, otherwise page 502 follows on route 2502.
TEST_F(ConnectMethods, PasscodeFillsWhatPage502AsksAndTheTarget) {
    struct Case {
        const char* name;
        std::string passcode;
        // The first four columns say what page 502 must ask. Guidance is 0 for SSID codes 1 to 3,
        // 1 for code 5 and 255 in the other rows. The network type follows the first two flags:
        // (1, 0) gives 0, (1, 1) gives 1 and (0, 1) gives 2.
        int askNetwork, askSSID, askKey, askMask, guidance, networkType, encryption;
        const char* ssid;
        const char* mask;
        // In these rows the target carries -2 while a key is still to be asked, -1 when the
        // network itself is unknown, and 0 when no key is needed.
        int targetSecurity;
        // Differs from the dialog's own SSID in the (0, 0) row: the dialog keeps "earlier", but
        // the target must stay empty until the user has named a network.
        const char* targetSSID;
        const char* targetMask;
        bool starts;  // nothing to ask: the connect gate runs at once
    };
    const Case cases[] = {
        {"class 3", Passcode(1, 0, 0, 2, 3), 0, 0, 0, 1, 0, 0, 0, "WLANProjector2", "0.0.0.0", 0, "WLANProjector2",
         "0.0.0.0", false},
        {"(0, 0)", Passcode(0, 0, 0, 0, 1), 1, 1, 0, 0, 255, 1, 0, "earlier", "255.255.0.0", -1, "", "255.255.0.0",
         false},
        {"access point, code 0", Passcode(0, 1, 0, 0, 2), 0, 0, 0, 0, 255, 2, 0, "SimpleAccessPoint", "255.255.255.0",
         0, "SimpleAccessPoint", "255.255.255.0", true},
        {"access point, code 3", Passcode(0, 1, 1, 3, 2), 0, 1, 1, 0, 255, 2, 1, "", "255.255.255.0", -2, "",
         "255.255.255.0", false},
        {"code 0", Passcode(1, 1, 0, 0, 2), 0, 0, 0, 0, 255, 1, 0, "wireless", "255.255.255.0", 0, "wireless",
         "255.255.255.0", true},
        {"code 1", Passcode(1, 1, 0, 1, 2), 0, 0, 0, 0, 0, 1, 0, "WLANProjector1", "255.255.255.0", 0,
         "WLANProjector1", "255.255.255.0", true},
        {"ad hoc, code 2, nothing to ask", Passcode(1, 0, 0, 2, 2), 0, 0, 0, 0, 0, 0, 0, "WLANProjector2",
         "255.255.255.0", 0, "WLANProjector2", "255.255.255.0", true},
        {"code 3", Passcode(1, 0, 0, 3, 1), 0, 0, 0, 0, 0, 0, 0, "WLANProjector3", "255.255.0.0", 0, "WLANProjector3",
         "255.255.0.0", true},
        {"code 5, key", Passcode(1, 1, 1, 5, 0), 0, 0, 1, 0, 1, 1, 1, "switcher", "255.0.0.0", -2, "switcher",
         "255.0.0.0", false},
        {"code 4", Passcode(1, 0, 0, 4, 2), 0, 1, 0, 0, 255, 0, 0, "", "255.255.255.0", 0, "", "255.255.255.0", false},
        {"code 7 asks as code 4", Passcode(1, 1, 0, 7, 2), 0, 1, 0, 0, 255, 1, 0, "", "255.255.255.0", 0, "",
         "255.255.255.0", false},
    };
    for (const Case& c : cases) {
        Reset();
        dlg.m_nConnectMethod = kMethodPasscode;
        dlg.m_nCurrentAdapter = kWireless;
        // No row expects 77, so a passcode that fails to set the guidance kind is noticed.
        dlg.m_nGuidanceKind = 77;
        dlg.m_bAskSSID = 0;
        dlg.m_strPasscode = c.passcode;
        dlg.OnPage501Result(7);
        EXPECT_EQ(c.askNetwork, dlg.m_bAskNetwork) << c.name;
        EXPECT_EQ(c.askSSID, dlg.m_bAskSSID) << c.name;
        EXPECT_EQ(c.askKey, dlg.m_bAskKey) << c.name;
        EXPECT_EQ(c.askMask, dlg.m_bAskSubnetMask) << c.name;
        EXPECT_EQ(c.guidance, dlg.m_nGuidanceKind) << c.name;
        EXPECT_EQ(c.networkType, dlg.m_nNetworkType) << c.name;
        EXPECT_EQ(c.encryption, dlg.m_nEncryption) << c.name;
        EXPECT_EQ(c.ssid, dlg.m_strSSID) << c.name;
        EXPECT_EQ("127.0.0.20", dlg.m_strProjectorAddress) << c.name;
        EXPECT_EQ(c.mask, dlg.m_strProjectorSubnetMask) << c.name;
        // The connect passcode is the rest of the text from the ninth character on; the first
        // eight characters are not part of it.
        EXPECT_EQ(c.passcode.substr(8), dlg.m_strConnectPasscode) << c.name;
        EXPECT_EQ(5, dlg.m_nPasscodeThirdCode) << c.name;
        // "1, 0" stands for wireless with mode 0, the start of an adapter that still has to join
        // the network.
        EXPECT_EQ(c.starts ? std::vector<std::string>{"1, 0"} : std::vector<std::string>{}, Starts()) << c.name;
        EXPECT_EQ(c.starts ? 2000 : 2502, dlg.m_nConnectRoute) << c.name;
        ASSERT_EQ(1u, dlg.m_arrConnectTarget.size()) << c.name;
        stConnectIpData t = dlg.m_arrConnectTarget[0];
        EXPECT_EQ("127.0.0.20", FormatDottedAddress(t.dwProjectorAddress)) << c.name;
        EXPECT_EQ(c.targetMask, FormatDottedAddress(t.dwProjectorSubnetMask)) << c.name;
        EXPECT_EQ(c.targetSecurity, t.nSecurity) << c.name;
        EXPECT_STREQ(c.targetSSID, t.szSSID) << c.name;
        EXPECT_EQ(c.networkType, t.nNetworkType) << c.name;
        EXPECT_EQ(kWireless, t.nAdapterIndex) << c.name;
        EXPECT_EQ(-1, t.nModelType) << c.name;
    }
}

// An adapter already on the wanted network joins nothing (mode 255); on
// another network the gate asks kind 4 with the targets' switcher flag.
TEST_F(ConnectMethods, TheGateStartsWithMode255OnlyWhenTheAdapterIsOnTheWantedNetwork) {
    // Reports the network the adapter is on now, as read from the ini file that the outer loop
    // below rewrites for each round.
    HMODULE wlan2 = ::LoadLibraryA((ProgramFolder() + "doubles\\OC_WLANdll2.dll").c_str());
    ASSERT_NE(nullptr, wlan2);
    dlg.m_bVistaOrLater = 1;
    struct Case {
        const char* name;
        int method;
        std::function<void()> act;
        // The first route is expected when the adapter is on the wanted network, the second when
        // the gate has to ask. A method of -1 marks the row that enters through the result of page
        // 502 instead of page 501.
        int route, otherRoute;
    };
    const Case cases[] = {
        {"passcode", kMethodPasscode, [&] { dlg.m_strPasscode = Passcode(1, 0, 0, 2, 2); }, 2000, 2005},
        {"profile", kMethodProfile, nullptr, 3000, 3003},
        {"history", kMethodHistory, nullptr, 4000, 4003},
        {"My Connection", kMethodMyConnection, nullptr, 6000, 6003},
        {"page 502", -1, [&] {
             // Page 502 works on a target made earlier, so this row has to supply one. Its
             // switcher flag is what the message detail must show: 1 here, and 0 for the rows
             // whose targets do not have it set.
             stConnectIpData t{};
             ParseDottedAddress("127.0.0.31", &t.dwProjectorAddress);
             t.bSwitcher = 1;
             dlg.m_arrConnectTarget.Add(t);
             // The route as the passcode step leaves it when it sends the user to page 502. It
             // stays 2502 when the attempt starts and becomes 2005 when the gate asks.
             dlg.m_nConnectRoute = 2502;
         }, 2502, 2005},
    };
    for (const char* current : {"WLANProjector2", "OtherNetwork"}) {
        WriteFileText(dir.file("OC_WLANdll2.ini"), std::string("[Current]\r\nResult=1\r\nSSID=") + current + "\r\n");
        bool wanted = std::string(current) == "WLANProjector2";
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " on " + current);
            Reset();
            dlg.m_nCurrentAdapter = kWirelessJoined;
            // Set after Reset(), which writes "earlier" here. The passcode row reaches the same
            // name by itself, as its SSID code 2 selects WLANProjector2.
            dlg.m_strSSID = "WLANProjector2";
            dlg.m_nConnectMethod = c.method;
            if (c.act) c.act();
            if (c.method < 0) dlg.OnPage502Result(7, TRUE);
            else dlg.OnPage501Result(7);
            std::vector<std::string> starts = Starts();
            if (wanted) {
                // Mode 255 in place of the 0 seen for an adapter that is not joined.
                EXPECT_EQ(std::vector<std::string>{"1, 255"}, starts);
                EXPECT_TRUE(WatchdogRunning());
                EXPECT_EQ(c.route, dlg.m_nConnectRoute);
            } else {
                EXPECT_TRUE(starts.empty());
                EXPECT_FALSE(WatchdogRunning());
                EXPECT_EQ(c.otherRoute, dlg.m_nConnectRoute);
                EXPECT_EQ(4, dlg.m_nMessageID);
                EXPECT_EQ(c.method < 0 ? 1 : 0, dlg.m_nMessageDetail) << "the targets' switcher flag";
            }
            Posted();
        }
    }
    ::FreeLibrary(wlan2);
}

// Profile and History copy stored texts into fixed-size fields of the target. A text that does not
// fit must give an empty field and not a shortened one, while the fields that do fit, here the
// key, address and security, are still filled.
TEST_F(ConnectMethods, StoredTextsLongerThanTheirFieldsGiveEmptyFields) {
    for (int method : {kMethodProfile, kMethodHistory}) {
        Reset();
        dlg.m_nConnectMethod = method;
        // This adapter is joined elsewhere, which leads to a question and not to a start. The
        // target is built before that, as the "history, wireless, joined to another network" case
        // also shows with its one target.
        dlg.m_nCurrentAdapter = kWirelessJoined;
        dlg.m_strSSID = std::string(100, 's');
        dlg.m_strNetworkKey = std::string(63, 'k');  // fits
        dlg.m_strBSSID = std::string(40, 'b');
        dlg.m_strAuthPassword = std::string(100, 'p');
        dlg.m_nEncryption = 5;
        dlg.OnPage501Result(7);
        ASSERT_EQ(1u, dlg.m_arrConnectTarget.size());
        stConnectIpData t = dlg.m_arrConnectTarget[0];
        EXPECT_EQ("", std::string(t.szSSID));
        EXPECT_EQ(std::string(63, 'k'), t.szKey);
        EXPECT_EQ("", std::string(t.szBSSID));
        EXPECT_EQ("", std::string(t.szConnectPassword)) << "no cut password: the prompt asks for it";
        EXPECT_EQ('\0', t.szName[0]) << "the name field is not written over";
        EXPECT_EQ("127.0.0.30", FormatDottedAddress(t.dwProjectorAddress));
        EXPECT_EQ(5, t.nSecurity);
    }
}

// Runs the List method with a connected engine peer and two simulated projectors. Targets on the
// PC's subnet get a model check each and no connect thread, yet the watchdog must run all the
// same.
TEST_F(ConnectMethods, ListStartsModelChecksWithTheWatchdogAndDisconnectsUncheckedSessions) {
    UINT port = StartTestListener(dlg);
    ASSERT_NE(0u, port);
    Peer engine;
    ASSERT_TRUE(engine.Connect(port));
    // The connection is accepted while messages are pumped, and the dialog has no engine socket to
    // send on before that.
    ASSERT_TRUE(window.PumpUntil([&] { return dlg.m_pEngineSocket != nullptr; }, 3000));
    // No adapter here has an address: every target counts as on the PC's subnet.
    SimProjector a("127.0.0.21", "", dir.path()), b("127.0.0.22", "", dir.path());
    ASSERT_TRUE(a.Ready());
    ASSERT_TRUE(b.Ready());
    Reset();
    dlg.m_nConnectMethod = kMethodList;
    for (const char* address : {"127.0.0.21", "127.0.0.22"}) {
        stConnectIpData t{};
        ParseDottedAddress(address, &t.dwProjectorAddress);
        t.nModelType = t.nResolutionCode = -1;
        dlg.m_arrConnectTarget.Add(t);
        stDiscData d{};
        d.dwAddress = t.dwProjectorAddress;
        d.nAdapterIndex = kWired;
        std::snprintf(d.szName, sizeof(d.szName), "name-%s", address);
        dlg.m_arrDiscData.push_back(d);
    }
    dlg.m_arrUncheckedAddress = {"127.0.0.23", "127.0.0.24"};
    AddSession("127.0.0.24");
    dlg.OnPage501Result(7);
    EXPECT_TRUE(Starts().empty()) << "no connect thread";
    EXPECT_TRUE(WatchdogRunning());
    EXPECT_EQ(1000, dlg.m_nConnectRoute);
    EXPECT_EQ("name-127.0.0.22", std::string(dlg.m_arrConnectTarget[1].szName));
    EXPECT_EQ(kWired, dlg.m_arrConnectTarget[1].nAdapterIndex);
    EXPECT_EQ(-1, dlg.m_arrConnectTarget[1].nSecurity) << "wired: wireless fields cleared";
    EXPECT_EQ((CAddressList{"127.0.0.24"}), dlg.m_arrExpectedDisconnect);
    EXPECT_EQ(1, dlg.m_bOwnDisconnect);
    // Everything the engine got, up to a marker sent now.
    dlg.SendEngineCommand({"Marker", "Send : Marker"});
    std::string bytes, marker = Utf16Message("Marker");
    // An empty read ends the loop, so a marker that never comes cannot hang the test.
    while (bytes.find(marker) == std::string::npos) {
        std::string more = engine.Read(2);
        if (more.empty()) break;
        bytes += more;
    }
    std::string disconnect = Utf16Units("Disconnect\t");
    size_t first = bytes.find(disconnect);
    EXPECT_EQ(first, bytes.find(Utf16Message("Disconnect\t127.0.0.24"))) << "for the unchecked session";
    EXPECT_EQ(first, bytes.rfind(disconnect)) << "one Disconnect";
    // The model checks report through window messages, so they are pumped to their end before the
    // reports are counted.
    ASSERT_TRUE(window.PumpUntil([&] { return NoModelCheckLeft(); }, 20000));
    EXPECT_EQ(2u, window.Of(WM_NOTIFY_CONNECT_SUCCESS).size()) << "one model check per target";
    EXPECT_EQ(1, dlg.m_bWizardActive);
    EndTestLink(dlg);
}

TEST_F(ConnectMethods, ListWithoutAStartLeavesTheWizard) {
    // No target (every checked row a session), and one target without a search record.
    for (bool oneTarget : {false, true}) {
        Reset();
        dlg.m_nConnectMethod = kMethodList;
        // Reset() leaves these two lists alone, so records from an earlier round would otherwise
        // still be there.
        dlg.m_arrDiscData.clear();
        dlg.m_arrUncheckedAddress.clear();
        if (oneTarget) {
            stConnectIpData t{};
            ParseDottedAddress("127.0.0.25", &t.dwProjectorAddress);
            dlg.m_arrConnectTarget.Add(t);
            stDiscData other{};
            DWORD v = 0;
            ParseDottedAddress("127.0.0.26", &v);
            other.dwAddress = v;
            dlg.m_arrDiscData.push_back(other);
        }
        dlg.OnPage501Result(7);
        EXPECT_EQ(0, dlg.m_bWizardActive) << oneTarget;
        EXPECT_TRUE(Starts().empty()) << oneTarget;
        EXPECT_FALSE(WatchdogRunning()) << oneTarget;
        EXPECT_TRUE(Posted().empty()) << oneTarget;
    }
}

namespace {
// Inside a namespace with one adapter, 10.210.0.1/24: the List method's
// subnet test against the adapter's own address.
class ConnectMethodsNs : public ConnectMethods {
protected:
    // Needs a real adapter with 10.210.0.1. Its key replaces entry 0, the wired one, and the count
    // of 1 makes it visible to a connection start, which in the base fixture ends at once because
    // the count is 0.
    void SetUp() override {
        ConnectMethods::SetUp();
        std::string key = AdapterOf("10.210.0.1");
        ASSERT_FALSE(key.empty()) << "no adapter with 10.210.0.1";
        std::strcpy(dlg.m_AdapterInfo[0].szKey, key.c_str());
        dlg.m_nAdapterCount = 1;
    }
    // The connect thread is cancelled and given up to 60 seconds to leave its slot before the base
    // class unloads the DLL double; the dialog it works on is destroyed after that.
    void TearDown() override {
        dlg.CancelConnectThread();
        window.PumpUntil([&] { std::lock_guard<std::mutex> hold(dlg.m_threadSlotLock); return !dlg.m_pConnectThread; },
                         60000);
        ConnectMethods::TearDown();
    }
    // Prepares a List call with one target, a matching search record on the wired adapter and
    // nothing unchecked. The record list is assigned, not appended to, so a second call does not
    // keep the first address.
    void OneSearchedTarget(const char* address) {
        Reset();
        dlg.m_nConnectMethod = kMethodList;
        stConnectIpData t{};
        ParseDottedAddress(address, &t.dwProjectorAddress);
        dlg.m_arrConnectTarget.Add(t);
        stDiscData d{};
        d.dwAddress = t.dwProjectorAddress;
        d.nAdapterIndex = kWired;
        dlg.m_arrDiscData = {d};
        dlg.m_arrUncheckedAddress.clear();
    }
};
}  // namespace

TEST_F(ConnectMethodsNs, OneListTargetOnAnotherSubnetStartsTheConnectThreadUnderTheWatchdog) {
    OneSearchedTarget("10.210.0.77");
    dlg.OnPage501Result(7);
    EXPECT_TRUE(Starts().empty()) << "the same subnet: model check only";
    EXPECT_TRUE(WatchdogRunning());
    stConnectIpData t = dlg.m_arrConnectTarget[0];
    EXPECT_EQ("10.210.0.1", FormatDottedAddress(t.dwPCAddress));
    EXPECT_EQ("255.255.255.0", FormatDottedAddress(t.dwPCSubnetMask));
    EXPECT_EQ("255.255.255.0", FormatDottedAddress(t.dwProjectorSubnetMask)) << "the PC's mask";
    // The first attempt's checks must be finished before the dialog is reset and used for the
    // second.
    ASSERT_TRUE(window.PumpUntil([&] { return NoModelCheckLeft(); }, 20000));

    OneSearchedTarget("10.211.0.10");
    dlg.OnPage501Result(7);
    EXPECT_EQ((std::vector<std::string>{"0, 0"}), Starts());
    EXPECT_TRUE(WatchdogRunning()) << "a stuck attempt must end";
    // The thread may have ended already: its end report shows it ran.
    dlg.CancelConnectThread();
    // Waits for the recorded message and not for a running thread, so it holds whether the thread
    // ended by itself or through the cancel.
    EXPECT_TRUE(window.PumpUntil([&] { return !window.Of(WM_CONNECTTHREAD_END).empty(); }, 60000))
        << "a connect thread ran";
}
