#include "HistoryRewrite.h"
#include "../app/DottedAddress.h"
#include "../app/HistoryFile.h"
#include "../app/Orbicast5App.h"
#include "../app/Orbicast5Dlg.h"
#include "../app/StoreReplace.h"
#include "../app/StoredValue.h"
#include <cstring>

typedef CStoreAt<CHistoryFile> CHistoryFileAt;

bool HistoryNewer(const stStoreTime& a, const stStoreTime& b) {
    // Without two valid times neither entry counts as newer, so an undated entry is never placed
    // ahead of another.
    return a.bValid && b.bValid && CompareStoreTimes(a.time, b.time) > 0;
}

void InsertHistoryByTime(std::vector<stHistoryRewriteEntry>& list, const stHistoryRewriteEntry& entry,
                         size_t limit) {
    // Stops at the first entry that is strictly older, so equal times keep the order in which they
    // were read. With times 9, 7 and 5 in the list, a new 7 goes in at index 2.
    size_t at = 0;
    while (at < list.size() && !HistoryNewer(entry.tmLastConnected, list[at].tmLastConnected)) ++at;
    // The new entry would fall beyond the limit, so the list stays as it is.
    if (at >= limit) return;
    list.insert(list.begin() + at, entry);
    if (list.size() > limit) list.resize(limit);
}

std::vector<stHistoryRewriteEntry> ReadHistoryList(const std::string& path,
                                                   const std::vector<std::string>& adapterKeys) {
    std::vector<stHistoryRewriteEntry> list;
    CHistoryFileAt history(path);
    for (const std::string& key : adapterKeys) {
        const char* k = key.c_str();
        for (int n : history.EntryNumbers(k, "HistoryCount")) {
            stHistoryRewriteEntry entry;
            history.ReadEntry(k, n, &entry);
            CopyBounded(entry.szProjectorMAC, sizeof(entry.szProjectorMAC), history.GetProjectorMAC(k, n));
            InsertHistoryByTime(list, entry);
        }
    }
    return list;
}

bool WriteHistoryList(const std::string& path, const std::vector<stHistoryRewriteEntry>& list,
                      const std::vector<std::string>& adapterKeys) {
    ::DeleteFileA(path.c_str());
    CHistoryFileAt file(path);
    file.WriteString("General", "Version", "2");
    size_t written = 0;
    for (const std::string& key : adapterKeys) {
        const char* k = key.c_str();
        // Numbering starts again for each adapter, while the list order is kept within it.
        int n = 0;
        for (const stHistoryRewriteEntry& e : list) {
            if (key != e.szAdapterKey) continue;
            ++n;
            file.SetSSID(k, n, e.szSSID);
            file.SetEncryption(k, n, e.nEncryption);
            file.SetEncryptionKey(k, n, e.szNetworkKey);
            file.SetMode(k, n, e.nNetworkMode);
            file.SetProjectorIP(k, n, FormatDottedAddress(e.dwProjectorIP).c_str());
            file.SetProjectorSubnet(k, n, FormatDottedAddress(e.dwProjectorMask).c_str());
            file.SetProjectorDHCP(k, n, e.nProjectorDHCP);
            file.SetProjectorName(k, n, e.szProjectorName);
            file.SetProjectorMAC(k, n, e.szProjectorMAC);
            file.SetPCIP(k, n, FormatDottedAddress(e.dwPCIP).c_str());
            file.SetPCSubnet(k, n, FormatDottedAddress(e.dwPCMask).c_str());
            file.SetAPMacAddress(k, n, e.szAPMacAddress);
            file.SetAuthPassword(k, n, e.szAuthPassword);
            file.SetLastConnected(k, n, StoredTimeValue(e.tmLastConnected).c_str());
        }
        // An adapter without entries gets no count, so reading it back must give 0 for the check
        // below to pass.
        if (n > 0) file.WriteInt(k, "HistoryCount", n);
        written += (size_t)n;
        // The count is written after its entries: read back, it vouches for them.
        if (file.ReadInt(k, "HistoryCount") != n) return false;
    }
    // An entry whose adapter key is not in adapterKeys is never written. The totals then differ,
    // say 4 written of 5, and the file is refused instead of losing that entry silently.
    return written == list.size() && file.ReadString("General", "Version", "") == "2";
}

bool ReplaceHistoryFile(const std::string& path, const std::vector<stHistoryRewriteEntry>& list,
                        const std::vector<std::string>& adapterKeys) {
    std::string fresh = FreshStorePath(path);
    if (WriteHistoryList(fresh, list, adapterKeys)) return ReplaceStoreFile(fresh, path);
    ::DeleteFileA(fresh.c_str());
    return false;
}

void COrbicast5Dlg::WriteHistoryFile() {
    if (m_bLogEnabled) WriteLog("Function : COrbicast5Dlg::WriteHistoryFile", 255, this);
    COrbicast5App* app = theOrbicastApp();
    if (!app || app->m_strHistoryPath.empty()) return;
    const std::string& path = app->m_strHistoryPath;
    int adapters = m_nAdapterCount < 32 ? m_nAdapterCount : 32;
    std::vector<std::string> keys;
    for (int a = 0; a < adapters; ++a) keys.push_back(m_AdapterInfo[a].szKey);

    std::vector<stHistoryRewriteEntry> list = ReadHistoryList(path, keys);

    if (m_nCurrentAdapter >= adapters) return;
    const stAdapterInfo& adapter = m_AdapterInfo[m_nCurrentAdapter];
    // An entry the file cannot hold is left out; the others stay as they are.
    if (adapter.bWireless && !CStoreFile::CanHold(m_strSSID)) {
        if (m_bLogEnabled) WriteLog("WriteHistoryFile : the network name cannot be stored", 2, this);
        return;
    }
    DWORD projector = 0, projectorMask = 0, pc = 0, pcMask = 0;
    ParseDottedAddress(m_strProjectorAddress, &projector);
    ParseDottedAddress(m_strProjectorSubnetMask, &projectorMask);
    ParseDottedAddress(m_strPCAddress, &pc);
    ParseDottedAddress(m_strPCSubnetMask, &pcMask);

    int match = -1;
    for (size_t i = 0; i < list.size() && match < 0; ++i) {
        const stHistoryData& e = list[i];
        if (std::strcmp(e.szAdapterKey, adapter.szKey) != 0 || e.dwProjectorIP != projector ||
            e.dwProjectorMask != projectorMask)
            continue;
        if (adapter.bWireless && (m_strSSID != e.szSSID || m_nEncryption != e.nEncryption ||
                                  m_strNetworkKey != e.szNetworkKey || m_nNetworkType != e.nNetworkMode))
            continue;
        match = (int)i;
    }

    // No part of the connection holds the projector's MAC text or DHCP flag:
    // the new entry carries them empty and 0.
    stHistoryRewriteEntry entry;
    std::memset(&entry, 0, sizeof(entry));
    if (adapter.bWireless) {
        CopyBounded(entry.szSSID, sizeof(entry.szSSID), m_strSSID);
        CopyBounded(entry.szAPMacAddress, sizeof(entry.szAPMacAddress), m_strBSSID);
        entry.nEncryption = m_nEncryption;
        CopyBounded(entry.szNetworkKey, sizeof(entry.szNetworkKey), m_strNetworkKey);
        entry.nNetworkMode = m_nNetworkType;
    }
    entry.dwProjectorIP = projector;
    entry.dwProjectorMask = projectorMask;
    entry.dwPCIP = pc;
    entry.dwPCMask = pcMask;
    CopyBounded(entry.szAuthPassword, sizeof(entry.szAuthPassword), m_strAuthPassword);
    CopyBounded(entry.szProjectorName, sizeof(entry.szProjectorName), m_strProjectorName);
    if (match >= 0) {
        int target = m_arrConnectTarget.Find(projector);
        if (target >= 0 && !m_arrConnectTarget[target].bNameReceived)
            CopyBounded(entry.szProjectorName, sizeof(entry.szProjectorName), list[match].szProjectorName);
    }
    ::GetLocalTime(&entry.tmLastConnected.time);
    entry.tmLastConnected.bValid = 1;
    CopyBounded(entry.szAdapterKey, sizeof(entry.szAdapterKey), adapter.szKey);

    if (match >= 0) list.erase(list.begin() + match);
    list.insert(list.begin(), entry);
    if (list.size() > 20) list.resize(20);

    // A new file beside the old one, then one replace: a crash in between
    // leaves the old history whole.
    if (!ReplaceHistoryFile(path, list, keys) && m_bLogEnabled)
        WriteLog("WriteHistoryFile : the history file could not be replaced", 2, this);
}
