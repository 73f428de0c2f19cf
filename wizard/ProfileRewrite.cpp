#include "ProfileRewrite.h"
#include "../app/ProfileFile.h"
#include "../app/StoreReplace.h"
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <vector>

std::string CreatedTimeText(const stStoreTime& time) { return StoredTimeValue(time); }

namespace {
struct AdapterProfiles {
    std::string key;
    int oldLast = 0;  // the highest number read
    std::vector<stProfileData> profiles;
    std::vector<bool> myConnection;
};
}  // namespace

bool RewriteProfiles(CProfileFile& store, const stAdapterInfo* table, int count, const char* key, int number,
                     const stProfileData* replacement) {
    if (!key || (replacement && !CStoreFile::CanHold(replacement->szSSID))) return false;
    const std::string myConnection = store.GetMyConnection();
    std::vector<AdapterProfiles> adapters;
    bool found = false, targetWasMine = false;
    for (int a = 0; a < count && a < 32; ++a) {
        bool seen = false;
        for (const AdapterProfiles& other : adapters) seen = seen || other.key == table[a].szKey;
        if (seen) continue;
        AdapterProfiles entry;
        entry.key = table[a].szKey;
        std::vector<stProfileData> all = store.ReadAdapterProfiles(entry.key.c_str());
        for (const stProfileData& p : all) entry.oldLast = std::max(entry.oldLast, p.nProfileNumber);
        for (const stProfileData& p : all) {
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

    // The changes go into a copy beside the file, which then replaces it whole.
    const std::string path = store.FilePath();
    const std::string fresh = FreshStorePath(path);
    if (!::CopyFileA(path.c_str(), fresh.c_str(), FALSE)) return false;
    CStoreAt<CProfileFile> out(fresh);
    bool myConnectionKept = false;
    std::string newMyConnection;
    for (const AdapterProfiles& entry : adapters) {
        const char* k = entry.key.c_str();
        int m = static_cast<int>(entry.profiles.size());
        for (int n = 1; n <= m; ++n) {
            const stProfileData& p = entry.profiles[n - 1];
            out.WriteProfile(k, n, p, CreatedTimeText(p.tmCreated).c_str());
            if (entry.myConnection[n - 1]) {
                myConnectionKept = true;
                newMyConnection = CStoreFile::EntrySection(k, n);
            }
        }
        out.WriteInt(k, "ProfileCount", m);
        // A profile's sections past the count would keep its encoded key on disk.
        for (int n = m + 1; n <= entry.oldLast || out.HasSection(CStoreFile::EntrySection(k, n).c_str()); ++n)
            out.DeleteSection(CStoreFile::EntrySection(k, n).c_str());
    }
    if (myConnectionKept) {
        if (newMyConnection != myConnection) out.WriteString("General", "MyConnection", newMyConnection.c_str());
    } else if (targetWasMine) {
        out.WriteString("General", "MyConnection", "");
    }
    // Read back, every adapter's count vouches for its profiles.
    bool whole = true;
    for (const AdapterProfiles& entry : adapters)
        whole = whole && out.EntryCount(entry.key.c_str(), "ProfileCount") == static_cast<int>(entry.profiles.size()) &&
                out.ReadInt(entry.key.c_str(), "ProfileCount") == static_cast<int>(entry.profiles.size());
    if (!whole) {
        ::DeleteFileA(fresh.c_str());
        return false;
    }
    return ReplaceStoreFile(fresh, path);
}
