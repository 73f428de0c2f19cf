/*
 * Tests the settings class against a real INI file in a temporary folder. The fixture points the
 * application's profile name at that file and CIniFile follows it. The tests therefore either
 * write the file as text and read it through the getters, or call the setters and check the stored
 * text through the Win32 profile API. The application object outlives each test, so the earlier
 * profile name is put back at the end.
 */
#include "TestSupport.h"
#include "app/IniFile.h"
#include "app/Orbicast5App.h"
#include <gtest/gtest.h>

namespace {
class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A null name is saved as an empty string, so TearDown then sets "" and not null.
        m_saved = AfxGetApp()->m_pszProfileName ? AfxGetApp()->m_pszProfileName : "";
        path = dir.file("settings.ini");
        AfxGetApp()->SetProfileName(path.c_str());
    }
    void TearDown() override { AfxGetApp()->SetProfileName(m_saved.c_str()); }
    // Goes around CIniFile, so a setter is not checked by its own getter. "<missing>" tells an
    // absent key from one that is stored empty.
    std::string Raw(const char* section, const char* key) {
        char buf[1024];
        ::GetPrivateProfileStringA(section, key, "<missing>", buf, sizeof(buf), path.c_str());
        return buf;
    }
    ScopedTempDir dir;
    std::string path;
    CIniFile ini;

private:
    std::string m_saved;
};
}  // namespace

TEST_F(IniFileTest, NoFileGivesEveryDefault) {
    // Both start at 0, so the -1 expected below must have been written by the call.
    int x = 0, y = 0;
    ini.GetWindowPosition(x, y);
    EXPECT_EQ(-1, x);
    EXPECT_EQ(-1, y);
    EXPECT_EQ(1, ini.GetPresenterMode());
    EXPECT_EQ(1, ini.GetDisplayNameFlag());
    EXPECT_EQ("Unnamed", ini.GetUserNameText());
    EXPECT_EQ(0, ini.GetNotDispConfirmNetworkSetting());
    EXPECT_EQ(1, ini.GetLayeredWindow());
    EXPECT_EQ(0, ini.GetLayeredCapture());
    EXPECT_EQ(2, ini.GetProcessQuality());
    // Keys without a getter give the caller's default, whatever it is.
    EXPECT_EQ(7, ini.ReadInt("Sound", "Capture", 7));
    // The same key is read with two defaults, so a built-in default could not pass both checks.
    EXPECT_EQ(-2, ini.ReadInt("Sound", "Capture", -2));
    EXPECT_EQ("kept", ini.ReadString("WirelessConnect", "WaitTime", "kept"));
    EXPECT_EQ(0, ini.GetLogging());
    EXPECT_EQ("", ini.GetNwCategoryWizardShow());
    EXPECT_EQ("wireless", ini.GetDefaultSSID1());
    EXPECT_EQ("WLANProjector1", ini.GetDefaultSSID2());
    EXPECT_EQ("WLANProjector2", ini.GetDefaultSSID3());
    EXPECT_EQ("WLANProjector3", ini.GetDefaultSSID4());
    EXPECT_EQ("switcher", ini.GetDefaultSSID5());
    EXPECT_EQ("SimpleAccessPoint", ini.GetDefaultSSIDSAP());
    EXPECT_FALSE(FileExists(path)) << "reading must not create the file";
}

TEST_F(IniFileTest, ReadIntConvertsLikeStrtoulBaseZero) {
    // Base 0 reads the prefix: "0x10" is hexadecimal 16 and "010" is octal 8. Parsing stops at the
    // first character that does not fit, so "12abc" gives 12, and 4294967295 turns into -1 as an
    // int. A key that is present but has no digits gives 0, not the default of -1.
    struct Case {
        const char* value;
        int expected;
    } cases[] = {
        {"abc", 0}, {"", 0}, {"0x10", 16}, {"0X1f", 31}, {"010", 8}, {"   12", 12},
        {"-1", -1}, {"12abc", 12}, {"4294967295", -1}, {"255", 255},
    };
    for (const Case& c : cases) {
        WriteFileText(path, std::string("[Settings]\r\nx=") + c.value + "\r\n");
        EXPECT_EQ(c.expected, ini.ReadInt("Settings", "x", -1)) << "value '" << c.value << "'";
    }
    WriteFileText(path, "[Settings]\r\ny=5\r\n");
    EXPECT_EQ(-1, ini.ReadInt("Settings", "x", -1)) << "a missing key gives the default";
}

TEST_F(IniFileTest, StringsAreCutAt511AndEmptyValuesStayEmpty) {
    std::string name(600, 'n');
    WriteFileText(path, "[General]\r\nUser Name=" + name + "\r\n");
    // 511 characters and the terminator make 512 bytes; the rest of a longer value is dropped
    // without an error.
    EXPECT_EQ(name.substr(0, 511), ini.GetUserNameText());
    WriteFileText(path, "[General]\r\nUser Name=\r\n");
    EXPECT_EQ("", ini.GetUserNameText()) << "present but empty is not the default";
}

TEST_F(IniFileTest, SettersWriteUnderTheNamedSectionsAndKeys) {
    // The negative y must be stored as signed text and come back as -40, not as a large unsigned
    // number.
    ini.SetWindowPosition(120, -40);
    ini.SetPresenterMode(0);
    ini.SetDisplayNameFlag(0);
    ini.SetUserNameText("Presenter A");
    ini.SetNotDispConfirmNetworkSetting(1);
    ini.SetLayeredCapture(1);
    ini.SetProcessQuality(1);
    ini.SetNwCategoryWizardShow("1,7");
    ini.WriteInt("Sound", "Capture", 0);

    EXPECT_EQ("120", Raw("Settings", "x"));
    EXPECT_EQ("-40", Raw("Settings", "y"));
    // This key does not resemble the name of its setter. Changing it would lose the setting in
    // files already written.
    EXPECT_EQ("0", Raw("General", "Vudorevid Mode"));
    EXPECT_EQ("0", Raw("General", "Display Name"));
    EXPECT_EQ("Presenter A", Raw("General", "User Name"));
    EXPECT_EQ("1", Raw("General", "NotDispConfirmNetworkSetting"));
    EXPECT_EQ("1", Raw("General", "LayeredCapture"));
    EXPECT_EQ("1", Raw("JPEG", "ProcessQuality"));
    EXPECT_EQ("1,7", Raw("Vista", "NwCategoryWizardShow"));
    EXPECT_EQ("0", Raw("Sound", "Capture"));

    int x = 0, y = 0;
    ini.GetWindowPosition(x, y);
    EXPECT_EQ(120, x);
    EXPECT_EQ(-40, y);
    EXPECT_EQ("Presenter A", ini.GetUserNameText());
}

TEST_F(IniFileTest, ReadOnlyKeysComeFromTheFile) {
    // Each value differs from the default checked in the first test, so a getter that ignored the
    // file would fail.
    WriteFileText(path,
                  "[General]\r\nLayeredWindow=0\r\n[DEBUG]\r\nLog=255\r\n[SSID]\r\nDefault3=MyRoom\r\n"
                  "Default_SAP=HallAP\r\n");
    EXPECT_EQ(0, ini.GetLayeredWindow());
    EXPECT_EQ(255, ini.GetLogging());
    EXPECT_EQ("MyRoom", ini.GetDefaultSSID3());
    EXPECT_EQ("HallAP", ini.GetDefaultSSIDSAP());
}

TEST_F(IniFileTest, FollowsTheApplicationsProfileNameAtEveryCall) {
    ini.WriteInt("Sound", "Capture", 7);
    // The same ini object is used throughout. The second file does not exist, so the read must
    // give the default 1; a remembered path or value would still give 7.
    std::string other = dir.file("other.ini");
    AfxGetApp()->SetProfileName(other.c_str());
    EXPECT_EQ(1, ini.ReadInt("Sound", "Capture", 1));
    AfxGetApp()->SetProfileName(path.c_str());
    EXPECT_EQ(7, ini.ReadInt("Sound", "Capture", 1));
}
