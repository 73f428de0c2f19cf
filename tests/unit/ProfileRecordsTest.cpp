// The list rules of profiles and history, and the rewrite of the profile file.
#include "StoreFixture.h"
#include "app/DottedAddress.h"
#include "app/ProfileFile.h"
#include "app/StoredValue.h"
#include "wizard/ProfileRecords.h"
#include "wizard/ProfileRewrite.h"
#include <cstring>

namespace {
// Sets bValid along with the date, and that flag is what sets these times apart from kInvalid.
// Fields not named here stay value-initialised, so two calls with the same arguments give equal
// times, which the tie cases need.
stStoreTime At(int y, int mo, int d, int h, int mi, int s) {
    stStoreTime t{};
    t.time.wYear = (WORD)y;
    t.time.wMonth = (WORD)mo;
    t.time.wDay = (WORD)d;
    t.time.wHour = (WORD)h;
    t.time.wMinute = (WORD)mi;
    t.time.wSecond = (WORD)s;
    t.bValid = 1;
    return t;
}
const stStoreTime kInvalid{};
}  // namespace

// Each expected row holds a record index. The rows come from insertion in file order, not from a
// full sort: a valid record goes before the first valid row that is not newer, and an invalid row
// never stops it. In the last case record 0 is invalid and takes row 0, record 1 (2020) passes it
// and is appended, and record 2 (2021) passes it too but lands before record 1, giving 0, 2, 1.
TEST(ProfileListOrder, NewestFirstWithInvalidTimesPassedOverAndTiesToTheLaterRecord) {
    struct Case {
        const char* what;
        std::vector<stStoreTime> times;
        std::vector<int> rows;
    } cases[] = {
        {"oldest first in the file", {At(2024, 1, 1, 0, 0, 0), At(2024, 1, 2, 0, 0, 0), At(2024, 1, 3, 0, 0, 0)}, {2, 1, 0}},
        {"already newest first", {At(2024, 3, 1, 0, 0, 0), At(2024, 2, 1, 0, 0, 0)}, {0, 1}},
        {"a second decides", {At(2024, 1, 1, 10, 0, 1), At(2024, 1, 1, 10, 0, 2)}, {1, 0}},
        {"equal times: the record read later first", {At(2024, 1, 1, 0, 0, 0), At(2024, 1, 1, 0, 0, 0)}, {1, 0}},
        {"an invalid time is appended", {At(2024, 1, 1, 0, 0, 0), kInvalid}, {0, 1}},
        {"a valid record passes an invalid row over", {kInvalid, At(2024, 1, 1, 0, 0, 0)}, {0, 1}},
        {"below the valid ones read before it", {At(2024, 1, 1, 0, 0, 0), kInvalid, At(2023, 1, 1, 0, 0, 0)}, {0, 1, 2}},
        {"before a valid row past an invalid one", {kInvalid, At(2020, 1, 1, 0, 0, 0), At(2021, 1, 1, 0, 0, 0)}, {0, 2, 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.rows, NewestFirstOrder(c.times)) << c.what;
}

TEST(ProfileListRows, TheKthRowWithTheSameTextsIsTheKthSuchRecordInRowOrder) {
    // Equal times: the record read later is the upper row.
    stProfileData p[3] = {};
    stHistoryData h[3] = {};
    // The SSIDs tell the records apart for a reader only; the lookup is not given one. The two
    // "Office" rows therefore have the same texts, and only the count in the last argument
    // separates them.
    const char* ssids[] = {"first", "other", "second"};
    for (int i = 0; i < 3; ++i) {
        std::strcpy(p[i].szProfileName, i == 1 ? "Other" : "Office");
        std::strcpy(p[i].szSSID, ssids[i]);
        p[i].tmCreated = At(2024, 1, 1, 9, 0, 0);
        std::strcpy(h[i].szProjectorName, i == 1 ? "Other" : "Hall");
        ParseDottedAddress("10.0.0.8", &h[i].dwProjectorIP);
        h[i].tmLastConnected = p[i].tmCreated;
    }
    // The lookup takes the time as text, so the expected text has to come from the same formatting
    // function.
    std::string time = StoreTimeText(p[0].tmCreated);
    // With equal times the rows run 2, 1, 0. "Office" is in records 2 and 0, so count 0 gives
    // record 2, count 1 gives record 0, and count 2 runs out and gives -1. The count covers
    // matching rows only: "Other" is found with 0 although it stands in the second row.
    EXPECT_EQ(2, FindProfileRow(p, 3, "Office", time, 0));
    EXPECT_EQ(0, FindProfileRow(p, 3, "Office", time, 1));
    EXPECT_EQ(-1, FindProfileRow(p, 3, "Office", time, 2));
    EXPECT_EQ(1, FindProfileRow(p, 3, "Other", time, 0));
    EXPECT_EQ(2, FindHistoryRow(h, 3, "Hall", "10.0.0.8", time, 0));
    EXPECT_EQ(0, FindHistoryRow(h, 3, "Hall", "10.0.0.8", time, 1));
    // The address is part of the match: the name and time fit all the same, yet another address
    // finds nothing.
    EXPECT_EQ(-1, FindHistoryRow(h, 3, "Hall", "10.0.0.9", time, 0));
}

TEST(ProfileListRules, FreeNameEncryptionItemsAndKeyLengths) {
    EXPECT_EQ("Profile-1", FreeProfileName({}));
    // Names are compared without regard to case, so "profile-1" and "PROFILE-2" take the numbers 1
    // and 2, and 3 is the first one free.
    EXPECT_EQ("Profile-3", FreeProfileName({"profile-1", "PROFILE-2", "Office"}));
    std::vector<std::string> all;
    for (int i = 1; i <= 20; ++i) all.push_back("Profile-" + std::to_string(i));
    // The search ends with number 20. When all twenty are taken the result is empty rather than
    // "Profile-21", so a caller must be ready for an empty name.
    EXPECT_EQ("", FreeProfileName(all));

    // The sixth text is code 6, the seventh code 5.
    std::vector<int> infrastructure = ManualPageCodes(1);
    ASSERT_EQ(7u, infrastructure.size());
    EXPECT_STREQ("WPA2-PSK(TKIP)", EncryptionText(infrastructure[5]));
    EXPECT_EQ(6, infrastructure[5]);
    EXPECT_STREQ("WPA2-PSK(AES)", EncryptionText(infrastructure[6]));
    EXPECT_EQ(5, infrastructure[6]);
    // A position in the list is not a code. Argument 0 stops after code 2, argument 2 leaves out
    // codes 1 and 2 but keeps 6 ahead of 5, and -1 gives an empty list.
    EXPECT_EQ((std::vector<int>{0, 1, 2}), ManualPageCodes(0));
    EXPECT_EQ((std::vector<int>{0, 3, 4, 6, 5}), ManualPageCodes(2));
    EXPECT_TRUE(ManualPageCodes(-1).empty());

    // Code 0 takes any length tried here, even 0. Code 1 wants exactly 5 or 10 and code 2 exactly
    // 13 or 26. Codes 3 to 6 share the range 8 to 63, so each of its edges is tried on a different
    // code: 8 and 63 fit, 7 and 64 do not. Code -1 fits nothing.
    struct Key { int code; size_t length; bool fits; } keys[] = {
        {0, 0, true}, {0, 40, true}, {1, 5, true}, {1, 10, true}, {1, 6, false}, {2, 13, true}, {2, 26, true},
        {2, 10, false}, {3, 8, true}, {5, 63, true}, {6, 7, false}, {4, 64, false}, {-1, 8, false},
    };
    for (const Key& k : keys) EXPECT_EQ(k.fits, KeyLengthFits(k.code, k.length)) << k.code << " " << k.length;
}

namespace {
const char* const kA = "{AAAAAAAA-0000-0000-0000-000000000001}";
const char* const kB = "{BBBBBBBB-0000-0000-0000-000000000002}";

// Add puts profiles straight into the store, RewriteProfiles then works on that same store, and
// the tests read the outcome back through it. Only kA and kB are in table, so a profile under a
// third key belongs to an adapter that the rewrite is not told about.
class ProfileRewrite : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        const char* keys[] = {kA, kB};
        for (int i = 0; i < 2; ++i) {
            table[i].bExist = 1;
            std::strcpy(table[i].szKey, keys[i]);
        }
    }
    // Appends a profile to an adapter; returns its number.
    int Add(const char* key, const char* name, const char* ssid, const char* created, const char* networkKey = "k") {
        stProfileData p{};
        std::strcpy(p.szProfileName, name);
        std::strcpy(p.szSSID, ssid);
        std::strcpy(p.szNetworkKey, networkKey);
        std::strcpy(p.szAdapterKey, key);
        p.nEncryption = 3;
        ParseDottedAddress("10.0.0.9", &p.dwProjectorIP);
        // Profile numbers start at 1 and have no gaps: the new number is the stored count plus
        // one. The count must be written back below, or the next Add would write over this
        // profile.
        int n = store.ReadInt(key, "ProfileCount") + 1;
        // The creation time goes in as raw text beside the record, which lets a test store one
        // that cannot be read, such as "2024".
        store.WriteProfile(key, n, p, created);
        store.WriteInt(key, "ProfileCount", n);
        return n;
    }
    std::string Name(const char* key, int n) { return store.GetProfileName(key, n); }
    // MyConnection holds a section name, which contains the profile's position. A profile that
    // gets another number therefore needs that value changed with it.
    std::string Section(const char* key, int n) { return CStoreFile::EntrySection(key, n); }
    // The record an edit hands over. szAdapterKey decides which adapter receives it, and the fixed
    // time, later than those passed to Add, shows in the file as 20250601120000.
    stProfileData Changed(const char* key, const char* name, const char* ssid) {
        stProfileData p{};
        std::strcpy(p.szProfileName, name);
        std::strcpy(p.szSSID, ssid);
        std::strcpy(p.szAdapterKey, key);
        p.tmCreated = At(2025, 6, 1, 12, 0, 0);
        return p;
    }
    CProfileFile store;
    stAdapterInfo table[2] = {};
};
}  // namespace

// An edited profile is taken out and appended, and the ones behind it close up: one, two, three
// becomes one, three, two. MyConnection pointed to number 2 and has to move to 3 with the edited
// profile.
TEST_F(ProfileRewrite, EditingTheMiddleProfileMakesItTheLastAndMyConnectionFollowsIt) {
    Add(kA, "one", "s1", "20240101000000");
    Add(kA, "two", "s2", "20240102000000");
    Add(kA, "three", "s3", "20240103000000");
    store.WriteString("General", "MyConnection", Section(kA, 2).c_str());
    stProfileData changed = Changed(kA, "two", "s2-new");
    ASSERT_TRUE(RewriteProfiles(store, table, 2, kA, 2, &changed));
    EXPECT_EQ(3, store.ReadInt(kA, "ProfileCount"));
    EXPECT_EQ("one", Name(kA, 1));
    EXPECT_EQ("three", Name(kA, 2));
    EXPECT_EQ("two", Name(kA, 3));
    EXPECT_EQ("s2-new", store.GetSSID(kA, 3));
    EXPECT_EQ("20250601120000", store.GetCreatedTime(kA, 3));
    EXPECT_EQ("20240103000000", store.GetCreatedTime(kA, 2));
    EXPECT_EQ(Section(kA, 3), store.GetMyConnection());

    // My Connection on another profile follows that one when it moves up.
    store.WriteString("General", "MyConnection", Section(kA, 2).c_str());  // "three"
    // The order is now one, three, two, with MyConnection on number 2. Editing number 1 moves it
    // to the end, so "three" goes from 2 to 1 and MyConnection must follow, although that profile
    // itself was not edited.
    stProfileData first = Changed(kA, "one", "s1");
    ASSERT_TRUE(RewriteProfiles(store, table, 2, kA, 1, &first));
    EXPECT_EQ("three", Name(kA, 1));
    EXPECT_EQ(Section(kA, 1), store.GetMyConnection());
}

TEST_F(ProfileRewrite, DeletingTheSecondOfTwoSameNamedProfilesLeavesTheFirstAndNoSectionBehind) {
    Add(kA, "Office", "first", "20240101000000", "secret-one");
    Add(kA, "Office", "second", "20240102000000", "secret-two");
    store.WriteString("General", "MyConnection", Section(kA, 2).c_str());
    // A null record means delete. The profile is chosen by its number, because the name "Office"
    // would fit both.
    ASSERT_TRUE(RewriteProfiles(store, table, 2, kA, 2, nullptr));
    EXPECT_EQ(1, store.ReadInt(kA, "ProfileCount"));
    EXPECT_EQ("first", store.GetSSID(kA, 1));
    EXPECT_FALSE(store.HasSection(Section(kA, 2).c_str()));
    // A lower count alone would hide a leftover section from the store's readers, so the raw file
    // is searched for the key in its encoded form.
    EXPECT_EQ(std::string::npos, ReadFileText(profilePath).find(EncodeStoredValue("secret-two")));
    EXPECT_EQ("", store.GetMyConnection()) << "the deleted profile was My Connection";
    EXPECT_FALSE(RewriteProfiles(store, table, 2, kA, 2, nullptr)) << "no such profile any more";
}

TEST_F(ProfileRewrite, ProfilesPastTheTwentiethAndOfAdaptersOutsideTheTableAreKept) {
    // The table's adapters hold 15 + 10 = 25 profiles, more than twenty together, and one more
    // lies under a key outside the table. Deleting a0 must cost only that one: kA drops to 14 and
    // a1 moves from 2 to 1.
    for (int i = 0; i < 15; ++i) Add(kA, ("a" + std::to_string(i)).c_str(), "s", "20240101000000");
    for (int i = 0; i < 10; ++i) Add(kB, ("b" + std::to_string(i)).c_str(), "s", "20240101000000");
    Add("{CCCCCCCC-0000-0000-0000-000000000003}", "elsewhere", "s", "20240101000000");
    ASSERT_TRUE(RewriteProfiles(store, table, 2, kA, 1, nullptr));
    EXPECT_EQ(14, store.ReadInt(kA, "ProfileCount"));
    EXPECT_EQ("a1", Name(kA, 1));
    EXPECT_EQ(10, store.ReadInt(kB, "ProfileCount"));
    for (int i = 0; i < 10; ++i) EXPECT_EQ("b" + std::to_string(i), Name(kB, i + 1));
    EXPECT_EQ("elsewhere", Name("{CCCCCCCC-0000-0000-0000-000000000003}", 1));
}

TEST_F(ProfileRewrite, AChangeOfAdapterAppendsToTheOtherAdapterAndAnInvalidTimeIsWrittenAsMinusOnes) {
    Add(kA, "moving", "s", "20240101000000");
    Add(kA, "broken", "s", "2024");
    Add(kB, "stays", "s", "20240101000000");
    stProfileData changed = Changed(kB, "moving", "s");
    ASSERT_TRUE(RewriteProfiles(store, table, 2, kA, 1, &changed));
    EXPECT_EQ(1, store.ReadInt(kA, "ProfileCount"));
    EXPECT_EQ("broken", Name(kA, 1));
    // The stored "2024" is too short to be a time and is read as invalid. Writing it back puts -1
    // into each field: the four-digit year becomes "-001" and the five two-digit fields become
    // "-1" each.
    EXPECT_EQ("-001-1-1-1-1-1", store.GetCreatedTime(kA, 1));
    EXPECT_FALSE(store.HasSection(Section(kA, 2).c_str()));
    EXPECT_EQ(2, store.ReadInt(kB, "ProfileCount"));
    // The number comes from the receiving adapter: "stays" is number 1 there, so the moved profile
    // becomes 2.
    EXPECT_EQ("moving", Name(kB, 2));
}

// Every writer of a profile (the editor, Register to Profile, the current
// connection) goes through the store's one profile write.
TEST_F(ProfileRewrite, AProfileIsWrittenInTheStoresKeyOrder) {
    Add(kA, "one", "s1", "20240101000000");
    std::vector<std::string> keys;
    // Only the part before the equals sign is kept, so values play no part, while a missing, added
    // or moved key fails the comparison.
    for (const std::string& line : SectionLines(profilePath, Section(kA, 1).c_str()))
        keys.push_back(line.substr(0, line.find('=')));
    EXPECT_EQ((std::vector<std::string>{"ProfileName", "SSID", "Encryption", "EncryptionKey", "Mode", "PJT_IP",
                                        "PJT_SUBNET", "PC_IP", "PC_SUBNET", "APMacAddress", "AuthPassword",
                                        "CreatedTime"}),
              keys);
}
