#pragma once
#include "../wizard/HistoryData.h"
#include <string>
#include <vector>

// One entry of the rewrite's list: a history entry and the projector MAC
// text that the file holds for it.
struct stHistoryRewriteEntry : stHistoryData {
    char szProjectorMAC[20];
};

// True when a is strictly newer than b (never when either time is invalid).
bool HistoryNewer(const stStoreTime& a, const stStoreTime& b);
// Inserts an entry in a newest-first list of at most limit entries: in front
// of the first strictly older one; the last falls out when the list is full,
// and an entry older than all of a full list is not taken.
void InsertHistoryByTime(std::vector<stHistoryRewriteEntry>& list, const stHistoryRewriteEntry& entry,
                         size_t limit = 20);
// Every entry of the adapters' sections in the file at path, in table order;
// the newest 20 are kept, newest first.
std::vector<stHistoryRewriteEntry> ReadHistoryList(const std::string& path,
                                                   const std::vector<std::string>& adapterKeys);
// Writes the list, numbered per adapter in list order, into a new file at
// path; true when it reads back whole.
bool WriteHistoryList(const std::string& path, const std::vector<stHistoryRewriteEntry>& list,
                      const std::vector<std::string>& adapterKeys);
// Writes the list beside the file at path and then puts it in the file's
// place in one step; on failure the file at path is left as it was.
bool ReplaceHistoryFile(const std::string& path, const std::vector<stHistoryRewriteEntry>& list,
                        const std::vector<std::string>& adapterKeys);
