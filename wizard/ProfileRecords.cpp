/*
 * Turns stored records into what the profile and history lists show, and turns a shown row back
 * into its record, all without a window. A row is found again by rebuilding the order the list was
 * filled in and comparing the displayed texts, so the time text and the sort used by the finders
 * must stay the ones used for filling. The functions keep no state between calls and work on the
 * tables the caller passes in.
 */
#include "ProfileRecords.h"
#include "../app/DottedAddress.h"
#include <cstdio>
#include <cstring>

std::string StoreTimeText(const stStoreTime& time) {
    if (!time.bValid) return std::string();
    // The buffers start zeroed, so a formatting call that writes nothing leaves an empty part
    // instead of stray bytes.
    char date[128] = {0}, clock[128] = {0};
    ::GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &time.time, nullptr, date, sizeof(date));
    ::GetTimeFormatA(LOCALE_USER_DEFAULT, LOCALE_NOUSEROVERRIDE, &time.time, nullptr, clock, sizeof(clock));
    char text[260];
    std::snprintf(text, sizeof(text), "%s %s", date, clock);
    return text;
}

std::vector<int> NewestFirstOrder(const std::vector<stStoreTime>& times) {
    std::vector<int> rows;
    for (int record = 0; record < static_cast<int>(times.size()); ++record) {
        // The end is the default place, used by an invalid time and by one older than all valid
        // rows. Times 10:00, 12:00, 11:00 give rows 0, then 1 0, then 1 2 0. With equal times the
        // later record goes in front.
        size_t at = rows.size();
        if (times[record].bValid)
            for (size_t row = 0; row < rows.size(); ++row) {
                const stStoreTime& other = times[rows[row]];
                if (other.bValid && CompareStoreTimes(other.time, times[record].time) <= 0) {
                    at = row;
                    break;
                }
            }
        rows.insert(rows.begin() + at, record);
    }
    return rows;
}

std::string FreeProfileName(const std::vector<std::string>& names) {
    for (int d = 1; d <= kMaxListedRecords; ++d) {
        char name[32];
        std::snprintf(name, sizeof(name), "Profile-%d", d);
        bool taken = false;
        // "profile-1" and "Profile-3" leave "Profile-2", since case does not count.
        for (const std::string& n : names) taken = taken || _stricmp(n.c_str(), name) == 0;
        if (!taken) return name;
    }
    return std::string();
}

int FindAdapterIndex(const stAdapterInfo* table, int count, const char* key) {
    // A null table or key ends the loop at once with -1, and a count above 32 is cut to the
    // table's 32 entries.
    for (int i = 0; table && key && i < count && i < 32; ++i)
        if (std::strcmp(table[i].szKey, key) == 0) return i;
    return -1;
}

AdapterPlace FindAdapterPlace(const stAdapterInfo* table, int count, const char* key) {
    int i = FindAdapterIndex(table, count, key);
    if (i < 0) return kAdapterMissing;
    return table[i].bExist ? kAdapterPresent : kAdapterAbsent;
}

namespace {
// The occurrence-th record in row order for which matches(record) holds.
template <class Record, class Match>
int NthInRowOrder(const Record* records, int count, stStoreTime Record::*time, int occurrence, Match matches) {
    std::vector<stStoreTime> times;
    for (int i = 0; records && i < count; ++i) times.push_back(records[i].*time);
    // The countdown moves only on a matching record, because && skips it otherwise: occurrence 1
    // passes over the first match and returns the second.
    for (int record : NewestFirstOrder(times))
        if (matches(records[record]) && occurrence-- == 0) return record;
    return -1;
}
}  // namespace

int FindProfileRow(const stProfileData* records, int count, const std::string& name, const std::string& timeText,
                   int occurrence) {
    return NthInRowOrder(records, count, &stProfileData::tmCreated, occurrence, [&](const stProfileData& r) {
        // The caller has only the list's text, so the stored time is formatted again and compared
        // as text.
        return name == r.szProfileName && timeText == StoreTimeText(r.tmCreated);
    });
}

int FindHistoryRow(const stHistoryData* records, int count, const std::string& name, const std::string& address,
                   const std::string& timeText, int occurrence) {
    return NthInRowOrder(records, count, &stHistoryData::tmLastConnected, occurrence, [&](const stHistoryData& r) {
        return name == r.szProjectorName && address == FormatDottedAddress(r.dwProjectorIP) &&
               timeText == StoreTimeText(r.tmLastConnected);
    });
}

const char* NetworkModeText(int mode) {
    static const char* const texts[] = {"AD-HOC", "INFRASTRUCTURE", "SIMPLE ACCESS POINT"};
    return mode >= 0 && mode <= 2 ? texts[mode] : nullptr;
}

int KeyLimitForCode(int code) {
    int limit = KeyLimit(code);
    return limit ? limit : 63;
}

bool SameProfileSettings(const stProfileData& a, const stProfileData& b) {
    // The name, creation time, adapter key and szAPMacAddress take no part, so two profiles that
    // differ only there count as the same.
    return std::strcmp(a.szSSID, b.szSSID) == 0 && a.nEncryption == b.nEncryption &&
           std::strcmp(a.szNetworkKey, b.szNetworkKey) == 0 && a.nNetworkMode == b.nNetworkMode &&
           a.dwProjectorIP == b.dwProjectorIP && a.dwProjectorMask == b.dwProjectorMask &&
           std::strcmp(a.szAuthPassword, b.szAuthPassword) == 0 && a.dwPCIP == b.dwPCIP && a.dwPCMask == b.dwPCMask;
}
