#pragma once
// Rules of the profile and history lists that need no window.
#include "HistoryData.h"
#include "ProfileData.h"
#include "EncryptionItems.h"
#include "../link/AdapterInfo.h"
#include <string>
#include <vector>

const int kMaxListedRecords = 20;

// A stored time as the lists show it: the user's short date and the locale's
// time without user overrides, "%s %s"; empty for an invalid time.
std::string StoreTimeText(const stStoreTime& time);

// Row order of records listed newest first: each record goes before the first
// row whose valid time is earlier than or equal to its own valid time; a
// record with an invalid time, or one that finds no such row, is appended.
std::vector<int> NewestFirstOrder(const std::vector<stStoreTime>& times);

// "Profile-%d" with the smallest d of 1 to 20 that no name takes (compared
// without regard to case); empty when all twenty are taken.
std::string FreeProfileName(const std::vector<std::string>& names);

// Where an adapter key stands in the adapter table.
enum AdapterPlace { kAdapterMissing, kAdapterAbsent, kAdapterPresent };
AdapterPlace FindAdapterPlace(const stAdapterInfo* table, int count, const char* key);
// Index of the first adapter with that key, -1 when none.
int FindAdapterIndex(const stAdapterInfo* table, int count, const char* key);

// The record a row shows: name and creation-time text for a profile; name,
// dotted address and time text for a history entry. Rows are in
// NewestFirstOrder, so the k-th row (occurrence k, from 0) with some texts
// shows the k-th record with them in that order. -1 when none matches.
int FindProfileRow(const stProfileData* records, int count, const std::string& name, const std::string& timeText,
                   int occurrence = 0);
int FindHistoryRow(const stHistoryData* records, int count, const std::string& name, const std::string& address,
                   const std::string& timeText, int occurrence = 0);

// "AD-HOC", "INFRASTRUCTURE", "SIMPLE ACCESS POINT" for modes 0 to 2; NULL otherwise.
const char* NetworkModeText(int mode);
// The key edit's limit for a code: 10, 26 or 63 (OFF and none keep 63).
int KeyLimitForCode(int code);

// Two profiles with the same connection settings: SSID, encryption, key,
// mode, both projector values, authentication password and both PC values.
bool SameProfileSettings(const stProfileData& a, const stProfileData& b);
