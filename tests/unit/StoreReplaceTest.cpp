// Rewrites of the profile and history files and the start-up upgrade: at
// every moment the file on disk is the old one or the new one, whole.
#include "StoreFixture.h"
#include "app/HistoryFile.h"
#include "app/Orbicast5Dlg.h"
#include "app/ProfileFile.h"
#include "app/StoreReplace.h"
#include "app/StoredValue.h"
#include "link/HistoryRewrite.h"
#include "wizard/ProfileRewrite.h"
#include <gtest/gtest.h>
#include <atomic>
#include <cstring>
#include <set>
#include <thread>

namespace {
const char* const kA = "{AAAAAAAA-0000-0000-0000-000000000001}";

// Every distinct state (size and write time) a file had while it was watched:
// a kill at any of those moments would have left it so. The file is never
// opened, so that nothing stands in the way of its replace.
typedef std::pair<ULONGLONG, ULONGLONG> FileState;
FileState StateOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA d{};
    if (!::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &d)) return FileState(~0ull, ~0ull);
    return FileState((ULONGLONG)d.nFileSizeHigh << 32 | d.nFileSizeLow,
                     (ULONGLONG)d.ftLastWriteTime.dwHighDateTime << 32 | d.ftLastWriteTime.dwLowDateTime);
}

class FileWatcher {
public:
    explicit FileWatcher(const std::string& path) : m_path(path), m_thread([this] { Run(); }) {}
    std::set<FileState> Stop() {
        m_stop = true;
        m_thread.join();
        return m_seen;
    }

private:
    void Run() {
        while (!m_stop) m_seen.insert(StateOf(m_path));
    }
    std::string m_path;
    std::atomic<bool> m_stop{false};
    std::set<FileState> m_seen;
    std::thread m_thread;
};

// Profiles 1..count of adapter A, each with its own key and address.
std::string ProfileText(int count, const char* version) {
    std::string text = std::string("[General]\r\nVersion=") + version + "\r\nMyConnection=" +
                       CStoreFile::EntrySection(kA, 2) + "\r\n[" + kA + "]\r\nProfileCount=" + std::to_string(count) +
                       "\r\n";
    for (int n = 1; n <= count; ++n)
        text += "[" + CStoreFile::EntrySection(kA, n) + "]\r\nProfileName=p" + std::to_string(n) + "\r\nSSID=net" +
                std::to_string(n) + "\r\nEncryption=5\r\nEncryptionKey=" + EncodeStoredValue("key" + std::to_string(n)) +
                "\r\nMode=1\r\nPJT_IP=10.0.0." + std::to_string(n) +
                "\r\nPJT_SUBNET=255.0.0.0\r\nCreatedTime=20240101000000\r\n";
    return text;
}

class StoreReplace : public OneAdapterStore {
protected:
    StoreReplace() : OneAdapterStore(kA) {}
    // What the folder holds besides the stores themselves.
    std::vector<std::string> Leftovers() {
        std::vector<std::string> out;
        WIN32_FIND_DATAA d;
        HANDLE h = ::FindFirstFileA((dir.file("") + "*").c_str(), &d);
        if (h == INVALID_HANDLE_VALUE) return out;
        do {
            std::string name = d.cFileName;
            if (name != "." && name != ".." && name != "History" && name != "Profile" && name != "Orbicast.ini") out.push_back(name);
        } while (::FindNextFileA(h, &d));
        ::FindClose(h);
        return out;
    }
    void ExpectOnlyOldOrNew(const std::set<FileState>& seen, const FileState& old, const std::string& path) {
        FileState now = StateOf(path);
        EXPECT_NE(old, now);
        for (const FileState& state : seen)
            EXPECT_TRUE(state == old || state == now) << "a moment with the file half written: " << state.first << " bytes";
    }
};
}  // namespace

TEST_F(StoreReplace, TheProfileRewriteLeavesTheOldFileOrTheNewOneWholeAtEveryMoment) {
    const std::string old = ProfileText(12, "2");
    WriteFileText(profilePath, old);
    CProfileFile store;
    stProfileData changed = store.ReadAdapterProfiles(kA)[0];
    std::strcpy(changed.szProfileName, "p1 changed");
    const FileState before = StateOf(profilePath);
    FileWatcher watcher(profilePath);
    ASSERT_TRUE(RewriteProfiles(store, table, 1, kA, 1, &changed));
    ExpectOnlyOldOrNew(watcher.Stop(), before, profilePath);
    EXPECT_EQ("p2", store.GetProfileName(kA, 1));
    EXPECT_EQ("p1 changed", store.GetProfileName(kA, 12));
    EXPECT_EQ(CStoreFile::EntrySection(kA, 1), store.GetMyConnection());
    EXPECT_TRUE(Leftovers().empty()) << Leftovers()[0];
}

TEST_F(StoreReplace, AProfileRewriteThatCannotWriteItsNewFileLeavesTheOldOne) {
    const std::string old = ProfileText(3, "2");
    WriteFileText(profilePath, old);
    ASSERT_TRUE(::CreateDirectoryA(FreshStorePath(profilePath).c_str(), nullptr));
    CProfileFile store;
    EXPECT_FALSE(RewriteProfiles(store, table, 1, kA, 1, nullptr));
    EXPECT_EQ(old, ReadFileText(profilePath));
    ::RemoveDirectoryA(FreshStorePath(profilePath).c_str());
}

TEST_F(StoreReplace, TheUpgradeIsDoneWholeOrNotAtAllAndOnce) {
    // A version 1 file, and one with profiles and no version at all.
    for (bool noVersion : {false, true}) {
        std::string old = ProfileText(12, "1");
        if (noVersion) old.replace(old.find("Version=1\r\n"), 11, "");
        WriteFileText(profilePath, old);
        const FileState before = StateOf(profilePath);
        FileWatcher watcher(profilePath);
        dlg.ProfileUpdate();
        ExpectOnlyOldOrNew(watcher.Stop(), before, profilePath);
        const std::string now = ReadFileText(profilePath);
        // A second start (as after a kill at any of those moments) changes nothing more.
        dlg.ProfileUpdate();
        EXPECT_EQ(now, ReadFileText(profilePath));
        CProfileFile store;
        EXPECT_EQ("2", store.GetVersion());
        for (int n = 1; n <= 12; ++n)
            EXPECT_EQ(EncodeStoredValue("key" + std::to_string(n)), store.GetEncryptionKey(kA, n)) << noVersion << n;
        EXPECT_TRUE(Leftovers().empty());
    }
}

TEST_F(StoreReplace, TwoWritersOfTheHistoryAtOnceLeaveOneWholeList) {
    // Two lists of different lengths, each of entries that name their list.
    std::vector<stHistoryRewriteEntry> lists[2];
    for (int w = 0; w < 2; ++w)
        for (int i = 0; i < 3 + 2 * w; ++i) {
            stHistoryRewriteEntry e;
            std::memset(&e, 0, sizeof(e));
            std::snprintf(e.szProjectorName, sizeof(e.szProjectorName), "w%d-%d", w, i);
            std::strcpy(e.szAdapterKey, kA);
            e.dwProjectorIP = 0x0100000A + (DWORD)i;
            lists[w].push_back(e);
        }
    std::atomic<int> failed{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < 2; ++w)
        writers.emplace_back([&, w] {
            for (int round = 0; round < 15; ++round)
                if (!ReplaceHistoryFile(historyPath, lists[w], {kA})) ++failed;
        });
    for (std::thread& t : writers) t.join();
    EXPECT_EQ(0, failed.load());
    std::vector<stHistoryRewriteEntry> got = ReadHistoryList(historyPath, {kA});
    ASSERT_TRUE(got.size() == 3 || got.size() == 5) << got.size();
    int w = got.size() == 3 ? 0 : 1;
    for (size_t i = 0; i < got.size(); ++i) EXPECT_STREQ(lists[w][i].szProjectorName, got[i].szProjectorName) << i;
    EXPECT_TRUE(Leftovers().empty());
}
