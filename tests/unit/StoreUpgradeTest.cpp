#include "StoreFixture.h"
#include "app/HistoryFile.h"
#include "app/Orbicast5Dlg.h"
#include "app/ProfileFile.h"
#include "app/StoredValue.h"
#include <cstring>

namespace {
const char* const kPlugged = "{AAAAAAAA-0000-0000-0000-000000000001}";
// This adapter appears in the files but is never added to the dialog's table.
const char* const kUnplugged = "{BBBBBBBB-0000-0000-0000-000000000002}";
const char* const kOther = "{CCCCCCCC-0000-0000-0000-000000000003}";

class StoreUpgradeTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        AddAdapter(kPlugged);
    }
    void AddAdapter(const char* key) {
        // The count doubles as the index of the next free row, so it is raised last. The first
        // adapter gets row 0 and a second one row 1.
        std::strcpy(dlg.m_AdapterInfo[dlg.m_nAdapterCount].szKey, key);
        dlg.m_AdapterInfo[dlg.m_nAdapterCount].bExist = 1;
        ++dlg.m_nAdapterCount;
    }
    // A version 1 file: two adapters, the second no longer in the table.
    std::string VersionOneFile(const char* countKey) {
        // The first adapter claims two entries but has three sections: 001 with a key, 002 with an
        // empty key and 003 lying above the count. Each one exercises a different path of the
        // conversion.
        std::string count = std::string(countKey) + "=";
        return std::string("[General]\r\nVersion=1\r\n") + "[" + kPlugged + "]\r\n" + count + "2\r\n" + "[" +
               kPlugged + "_001]\r\nEncryptionKey=" + kStoredOne + "\r\nAuthPassword=" + kStoredPass + "\r\n" + "[" +
               kPlugged + "_002]\r\nEncryptionKey=\r\n" + "[" + kPlugged + "_003]\r\nEncryptionKey=" + kStoredOne +
               "\r\n" + "[" + kUnplugged + "]\r\n" + count + "1\r\n" + "[" + kUnplugged +
               "_001]\r\nEncryptionKey=" + kStoredTwo + "\r\n";
    }
    void RunUpgrades() {
        dlg.ProfileUpdate();
        dlg.HistoryUpdate();
    }
    // Texts a version 1 file holds; each is a well-formed encoding.
    const std::string kStoredOne = EncodeStoredValue("first-key");
    const std::string kStoredTwo = EncodeStoredValue("second-key");
    const std::string kStoredPass = EncodeStoredValue("pass");
    COrbicast5Dlg dlg;
};
}  // namespace

// A missing profile file reads as version 1 and is therefore upgraded, which writes the new
// version and nothing else. A missing history reads an empty version, so no file appears.
TEST_F(StoreUpgradeTest, FirstStartWithoutFilesCreatesOnlyTheProfileVersion) {
    RunUpgrades();
    ASSERT_TRUE(FileExists(profilePath));
    CProfileFile p;
    EXPECT_EQ(std::vector<std::string>{"General"}, p.SectionNames());
    EXPECT_EQ(std::vector<std::string>{"Version=2"}, SectionLines(profilePath, "General"));
    EXPECT_FALSE(FileExists(historyPath)) << "a history without Version is never upgraded";
}

TEST_F(StoreUpgradeTest, VersionOneFilesAreConvertedForEveryAdapterOnce) {
    WriteFileText(historyPath, VersionOneFile("HistoryCount"));
    WriteFileText(profilePath, VersionOneFile("ProfileCount"));
    RunUpgrades();

    CHistoryFile h;
    CProfileFile p;
    EXPECT_EQ("2", h.GetVersion());
    EXPECT_EQ("2", p.GetVersion());
    // Converting encodes the version 1 text a second time. The getter decodes once, so it returns
    // the text the old file held and not "first-key".
    EXPECT_EQ(kStoredOne, h.GetEncryptionKey(kPlugged, 1));
    EXPECT_EQ(kStoredOne, p.GetEncryptionKey(kPlugged, 1));
    EXPECT_EQ(kStoredTwo, h.GetEncryptionKey(kUnplugged, 1)) << "an adapter not in the table is converted too";
    EXPECT_EQ(kStoredTwo, p.GetEncryptionKey(kUnplugged, 1));
    std::string first = std::string(kPlugged) + "_001";
    EXPECT_EQ(kStoredPass, Raw(historyPath, first.c_str(), "AuthPassword")) << "passwords stay as they are";
    EXPECT_EQ(kStoredPass, Raw(profilePath, first.c_str(), "AuthPassword"));
    std::string second = std::string(kPlugged) + "_002";
    EXPECT_EQ("", Raw(historyPath, second.c_str(), "EncryptionKey")) << "an empty key is skipped";
    std::string above = std::string(kPlugged) + "_003";
    EXPECT_EQ(kStoredOne, Raw(historyPath, above.c_str(), "EncryptionKey")) << "an entry above the count is ignored";

    // The first run set the version to 2, which must stop the second. Otherwise the keys would be
    // encoded once more, and the saved file texts would no longer match.
    std::string historyAfter = ReadFileText(historyPath), profileAfter = ReadFileText(profilePath);
    RunUpgrades();
    EXPECT_EQ(historyAfter, ReadFileText(historyPath)) << "a second start changes nothing";
    EXPECT_EQ(profileAfter, ReadFileText(profilePath));
}

// The version is compared as text. Read as a number, "1a" or "01" could pass for 1 and the keys
// would be converted by mistake.
TEST_F(StoreUpgradeTest, OnlyVersionOneExactlyIsUpgraded) {
    for (const char* version : {"2", "V1", "1a", "01"}) {
        std::string text = VersionOneFile("HistoryCount");
        // The 9 is the length of "Version=1", so the whole line is replaced.
        text.replace(text.find("Version=1"), 9, std::string("Version=") + version);
        WriteFileText(historyPath, text);
        dlg.HistoryUpdate();
        EXPECT_EQ(text, ReadFileText(historyPath)) << "Version " << version;
    }
}

TEST_F(StoreUpgradeTest, TraceLinesNameTheStepsButNeverCarryAKey) {
    WriteFileText(historyPath, VersionOneFile("HistoryCount"));
    WriteFileText(profilePath, VersionOneFile("ProfileCount"));
    // Logging is switched on before the upgrades so that their trace lines reach the log file,
    // which is then looked up in the test folder by its extension.
    dlg.m_bLogEnabled = 1;
    dlg.m_nLogLevel = 255;
    RunUpgrades();
    dlg.m_strNetworkKey = "plain-network-key";
    dlg.m_strAuthPassword = "plainpw";
    dlg.m_nCurrentAdapter = 0;
    dlg.RegisterMyConnection();
    std::string log;
    WIN32_FIND_DATAA fd;
    HANDLE f = ::FindFirstFileA(dir.file("*.log").c_str(), &fd);
    // Without a match fd is never filled in, so the test has to stop here before the file name is
    // used.
    ASSERT_NE(INVALID_HANDLE_VALUE, f);
    log = ReadFileText(dir.file(fd.cFileName));
    ::FindClose(f);
    EXPECT_NE(std::string::npos, log.find("Function : COrbicast5Dlg::ProfileUpdate"));
    EXPECT_NE(std::string::npos, log.find("Function : COrbicast5Dlg::HistoryUpdate"));
    EXPECT_NE(std::string::npos, log.find("Function : COrbicast5Dlg::EncodeString"));
    EXPECT_NE(std::string::npos, log.find("Function : COrbicast5Dlg::RegisterMyConnection"));
    // The search covers the keys both as plain text and in encoded form, since either one in the
    // log would give the key away.
    for (const std::string& secret : {std::string("first-key"), std::string("second-key"), kStoredOne, kStoredTwo,
                                      std::string("plain-network-key"), std::string("plainpw"),
                                      EncodeStoredValue("plain-network-key")})
        EXPECT_EQ(std::string::npos, log.find(secret)) << secret;
}

namespace {
// Starts from one plugged adapter and adds a second, which becomes the current one at index 1. New
// profiles are thus expected under kOther, while kPlugged supplies existing profiles of another
// adapter.
class RegisterMyConnectionTest : public StoreUpgradeTest {
protected:
    void SetUp() override {
        StoreUpgradeTest::SetUp();
        AddAdapter(kOther);
        dlg.m_nCurrentAdapter = 1;
        dlg.m_strSSID = "office";
        dlg.m_strBSSID = "0011223344AA";
        dlg.m_nNetworkType = 1;
        dlg.m_nEncryption = 5;
        dlg.m_strNetworkKey = "networkkey";
        // The zero-padded parts check that the address is normalised on saving: it is expected in
        // the file as 192.168.10.20.
        dlg.m_strProjectorAddress = "192.168.010.020";
        dlg.m_strProjectorSubnetMask = "255.255.255.0";
        dlg.m_strPCAddress = "192.168.10.5";
        dlg.m_strPCSubnetMask = "255.255.255.255";
        dlg.m_strAuthPassword = "pw";
    }
    // The pattern must hold one %d, which takes the profile number. Calling this again with a
    // smaller count lowers the stored count but does not remove the sections above it.
    void AddProfiles(const char* key, int count, const char* namePattern) {
        CProfileFile p;
        for (int n = 1; n <= count; ++n) {
            char name[32];
            std::snprintf(name, sizeof(name), namePattern, n);
            p.SetProfileName(key, n, name);
        }
        p.WriteInt(key, "ProfileCount", count);
    }
};
}  // namespace

// The free name is searched over all adapters and regardless of case, so profile-1 and Profile-2
// under kPlugged lead to Profile-3. The section number follows the current adapter's own count of
// 1 and becomes 002.
TEST_F(RegisterMyConnectionTest, SavesTheConnectionAsTheNextProfileAndMarksIt) {
    CProfileFile p;
    p.SetProfileName(kPlugged, 1, "profile-1");
    p.SetProfileName(kPlugged, 2, "Profile-2");
    p.WriteInt(kPlugged, "ProfileCount", 2);
    AddProfiles(kOther, 1, "Meeting %d");
    SYSTEMTIME before;
    ::GetLocalTime(&before);

    dlg.RegisterMyConnection();

    EXPECT_EQ("2", Raw(profilePath, kOther, "ProfileCount"));
    std::string section = std::string(kOther) + "_002";
    EXPECT_EQ(section, p.GetMyConnection());
    // Eleven lines are listed in the order they should be written. The twelfth, CreatedTime,
    // depends on the clock and is checked separately.
    std::vector<std::string> expected = {
        "ProfileName=Profile-3", "SSID=office",         "Encryption=5",
        "EncryptionKey=" + EncodeStoredValue("networkkey"), "Mode=1",
        "PJT_IP=192.168.10.20",  "PJT_SUBNET=255.255.255.0", "PC_IP=192.168.10.5",
        "PC_SUBNET=255.255.255.255", "APMacAddress=0011223344AA", "AuthPassword=" + EncodeStoredValue("pw"),
    };
    std::vector<std::string> lines = SectionLines(profilePath, section.c_str());
    // Stops the test when lines are missing, as the loop below would otherwise index past the end.
    ASSERT_EQ(12u, lines.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(expected[i], lines[i]);
    std::string created = p.GetCreatedTime(kOther, 2);
    EXPECT_TRUE(ParseStoreTime(created).bValid) << created;
    EXPECT_EQ(before.wYear, ParseStoreTime(created).time.wYear);
}

TEST_F(RegisterMyConnectionTest, FieldsAreCutAndBadAddressesWrittenAsAllOnes) {
    dlg.m_strSSID = std::string(40, 's');
    dlg.m_strNetworkKey = std::string(70, 'k');
    dlg.m_strBSSID = "00:11:22:33:44:55";
    dlg.m_strAuthPassword = std::string(20, 'w');
    dlg.m_strProjectorAddress = "";
    dlg.m_strProjectorSubnetMask = "255.255.255";
    dlg.m_strPCAddress = "300.1.1.1";
    dlg.m_strPCSubnetMask = "mask";
    dlg.RegisterMyConnection();
    CProfileFile p;
    EXPECT_EQ("Profile-1", p.GetProfileName(kOther, 1));
    EXPECT_EQ(std::string(32, 's'), p.GetSSID(kOther, 1));
    EXPECT_EQ(std::string(63, 'k'), p.GetEncryptionKey(kOther, 1));
    EXPECT_EQ("00:11:22:33:", p.GetAPMacAddress(kOther, 1));
    EXPECT_EQ(std::string(15, 'w'), p.GetAuthPassword(kOther, 1));
    for (const char* key : {"PJT_IP", "PJT_SUBNET", "PC_IP", "PC_SUBNET"})
        EXPECT_EQ("255.255.255.255", Raw(profilePath, (std::string(kOther) + "_001").c_str(), key)) << key;
}

TEST_F(RegisterMyConnectionTest, RefusesAtTwentyProfilesOverAllAdapters) {
    AddProfiles(kPlugged, 12, "A%d");
    AddProfiles(kOther, 8, "B%d");
    CProfileFile p;
    // A marker value for MyConnection shows whether a refused save still changes the marked
    // profile.
    p.WriteString("General", "MyConnection", "{kept}_001");
    std::string before = ReadFileText(profilePath);
    dlg.RegisterMyConnection();
    EXPECT_EQ(before, ReadFileText(profilePath));

    // Lowering the count from 8 to 7 brings the total to 19. The new profile then takes number 8
    // and overwrites the section left there.
    AddProfiles(kOther, 7, "B%d");
    dlg.RegisterMyConnection();
    EXPECT_EQ("8", Raw(profilePath, kOther, "ProfileCount")) << "with 19 profiles one more is saved";
    EXPECT_EQ("Profile-1", p.GetProfileName(kOther, 8));
}

// Nineteen profiles are one short of the limit, so the save still goes through. They occupy
// PROFILE-1 to PROFILE-19, which leaves 20 as the first free number.
TEST_F(RegisterMyConnectionTest, FirstFreeNumberIsTakenWithoutRegardToCase) {
    AddProfiles(kPlugged, 19, "PROFILE-%d");
    dlg.RegisterMyConnection();
    CProfileFile p;
    EXPECT_EQ("Profile-20", p.GetProfileName(kOther, 1));
}

TEST_F(RegisterMyConnectionTest, NoCurrentAdapterSavesNothing) {
    CProfileFile p;
    p.WriteString("General", "MyConnection", "{kept}_001");
    std::string before = ReadFileText(profilePath);
    // The table has two rows, so 2 is the first index past its end. None of these values names an
    // adapter, and the file must stay identical byte for byte.
    for (WORD none : {WORD(0xFFFF), WORD(2), WORD(31)}) {
        dlg.m_nCurrentAdapter = none;
        dlg.RegisterMyConnection();
        EXPECT_EQ(before, ReadFileText(profilePath)) << "adapter index " << none;
    }
}

// Windows ignores case in section names, so both spellings lead to the same entries. Converting
// once per spelling would encode the key twice, and the getter would no longer return kStoredOne.
TEST_F(StoreUpgradeTest, AnAdapterSectionNamedTwiceIsConvertedOnce) {
    std::string lower = kPlugged;
    for (char& c : lower) c = static_cast<char>(::tolower(static_cast<unsigned char>(c)));
    WriteFileText(historyPath, std::string("[General]\r\nVersion=1\r\n[") + kPlugged + "]\r\nHistoryCount=1\r\n[" +
                                   kPlugged + "_001]\r\nEncryptionKey=" + kStoredOne + "\r\n[" + lower +
                                   "]\r\nHistoryCount=1\r\n");
    dlg.HistoryUpdate();
    CHistoryFile h;
    EXPECT_EQ(kStoredOne, h.GetEncryptionKey(kPlugged, 1));
}
