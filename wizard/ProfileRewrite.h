#pragma once
// Changing and deleting saved profiles: the profile file is written again
// from every profile of the table's adapters.
#include "ProfileData.h"
#include "../link/AdapterInfo.h"
#include <string>

class CProfileFile;

// CreatedTime as written back: the 14 digits, or -1 in every component for
// an invalid time.
std::string CreatedTimeText(const stStoreTime& time);

// Takes profile (key, number) out of the file and, when replacement is given,
// appends it as the last profile of its own adapter key. Every adapter of the
// table is written again from its profiles in section order: sections 1..m,
// ProfileCount m, and the sections past m deleted. [General] MyConnection
// follows the profile it named, goes to the replacement when it named the
// changed one, and is emptied when it named a deleted one. The new file is
// written beside the old one and replaces it whole. Returns false (and the
// file is left as it was) when it holds no such profile or the new file
// could not be written.
bool RewriteProfiles(CProfileFile& store, const stAdapterInfo* table, int count, const char* key, int number,
                     const stProfileData* replacement);
