#include "TestSupport.h"
#include "FirewallText.h"
#include <initguid.h>
#include "FirewallComDouble.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

TEST(FirewallText, WidensOnlyWhatFitsItsBuffer) {
    wchar_t out[256];
    // The size of 256 includes the terminator: 255 characters and the NUL fill the buffer exactly,
    // while 256 would need 257.
    std::string fits(255, 'a'), tooLong(256, 'a');
    EXPECT_TRUE(WidenBounded(fits.c_str(), out, 256, CP_ACP));
    EXPECT_EQ(std::wstring(255, L'a'), out);
    EXPECT_FALSE(WidenBounded(tooLong.c_str(), out, 256, CP_ACP)) << "a text of 256 characters is refused";
    // The bounded form refuses a null text, whereas Widen below turns it into an empty one.
    EXPECT_FALSE(WidenBounded(nullptr, out, 256, CP_ACP));
    EXPECT_TRUE(WidenBounded("C:\\Orbicast\\Orbicast.exe", out, 256, CP_ACP));
    EXPECT_STREQ(L"C:\\Orbicast\\Orbicast.exe", out);
    EXPECT_EQ(L"Vudorevid", Widen("Vudorevid", CP_THREAD_ACP));
    EXPECT_EQ(L"", Widen(nullptr, CP_ACP));
}

// Both parts count: the last row has major version 6 but is not of the NT line, so it is not taken
// for Vista or later.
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

// Windows treats paths that differ only in case as the same file, but this comparison does not: a
// rule stored with "c:\\a\\orbicast.exe" is not found for "C:\\A\\Orbicast.exe".
TEST(FirewallText, RuleMatchesNameAndProgramExactly) {
    EXPECT_TRUE(RuleMatches(L"Orbicast", L"C:\\A\\Orbicast.exe", L"Orbicast", L"C:\\A\\Orbicast.exe"));
    EXPECT_FALSE(RuleMatches(L"orbicast", L"C:\\A\\Orbicast.exe", L"Orbicast", L"C:\\A\\Orbicast.exe"));
    EXPECT_FALSE(RuleMatches(L"Orbicast", L"c:\\a\\orbicast.exe", L"Orbicast", L"C:\\A\\Orbicast.exe"));
    EXPECT_FALSE(RuleMatches(L"Vudorevid", L"C:\\A\\Orbicast.exe", L"Orbicast", L"C:\\A\\Orbicast.exe"));
    EXPECT_FALSE(RuleMatches(nullptr, L"C:\\A\\Orbicast.exe", L"Orbicast", L"C:\\A\\Orbicast.exe"))
        << "a rule without a program name is not the program's";
}

namespace {
// These types have to agree with the exports in arguments and calling convention. GetProcAddress
// returns an untyped address, so the compiler cannot notice a difference.
typedef BOOL(WINAPI* IsOnFn)(int*);
typedef BOOL(WINAPI* AddAppFn)(const char*, const char*);
typedef BOOL(WINAPI* DeleteAppFn)(const char*);
typedef BOOL(WINAPI* AppIsEnabledFn)(const char*, int*);
}  // namespace

// Wine refuses every addition, so a refusal alone says nothing: a text that
// does not fit is refused before any firewall object is made, which shows as
// the firewall's COM library staying unloaded.
TEST(RealFirewall, TextsLongerThanTheirBuffersAreRefusedBeforeTheFirewallIsAsked) {
    const char* firewallCom = "hnetcfg.dll";
    // Once loaded, the library may stay in the process, and the checks below would then prove
    // nothing.
    if (::GetModuleHandleA(firewallCom)) GTEST_SKIP() << "an earlier test of this process loaded " << firewallCom;
    HMODULE module = ::LoadLibraryA((ProgramFolder() + "OC_Firewall.dll").c_str());
    ASSERT_NE(nullptr, module);
    AddAppFn addApp = (AddAppFn)::GetProcAddress(module, "OC_WindowsFirewallAddApp");
    ASSERT_NE(nullptr, addApp);
    std::string path = ProgramFolder() + "unit_tests.exe";
    // Each row makes just one of the two texts too long, so each length check is tested by itself.
    struct Case {
        std::string path, name;
        const char* what;
    } cases[] = {{std::string(256, 'p'), "OrbicastTest", "a path of 256 characters"},
                 {path, std::string(256, 'n'), "a name of 256 characters"}};
    for (const Case& c : cases) {
        EXPECT_FALSE(addApp(c.path.c_str(), c.name.c_str())) << c.what;
        EXPECT_EQ(nullptr, ::GetModuleHandleA(firewallCom)) << c.what << " reached the firewall";
    }
    // The counterpart at the limit: this call returns FALSE as well, but the library is now
    // loaded. That shows the refusals above came from the length and that the module check can
    // tell the two apart.
    EXPECT_FALSE(addApp(std::string(255, 'p').c_str(), std::string(255, 'n').c_str()));
    EXPECT_NE(nullptr, ::GetModuleHandleA(firewallCom)) << "texts that fit go on to the firewall";
    ::FreeLibrary(module);
}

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
    // 7 is neither 0 nor 1, so a call that succeeds without writing its result is noticed.
    int on = 7, enabled = 7;
    EXPECT_TRUE(isOn(&on));
    EXPECT_EQ(0, on) << "Wine's profile reports the firewall off";
    EXPECT_TRUE(appIsEnabled(path.c_str(), &enabled));
    EXPECT_EQ(0, enabled) << "Wine keeps no authorised applications";
    // Windows 7: the rule search comes first, and Wine cannot walk the rules.
    EXPECT_FALSE(addApp(path.c_str(), "OrbicastTest"));
    EXPECT_TRUE(deleteApp(path.c_str())) << "from Windows NT 6.0 on, removal does nothing and succeeds";
    ::FreeLibrary(module);
}

// Run only inside a copy of this program that Wine reports as Windows XP
// (below), with a firewall of its own (Wine's keeps nothing).
TEST(FirewallOnXp, AddAndDeleteGoThroughTheProfileList) {
    OSVERSIONINFOA v{};
    v.dwOSVersionInfoSize = sizeof(v);
    ::GetVersionExA(&v);
    if (v.dwMajorVersion != 5) GTEST_SKIP() << "needs Windows XP";
    ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    {
        FirewallComDouble fw;
        ASSERT_TRUE(fw.ok);
        HMODULE module = ::LoadLibraryA((ProgramFolder() + "OC_Firewall.dll").c_str());
        ASSERT_NE(nullptr, module);
        AddAppFn addApp = (AddAppFn)::GetProcAddress(module, "OC_WindowsFirewallAddApp");
        DeleteAppFn deleteApp = (DeleteAppFn)::GetProcAddress(module, "OC_WindowsFirewallDeleteApp");
        AppIsEnabledFn appIsEnabled = (AppIsEnabledFn)::GetProcAddress(module, "OC_WindowsFirewallAppIsEnabled");
        std::string path = ProgramFolder() + "Orbicast.exe";
        int enabled = 7;
        EXPECT_TRUE(appIsEnabled(path.c_str(), &enabled));
        EXPECT_EQ(0, enabled) << "not listed yet";
        EXPECT_TRUE(addApp(path.c_str(), "Orbicast")) << "an authorised application is added";
        EXPECT_TRUE(appIsEnabled(path.c_str(), &enabled));
        EXPECT_EQ(1, enabled);
        EXPECT_TRUE(addApp(path.c_str(), "Orbicast")) << "listed and enabled already: nothing more is added";
        fw.firewall.listed[0].enabled = VARIANT_FALSE;
        EXPECT_TRUE(appIsEnabled(path.c_str(), &enabled));
        EXPECT_EQ(0, enabled) << "a disabled entry";
        EXPECT_TRUE(addApp(path.c_str(), "Orbicast")) << "a disabled entry is added again";
        EXPECT_TRUE(deleteApp(path.c_str())) << "before Windows NT 6.0 the entry is removed";
        EXPECT_TRUE(appIsEnabled(path.c_str(), &enabled));
        EXPECT_EQ(0, enabled);
        EXPECT_FALSE(deleteApp(path.c_str())) << "nothing left to remove";
        const std::string add = "Add " + path + " | Orbicast | enabled", remove = "Remove " + path;
        EXPECT_EQ((std::vector<std::string>{add, add, remove, remove}), fw.firewall.calls);
        ::FreeLibrary(module);
    }
    ::CoUninitialize();
}

TEST(RealFirewall, BeforeVistaTheProfileListIsUsed) {
    ScopedTempDir dir;
    // Wine's AppDefaults settings go by the file name of the program. A name of its own lets the
    // copy see XP while the running tests keep their version.
    const char* copy = "fwxp_tests.exe";
    ASSERT_TRUE(::CopyFileA((ProgramFolder() + "unit_tests.exe").c_str(), dir.file(copy).c_str(), FALSE));
    ASSERT_TRUE(::CopyFileA((ProgramFolder() + "OC_Firewall.dll").c_str(), dir.file("OC_Firewall.dll").c_str(), FALSE));
    const char* appKey = "Software\\Wine\\AppDefaults\\fwxp_tests.exe";
    // Has to be in place before the copy starts. The size 6 is "winxp" with its terminator.
    ASSERT_EQ(ERROR_SUCCESS, ::RegSetKeyValueA(HKEY_CURRENT_USER, appKey, "Version", REG_SZ, "winxp", 6));

    // The child can write to the output file only if the handle is inheritable and CreateProcess
    // is told to inherit handles, so both are TRUE.
    SECURITY_ATTRIBUTES sa{sizeof(sa), nullptr, TRUE};
    HANDLE out = ::CreateFileA(dir.file("out.txt").c_str(), GENERIC_WRITE, FILE_SHARE_READ, &sa, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, out);
    STARTUPINFOA si{};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = si.hStdError = out;
    si.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION pi{};
    // The quotes allow for spaces in the folder. Without the filter the copy would run this very
    // test again and start a further copy.
    std::string cmd = "\"" + dir.file(copy) + "\" --gtest_filter=FirewallOnXp.*";
    BOOL started = ::CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, TRUE, 0, nullptr, dir.path().c_str(), &si, &pi);
    ::CloseHandle(out);
    // A start value other than 0, so an exit code that was never read cannot pass for success.
    DWORD code = 99;
    if (started) {
        EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(pi.hProcess, 60000));
        ::GetExitCodeProcess(pi.hProcess, &code);
        ::CloseHandle(pi.hProcess);
        ::CloseHandle(pi.hThread);
    }
    ::RegDeleteTreeA(HKEY_CURRENT_USER, appKey);
    // Asserted only now, so that the registry key is removed even if the copy did not start.
    ASSERT_TRUE(started);
    std::string output = ReadFileText(dir.file("out.txt"));
    EXPECT_EQ(0u, code) << output;
    // The exit code is also 0 when the test was skipped or the filter matched nothing; only the OK
    // line proves that it ran as on XP.
    EXPECT_NE(std::string::npos, output.find("[       OK ] FirewallOnXp.AddAndDeleteGoThroughTheProfileList")) << output;
}
