/*
 * Checks how the dialog arranges firewall exceptions and how it hides the network location prompt
 * at start and restores it at exit. Both groups of tests build on one fixture that points the
 * application's settings at a file in a temporary folder. The firewall tests load a double of
 * OC_Firewall.dll, script its answers through an ini file and read back the calls it recorded. The
 * prompt tests change the registry of the current user and follow the state text that links hiding
 * to restoring.
 */
#include "TestSupport.h"
#include "app/Orbicast5App.h"
#include "app/Orbicast5Dlg.h"
#include "link/FirewallSetup.h"
#include "../common/PromptKey.h"
#include <gtest/gtest.h>

// The file name after the last backslash is replaced; a path without a folder gives the bare
// engine name.
TEST(FirewallSetup, EngineLivesBesideTheProgram) {
    EXPECT_EQ("C:\\Program Files\\Orbicast\\Vudorevid.exe", EnginePathFor("C:\\Program Files\\Orbicast\\Orbicast.exe"));
    EXPECT_EQ("Vudorevid.exe", EnginePathFor("Orbicast.exe"));
}

// The text is "kind,value": 1 sets the old value again, 2 deletes the value, 3 deletes the key.
// Anything else restores nothing, so "11,2" is not read as kind 1. 4294967295 is the largest DWORD
// and would not fit a signed 32-bit number.
TEST(FirewallSetup, StoredPromptStateSaysWhatToPutBack) {
    struct Case {
        const char* text;
        NetworkLocationRestore::Kind kind;
        unsigned long value;
    } cases[] = {
        {"1,1", NetworkLocationRestore::kSetValue, 1},   {"1,4294967295", NetworkLocationRestore::kSetValue, 4294967295ul},
        {"2,0", NetworkLocationRestore::kDeleteValue, 0}, {"3,0", NetworkLocationRestore::kDeleteKey, 0},
        {"", NetworkLocationRestore::kNothing, 0},        {"1", NetworkLocationRestore::kNothing, 0},
        {"4,0", NetworkLocationRestore::kNothing, 0},     {"11,2", NetworkLocationRestore::kNothing, 0},
    };
    for (const Case& c : cases) {
        NetworkLocationRestore r = ParseNwCategoryWizardShow(c.text);
        EXPECT_EQ(c.kind, r.kind) << c.text;
        // Only this kind uses the value, so the others are not held to one.
        if (c.kind == NetworkLocationRestore::kSetValue) {
            EXPECT_EQ(c.value, r.value) << c.text;
        }
    }
}

namespace {
// The dialog with its settings file in a folder of the test's own.
class DialogWithSettings : public ::testing::Test {
protected:
    void SetUp() override {
        // The name may be null, from which a std::string must not be built. The application object
        // is shared by all tests of the process, hence the restore in TearDown.
        saved = AfxGetApp()->m_pszProfileName ? AfxGetApp()->m_pszProfileName : "";
        AfxGetApp()->SetProfileName(dir.file("Orbicast.ini").c_str());
    }
    void TearDown() override { AfxGetApp()->SetProfileName(saved.c_str()); }
    // The default tells a missing entry from one stored as empty text, which is what a finished
    // restore leaves.
    std::string Stored() { return dlg.m_IniFile.ReadString("Vista", "NwCategoryWizardShow", "<none>"); }
    ScopedTempDir dir;
    COrbicast5Dlg dlg;
    std::string saved;
};

class FirewallSetupTest : public DialogWithSettings {
protected:
    void SetUp() override {
        DialogWithSettings::SetUp();
        // Loaded ahead of the dialog's calls: Windows answers a later load by bare file name with
        // the module already in the process.
        double_ = ::LoadLibraryA((ProgramFolder() + "doubles\\OC_Firewall.dll").c_str());
        ASSERT_NE(nullptr, double_);
    }
    void TearDown() override {
        // TearDown also runs after a failed assertion in SetUp, when there is no module to free.
        if (double_) ::FreeLibrary(double_);
        DialogWithSettings::TearDown();
    }
    void Script(const std::string& text) { WriteFileText(dir.file("OC_Firewall.ini"), "[Firewall]\n" + text); }
    std::string Calls() { return ReadFileText(dir.file("OC_Firewall.calls")); }
    HMODULE double_ = nullptr;
};
}  // namespace

TEST_F(FirewallSetupTest, AnExceptionIsNeededOnlyWhenTheFirewallIsOnAndTheProgramNotAllowed) {
    struct Case {
        const char* script;
        BOOL needed;
    } cases[] = {
        {"On=1\nEnabled=0\n", 1},
        {"On=0\nEnabled=0\n", 0},
        {"On=1\nEnabled=1\n", 0},
        {"IsOnResult=0\n", 0},
        {"AppIsEnabledResult=0\n", 0},
    };
    // An exception is needed only for On=1 with Enabled=0. In the last two rows a query itself
    // fails, and that counts as not needed.
    for (const Case& c : cases) {
        Script(c.script);
        EXPECT_EQ(c.needed, dlg.CheckFirewallSettings()) << c.script;
    }
    std::string program = ProgramFolder() + "unit_tests.exe";
    EXPECT_NE(std::string::npos, Calls().find("OC_WindowsFirewallAppIsEnabled(" + program + ")"));
}

TEST_F(FirewallSetupTest, WindowsTwoThousandNeedsNoException) {
    FakePlatform platform;
    platform.version.dwPlatformId = VER_PLATFORM_WIN32_NT;
    platform.version.dwMajorVersion = 5;
    platform.version.dwMinorVersion = 0;
    // This script would call for an exception, so the 0 comes from version 5.0 alone; 5.1 below
    // gets 1 from the same script.
    Script("On=1\nEnabled=0\n");
    EXPECT_EQ(0, dlg.CheckFirewallSettings());
    EXPECT_EQ("", Calls()) << "the firewall is not asked";
    platform.version.dwMinorVersion = 1;
    EXPECT_EQ(1, dlg.CheckFirewallSettings()) << "Windows XP is asked";
}

TEST_F(FirewallSetupTest, TheProgramAndThenTheEngineAreAdded) {
    std::string program = ProgramFolder() + "unit_tests.exe";
    std::string engine = ProgramFolder() + "Vudorevid.exe";
    Script("AddAppResult=1\n");
    EXPECT_EQ(1, dlg.AddWindowsFirewallException());
    EXPECT_EQ("OC_WindowsFirewallAddApp(" + program + ",Orbicast)\r\nOC_WindowsFirewallAddApp(" + engine +
                  ",Vudorevid)\r\n",
              Calls());
    ::DeleteFileA(dir.file("OC_Firewall.calls").c_str());
    Script("AddAppResult=0\n");
    EXPECT_EQ(0, dlg.AddWindowsFirewallException());
    EXPECT_EQ("OC_WindowsFirewallAddApp(" + program + ",Orbicast)\r\n", Calls()) << "no engine entry without the program's";
    ::DeleteFileA(dir.file("OC_Firewall.calls").c_str());
    // Both entries are removed, although the last attempt to add them was refused.
    dlg.RemoveWindowsFirewallException();
    EXPECT_EQ("OC_WindowsFirewallDeleteApp(" + program + ")\r\nOC_WindowsFirewallDeleteApp(" + engine + ")\r\n",
              Calls());
}

namespace {
using namespace prompt_key;

class NetworkLocationTest : public DialogWithSettings {
protected:
    Guard promptKey;
};
}  // namespace

// One test for the whole prompt key: the key is the user's, and tests run side by side.
TEST_F(NetworkLocationTest, HiddenAtStartAndPutBackAtExit) {
    struct Case {
        DWORD show;         // 0xFFFF: no value; 0xFFFE: no key
        const char* stored;
        const char* after;  // state after the restore
    } cases[] = {
        {1, "1,1", "1"},
        {7, "1,7", "7"},
        {0xFFFF, "2,0", "-"},
        {0xFFFE, "3,0", "none"},
    };
    // Traced for 7: hiding stores "1,7" and writes 0, restoring writes 7 and empties the stored
    // text. Show() gives "-" for a key without the value and "none" for no key.
    for (const Case& c : cases) {
        ::RegDeleteTreeA(HKEY_CURRENT_USER, kWizard);
        // Hiding does nothing without the network key, so every case needs it, even the one
        // without a wizard key.
        Make(kNetwork);
        if (c.show == 0xFFFF) Make(kWizard);
        else if (c.show != 0xFFFE) SetShow(c.show);
        dlg.m_IniFile.SetNwCategoryWizardShow("");
        dlg.SetNetworkLocationHide();
        EXPECT_EQ("0", Show()) << c.stored;
        EXPECT_EQ(c.stored, Stored());
        dlg.SetNetworkLocationShow();
        EXPECT_EQ(c.after, Show()) << c.stored;
        EXPECT_EQ("", Stored()) << c.stored;
    }

    // A prompt already hidden keeps the older stored state.
    SetShow(0);
    dlg.m_IniFile.SetNwCategoryWizardShow("1,1");  // left by a run that ended without its exit
    // Storing the 0 found now would give "1,0", and the user's 1 would be lost for good.
    dlg.SetNetworkLocationHide();
    EXPECT_EQ("1,1", Stored());
    dlg.SetNetworkLocationShow();
    EXPECT_EQ("1", Show());
    EXPECT_EQ("", Stored());

    // Nothing changes without the network key or a stored state.
    ::DeleteFileA(dir.file("Orbicast.ini").c_str());
    ::RegDeleteTreeA(HKEY_CURRENT_USER, kNetwork);
    // Neither the key nor a settings entry is created.
    dlg.SetNetworkLocationHide();
    EXPECT_EQ("none", Show());
    EXPECT_EQ("<none>", Stored());
    SetShow(0);
    dlg.SetNetworkLocationShow();
    EXPECT_EQ("0", Show()) << "no stored state, nothing put back";
    dlg.m_IniFile.SetNwCategoryWizardShow("1,5");
    ::RegDeleteTreeA(HKEY_CURRENT_USER, kWizard);
    // The value cannot be set because its key is gone. The text is emptied only after a successful
    // restore.
    dlg.SetNetworkLocationShow();
    EXPECT_EQ("1,5", Stored()) << "a restore that failed keeps its text for the next exit";
}
