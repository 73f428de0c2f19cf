#include "StoreFixture.h"
#include "app/HistoryFile.h"
#include "app/ProfileFile.h"
#include "app/DottedAddress.h"
#include <cstring>
#include "app/StoredValue.h"

namespace {
const char* const kKey = "{11111111-2222-3333-4444-555555555555}";
}

using HistoryFileTest = StoreFixture;
using ProfileFileTest = StoreFixture;

// Reading must work without a file: texts come back empty, numbers come back 0, and ReadString
// returns the default it was given. The file check stands last so that it covers all the reads
// before it.
TEST_F(HistoryFileTest, MissingFileReadsEmptyAndIsNotCreated) {
    CHistoryFile h;
    EXPECT_EQ("", h.GetVersion());
    EXPECT_EQ(0, h.ReadInt(kKey, "HistoryCount"));
    EXPECT_EQ("", h.GetSSID(kKey, 1));
    EXPECT_EQ(0, h.GetEncryption(kKey, 1));
    EXPECT_EQ("", h.GetEncryptionKey(kKey, 1));
    EXPECT_EQ("", h.GetAuthPassword(kKey, 1));
    EXPECT_EQ(0, h.GetProjectorDHCP(kKey, 1));
    EXPECT_EQ("dflt", h.ReadString("General", "Version", "dflt"));
    EXPECT_FALSE(FileExists(historyPath));
}

TEST_F(HistoryFileTest, EveryKeyIsWrittenUnderItsNameAndReadBack) {
    CHistoryFile h;
    h.SetSSID(kKey, 7, "office");
    h.SetEncryption(kKey, 7, 5);
    h.SetEncryptionKey(kKey, 7, "abc");
    h.SetMode(kKey, 7, 1);
    h.SetProjectorIP(kKey, 7, "192.168.1.20");
    h.SetProjectorSubnet(kKey, 7, "255.255.255.0");
    h.SetProjectorName(kKey, 7, "Hall");
    h.SetProjectorMAC(kKey, 7, "00:11:22:33:44:55");
    h.SetProjectorDHCP(kKey, 7, 1);
    h.SetPCIP(kKey, 7, "192.168.1.5");
    h.SetPCSubnet(kKey, 7, "255.255.255.0");
    h.SetLastConnected(kKey, 7, "20240102030405");
    h.SetAPMacAddress(kKey, 7, "0011223344AA");
    h.SetAuthPassword(kKey, 7, "pw");
    // The count belongs to the adapter's own section, which is why it does not appear among the 14
    // lines counted for the entry section below.
    h.WriteInt(kKey, "HistoryCount", 7);

    std::string section = std::string(kKey) + "_007";
    // The getters run while this table is being built, so all the setters must come before it. The
    // raw column is the text expected in the file, and the read column is what the getter
    // returned.
    struct Row {
        const char* key;
        std::string raw, read;
    } rows[] = {
        {"SSID", "office", h.GetSSID(kKey, 7)},
        {"Encryption", "5", std::to_string(h.GetEncryption(kKey, 7))},
        {"EncryptionKey", "f9e9d9", h.GetEncryptionKey(kKey, 7)},
        {"Mode", "1", std::to_string(h.GetMode(kKey, 7))},
        {"PJT_IP", "192.168.1.20", h.GetProjectorIP(kKey, 7)},
        {"PJT_SUBNET", "255.255.255.0", h.GetProjectorSubnet(kKey, 7)},
        {"PJT_NAME", "Hall", h.GetProjectorName(kKey, 7)},
        {"PJT_MAC", "00:11:22:33:44:55", h.GetProjectorMAC(kKey, 7)},
        {"PJT_DHCP", "1", std::to_string(h.GetProjectorDHCP(kKey, 7))},
        {"PC_IP", "192.168.1.5", h.GetPCIP(kKey, 7)},
        {"PC_SUBNET", "255.255.255.0", h.GetPCSubnet(kKey, 7)},
        {"LastConnected", "20240102030405", h.GetLastConnected(kKey, 7)},
        {"APMacAddress", "0011223344AA", h.GetAPMacAddress(kKey, 7)},
        {"AuthPassword", EncodeStoredValue("pw"), h.GetAuthPassword(kKey, 7)},
    };
    for (const Row& r : rows) EXPECT_EQ(r.raw, Raw(historyPath, section.c_str(), r.key)) << r.key;
    // Rows are picked by position: 2 is EncryptionKey and 13 is AuthPassword, the two fields whose
    // file text differs from the value read. A row inserted earlier in the table shifts these
    // numbers.
    EXPECT_EQ("abc", rows[2].read);
    EXPECT_EQ("pw", rows[13].read);
    EXPECT_EQ("office", rows[0].read);
    EXPECT_EQ("20240102030405", rows[11].read);
    EXPECT_EQ("7", Raw(historyPath, kKey, "HistoryCount"));
    // Fourteen setters wrote to entry 7, so exactly 14 lines show that no setter adds a second key
    // or writes under another's name.
    EXPECT_EQ(14u, SectionLines(historyPath, section.c_str()).size());
}

// Padding sets a minimum and never cuts: 7 becomes 007, while 1234 keeps its four digits.
TEST_F(HistoryFileTest, EntrySectionsAreNumberedWithThreeDigitsAtLeast) {
    EXPECT_EQ(std::string(kKey) + "_007", CStoreFile::EntrySection(kKey, 7));
    EXPECT_EQ(std::string(kKey) + "_020", CStoreFile::EntrySection(kKey, 20));
    EXPECT_EQ(std::string(kKey) + "_1234", CStoreFile::EntrySection(kKey, 1234));
    // This file has an entry section but no section for the adapter itself. The entry can still be
    // read by number, though the count reads 0.
    WriteFileText(historyPath, std::string("[") + kKey + "_003]\r\nSSID=third\r\nEncryptionKey=\r\n");
    CHistoryFile h;
    EXPECT_EQ("third", h.GetSSID(kKey, 3));
    EXPECT_EQ("", h.GetEncryptionKey(kKey, 3)) << "an empty stored key reads empty";
    EXPECT_EQ(0, h.ReadInt(kKey, "HistoryCount")) << "no count: the adapter has no entries";
}

// Unlike the history, a missing profile file reports version 1 and not an empty text. The start-up
// upgrade relies on this difference: it creates a profile file but leaves a missing history alone.
TEST_F(ProfileFileTest, MissingFileReadsVersionOneAndNoMyConnection) {
    CProfileFile p;
    EXPECT_EQ("1", p.GetVersion());
    EXPECT_EQ("", p.GetMyConnection());
    EXPECT_EQ(0, p.ReadInt(kKey, "ProfileCount"));
    EXPECT_EQ("", p.GetProfileName(kKey, 1));
    EXPECT_EQ("", p.GetCreatedTime(kKey, 1));
    EXPECT_FALSE(FileExists(profilePath));
}

// Most fields can be read in two ways, by adapter and number or by full section name. The second
// suits a name such as the one GetMyConnection returns. Both must agree for entry 12, whose
// section ends in 012.
TEST_F(ProfileFileTest, EveryKeyIsWrittenUnderItsNameAndReadByNumberAndBySection) {
    CProfileFile p;
    p.SetProfileName(kKey, 12, "Room 4");
    p.SetSSID(kKey, 12, "lab");
    p.SetEncryption(kKey, 12, 2);
    p.SetEncryptionKey(kKey, 12, "0123456789abc");
    p.SetMode(kKey, 12, 2);
    p.SetProjectorIP(kKey, 12, "10.0.0.2");
    p.SetProjectorSubnet(kKey, 12, "255.0.0.0");
    p.SetPCIP(kKey, 12, "10.0.0.9");
    p.SetPCSubnet(kKey, 12, "255.0.0.0");
    p.SetAPMacAddress(kKey, 12, "A1B2C3D4E5F6");
    p.SetAuthPassword(kKey, 12, "secret");
    p.SetCreatedTime(kKey, 12, "20231231235959");

    std::string section = std::string(kKey) + "_012";
    const char* s = section.c_str();
    // Encryption, Mode and CreatedTime have no row because they are checked by number alone
    // further down. These nine rows and those three make up the 12 lines expected in the section.
    struct Row {
        const char* key;
        std::string raw, byNumber, bySection;
    } rows[] = {
        {"ProfileName", "Room 4", p.GetProfileName(kKey, 12), p.GetProfileNameInSection(s)},
        {"SSID", "lab", p.GetSSID(kKey, 12), p.GetSSIDInSection(s)},
        {"EncryptionKey", EncodeStoredValue("0123456789abc"), p.GetEncryptionKey(kKey, 12),
         p.GetEncryptionKeyInSection(s)},
        {"PJT_IP", "10.0.0.2", p.GetProjectorIP(kKey, 12), p.GetProjectorIPInSection(s)},
        {"PJT_SUBNET", "255.0.0.0", p.GetProjectorSubnet(kKey, 12), p.GetProjectorSubnetInSection(s)},
        {"PC_IP", "10.0.0.9", p.GetPCIP(kKey, 12), p.GetPCIPInSection(s)},
        {"PC_SUBNET", "255.0.0.0", p.GetPCSubnet(kKey, 12), p.GetPCSubnetInSection(s)},
        {"APMacAddress", "A1B2C3D4E5F6", p.GetAPMacAddress(kKey, 12), p.GetAPMacAddressInSection(s)},
        {"AuthPassword", EncodeStoredValue("secret"), p.GetAuthPassword(kKey, 12), p.GetAuthPasswordInSection(s)},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(r.raw, Raw(profilePath, s, r.key)) << r.key;
        EXPECT_EQ(r.byNumber, r.bySection) << r.key;
    }
    EXPECT_EQ("0123456789abc", rows[2].byNumber);
    EXPECT_EQ("secret", rows[8].byNumber);
    EXPECT_EQ("Room 4", rows[0].byNumber);
    EXPECT_EQ(2, p.GetEncryption(kKey, 12));
    EXPECT_EQ(2, p.GetMode(kKey, 12));
    EXPECT_EQ("20231231235959", p.GetCreatedTime(kKey, 12));
    EXPECT_EQ(12u, SectionLines(profilePath, s).size()) << "the program never writes PJT_NAME, PJT_MAC, PJT_DHCP";
    EXPECT_EQ("", p.GetProjectorName(kKey, 12));
    EXPECT_EQ("", p.GetProjectorMAC(kKey, 12));
    EXPECT_EQ(0, p.GetProjectorDHCP(kKey, 12));
    EXPECT_EQ("", p.GetSSIDInSection((std::string(kKey) + "_099").c_str())) << "a section that is gone reads empty";
}

TEST_F(ProfileFileTest, ReadProfileLeavesEveryTextTooLongForItsFieldEmpty) {
    std::string section = std::string("[") + kKey + "_001]\r\n";
    WriteFileText(profilePath, section + "ProfileName=" + std::string(40, 'n') + "\r\nSSID=" + std::string(50, 's') +
                                   "\r\nEncryption=4\r\nEncryptionKey=" + EncodeStoredValue(std::string(63, 'k')) +
                                   "\r\nMode=1\r\nPJT_IP=10.1.2.3\r\nPJT_SUBNET=bogus\r\nPJT_NAME=" +
                                   std::string(100, 'p') + "\r\nPJT_DHCP=3\r\nPC_IP=10.1.2.4\r\nAPMacAddress=" +
                                   std::string(20, 'A') + "\r\nAuthPassword=" +
                                   EncodeStoredValue(std::string(20, 'w')) + "\r\nCreatedTime=20240101120000\r\n");
    CProfileFile p;
    stProfileData d;
    std::memset(&d, 0x55, sizeof(d));
    p.ReadProfile(kKey, 1, &d);
    EXPECT_EQ("", std::string(d.szProfileName));
    EXPECT_EQ("", std::string(d.szSSID));
    EXPECT_EQ(std::string(63, 'k'), d.szNetworkKey) << "a text that fits is kept";
    EXPECT_EQ("", std::string(d.szProjectorName));
    EXPECT_EQ("", std::string(d.szAPMacAddress));
    EXPECT_EQ("", std::string(d.szAuthPassword));
    EXPECT_EQ(kKey, std::string(d.szAdapterKey));
    EXPECT_EQ(4, d.nEncryption);
    EXPECT_EQ(1, d.nNetworkMode);
    EXPECT_EQ(3, d.nProjectorDHCP);
    EXPECT_EQ(1, d.nProfileNumber);
    EXPECT_EQ("10.1.2.3", FormatDottedAddress(d.dwProjectorIP));
    EXPECT_EQ(0u, d.dwProjectorMask) << "an address that does not parse reads 0";
    EXPECT_EQ(0u, d.dwPCMask);
    EXPECT_TRUE(d.tmCreated.bValid);
    EXPECT_EQ(2024, d.tmCreated.time.wYear);
}

TEST_F(HistoryFileTest, ReadEntryLeavesEveryTextTooLongForItsFieldEmpty) {
    WriteFileText(historyPath, std::string("[") + kKey + "_004]\r\nSSID=" + std::string(50, 's') +
                                   "\r\nEncryption=3\r\nEncryptionKey=" + EncodeStoredValue(std::string(63, 'k')) +
                                   "\r\nMode=2\r\nPJT_IP=172.16.0.1\r\nPJT_NAME=" + std::string(100, 'p') +
                                   "\r\nPJT_DHCP=1\r\nPC_IP=1.2.3\r\nPC_SUBNET=255.255.0.0\r\nAPMacAddress=" +
                                   std::string(20, 'B') + "\r\nAuthPassword=" +
                                   EncodeStoredValue(std::string(20, 'w')) + "\r\nLastConnected=2024010112\r\n");
    CHistoryFile h;
    stHistoryData e;
    std::memset(&e, 0x55, sizeof(e));
    h.ReadEntry(kKey, 4, &e);
    EXPECT_EQ("", std::string(e.szSSID));
    EXPECT_EQ(std::string(63, 'k'), e.szNetworkKey) << "a text that fits is kept";
    EXPECT_EQ("", std::string(e.szProjectorName));
    EXPECT_EQ("", std::string(e.szAPMacAddress));
    EXPECT_EQ("", std::string(e.szAuthPassword));
    EXPECT_EQ(kKey, std::string(e.szAdapterKey));
    EXPECT_EQ(3, e.nEncryption);
    EXPECT_EQ(2, e.nNetworkMode);
    EXPECT_EQ(1, e.nProjectorDHCP);
    EXPECT_EQ(4, e.nEntryNumber);
    EXPECT_EQ("172.16.0.1", FormatDottedAddress(e.dwProjectorIP));
    EXPECT_EQ(0u, e.dwPCIP);
    EXPECT_EQ("255.255.0.0", FormatDottedAddress(e.dwPCMask));
    EXPECT_FALSE(e.tmLastConnected.bValid) << "a time stamp of the wrong length is invalid";
}
