#include "StoreFixture.h"
#include "app/Orbicast5Dlg.h"

using CustomizeItemsTest = StoreFixture;

TEST_F(CustomizeItemsTest, NoSettingsFileGivesTheDefaults) {
    COrbicast5Dlg dlg;
    dlg.InitializeCustomizeItems();
    EXPECT_EQ(2, dlg.m_nQualityOption);
    EXPECT_EQ(1, dlg.m_bSoundOn);
    EXPECT_EQ(1, dlg.m_bSoundSent);
    EXPECT_EQ(0, dlg.m_bLayeredCapture);
    EXPECT_EQ(3000, dlg.m_nWirelessWaitTime);
    EXPECT_EQ(0, dlg.m_bLogEnabled);
    EXPECT_EQ(0, dlg.m_nLogLevel);
    const char* ssids[] = {"wireless", "WLANProjector1", "WLANProjector2", "WLANProjector3", "switcher",
                           "SimpleAccessPoint"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(ssids[i], dlg.m_strDefaultSSID[i]) << i;
    // Loading must not create the file as a side effect.
    EXPECT_FALSE(FileExists(settingsPath));
}

TEST_F(CustomizeItemsTest, StoredValuesReachTheMembers) {
    struct Case {
        const char* quality;
        const char* sound;
        const char* layered;
        const char* log;
        int win8;
        int expQuality, expSound, expLayered, expLogOn, expLevel;
    } cases[] = {
        {"1", "0", "1", "0", 0, 1, 0, 1, 0, 0},
        {"2", "1", "0", "3", 0, 2, 1, 0, 1, 3},
        {"7", "5", "0", "-1", 0, 7, 5, 0, 1, -1},
        {"2", "-2", "0", "255", 1, 2, -2, 1, 1, 255},
        {"x", "", "", "", 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        WriteFileText(settingsPath, std::string("[JPEG]\r\nProcessQuality=") + c.quality + "\r\n[Sound]\r\nCapture=" +
                                        c.sound + "\r\n[General]\r\nLayeredCapture=" + c.layered +
                                        "\r\n[DEBUG]\r\nLog=" + c.log +
                                        "\r\n[WirelessConnect]\r\nWaitTime=1500\r\n[SSID]\r\nDefault_SAP=MyAP\r\n");
        COrbicast5Dlg dlg;
        dlg.m_bWin8OrLater = c.win8;
        dlg.InitializeCustomizeItems();
        std::string at = std::string("quality ") + c.quality + ", sound " + c.sound + ", win8 " +
                         std::to_string(c.win8);
        EXPECT_EQ(c.expQuality, dlg.m_nQualityOption) << at;
        EXPECT_EQ(c.expSound, dlg.m_bSoundOn) << at << ": Capture as read";
        EXPECT_EQ(c.expSound, dlg.m_bSoundSent) << at;
        EXPECT_EQ(c.expLayered, dlg.m_bLayeredCapture) << at;
        EXPECT_EQ(c.expLogOn, dlg.m_bLogEnabled) << at;
        EXPECT_EQ(c.expLevel, dlg.m_nLogLevel) << at;
        EXPECT_EQ(1500, dlg.m_nWirelessWaitTime);
        EXPECT_EQ("MyAP", dlg.m_strDefaultSSID[5]);
        EXPECT_EQ("wireless", dlg.m_strDefaultSSID[0]);
    }
}

TEST_F(CustomizeItemsTest, SavingWithoutWindowOrPanelKeepsThePanelsValues) {
    const std::string stored =
        "[General]\r\nVudorevid Mode=1\r\nDisplay Name=0\r\nUser Name=Alice\r\nNotDispConfirmNetworkSetting=1\r\n"
        "LayeredCapture=1\r\n[JPEG]\r\nProcessQuality=1\r\n[Sound]\r\nCapture=1\r\n[Settings]\r\nx=40\r\ny=50\r\n";
    WriteFileText(settingsPath, stored);
    COrbicast5Dlg dlg;
    dlg.InitializeCustomizeItems();
    // Changed in memory after the load, so the 0 found in the file later can only come from the
    // save.
    dlg.m_bSoundOn = 0;
    dlg.TerminateCustomizeItems();
    EXPECT_EQ("-1", Raw(settingsPath, "Settings", "x")) << "no window rectangle: -1, -1";
    EXPECT_EQ("-1", Raw(settingsPath, "Settings", "y"));
    EXPECT_EQ("0", Raw(settingsPath, "Sound", "Capture"));
    EXPECT_EQ("Alice", Raw(settingsPath, "General", "User Name"));
    EXPECT_EQ("0", Raw(settingsPath, "General", "Display Name"));
    EXPECT_EQ("1", Raw(settingsPath, "General", "Vudorevid Mode"));
    EXPECT_EQ("1", Raw(settingsPath, "General", "NotDispConfirmNetworkSetting"));
    EXPECT_EQ("1", Raw(settingsPath, "General", "LayeredCapture"));
    EXPECT_EQ("1", Raw(settingsPath, "JPEG", "ProcessQuality"));
}

TEST_F(CustomizeItemsTest, ACaptureOfFiveIsKeptAndWrittenBack) {
    WriteFileText(settingsPath, "[Sound]\r\nCapture=5\r\n");
    COrbicast5Dlg dlg;
    dlg.InitializeCustomizeItems();
    EXPECT_EQ(5, dlg.m_bSoundOn);
    dlg.TerminateCustomizeItems();
    EXPECT_EQ("5", Raw(settingsPath, "Sound", "Capture"));
}

TEST_F(CustomizeItemsTest, OptionsThatWereNeverLoadedAreNotWrittenBack) {
    const std::string stored = "[Sound]\r\nCapture=1\r\n[Settings]\r\nx=40\r\ny=50\r\n";
    WriteFileText(settingsPath, stored);
    COrbicast5Dlg dlg;  // a start that stopped before the options were read
    dlg.TerminateCustomizeItems();
    // Compares the whole file, so even the window position, which the previous test sees replaced
    // by -1, must survive here.
    EXPECT_EQ(stored, ReadFileText(settingsPath));
}
