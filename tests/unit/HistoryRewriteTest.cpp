#include "StoreFixture.h"
#include "app/DottedAddress.h"
#include "app/Orbicast5Dlg.h"
#include "app/ProfileFile.h"
#include "app/StoreFile.h"
#include "app/StoreReplace.h"
#include "link/HistoryRewrite.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <map>
#include <cstring>

typedef std::vector<std::string> Strings;

namespace {
const char* kA = "{AAAAAAAA-0000-0000-0000-000000000001}";
const char* kB = "{BBBBBBBB-0000-0000-0000-000000000002}";
const char* kC = "{CCCCCCCC-0000-0000-0000-000000000003}";

// A history file in the store's layout, built entry by entry.
class HistoryText {
public:
    // Entry of an adapter: projector 10.0.<tag>, connected on day/hour/minute.
    void Add(const char* key, int tag, int day, int hour, int minute, const char* mac, int dhcp) {
        // Numbering starts at 001 for each key, so the order of the Add calls is the order in the
        // file. The tests add the newest entry first.
        int n = ++m_counts[key];
        char section[300], time[32];
        std::snprintf(section, sizeof(section), "[%s_%03d]\r\n", key, n);
        // The month is fixed at 3 and the seconds at 00: day 10 at 11:00 becomes 20240310110000.
        std::snprintf(time, sizeof(time), "2024%02d%02d%02d%02d00", 3, day, hour, minute);
        m_text += section;
        m_text += "PJT_IP=" + Projector(tag) + "\r\nPJT_SUBNET=255.255.0.0\r\nPJT_NAME=pj" + std::to_string(tag) +
                  "\r\nPJT_MAC=" + mac + "\r\nPJT_DHCP=" + std::to_string(dhcp) + "\r\nLastConnected=" + time +
                  "\r\n";
    }
    std::string Text() const {
        std::string out = "[General]\r\nVersion=2\r\n" + m_text;
        // The counts come last because they are known only after the final Add. An adapter without
        // entries gets no section at all.
        for (const auto& c : m_counts) out += "[" + c.first + "]\r\nHistoryCount=" + std::to_string(c.second) + "\r\n";
        return out;
    }
    // Splits the tag over the last two bytes, so each stays below 256 for the tags used here: 203
    // gives 10.0.2.3.
    static std::string Projector(int tag) { return "10.0." + std::to_string(tag / 100) + "." + std::to_string(tag % 100); }

private:
    std::string m_text;
    std::map<std::string, int> m_counts;
};

class HistoryRewrite : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        const char* keys[3] = {kA, kB, kC};
        // The position in this table is what m_nCurrentAdapter refers to: 0 is A, 1 is B and 2 is
        // C.
        for (int i = 0; i < 3; ++i) std::strcpy(dlg.m_AdapterInfo[i].szKey, keys[i]);
        dlg.m_nAdapterCount = 3;
    }
    // The current connection: wired, on adapter C.
    void ConnectOnC() {
        dlg.m_nCurrentAdapter = 2;
        dlg.m_strProjectorAddress = "192.168.5.10";
        dlg.m_strProjectorSubnetMask = "255.255.255.0";
        dlg.m_strPCAddress = "192.168.5.61";
        dlg.m_strPCSubnetMask = "255.255.255.0";
        dlg.m_strProjectorName = "Hall";
        dlg.m_nNetworkType = -1;
        dlg.m_nEncryption = -1;
    }
    // Projector addresses of an adapter's entries 1..HistoryCount.
    Strings Entries(const char* key, const char* field = "PJT_IP") {
        Strings out;
        int count = std::atoi(Raw(historyPath, key, "HistoryCount").c_str());
        // Reads just the numbers up to the stored HistoryCount, so a list of the right length also
        // shows that the count was written correctly.
        for (int n = 1; n <= count; ++n) out.push_back(Raw(historyPath, CStoreFile::EntrySection(key, n).c_str(), field));
        return out;
    }
    COrbicast5Dlg dlg;
};
}  // namespace

TEST_F(HistoryRewrite, TwentyOnTwoAdaptersAndANewOneOnAThirdKeepTheNewest20WithTheNewOneFirst) {
    HistoryText h;
    // A: days 1..10 at 10:00 (A's day-1 entry is the oldest of all); B: the same days at 11:00.
    for (int i = 0; i < 10; ++i) h.Add(kA, 100 + i, 10 - i, 10, 0, i == 0 ? "00-11-22-33-44-A0" : "", i % 2);
    for (int i = 0; i < 10; ++i) h.Add(kB, 200 + i, 10 - i, 11, 0, "00-11-22-33-44-B0", 1);
    WriteFileText(historyPath, h.Text());
    ConnectOnC();
    dlg.WriteHistoryFile();

    EXPECT_EQ("2", Raw(historyPath, "General", "Version"));
    EXPECT_EQ((Strings{"192.168.5.10"}), Entries(kC));
    EXPECT_EQ("Hall", Raw(historyPath, CStoreFile::EntrySection(kC, 1).c_str(), "PJT_NAME"));
    EXPECT_EQ("", Raw(historyPath, CStoreFile::EntrySection(kC, 1).c_str(), "PJT_MAC"));
    EXPECT_EQ("192.168.5.61", Raw(historyPath, CStoreFile::EntrySection(kC, 1).c_str(), "PC_IP"));
    Strings a, b;
    for (int i = 0; i < 9; ++i) a.push_back(HistoryText::Projector(100 + i));
    for (int i = 0; i < 10; ++i) b.push_back(HistoryText::Projector(200 + i));
    EXPECT_EQ(a, Entries(kA)) << "the oldest (A, day 1) falls out";
    EXPECT_EQ(b, Entries(kB));
    // What older entries stored is written back as it was.
    EXPECT_EQ("00-11-22-33-44-A0", Entries(kA, "PJT_MAC")[0]);
    EXPECT_EQ(Strings(10, "00-11-22-33-44-B0"), Entries(kB, "PJT_MAC"));
    EXPECT_EQ((Strings{"0", "1", "0", "1", "0", "1", "0", "1", "0"}), Entries(kA, "PJT_DHCP"));
    EXPECT_EQ("20240310110000", Entries(kB, "LastConnected")[0]);

    std::vector<stHistoryRewriteEntry> list = ReadHistoryList(historyPath, {kA, kB, kC});
    ASSERT_EQ(20u, list.size());
    EXPECT_EQ("192.168.5.10", FormatDottedAddress(list[0].dwProjectorIP)) << "the new one is the newest";
    EXPECT_FALSE(FileExists(FreshStorePath(historyPath)));
}

TEST_F(HistoryRewrite, EveryEntryIsReadAndTheNewest20AreKept) {
    HistoryText h;
    // A: 15 older entries (days 1..15, 08:00); B, later in the table: 10 newer ones (days 20..29).
    for (int i = 0; i < 15; ++i) h.Add(kA, 100 + i, 15 - i, 8, 0, "", 0);
    for (int i = 0; i < 10; ++i) h.Add(kB, 200 + i, 29 - i, 8, 0, "", 0);
    h.Add(kC, 300, 31, 8, 0, "", 0);  // C is not in the table below: not read
    WriteFileText(historyPath, h.Text());
    // A and B hold 25 entries. Stopping at 20 in table order would keep all 15 of A and five of B,
    // so the choice has to come after everything is read. B's days 29 to 20 stay, then A's days 15
    // to 6.
    std::vector<stHistoryRewriteEntry> list = ReadHistoryList(historyPath, {kA, kB});
    Strings got, want;
    for (const stHistoryRewriteEntry& e : list) got.push_back(FormatDottedAddress(e.dwProjectorIP));
    for (int i = 0; i < 10; ++i) want.push_back(HistoryText::Projector(200 + i));
    for (int i = 0; i < 10; ++i) want.push_back(HistoryText::Projector(100 + i));
    EXPECT_EQ(want, got) << "B's entries, then A's ten newest, newest first";
}

TEST_F(HistoryRewrite, AFailedWriteOfTheNewFileLeavesTheOldOneWholeAndALeftoverIsReplacedNextTime) {
    HistoryText h;
    h.Add(kA, 100, 1, 9, 0, "00-11-22-33-44-A0", 1);
    std::string old = h.Text();
    WriteFileText(historyPath, old);
    ConnectOnC();
    // The new file cannot be written (its name is taken by a folder): as if
    // the program had stopped before the replace.
    std::string fresh = FreshStorePath(historyPath);
    ASSERT_TRUE(::CreateDirectoryA(fresh.c_str(), nullptr));
    dlg.WriteHistoryFile();
    EXPECT_EQ(old, ReadFileText(historyPath));
    EXPECT_FALSE(ReplaceHistoryFile(historyPath, ReadHistoryList(historyPath, {kA}), {kA}));
    EXPECT_EQ(old, ReadFileText(historyPath));

    // A half-written file left by a crash is written anew, then replaces the old one.
    ::RemoveDirectoryA(fresh.c_str());
    WriteFileText(fresh, "[General]\r\nVersion=2\r\n[" + std::string(kA) + "_001]\r\nPJT_IP=9.9.9.9\r\n");
    dlg.WriteHistoryFile();
    EXPECT_EQ((Strings{"192.168.5.10"}), Entries(kC));
    EXPECT_EQ((Strings{"10.0.1.0"}), Entries(kA));
    EXPECT_EQ((Strings{"00-11-22-33-44-A0"}), Entries(kA, "PJT_MAC"));
    EXPECT_FALSE(FileExists(fresh));
}

namespace {
std::vector<std::string> KeysOf(const std::vector<std::string>& lines) {
    std::vector<std::string> keys;
    // A line without '=' is kept whole, because find then returns npos and substr takes
    // everything.
    for (const std::string& line : lines) keys.push_back(line.substr(0, line.find('=')));
    return keys;
}

// One wireless entry of the history file's text.
std::string WirelessEntry(const char* key, int n, const char* projector, const char* networkKey, const char* name,
                          const char* time) {
    char section[300];
    std::snprintf(section, sizeof(section), "[%s_%03d]\r\n", key, n);
    // The file holds the network key encoded while the dialog has it as plain text, so a
    // comparison must first bring both into the same form.
    return std::string(section) + "SSID=hall-net\r\nEncryption=5\r\nEncryptionKey=" + CProfileFile::EncodeValue(networkKey) +
           "\r\nMode=1\r\nPJT_IP=" + projector + "\r\nPJT_SUBNET=255.255.255.0\r\nPJT_NAME=" + name +
           "\r\nLastConnected=" + time + "\r\n";
}
}  // namespace

TEST_F(HistoryRewrite, EntriesAreWrittenInTheStoresKeyOrderAndAnInvalidTimeWithMinusOneInEveryPlace) {
    // This entry has three keys and a LastConnected that cannot be parsed, so the rewrite has to
    // supply the rest.
    WriteFileText(historyPath, "[General]\r\nVersion=2\r\n[" + std::string(kA) +
                                   "_001]\r\nPJT_IP=10.0.1.1\r\nPJT_SUBNET=255.255.0.0\r\nLastConnected=not a time\r\n[" +
                                   kA + "]\r\nHistoryCount=1\r\n");
    ConnectOnC();
    dlg.WriteHistoryFile();
    const std::vector<std::string> order = {"SSID",     "Encryption", "EncryptionKey", "Mode",         "PJT_IP",
                                            "PJT_SUBNET", "PJT_DHCP", "PJT_NAME",      "PJT_MAC",      "PC_IP",
                                            "PC_SUBNET", "APMacAddress", "AuthPassword", "LastConnected"};
    EXPECT_EQ(order, KeysOf(SectionLines(historyPath, CStoreFile::EntrySection(kC, 1).c_str())));
    // The old entry must come back with all 14 keys, in the same order as the new one, and not
    // just with the three it had.
    EXPECT_EQ(order, KeysOf(SectionLines(historyPath, CStoreFile::EntrySection(kA, 1).c_str())));
    // The text is -1 in each of the six parts: four characters for the year give -001, then month,
    // day, hour, minute and second give -1 each.
    EXPECT_EQ("-001-1-1-1-1-1", Raw(historyPath, CStoreFile::EntrySection(kA, 1).c_str(), "LastConnected"));
}

// Which stored entry the new connection replaces: on a wireless adapter the
// same projector, mask and network; on a wired one the projector and mask.
TEST_F(HistoryRewrite, TheMatchingEntryMovesToTheTopAndOnlyItsStoredNameOutlivesAMissingOne) {
    // A becomes wireless while C stays wired, so the adapter index in a case also selects the
    // matching rule.
    dlg.m_AdapterInfo[0].bWireless = 1;
    struct Case {
        const char* name;
        int adapter;
        const char* networkKey;
        const char* mask;
        int nameReceived;
        Strings projectors, names;  // the adapter's entries afterwards
    };
    const Case cases[] = {
        {"same network", 0, "key-one", "255.255.255.0", 1, {"192.168.5.10", "10.0.1.1"}, {"Hall", "pj-b"}},
        {"same network, no name received", 0, "key-one", "255.255.255.0", 0, {"192.168.5.10", "10.0.1.1"},
         {"Stored", "pj-b"}},
        {"another key", 0, "key-two", "255.255.255.0", 0, {"192.168.5.10", "10.0.1.1", "192.168.5.10"},
         {"Hall", "pj-b", "Stored"}},
        {"another mask", 0, "key-one", "255.255.0.0", 0, {"192.168.5.10", "10.0.1.1", "192.168.5.10"},
         {"Hall", "pj-b", "Stored"}},
        {"wired: address and mask alone", 2, "key-two", "255.255.255.0", 0, {"192.168.5.10", "10.0.1.1"},
         {"Stored", "pj-b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const char* key = c.adapter == 0 ? kA : kC;
        // The candidate is written as number 2, behind a newer entry, so its move to the top is
        // visible. The wired case gets the same text, network key included, and must match
        // although "key-two" differs.
        WriteFileText(historyPath, "[General]\r\nVersion=2\r\n" +
                                       WirelessEntry(key, 1, "10.0.1.1", "key-one", "pj-b", "20240302100000") +
                                       WirelessEntry(key, 2, "192.168.5.10", "key-one", "Stored", "20240301100000") +
                                       "[" + key + "]\r\nHistoryCount=2\r\n");
        // Has to come before the assignments below, since it sets the adapter, mask, network type
        // and encryption itself and would undo them.
        ConnectOnC();
        dlg.m_nCurrentAdapter = (WORD)c.adapter;
        dlg.m_strProjectorSubnetMask = c.mask;
        dlg.m_strSSID = "hall-net";
        dlg.m_nEncryption = 5;
        dlg.m_strNetworkKey = c.networkKey;
        dlg.m_nNetworkType = 1;
        // The dialog is shared by all cases, so the previous case's target has to go before the
        // new one is added.
        dlg.m_arrConnectTarget.RemoveAll();
        stConnectIpData t{};
        ParseDottedAddress("192.168.5.10", &t.dwProjectorAddress);
        t.bNameReceived = c.nameReceived;
        dlg.m_arrConnectTarget.Add(t);
        dlg.WriteHistoryFile();
        EXPECT_EQ(c.projectors, Entries(key));
        EXPECT_EQ(c.names, Entries(key, "PJT_NAME"));
        // at() throws when the entry is missing, which fails the test instead of reading past the
        // end.
        EXPECT_EQ("20240302100000", Entries(key, "LastConnected").at(1)) << "the newer entry keeps its time";
        EXPECT_NE("20240301100000", Entries(key, "LastConnected").at(0)) << "the new one has the time of now";
    }
}
