#include "Orbicast5Dlg.h"
#include "DottedAddress.h"
#include "HistoryFile.h"
#include "ProfileFile.h"
#include "StoreReplace.h"
#include "StoredValue.h"
#include "../wizard/ProfileRecords.h"
#include <cstdio>
#include <cstring>

std::string COrbicast5Dlg::EncodeString(const std::string& plain) {
    if (m_bLogEnabled) WriteLog("Function : COrbicast5Dlg::EncodeString", 255, this);
    return EncodeStoredValue(plain);
}

namespace {
// Re-encodes every stored network key of a version "1" file, then marks it "2".
// Every adapter section of the file counts, present in the table or not. The
// converted copy replaces the file whole, so the upgrade is done once or not at all.
template <class Store>
void UpgradeStore(COrbicast5Dlg* dlg, Store& file, const char* countKey) {
    if (file.GetVersion() != "1") return;
    const std::string path = file.FilePath();
    if (path.empty()) return;
    const std::string fresh = FreshStorePath(path);
    if (!::CopyFileA(path.c_str(), fresh.c_str(), FALSE)) {
        // No file yet: the new one holds only the version.
        HANDLE h = ::CreateFileA(fresh.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) return;
        ::CloseHandle(h);
    }
    CStoreAt<Store> store(fresh);
    std::vector<std::string> done;
    for (const std::string& section : store.SectionNames()) {
        if (!store.HasKey(section.c_str(), countKey)) continue;
        // A section named twice in the file is still one adapter: convert it once.
        bool seen = false;
        for (const std::string& d : done) seen = seen || _stricmp(d.c_str(), section.c_str()) == 0;
        if (seen) continue;
        done.push_back(section);
        for (int n : store.EntryNumbers(section.c_str(), countKey)) {
            std::string key = store.GetEncryptionKey(section.c_str(), n);
            if (!key.empty()) store.SetEncryptionKey(section.c_str(), n, dlg->EncodeString(key).c_str());
        }
    }
    store.WriteString("General", "Version", "2");
    if (store.ReadString("General", "Version", "") == "2") ReplaceStoreFile(fresh, path);
    else ::DeleteFileA(fresh.c_str());
}

// The address as plain dotted decimal; a text that does not parse is written as 255.255.255.255.
std::string CleanAddress(const std::string& text) {
    DWORD value = 0;
    return ParseDottedAddress(text, &value) ? FormatDottedAddress(value) : std::string("255.255.255.255");
}

std::string Cut(const std::string& text, std::size_t width) { return text.substr(0, width); }
}  // namespace

void COrbicast5Dlg::ProfileUpdate() {
    if (m_bLogEnabled) WriteLog("Function : COrbicast5Dlg::ProfileUpdate", 255, this);
    CProfileFile profiles;
    UpgradeStore(this, profiles, "ProfileCount");
}

void COrbicast5Dlg::HistoryUpdate() {
    if (m_bLogEnabled) WriteLog("Function : COrbicast5Dlg::HistoryUpdate", 255, this);
    CHistoryFile history;
    UpgradeStore(this, history, "HistoryCount");
}

void COrbicast5Dlg::RegisterMyConnection() {
    if (m_bLogEnabled) WriteLog("Function : COrbicast5Dlg::RegisterMyConnection", 255, this);
    const int kMaxProfiles = 20;
    CProfileFile store;
    int adapters = m_nAdapterCount < 32 ? m_nAdapterCount : 32;
    std::vector<stProfileData> profiles = store.ReadTableProfiles(m_AdapterInfo, adapters, kMaxProfiles);
    if (static_cast<int>(profiles.size()) >= kMaxProfiles) return;
    // No adapter chosen: there is no section to save under. A network name the
    // file cannot hold is not saved.
    if (m_nCurrentAdapter >= adapters || !CStoreFile::CanHold(m_strSSID)) return;

    std::vector<std::string> names;
    for (const stProfileData& p : profiles) names.push_back(p.szProfileName);
    std::string name = FreeProfileName(names);

    const char* key = m_AdapterInfo[m_nCurrentAdapter].szKey;
    int number = store.NextEntryNumber(key, "ProfileCount");
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    store.SetProfileName(key, number, name.c_str());
    store.SetSSID(key, number, Cut(m_strSSID, 32).c_str());
    store.SetEncryption(key, number, m_nEncryption);
    store.SetEncryptionKey(key, number, Cut(m_strNetworkKey, 63).c_str());
    store.SetMode(key, number, m_nNetworkType);
    store.SetProjectorIP(key, number, CleanAddress(m_strProjectorAddress).c_str());
    store.SetProjectorSubnet(key, number, CleanAddress(m_strProjectorSubnetMask).c_str());
    store.SetPCIP(key, number, CleanAddress(m_strPCAddress).c_str());
    store.SetPCSubnet(key, number, CleanAddress(m_strPCSubnetMask).c_str());
    store.SetAPMacAddress(key, number, Cut(m_strBSSID, 12).c_str());
    store.SetAuthPassword(key, number, Cut(m_strAuthPassword, 15).c_str());
    store.SetCreatedTime(key, number, FormatStoreTime(now).c_str());
    store.WriteInt(key, "ProfileCount", number);
    store.WriteString("General", "MyConnection", CStoreFile::EntrySection(key, number).c_str());
}
