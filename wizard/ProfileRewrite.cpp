/*
 * Renumbers the saved profiles of every adapter in the table after one of them is changed or
 * removed. Everything is read into memory before the first write, so a profile moving to a lower
 * number cannot overwrite one that is still to be read, and an unknown target leaves the file
 * untouched. The My Connection mark travels as a flag beside each profile, because its stored
 * value names a section whose number may change.
 */
#include "ProfileRewrite.h"
#include "../app/ProfileFile.h"
#include <cstdio>
#include <cstring>
#include <vector>

std::string CreatedTimeText(const stStoreTime& time) { return StoredTimeValue(time); }

namespace {
// profiles and myConnection run in parallel: entry i of one belongs to entry i of the other, so
// both must grow together.
struct AdapterProfiles {
    std::string key;
    int oldCount = 0;
    std::vector<stProfileData> profiles;
    std::vector<bool> myConnection;
};
}  // namespace

bool RewriteProfiles(CProfileFile& store, const stAdapterInfo* table, int count, const char* key, int number,
                     const stProfileData* replacement) {
    if (!key) return false;
    const std::string myConnection = store.GetMyConnection();
    std::vector<AdapterProfiles> adapters;
    bool found = false, targetWasMine = false;
    for (int a = 0; a < count && a < 32; ++a) {
        bool seen = false;
        // A key listed twice in the table is read once; a second entry would write the same
        // sections again.
        for (const AdapterProfiles& other : adapters) seen = seen || other.key == table[a].szKey;
        if (seen) continue;
        AdapterProfiles entry;
        entry.key = table[a].szKey;
        std::vector<stProfileData> all = store.ReadAdapterProfiles(entry.key.c_str());
        entry.oldCount = static_cast<int>(all.size());
        for (const stProfileData& p : all) {
            // The mark is tested against the number the profile was read with, before any
            // renumbering.
            bool mine = !myConnection.empty() && CStoreFile::EntrySection(entry.key.c_str(), p.nProfileNumber) == myConnection;
            if (entry.key == key && p.nProfileNumber == number) {
                found = true;
                targetWasMine = mine;
                continue;
            }
            entry.profiles.push_back(p);
            entry.myConnection.push_back(mine);
        }
        adapters.push_back(entry);
    }
    if (!found) return false;
    if (replacement)
        for (AdapterProfiles& entry : adapters)
            if (entry.key == replacement->szAdapterKey) {
                entry.profiles.push_back(*replacement);
                entry.myConnection.push_back(targetWasMine);
                break;
            }

    bool myConnectionKept = false;
    std::string newMyConnection;
    for (const AdapterProfiles& entry : adapters) {
        const char* k = entry.key.c_str();
        int m = static_cast<int>(entry.profiles.size());
        // With profiles 1, 2 and 3 and number 2 removed, old 3 is written as section 2, the count
        // becomes 2 and section 3 is deleted. A mark on old 3 then names section 2.
        for (int n = 1; n <= m; ++n) {
            const stProfileData& p = entry.profiles[n - 1];
            store.WriteProfile(k, n, p, CreatedTimeText(p.tmCreated).c_str());
            if (entry.myConnection[n - 1]) {
                myConnectionKept = true;
                newMyConnection = CStoreFile::EntrySection(k, n);
            }
        }
        // The clean-up that follows also runs beyond oldCount for as long as a next section
        // exists, so leftovers the old count did not cover go too.
        store.WriteInt(k, "ProfileCount", m);
        // A profile's sections past the count would keep its encoded key on disk.
        for (int n = m + 1; n <= entry.oldCount || store.HasSection(CStoreFile::EntrySection(k, n).c_str()); ++n)
            store.DeleteSection(CStoreFile::EntrySection(k, n).c_str());
    }
    if (myConnectionKept) {
        if (newMyConnection != myConnection) store.WriteString("General", "MyConnection", newMyConnection.c_str());
    } else if (targetWasMine) {
        store.WriteString("General", "MyConnection", "");
    }
    return true;
}
