#pragma once
#include "../wizard/HistoryData.h"
#include <string>
#include <vector>

// True when a is strictly newer than b (never when either time is invalid).
bool HistoryNewer(const stStoreTime& a, const stStoreTime& b);
// Inserts an entry in a newest-first list of at most limit entries: in front
// of the first strictly older one; the last falls out when the list is full,
// and an entry older than all of a full list is not taken.
void InsertHistoryByTime(std::vector<stHistoryData>& list, const stHistoryData& entry, size_t limit = 20);
// Writes the list, numbered per adapter in list order, into the file at path
// (the file is made anew).
void WriteHistoryList(const std::string& path, const std::vector<stHistoryData>& list,
                      const std::vector<std::string>& adapterKeys);
