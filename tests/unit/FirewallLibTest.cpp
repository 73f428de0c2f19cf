#include "TestSupport.h"
#include "FirewallText.h"
#include <gtest/gtest.h>
#include <string>

TEST(FirewallText, WidensOnlyWhatFitsItsBuffer) {
    wchar_t out[256];
    std::string fits(255, 'a'), tooLong(256, 'a');
    EXPECT_TRUE(WidenBounded(fits.c_str(), out, 256, CP_ACP));
    EXPECT_EQ(std::wstring(255, L'a'), out);
    EXPECT_FALSE(WidenBounded(tooLong.c_str(), out, 256, CP_ACP)) << "a text of 256 characters is refused";
    EXPECT_FALSE(WidenBounded(nullptr, out, 256, CP_ACP));
    EXPECT_TRUE(WidenBounded("C:\\Orbicast\\Orbicast.exe", out, 256, CP_ACP));
    EXPECT_STREQ(L"C:\\Orbicast\\Orbicast.exe", out);
    EXPECT_EQ(L"Vudorevid", Widen("Vudorevid", CP_THREAD_ACP));
    EXPECT_EQ(L"", Widen(nullptr, CP_ACP));
}

TEST(FirewallText, VersionSixMeansNtWithMajorAboveFive) {
    struct Case {
        DWORD platform, major;
        bool expected;
    } cases[] = {{VER_PLATFORM_WIN32_NT, 5, false}, {VER_PLATFORM_WIN32_NT, 6, true},
                 {VER_PLATFORM_WIN32_NT, 10, true}, {VER_PLATFORM_WIN32_WINDOWS, 6, false}};
    for (const Case& c : cases) {
        OSVERSIONINFOA v{};
        v.dwPlatformId = c.platform;
        v.dwMajorVersion = c.major;
        EXPECT_EQ(c.expected, IsNtSixOrLater(v)) << c.platform << "/" << c.major;
    }
}

TEST(FirewallText, RuleMatchesNameAndProgramExactly) {
    EXPECT_TRUE(RuleMatches(L"Orbicast", L"C:\\A\\Orbicast.exe", L"Orbicast", L"C:\\A\\Orbicast.exe"));
    EXPECT_FALSE(RuleMatches(L"orbicast", L"C:\\A\\Orbicast.exe", L"Orbicast", L"C:\\A\\Orbicast.exe"));
    EXPECT_FALSE(RuleMatches(L"Orbicast", L"c:\\a\\orbicast.exe", L"Orbicast", L"C:\\A\\Orbicast.exe"));
    EXPECT_FALSE(RuleMatches(L"Vudorevid", L"C:\\A\\Orbicast.exe", L"Orbicast", L"C:\\A\\Orbicast.exe"));
    EXPECT_FALSE(RuleMatches(nullptr, L"C:\\A\\Orbicast.exe", L"Orbicast", L"C:\\A\\Orbicast.exe"))
        << "a rule without a program name is not the program's";
}

namespace {
typedef BOOL(WINAPI* IsOnFn)(int*);
typedef BOOL(WINAPI* AddAppFn)(const char*, const char*);
typedef BOOL(WINAPI* DeleteAppFn)(const char*);
typedef BOOL(WINAPI* AppIsEnabledFn)(const char*, int*);
}  // namespace

// What Wine answers: firewall calls succeed and keep nothing; rules cannot be walked.
TEST(RealFirewall, CallsReturnAsTheSystemAnswers) {
    HMODULE module = ::LoadLibraryA((ProgramFolder() + "OC_Firewall.dll").c_str());
    ASSERT_NE(nullptr, module);
    IsOnFn isOn = (IsOnFn)::GetProcAddress(module, "OC_WindowsFirewallIsOn");
    AddAppFn addApp = (AddAppFn)::GetProcAddress(module, "OC_WindowsFirewallAddApp");
    DeleteAppFn deleteApp = (DeleteAppFn)::GetProcAddress(module, "OC_WindowsFirewallDeleteApp");
    AppIsEnabledFn appIsEnabled = (AppIsEnabledFn)::GetProcAddress(module, "OC_WindowsFirewallAppIsEnabled");
    ASSERT_TRUE(isOn && addApp && deleteApp && appIsEnabled);

    std::string path = ProgramFolder() + "unit_tests.exe";
    int on = 7, enabled = 7;
    EXPECT_TRUE(isOn(&on));
    EXPECT_EQ(0, on) << "Wine's profile reports the firewall off";
    EXPECT_TRUE(appIsEnabled(path.c_str(), &enabled));
    EXPECT_EQ(0, enabled) << "Wine keeps no authorised applications";
    // Windows 7: the rule search comes first, and Wine cannot walk the rules.
    EXPECT_FALSE(addApp(path.c_str(), "OrbicastTest"));
    EXPECT_TRUE(deleteApp(path.c_str())) << "from Windows NT 6.0 on, removal does nothing and succeeds";
    std::string tooLong = std::string(256, 'p');
    EXPECT_FALSE(addApp(tooLong.c_str(), "OrbicastTest")) << "a path longer than its buffer";
    EXPECT_FALSE(addApp(path.c_str(), std::string(300, 'n').c_str())) << "a name longer than its buffer";
    ::FreeLibrary(module);
}
