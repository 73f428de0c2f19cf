/*
 * Feeds the profile and history stores files whose entry count disagrees with the entry sections
 * present, and checks what gets read, rewritten, added or upgraded. The fixture puts one adapter
 * in the dialog and copies it into a one-row table. Each test then writes a generated file, runs
 * the code on it and looks at the result through store objects.
 */
#include "StoreFixture.h"
#include "app/DottedAddress.h"
#include "app/HistoryFile.h"
#include "app/Orbicast5Dlg.h"
#include "app/ProfileFile.h"
#include "app/StoredValue.h"
#include "link/HistoryRewrite.h"
#include "wizard/ProfileRewrite.h"
#include <gtest/gtest.h>
#include <cstring>

// Entry counts in the history and profile files are not trusted past the
// entry sections that exist, nor past the store's cap.
namespace {
const char* const kA = "{AAAAAAAA-0000-0000-0000-000000000001}";

// A file with the given count under the adapter and entries 1..sections (skipping one number when asked).
std::string CountedFile(const char* countKey, const char* count, int sections, int skip = 0,
                        const char* version = "2") {
    // The count goes in the adapter's own section and the entries in numbered sections beside it,
    // so the two can disagree. A null count leaves the count key out altogether.
    std::string text = std::string("[General]\r\nVersion=") + version + "\r\n[" + kA + "]\r\n";
    if (count) text += std::string(countKey) + "=" + count + "\r\n";
    for (int n = 1; n <= sections; ++n) {
        // With four sections and skip 3 the file holds entries 1, 2 and 4. The gap should end the
        // count at 2, although the file claims 4.
        if (n == skip) continue;
        // Adding 10 keeps the day at two digits: entry 1 is dated 20240111 and entry 3 is dated
        // 20240113, so a higher number means a newer entry.
        std::string t = std::to_string(10 + n);
        text += "[" + CStoreFile::EntrySection(kA, n) + "]\r\nProfileName=p" + std::to_string(n) +
                "\r\nPJT_IP=10.0.0." + std::to_string(n) + "\r\nPJT_SUBNET=255.0.0.0\r\nLastConnected=202401" + t +
                "000000\r\nCreatedTime=202401" + t + "000000\r\nEncryptionKey=" + EncodeStoredValue("key") + "\r\n";
    }
    return text;
}

class StoreCounts : public StoreFixture {
protected:
    // The base set-up comes first so that the paths already point at the test folder. The table
    // row is copied last, once the adapter's key and flag are filled in.
    void SetUp() override {
        StoreFixture::SetUp();
        std::strcpy(dlg.m_AdapterInfo[0].szKey, kA);
        dlg.m_AdapterInfo[0].bExist = 1;
        dlg.m_nAdapterCount = 1;
        table[0] = dlg.m_AdapterInfo[0];
    }
    COrbicast5Dlg dlg;
    stAdapterInfo table[1] = {};
};
}  // namespace

TEST_F(StoreCounts, TheCountStopsAtTheFirstMissingSectionAndAtTheCap) {
    // In the last case 1001 sections exist, so it is the cap and not a missing section that has to
    // end the count.
    struct Case { const char* count; int sections, skip, want; } cases[] = {
        {"3", 3, 0, 3}, {"2000000000", 3, 0, 3}, {"60", 3, 0, 3}, {"2", 3, 0, 2}, {"-5", 3, 0, 0},
        {nullptr, 3, 0, 0}, {"4", 4, 3, 2}, {"1500", 1001, 0, CStoreFile::kMaxEntries},
    };
    for (const Case& c : cases) {
        WriteFileText(profilePath, CountedFile("ProfileCount", c.count, c.sections, c.skip));
        WriteFileText(historyPath, CountedFile("HistoryCount", c.count, c.sections, c.skip));
        CProfileFile profiles;
        CHistoryFile history;
        const char* count = c.count ? c.count : "(none)";
        EXPECT_EQ(c.want, profiles.EntryCount(kA, "ProfileCount")) << count << " " << c.sections;
        EXPECT_EQ(c.want, history.EntryCount(kA, "HistoryCount")) << count << " " << c.sections;
        EXPECT_EQ(static_cast<size_t>(c.want), profiles.ReadAdapterProfiles(kA).size()) << count;
        // The 20 passed in limits the profiles read from the whole table, so the capped case
        // yields 20 here while the single-adapter read above returns them all.
        EXPECT_EQ(static_cast<size_t>(c.want < 20 ? c.want : 20), profiles.ReadTableProfiles(table, 1, 20).size())
            << count;
    }
}

// The three real entries plus the new connection make 4. The new one takes number 1, and old entry
// 3, the newest by date, comes next as number 2.
TEST_F(StoreCounts, AHugeHistoryCountIsRewrittenAsTheEntriesThatExist) {
    WriteFileText(historyPath, CountedFile("HistoryCount", "2000000000", 3));
    EXPECT_EQ(3u, ReadHistoryList(historyPath, {kA}).size());
    dlg.m_nCurrentAdapter = 0;
    dlg.m_strProjectorAddress = "192.168.5.10";
    dlg.m_strProjectorSubnetMask = "255.255.255.0";
    dlg.m_nNetworkType = -1;
    dlg.m_nEncryption = -1;
    dlg.WriteHistoryFile();
    CHistoryFile history;
    EXPECT_EQ(4, history.ReadInt(kA, "HistoryCount"));
    EXPECT_EQ("192.168.5.10", history.GetProjectorIP(kA, 1));
    EXPECT_EQ("10.0.0.3", history.GetProjectorIP(kA, 2)) << "the old entries follow, newest first";
    EXPECT_FALSE(history.HasSection(CStoreFile::EntrySection(kA, 5).c_str()));
}

// Leaving out profile 2 of three moves p3 up to number 2. The loop runs to 60, the smaller false
// count, to catch sections written for profiles that were never there.
TEST_F(StoreCounts, AProfileRewriteWritesOnlyTheProfilesThatExist) {
    for (const char* count : {"60", "100000000"}) {
        WriteFileText(profilePath, CountedFile("ProfileCount", count, 3));
        CProfileFile store;
        ASSERT_TRUE(RewriteProfiles(store, table, 1, kA, 2, nullptr)) << count;
        EXPECT_EQ(2, store.ReadInt(kA, "ProfileCount")) << count;
        EXPECT_EQ("p1", store.GetProfileName(kA, 1));
        EXPECT_EQ("p3", store.GetProfileName(kA, 2));
        for (int n = 3; n <= 60; ++n)
            EXPECT_FALSE(store.HasSection(CStoreFile::EntrySection(kA, n).c_str())) << count << " " << n;
    }
}

// The new profile belongs in section 4, not 61, and the stored count is corrected from 60 to 4.
TEST_F(StoreCounts, AddingAfterADamagedCountGoesRightAfterTheLastProfile) {
    WriteFileText(profilePath, CountedFile("ProfileCount", "60", 3));
    dlg.m_nCurrentAdapter = 0;
    dlg.m_strProjectorAddress = "10.0.0.9";
    dlg.RegisterMyConnection();
    CProfileFile store;
    EXPECT_EQ(4, store.ReadInt(kA, "ProfileCount"));
    EXPECT_EQ(CStoreFile::EntrySection(kA, 4), store.GetMyConnection());
    EXPECT_EQ("10.0.0.9", store.GetProjectorIP(kA, 4));
    EXPECT_EQ(4u, store.ReadAdapterProfiles(kA).size());
}

TEST_F(StoreCounts, TheStartUpUpgradeConvertsTheEntriesThatExistOfAHugeCount) {
    WriteFileText(profilePath, CountedFile("ProfileCount", "2000000000", 2, 0, "1"));
    WriteFileText(historyPath, CountedFile("HistoryCount", "2000000000", 2, 0, "1"));
    dlg.ProfileUpdate();
    dlg.HistoryUpdate();
    CProfileFile profiles;
    CHistoryFile history;
    EXPECT_EQ("2", profiles.GetVersion());
    EXPECT_EQ("2", history.GetVersion());
    for (int n = 1; n <= 2; ++n) {
        // The upgrade encodes the stored text once more, so decoding the raw value once gives the
        // version 1 text. The history getter below does that decoding itself.
        EXPECT_EQ(EncodeStoredValue("key"), DecodeStoredValue(profiles.ReadString(
                                                CStoreFile::EntrySection(kA, n).c_str(), "EncryptionKey", "")));
        EXPECT_EQ(EncodeStoredValue("key"), history.GetEncryptionKey(kA, n));
    }
    EXPECT_FALSE(profiles.HasSection(CStoreFile::EntrySection(kA, 3).c_str())) << "nothing written past them";
}
