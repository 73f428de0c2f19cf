/*
 * Checks the adapter library at two levels. The first tests call its building blocks directly,
 * with a card list under the current user or with lambdas that play devices and switching steps.
 * The RealNwAdapter tests load the built OC_NwAdapter.dll and call its exports over the system's
 * own card list, to which they add three cards. Their expected values come from helpers that read
 * the same registry and devices without the library. These tests write under HKEY_LOCAL_MACHINE
 * and share that list, so they hold a named mutex from SetUp to TearDown.
 */
#include "TestSupport.h"
#include "AdapterRegistry.h"
#include "WirelessTest.h"
#include <iphlpapi.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <ostream>
#include <set>
#include <vector>

namespace {

// Stores the text with its terminating NUL, hence the size plus one.
void SetText(HKEY key, const char* name, const std::string& value) {
    ::RegSetValueExA(key, name, 0, REG_SZ, (const BYTE*)value.c_str(), (DWORD)value.size() + 1);
}

// A network-card list of the test's own under the current user.
class CardListTest : public ::testing::Test {
protected:
    // A list of each test's own: tests run side by side.
    void SetUp() override {
        // The key carries the name of the running test, and it is deleted before as well as after
        // the test, so remains of an interrupted run do no harm. The list itself is not created
        // here; one test relies on it being absent.
        root = std::string("Software\\OrbicastTest\\") +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        listPath = root + "\\NetworkCards";
        ::RegDeleteTreeA(HKEY_CURRENT_USER, root.c_str());
    }
    void TearDown() override { ::RegDeleteTreeA(HKEY_CURRENT_USER, root.c_str()); }
    std::string root, listPath;
    // Creates the subkey and any missing parents and returns it open; the caller has to close it.
    // The name plays the card's number.
    HKEY Card(const char* name) {
        HKEY key = nullptr;
        std::string path = listPath + "\\" + name;
        ::RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
        return key;
    }
    // Reads cards from index 0 until the first error, which is left in last. The result is keyed
    // by service name, so the order is lost and cards with the same service name would become one
    // entry.
    std::map<std::string, stAdapterRegistryInfo> ReadAll(LONG* last) {
        std::map<std::string, stAdapterRegistryInfo> out;
        for (DWORD i = 0;; ++i) {
            stAdapterRegistryInfo info;
            // The structure is filled with 'x' before every read, so a field that is not written
            // or not terminated shows up in the comparisons.
            std::memset(&info, 'x', sizeof(info));
            *last = ReadNetworkCard(HKEY_CURRENT_USER, listPath.c_str(), i, &info);
            if (*last != 0) break;
            out[info.szServiceName] = info;
        }
        return out;
    }
};
}  // namespace

TEST(AdapterTitle, FormatsNumberAndDescriptionWithinTheField) {
    char title[260];
    FormatAdapterTitle(title, sizeof(title), 7, "Intel PRO/1000");
    EXPECT_STREQ("[7] Intel PRO/1000", title);
    std::string longText(300, 'd');
    // The fill makes sure that the terminator found below was written by this call. The prefix
    // "[12] " takes 5 characters, so 254 of the 300 are kept: 259 in all, plus the NUL.
    std::memset(title, 'x', sizeof(title));
    FormatAdapterTitle(title, sizeof(title), 12, longText.c_str());
    EXPECT_EQ(259u, std::strlen(title)) << "a long description is cut to the field";
    EXPECT_EQ(0, std::strncmp(title, "[12] ddd", 8));
    EXPECT_EQ(12, CardNumberFromKeyName("12"));
    // A key name that is not a number gives 0 and no error.
    EXPECT_EQ(0, CardNumberFromKeyName("abc"));
}

TEST(AdapterTitle, RegistryBytesAlwaysEndTerminated) {
    BYTE raw[260];
    // All 260 bytes are letters, so the last one has to give way to the terminator and 259 remain.
    std::memset(raw, 'a', sizeof(raw));
    char out[260];
    TerminateRegistryText(out, sizeof(out), raw, sizeof(raw));
    EXPECT_EQ(259u, std::strlen(out)) << "a value stored without its NUL";
    // The 8 bytes include a NUL in the middle. The text ends there and "zzz" is not carried over.
    TerminateRegistryText(out, sizeof(out), (const BYTE*)"abc\0zzz", 8);
    EXPECT_STREQ("abc", out);
    // A value of no bytes has to empty the output, which still holds "abc" from the call before.
    TerminateRegistryText(out, sizeof(out), (const BYTE*)"", 0);
    EXPECT_STREQ("", out);
}

TEST_F(CardListTest, WalksEveryCardToTheEndWithUnknownForMissingValues) {
    HKEY full = Card("1");
    SetText(full, "ServiceName", "{AAAA}");
    SetText(full, "Description", "Wired");
    SetText(full, "Title", "[1] Wired card");
    HKEY noTitle = Card("7");
    SetText(noTitle, "ServiceName", "{BBBB}");
    SetText(noTitle, "Description", "Wireless");
    // The description is stored as a number under the right name. It counts as missing, and the
    // made-up title then uses "Unknown" as well.
    HKEY wrongType = Card("12");
    SetText(wrongType, "ServiceName", "{CCCC}");
    DWORD number = 5;
    ::RegSetValueExA(wrongType, "Description", 0, REG_DWORD, (const BYTE*)&number, sizeof(number));
    HKEY empty = Card("3");
    for (HKEY k : {full, noTitle, wrongType, empty}) ::RegCloseKey(k);

    LONG last = 0;
    std::map<std::string, stAdapterRegistryInfo> cards = ReadAll(&last);
    EXPECT_EQ(ERROR_NO_MORE_ITEMS, last);
    // The four cards have four different names in the map, since the card without values is
    // entered as "Unknown".
    ASSERT_EQ(4u, cards.size());
    EXPECT_STREQ("Wired", cards["{AAAA}"].szDescription);
    EXPECT_STREQ("[1] Wired card", cards["{AAAA}"].szTitle);
    EXPECT_STREQ("[7] Wireless", cards["{BBBB}"].szTitle) << "a missing title is made from number and description";
    EXPECT_STREQ("Unknown", cards["{CCCC}"].szDescription) << "only string values count";
    EXPECT_STREQ("[12] Unknown", cards["{CCCC}"].szTitle);
    ASSERT_EQ(1u, cards.count("Unknown")) << "a card without values still counts as read";
    EXPECT_STREQ("Unknown", cards["Unknown"].szDescription);
}

TEST_F(CardListTest, ErrorsOfTheListComeBackUnchanged) {
    stAdapterRegistryInfo info;
    // Nothing has created the list yet, so the error of opening it has to come through.
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, ReadNetworkCard(HKEY_CURRENT_USER, listPath.c_str(), 0, &info));
    ::RegCloseKey(Card("1234567890123456"));
    EXPECT_EQ(ERROR_MORE_DATA, ReadNetworkCard(HKEY_CURRENT_USER, listPath.c_str(), 0, &info))
        << "a subkey name of 16 characters does not fit";
}

TEST_F(CardListTest, OverlongValuesAreCutAndTerminated) {
    HKEY card = Card("2");
    SetText(card, "ServiceName", "{DDDD}");
    // With its NUL this value takes exactly 260 bytes, so its 259 characters come back whole. The
    // title made from it would be "[2] " plus 259, or 263 characters, and is the one that gets cut
    // to 259.
    SetText(card, "Description", std::string(259, 'e'));
    ::RegCloseKey(card);
    LONG last = 0;
    std::map<std::string, stAdapterRegistryInfo> cards = ReadAll(&last);
    ASSERT_EQ(1u, cards.count("{DDDD}"));
    EXPECT_EQ(259u, std::strlen(cards["{DDDD}"].szDescription));
    EXPECT_EQ(259u, std::strlen(cards["{DDDD}"].szTitle)) << "the made-up title stays within its field";
}

TEST(DeviceSearch, FirstExactMatchWinsAndUnreadableDevicesAreSkipped) {
    struct Device {
        DeviceRead read;
        const char* id;
    };
    // The first {CCCC} cannot be read and two readable ones follow, so the right answer is 2:
    // neither the skipped 1 nor the later 3.
    std::vector<Device> devices = {{DeviceRead::kRead, "{AAAA-bbbb}"},
                                   {DeviceRead::kSkip, "{CCCC}"},
                                   {DeviceRead::kRead, "{CCCC}"},
                                   {DeviceRead::kRead, "{CCCC}"},
                                   {DeviceRead::kRead, "Unknown"}};
    unsigned reads = 0;
    // Plays the device list. The id is filled in for a skipped device too, so a search that
    // ignored the result and looked only at the text would wrongly stop at index 1.
    auto read = [&](unsigned i, std::string* id) {
        ++reads;
        if (i >= devices.size()) return DeviceRead::kEnd;
        *id = devices[i].id;
        return devices[i].read;
    };
    // The comparison is exact, including upper and lower case: "{AAAA-bbbb}" is found, but neither
    // of its two other spellings. An empty text finds nothing.
    struct Case {
        const char* guid;
        int index;
    } cases[] = {
        {"{AAAA-bbbb}", 0}, {"{CCCC}", 2}, {"{aaaa-bbbb}", -1}, {"{AAAA-BBBB}", -1}, {"{DDDD}", -1}, {"", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(c.index, FindDeviceByInstanceId(read, c.guid)) << c.guid;
    reads = 0;
    FindDeviceByInstanceId(read, "{CCCC}");
    // Indexes 0, 1 and 2 are read; the skipped device counts as a read.
    EXPECT_EQ(3u, reads) << "the walk ends at the first match";
    reads = 0;
    FindDeviceByInstanceId(read, "{DDDD}");
    // Five devices and the read that reports the end make six.
    EXPECT_EQ(6u, reads) << "and otherwise where no device is left";
}

TEST(WirelessTest, DisabledAdaptersAreSwitchedOnForTheTestAndOffAgain) {
    // The answer is 1 for wireless, 0 for not wireless and -1 when the adapter could not be
    // switched. changes records the switching in order, "+" for on and "-" for off, so a case also
    // checks that an enabled adapter is left alone.
    struct Case {
        int enabled;
        bool queryOk;
        DWORD medium;
        bool enableOk, disableOk;
        int answer;
        const char* changes;
    } cases[] = {
        {1, true, 1, true, true, 1, ""},       // enabled wireless LAN
        {1, true, 9, true, true, 1, ""},       // native 802.11
        {1, true, 0, true, true, 0, ""},       // wired
        {1, false, 9, true, true, 0, ""},      // the query fails
        {0, true, 9, true, true, 1, "+-"},     // disabled wireless: on, test, off
        {2, true, 0, true, true, 0, "+-"},     // only 1 counts as enabled
        {0, true, 9, false, true, -1, "+"},    // cannot switch it on
        {0, true, 9, true, false, -1, "+-"},   // cannot switch it off again
    };
    for (const Case& c : cases) {
        std::string changes;
        WirelessSteps steps;
        steps.isEnabled = [&] { return c.enabled; };
        // The medium is filled in even when the query is to fail. The case with medium 9 and a
        // failing query therefore expects 0 only because the result is looked at before the value.
        steps.queryMedium = [&](DWORD* medium) {
            *medium = c.medium;
            return c.queryOk;
        };
        // The comma operator notes the call first and then returns the scripted result, so a
        // failing attempt is recorded as well.
        steps.enable = [&] { return changes += "+", c.enableOk; };
        steps.disable = [&] { return changes += "-", c.disableOk; };
        EXPECT_EQ(c.answer, WirelessAnswer(steps)) << c.enabled << "/" << c.medium;
        EXPECT_EQ(c.changes, changes) << c.enabled << "/" << c.medium;
    }
}

namespace {
// The exports are reached through a cast, so the compiler cannot check this type. Calling
// convention and parameter have to match the library by hand.
typedef LONG(WINAPI* CardReadFn)(stAdapterRegistryInfo*);

// One card as a walk gives it.
struct Card {
    std::string service, description, title;
    // Equality covers all three texts; the vector comparisons and std::find below depend on it.
    bool operator==(const Card& o) const {
        return service == o.service && description == o.description && title == o.title;
    }
};
// Lets googletest print a card when a comparison fails. It is found through the namespace of Card
// and has to stay in the same one.
std::ostream& operator<<(std::ostream& out, const Card& c) {
    return out << c.service << "|" << c.description << "|" << c.title;
}

// GUID text of the first loopback interface: Wine gives it a DOS device.
std::string LoopbackGuid() {
    // One call with a fixed buffer of 16 KB. If that is too small or the call fails, the result is
    // empty, and SetUp stops the test on it.
    ULONG size = 16384;
    std::string buffer(size, '\0');
    IP_ADAPTER_ADDRESSES* list = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(&buffer[0]);
    if (::GetAdaptersAddresses(AF_INET, 0, nullptr, list, &size) != ERROR_SUCCESS) return "";
    for (IP_ADAPTER_ADDRESSES* a = list; a; a = a->Next)
        if (a->IfType == IF_TYPE_SOFTWARE_LOOPBACK) return a->AdapterName;
    return "";
}

// The real library, loaded by its path for one test, over the system's card
// list with three cards of the test's own added. Tests that walk the list take
// turns, since they run side by side in one registry.
class RealNwAdapter : public ::testing::Test {
protected:
    void SetUp() override {
        // The mutex is created without owning it; ownership comes from the wait. Its name makes it
        // common to all test processes that run side by side.
        turn = ::CreateMutexA(nullptr, FALSE, "OrbicastTest.NetworkCards");
        ASSERT_NE(nullptr, turn);
        // A mutex left behind by a process that died is also owned after the wait, with a
        // different result code, so the check is against a timeout and not for one success value.
        ASSERT_NE(WAIT_TIMEOUT, ::WaitForSingleObject(turn, 60000));
        loopback = LoopbackGuid();
        ASSERT_FALSE(loopback.empty());
        // The three cards cover three situations: 9001 is complete and names a real device, 9002
        // has no title and no device behind it, and 9003 has no values at all.
        HKEY key = FixtureCard("9001");
        SetText(key, "ServiceName", loopback);
        SetText(key, "Description", "Fixture loopback");
        SetText(key, "Title", "[9001] Fixture loopback card");
        ::RegCloseKey(key);
        key = FixtureCard("9002");
        SetText(key, "ServiceName", kNoDevice);
        SetText(key, "Description", "Fixture wireless");
        ::RegCloseKey(key);
        ::RegCloseKey(FixtureCard("9003"));
        // The library is loaded anew for each test. Its read counter starts fresh that way, which
        // the test of next without first depends on.
        module = ::LoadLibraryA((ProgramFolder() + "OC_NwAdapter.dll").c_str());
        ASSERT_NE(nullptr, module);
    }
    // This also runs when an assertion in SetUp has failed, so the module and the mutex are tested
    // for null. The cards are removed before the mutex is released, so the next test in turn does
    // not find them.
    void TearDown() override {
        if (module) ::FreeLibrary(module);
        for (const char* n : {"9001", "9002", "9003"})
            ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, (std::string(OC_NETWORK_CARDS_KEY) + "\\" + n).c_str());
        if (turn) {
            ::ReleaseMutex(turn);
            ::CloseHandle(turn);
        }
    }
    static HKEY FixtureCard(const char* number) {
        HKEY key = nullptr;
        std::string path = std::string(OC_NETWORK_CARDS_KEY) + "\\" + number;
        ::RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
        return key;
    }
    template <class Fn>
    Fn Bind(const char* name) {
        // The pointer is good only while the module stays loaded, that is until TearDown.
        return reinterpret_cast<Fn>(::GetProcAddress(module, name));
    }
    // The walk through the exports: first, then next until an error.
    std::vector<Card> Walk(LONG* last = nullptr) {
        // first sets the library's counter back to card 0 and each next goes one card on. The
        // limit of 1000 ends the loop even if no error ever came. The code that ended the walk
        // goes to last when the caller wants it.
        auto first = Bind<CardReadFn>("OC_GetFirstAdapterRegistryInfo");
        auto next = Bind<CardReadFn>("OC_GetNextAdapterRegistryInfo");
        std::vector<Card> cards;
        stAdapterRegistryInfo info;
        LONG rc = first(&info);
        for (; rc == 0 && cards.size() < 1000; rc = next(&info))
            cards.push_back({info.szServiceName, info.szDescription, info.szTitle});
        if (last) *last = rc;
        return cards;
    }
    // The service names as a set, with duplicates folded. It includes "Unknown" from card 9003,
    // which is no GUID, so callers have to cope with names that have no device.
    std::set<std::string> RegistryKeys() {
        std::set<std::string> keys;
        for (const Card& c : Walk()) keys.insert(c.service);
        return keys;
    }
    static constexpr const char* kNoDevice = "{0C0C0C0C-0000-0000-0000-000000009002}";
    HANDLE turn = nullptr;
    HMODULE module = nullptr;
    std::string loopback;
};

// The system's card list read directly, card for card in its order.
std::vector<Card> DirectCards() {
    std::vector<Card> cards;
    HKEY list = nullptr;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, OC_NETWORK_CARDS_KEY, 0, KEY_READ, &list) != ERROR_SUCCESS) return cards;
    char name[64];
    for (DWORD i = 0;; ++i) {
        // RegEnumKeyExA overwrites the length with that of the name it found, so it has to be set
        // again for every card.
        DWORD len = sizeof(name);
        if (::RegEnumKeyExA(list, i, name, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        auto text = [&](const char* value) {
            char out[260] = "Unknown";
            DWORD size = sizeof(out) - 1;
            // Only string values are accepted, as the library does it. On an error the default is
            // written once more, because the failed call may have touched the buffer.
            if (::RegGetValueA(list, name, value, RRF_RT_REG_SZ, nullptr, out, &size) != ERROR_SUCCESS)
                std::strcpy(out, "Unknown");
            return std::string(out);
        };
        Card c{text("ServiceName"), text("Description"), text("Title")};
        char title[300];
        // Repeats the library's rule for a missing title: for 9002 the key name and the
        // description give "[9002] Fixture wireless".
        if (c.title == "Unknown") std::snprintf(title, sizeof(title), "[%s] %s", name, c.description.c_str());
        if (c.title == "Unknown") c.title = title;
        cards.push_back(c);
    }
    ::RegCloseKey(list);
    return cards;
}

// NDIS query of one OID as the system answers it: 0 or its error.
DWORD SystemQuery(const std::string& guid, DWORD oid, DWORD* value) {
    // Opens the device by its GUID name with no access rights requested, which is enough for a
    // query.
    HANDLE h = ::CreateFileA(("\\\\.\\" + guid).c_str(), 0, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return ::GetLastError();
    std::vector<BYTE> answer(4096, 0);
    DWORD got = 0, result = ERROR_SUCCESS;
    // value is written only when the query succeeds, so callers preset it. The error code is taken
    // before CloseHandle, which could change it.
    if (!::DeviceIoControl(h, 0x00170002, &oid, sizeof(oid), answer.data(), (DWORD)answer.size(), &got, nullptr))
        result = ::GetLastError();
    else
        std::memcpy(value, answer.data(), sizeof(DWORD));
    ::CloseHandle(h);
    return result;
}

std::set<std::string> IpHelperAdapterNames() {
    std::set<std::string> names;
    // The first call has no buffer and only returns the size needed. No adapters or a failing call
    // give an empty set, and a loop over the result then checks nothing.
    ULONG size = 0;
    ::GetAdaptersInfo(nullptr, &size);
    if (size == 0) return names;
    std::string buffer(size, '\0');
    IP_ADAPTER_INFO* list = reinterpret_cast<IP_ADAPTER_INFO*>(&buffer[0]);
    if (::GetAdaptersInfo(list, &size) != ERROR_SUCCESS) return names;
    for (IP_ADAPTER_INFO* a = list; a; a = a->Next) names.insert(a->AdapterName);
    return names;
}
}  // namespace

// The walk gives what the registry's own list holds, card for card and in order.
TEST_F(RealNwAdapter, RegistryWalkListsTheSystemsNetworkCards) {
    LONG last = 0;
    std::vector<Card> cards = Walk(&last);
    EXPECT_EQ(ERROR_NO_MORE_ITEMS, last);
    // The vectors are compared element by element, so a missing, extra or reordered card fails,
    // including cards that were on the system before the test.
    EXPECT_EQ(DirectCards(), cards);
    auto has = [&](const Card& want) { return std::find(cards.begin(), cards.end(), want) != cards.end(); };
    EXPECT_TRUE(has({loopback, "Fixture loopback", "[9001] Fixture loopback card"}));
    EXPECT_TRUE(has({kNoDevice, "Fixture wireless", "[9002] Fixture wireless"})) << "the title made from number and description";
    EXPECT_TRUE(has({"Unknown", "Unknown", "[9003] Unknown"})) << "a card without values";
    EXPECT_EQ(cards, Walk()) << "a second walk starts again at card 0";
}

TEST_F(RealNwAdapter, NextWithoutFirstStartsAtCardZeroInAFreshLoad) {
    auto first = Bind<CardReadFn>("OC_GetFirstAdapterRegistryInfo");
    auto next = Bind<CardReadFn>("OC_GetNextAdapterRegistryInfo");
    std::vector<Card> direct = DirectCards();
    // The three cards from SetUp are certain to be there, so reading two in a row cannot run off
    // the end.
    ASSERT_GE(direct.size(), 3u);
    stAdapterRegistryInfo a, b, c;
    // After the two reads the counter stands at 2. The call of first below still has to give card
    // 0, so it resets the counter and does not go on from there.
    ASSERT_EQ(0, next(&a));
    ASSERT_EQ(0, next(&b));
    EXPECT_EQ(direct[0].service, a.szServiceName);
    EXPECT_EQ(direct[1].service, b.szServiceName) << "each read moves the library's own counter on";
    ASSERT_EQ(0, first(&c));
    EXPECT_EQ(direct[0].service, c.szServiceName);
}

// Only adapters with a DOS device are queried over NDIS: under Wine, defining
// one (DefineDosDevice) ends the process.
TEST_F(RealNwAdapter, DeviceQueriesAnswerAsTheSystemDoes) {
    auto exist = Bind<int(WINAPI*)(const char*)>("OC_IsAdapterExist");
    auto enable = Bind<int(WINAPI*)(const char*)>("OC_IsAdapterEnable");
    auto status = Bind<int(WINAPI*)(const char*)>("OC_GetAdapterStatus");
    auto settings = Bind<BOOL(WINAPI*)(const char*, DWORD*, DWORD*)>("OC_GetNetworkSettings");
    const char* unknown = "{00000000-0000-0000-0000-000000000000}";
    // An unknown GUID may give 0 or -1, depending on whether the device list can be built at all;
    // only 1 would be wrong.
    EXPECT_NE(1, exist(unknown));
    DWORD address = 1, mask = 1;
    EXPECT_FALSE(settings(unknown, &address, &mask));
    // Wine has no device class "Net": the device list cannot be built.
    std::set<std::string> keys = RegistryKeys();
    // Makes sure the walk did find the loopback card, since the loops below would pass without
    // checking anything on an empty set.
    ASSERT_EQ(1u, keys.count(loopback));
    for (const std::string& key : keys) EXPECT_EQ(-1, exist(key.c_str())) << key;
    for (const std::string& guid : IpHelperAdapterNames()) EXPECT_TRUE(settings(guid.c_str(), &address, &mask)) << guid;
    int queried = 0;
    for (const std::string& guid : keys) {
        char target[512];
        // Names without a DOS device are left out, such as "Unknown" and the GUID of card 9002.
        if (!::QueryDosDeviceA(guid.c_str(), target, sizeof(target))) continue;
        ++queried;
        // Preset to 1 here and again before the second query, because 0 has a meaning for the
        // status and an unwritten value must not look like it.
        DWORD value = 1;
        // An adapter counts as enabled when the query succeeds, whatever value it returns.
        EXPECT_EQ(SystemQuery(guid, 0x00010102, &value) == ERROR_SUCCESS ? 1 : 0, enable(guid.c_str())) << guid;
        value = 1;
        DWORD rc = SystemQuery(guid, 0x00010114, &value);
        // The status is stricter: it is 1 only if the query succeeds and its value is 0. A failed
        // query and any other value both give 0.
        EXPECT_EQ(rc == ERROR_SUCCESS && value == 0 ? 1 : 0, status(guid.c_str())) << guid;
    }
    EXPECT_GE(queried, 1) << "the loopback card has a device";
}

TEST_F(RealNwAdapter, ConnectionNameIsCopiedUpToTheBufferSize) {
    const char* guid = "{0C0C0C0C-0000-0000-0000-000000000001}";
    // This key is not one of those TearDown removes, so the test deletes it itself at its end.
    std::string path =
        std::string("SYSTEM\\CurrentControlSet\\Control\\Network\\{4D36E972-E325-11CE-BFC1-08002BE10318}\\") + guid;
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExA(HKEY_LOCAL_MACHINE, (path + "\\Connection").c_str(), 0, nullptr, 0,
                                               KEY_ALL_ACCESS, nullptr, &key, nullptr));
    SetText(key, "Name", "Local Area Connection");
    ::RegCloseKey(key);
    auto connectionName = Bind<BOOL(WINAPI*)(const char*, char*, unsigned)>("OC_GetAdapterConnectionName");
    char name[64];
    std::memset(name, 'x', sizeof(name));
    EXPECT_TRUE(connectionName(guid, name, sizeof(name)));
    EXPECT_STREQ("Local Area Connection", name);
    // The buffer is filled again so that the number of bytes written can be seen. With a size of
    // 5, "Local" is followed by 59 untouched 'x', 64 in all.
    std::memset(name, 'x', sizeof(name));
    // A cut name still returns TRUE and gets no terminator, so a caller cannot tell from the
    // result that the buffer was too short.
    EXPECT_TRUE(connectionName(guid, name, 5));
    EXPECT_EQ("Local" + std::string(59, 'x'), std::string(name, sizeof(name)))
        << "a short buffer gets the first bytes, unterminated";
    // No key was created for this GUID, so there is no name to copy and the call returns FALSE.
    EXPECT_FALSE(connectionName("{0C0C0C0C-0000-0000-0000-000000000002}", name, sizeof(name)));
    ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, path.c_str());
}
