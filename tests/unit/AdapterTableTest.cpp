/*
 * Tests how the dialog fills and uses its table of network adapters, with a scripted double in
 * place of the real library. A test writes the double's answers to an ini file, calls the dialog
 * and compares the table or the returned value. The double's record of calls then shows which
 * functions were asked, and for which adapter. The first test needs no double and covers the text
 * function behind the table's GUID field.
 */
#include "TestSupport.h"
#include "app/Orbicast5Dlg.h"
#include "link/AdapterTable.h"
#include <gtest/gtest.h>
#include <cstring>

TEST(AdapterTable, GuidTextIsTheKeyWithoutItsBraces) {
    struct Case {
        const char* key;
        const char* guid;
    } cases[] = {
        {"{4D36E972-E325-11CE-BFC1-08002BE10318}", "4D36E972-E325-11CE-BFC1-08002BE10318"},
        {"{}", ""},
        {"Unknown", ""},
        {"{ABC", ""},
        {"ABC}", ""},
        {"{A}", "A"},
        {"x{A}", "A}"},
    };
    // Both braces are needed for a result. "x{A}" gives "A}": with text before the opening brace,
    // the closing one stays in.
    for (const Case& c : cases) {
        char guid[64];
        // The filler shows that the function writes the terminator itself, also for an empty
        // result; a leftover zero could hide its absence.
        std::memset(guid, 'z', sizeof(guid));
        GuidTextFromKey(c.key, guid, sizeof(guid));
        EXPECT_STREQ(c.guid, guid) << c.key;
    }
    // Eight bytes hold seven characters and the terminator.
    char small[8];
    GuidTextFromKey("{4D36E972-E325-11CE-BFC1-08002BE10318}", small, sizeof(small));
    EXPECT_STREQ("4D36E97", small) << "cut to its field";
}

namespace {
// The dialog's adapter operations against the test double of OC_NwAdapter,
// loaded first so that the program's load by name finds it.
class AdapterTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        double_ = ::LoadLibraryA((ProgramFolder() + "doubles\\OC_NwAdapter.dll").c_str());
        ASSERT_NE(nullptr, double_);
    }
    void TearDown() override {
        // TearDown also runs after a failed SetUp, when there may be no module to free.
        if (double_) ::FreeLibrary(double_);
    }
    // Calling it again within a test changes the answers for the calls that follow.
    void Script(const std::string& text) { WriteFileText(dir.file("OC_NwAdapter.ini"), text); }
    std::string Calls() { return ReadFileText(dir.file("OC_NwAdapter.calls")); }
    ScopedTempDir dir;
    COrbicast5Dlg dlg;
    HMODULE double_ = nullptr;
};
}  // namespace

TEST_F(AdapterTableTest, EveryRegistryCardGetsAnEntryInOrder) {
    // Four kinds of card: present and enabled, listed but absent, present but disabled, and one
    // without a service name. Card1 carries Enable, Wireless and a connection name on purpose:
    // none of them may reach the table.
    Script(
        "[Cards]\nCount=4\n"
        "[Card0]\nDescription=Wired\nServiceName={AAAA-1}\nExist=1\nEnable=1\nWireless=0\nConnectionName=LAN 1\n"
        "[Card1]\nDescription=Gone\nServiceName={BBBB-2}\nExist=0\nEnable=1\nWireless=1\nConnectionName=Old\n"
        "[Card2]\nDescription=Radio\nServiceName={CCCC-3}\nExist=1\nEnable=0\nWireless=1\n"
        "[Card3]\nDescription=NoService\n");
    // A wrong count to begin with shows that the call sets the count afresh and does not add to
    // it.
    dlg.m_nAdapterCount = 9;
    dlg.GetNetworkAdapterInfo();
    ASSERT_EQ(4, dlg.m_nAdapterCount);
    const stAdapterInfo* a = dlg.m_AdapterInfo;
    EXPECT_EQ(1, a[0].bExist);
    EXPECT_EQ(1, a[0].bEnable);
    EXPECT_EQ(0, a[0].bWireless);
    EXPECT_STREQ("Wired", a[0].szDescription);
    EXPECT_STREQ("{AAAA-1}", a[0].szKey);
    EXPECT_STREQ("AAAA-1", a[0].szGuid);
    EXPECT_STREQ("LAN 1", a[0].szConnectionName);
    // Listed but not present: texts only.
    EXPECT_EQ(0, a[1].bExist);
    EXPECT_EQ(0, a[1].bEnable);
    EXPECT_EQ(0, a[1].bWireless);
    EXPECT_STREQ("BBBB-2", a[1].szGuid);
    EXPECT_STREQ("", a[1].szConnectionName);
    // A disabled wireless adapter, no connection name.
    EXPECT_EQ(1, a[2].bExist);
    EXPECT_EQ(0, a[2].bEnable);
    EXPECT_EQ(1, a[2].bWireless);
    EXPECT_STREQ("", a[2].szConnectionName);
    // No service name.
    EXPECT_STREQ("Unknown", a[3].szKey);
    EXPECT_STREQ("", a[3].szGuid);
    EXPECT_EQ(0, a[4].bExist);
    EXPECT_STREQ("", a[4].szKey) << "entries past the count stay zero";
    std::string calls = Calls();
    EXPECT_EQ(std::string::npos, calls.find("OC_IsAdapterEnable({BBBB-2})")) << "an absent card is not tested further";
    EXPECT_NE(std::string::npos, calls.find("OC_GetAdapterConnectionName({AAAA-1},260)"));
    // The cards are 0 to 3, so the request for index 4 is the one that finds the end of the list.
    EXPECT_NE(std::string::npos, calls.find("OC_GetNextAdapterRegistryInfo(4)")) << "read to the list's end";
}

TEST_F(AdapterTableTest, OnlyAnAnswerOfOneCountsAndMinusOneIsNotWireless) {
    // 2 and -1 are both true in C, so a plain truth test would set flags here that must stay 0.
    // Card1's Enable=1 must not count either, because its Exist is not 1.
    Script("[Cards]\nCount=2\n"
           "[Card0]\nServiceName={A}\nExist=1\nEnable=2\nWireless=-1\n"
           "[Card1]\nServiceName={B}\nExist=-1\nEnable=1\n");
    dlg.GetNetworkAdapterInfo();
    ASSERT_EQ(2, dlg.m_nAdapterCount);
    EXPECT_EQ(1, dlg.m_AdapterInfo[0].bExist);
    EXPECT_EQ(0, dlg.m_AdapterInfo[0].bEnable);
    EXPECT_EQ(0, dlg.m_AdapterInfo[0].bWireless);
    EXPECT_EQ(0, dlg.m_AdapterInfo[1].bExist) << "no device list";
    EXPECT_EQ(0, dlg.m_AdapterInfo[1].bEnable);
}

TEST_F(AdapterTableTest, TheTableStopsAtItsThirtyTwoEntries) {
    std::string script = "[Cards]\nCount=40\n";
    // Cards 0 to 39 are offered and 0 to 31 fit, so the last entry kept is "{31}".
    for (int i = 0; i < 40; ++i) script += "[Card" + std::to_string(i) + "]\nServiceName={" + std::to_string(i) + "}\n";
    Script(script);
    dlg.GetNetworkAdapterInfo();
    EXPECT_EQ(32, dlg.m_nAdapterCount);
    EXPECT_STREQ("{31}", dlg.m_AdapterInfo[31].szKey);
}

TEST_F(AdapterTableTest, AnEmptyListGivesAnEmptyTable) {
    Script("[Cards]\nCount=0\n");
    dlg.m_nAdapterCount = 3;
    // A leftover key shows that the old entries are wiped too, not just the count.
    std::strcpy(dlg.m_AdapterInfo[0].szKey, "{old}");
    dlg.GetNetworkAdapterInfo();
    EXPECT_EQ(0, dlg.m_nAdapterCount);
    EXPECT_STREQ("", dlg.m_AdapterInfo[0].szKey);
}

TEST_F(AdapterTableTest, AdapterOperationsAskTheLibraryAfresh) {
    Script("[Cards]\nCount=1\n[Card0]\nServiceName={A}\nExist=1\nEnable=1\nStatus=1\n"
           "[Results]\nEnableAdapter=1\nDisableAdapter=0\n");
    // The table is not read from the library here; the key and the current index are all that
    // IsAdapterConnected() gets from the test.
    std::strcpy(dlg.m_AdapterInfo[0].szKey, "{A}");
    dlg.m_nCurrentAdapter = 0;
    EXPECT_TRUE(dlg.IsAdapterConnected());
    EXPECT_TRUE(dlg.EnableAdapter("{A}"));
    EXPECT_FALSE(dlg.DisableAdapter("{A}"));
    EXPECT_TRUE(dlg.IsAdapterEnable("{A}"));
    EXPECT_FALSE(dlg.IsAdapterEnable("{other}"));
    // The new script changes the answers without the table being refilled, so a remembered
    // "enabled" or "connected" would show up as a failure.
    Script("[Cards]\nCount=1\n[Card0]\nServiceName={A}\nEnable=2\nStatus=0\n");
    EXPECT_FALSE(dlg.IsAdapterEnable("{A}")) << "only exactly 1 means enabled";
    EXPECT_FALSE(dlg.IsAdapterConnected());
    // 0xFFFF means no adapter and lies far past the 32 entries, so it has to be caught before the
    // table is indexed.
    dlg.m_nCurrentAdapter = 0xFFFF;
    EXPECT_FALSE(dlg.IsAdapterConnected()) << "no adapter chosen";
    std::string calls = Calls();
    EXPECT_NE(std::string::npos, calls.find("OC_EnableAdapter({A})"));
    EXPECT_NE(std::string::npos, calls.find("OC_DisableAdapter({A})"));
}

TEST_F(AdapterTableTest, AMissingExportCountsAsAFailedCallNotAsAMissingLibrary) {
    ::FreeLibrary(double_);  // in its place the double without the wireless and name exports
    // Kept in double_ so that TearDown frees this module in place of the first one.
    double_ = ::LoadLibraryA((ProgramFolder() + "doubles\\partial\\OC_NwAdapter.dll").c_str());
    ASSERT_NE(nullptr, double_);
    // Proves that the export is really absent; with it present, the expectations below would test
    // nothing.
    ASSERT_EQ(nullptr, ::GetProcAddress(double_, "OC_IsAdapterWireless"));
    Script("[Cards]\nCount=2\n"
           "[Card0]\nDescription=Radio\nServiceName={A}\nExist=1\nEnable=1\nWireless=1\nConnectionName=Air\n"
           "[Card1]\nServiceName={B}\nExist=0\n");
    // The script says Wireless=1 and ConnectionName=Air, but neither can be asked for: those
    // fields stay 0 and empty, while the other fields are filled and the walk goes on to the
    // second card.
    dlg.GetNetworkAdapterInfo();
    ASSERT_EQ(2, dlg.m_nAdapterCount);
    EXPECT_EQ(1, dlg.m_AdapterInfo[0].bExist);
    EXPECT_EQ(1, dlg.m_AdapterInfo[0].bEnable);
    EXPECT_EQ(0, dlg.m_AdapterInfo[0].bWireless);
    EXPECT_STREQ("", dlg.m_AdapterInfo[0].szConnectionName);
    EXPECT_STREQ("{B}", dlg.m_AdapterInfo[1].szKey);
}
