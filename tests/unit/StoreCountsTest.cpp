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

class StoreCounts : public OneAdapterStore {
protected:
    StoreCounts() : OneAdapterStore(kA) {}
};
}  // namespace

TEST_F(StoreCounts, TheCountPassesOverMissingSectionsAndStopsAtTheCap) {
    struct Case { const char* count; int sections, skip, want; } cases[] = {
        {"3", 3, 0, 3}, {"2000000000", 3, 0, 3}, {"60", 3, 0, 3}, {"2", 3, 0, 2}, {"-5", 3, 0, 0},
        {nullptr, 3, 0, 0}, {"4", 4, 3, 3}, {"4", 4, 1, 3}, {"1500", 1001, 0, CStoreFile::kMaxEntries},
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
        EXPECT_EQ(static_cast<size_t>(c.want < 20 ? c.want : 20), profiles.ReadTableProfiles(table, 1, 20).size())
            << count;
    }
}

TEST_F(StoreCounts, AHugeHistoryCountIsRewrittenAsTheEntriesThatExist) {
    WriteFileText(historyPath, CountedFile("HistoryCount", "2000000000", 3));
    EXPECT_EQ(3u, ReadHistoryList(historyPath, {kA}).size());
    ConnectWired();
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

namespace {
// Count 4 and sections 1, 3 and 4: section 2 deleted, or left as a bare header.
std::string GapFile(const char* countKey, bool bareHeader) {
    std::string text = CountedFile(countKey, "4", 4, 2);
    if (bareHeader) text += "[" + CStoreFile::EntrySection(kA, 2) + "]\r\n";
    return text;
}
}  // namespace

TEST_F(StoreCounts, AMissingProfileSectionHidesNoLaterProfileThroughAddEditAndDelete) {
    for (bool bare : {false, true}) {
        WriteFileText(profilePath, GapFile("ProfileCount", bare) + "[General]\r\nMyConnection=" +
                                       CStoreFile::EntrySection(kA, 4) + "\r\n");
        CProfileFile store;
        std::vector<stProfileData> read = store.ReadAdapterProfiles(kA);
        ASSERT_EQ(3u, read.size()) << bare;
        EXPECT_EQ(3, read[1].nProfileNumber);
        EXPECT_STREQ("p4", read[2].szProfileName);

        // Add: after the last profile, none written over.
        dlg.m_nCurrentAdapter = 0;
        dlg.m_strProjectorAddress = "10.0.0.9";
        dlg.RegisterMyConnection();
        EXPECT_EQ(5, store.ReadInt(kA, "ProfileCount"));
        EXPECT_EQ(CStoreFile::EntrySection(kA, 5), store.GetMyConnection());
        EXPECT_EQ("p3", store.GetProfileName(kA, 3));
        EXPECT_EQ("p4", store.GetProfileName(kA, 4));

        // Edit of p3, then Delete of p1: every other profile is kept, numbered without gaps.
        stProfileData changed = read[1];
        std::strcpy(changed.szProfileName, "p3 changed");
        ASSERT_TRUE(RewriteProfiles(store, table, 1, kA, 3, &changed));
        ASSERT_TRUE(RewriteProfiles(store, table, 1, kA, 1, nullptr));
        std::vector<std::string> names;
        for (const stProfileData& p : store.ReadAdapterProfiles(kA)) names.push_back(p.szProfileName);
        EXPECT_EQ((std::vector<std::string>{"p4", "Profile-1", "p3 changed"}), names) << bare;
        EXPECT_EQ(3, store.ReadInt(kA, "ProfileCount"));
        EXPECT_EQ(CStoreFile::EntrySection(kA, 2), store.GetMyConnection()) << "My Connection follows its profile";
        for (int n = 4; n <= 5; ++n) EXPECT_FALSE(store.HasSection(CStoreFile::EntrySection(kA, n).c_str())) << n;
    }
}

TEST_F(StoreCounts, AMissingHistorySectionHidesNoLaterEntryAtTheNextConnection) {
    for (bool bare : {false, true}) {
        WriteFileText(historyPath, GapFile("HistoryCount", bare));
        ConnectWired();
        dlg.WriteHistoryFile();
        CHistoryFile history;
        EXPECT_EQ(4, history.ReadInt(kA, "HistoryCount")) << bare;
        std::vector<std::string> projectors;
        for (int n = 1; n <= 4; ++n) projectors.push_back(history.GetProjectorIP(kA, n));
        EXPECT_EQ((std::vector<std::string>{"192.168.5.10", "10.0.0.4", "10.0.0.3", "10.0.0.1"}), projectors) << bare;
    }
}

TEST_F(StoreCounts, AStoredPasswordTooLongForItsFieldReadsEmpty) {
    for (size_t length : {15u, 16u, 40u}) {
        std::string password(length, 'p');
        WriteFileText(profilePath, CountedFile("ProfileCount", "1", 1));
        WriteFileText(historyPath, CountedFile("HistoryCount", "1", 1));
        CProfileFile profiles;
        profiles.SetAuthPassword(kA, 1, password.c_str());
        CHistoryFile history;
        history.SetAuthPassword(kA, 1, password.c_str());
        std::string want = length <= 15 ? password : "";
        EXPECT_EQ(want, profiles.ReadAdapterProfiles(kA)[0].szAuthPassword) << length;
        std::vector<stHistoryRewriteEntry> list = ReadHistoryList(historyPath, {kA});
        ASSERT_EQ(1u, list.size());
        EXPECT_EQ(want, list[0].szAuthPassword) << length << ": the next rewrite keeps no cut value";
    }
}

TEST_F(StoreCounts, AnSsidWithALineBreakOrControlCharacterIsNotWrittenIntoTheFiles) {
    for (const char* ssid : {"hall\r\nEncryptionKey=00", "hall\nnet", "hall\x1b"}) {
        dlg.m_AdapterInfo[0].bWireless = 1;
        ConnectWired();
        dlg.m_strSSID = ssid;
        const std::string history = CountedFile("HistoryCount", "2", 2), profiles = CountedFile("ProfileCount", "2", 2);
        WriteFileText(historyPath, history);
        WriteFileText(profilePath, profiles);
        dlg.WriteHistoryFile();
        EXPECT_EQ(history, ReadFileText(historyPath)) << "the entry is left out, the others kept";
        dlg.RegisterMyConnection();
        EXPECT_EQ(profiles, ReadFileText(profilePath));
        CProfileFile store;
        stProfileData changed = store.ReadAdapterProfiles(kA)[0];
        std::snprintf(changed.szSSID, sizeof(changed.szSSID), "%s", ssid);
        EXPECT_FALSE(RewriteProfiles(store, table, 1, kA, 1, &changed));
        EXPECT_EQ(profiles, ReadFileText(profilePath));
    }
    // A plain name is written.
    dlg.m_strSSID = "hall net";
    dlg.WriteHistoryFile();
    EXPECT_EQ("hall net", CHistoryFile().GetSSID(kA, 1));
}
