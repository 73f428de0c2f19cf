/*
 * Gives typed access to the fields of history entries, each addressed by a key and an entry number
 * n. The getters and setters hold no data: they pass key, n and a fixed field name to the helpers
 * inherited from CStoreFile, which differ for text, numbers and encoded text. ReadEntry gathers
 * one entry into an stHistoryData record. The field names are the file format, so renaming one
 * would leave existing entries unread.
 */
#include "HistoryFile.h"
#include "Orbicast5App.h"
#include "StoreRecord.h"

std::string CHistoryFile::Path() const {
    // The path is looked up on each call, so a change of m_strHistoryPath takes effect at once.
    // With no application object the result is an empty string.
    COrbicast5App* app = theOrbicastApp();
    return app ? app->m_strHistoryPath : std::string();
}

std::string CHistoryFile::GetVersion() { return ReadString("General", "Version", ""); }

std::string CHistoryFile::GetSSID(const char* key, int n) { return GetEntry(key, n, "SSID"); }
void CHistoryFile::SetSSID(const char* key, int n, const char* text) { SetEntry(key, n, "SSID", text); }
int CHistoryFile::GetEncryption(const char* key, int n) { return GetEntryInt(key, n, "Encryption"); }
void CHistoryFile::SetEncryption(const char* key, int n, int value) { SetEntryInt(key, n, "Encryption", value); }
// The key goes through the encoded helpers in both directions. Getter and setter have to stay a
// pair: moving one of them to GetEntry or SetEntry would make it disagree with the other about the
// stored form.
std::string CHistoryFile::GetEncryptionKey(const char* key, int n) { return GetEncodedEntry(key, n, "EncryptionKey"); }
void CHistoryFile::SetEncryptionKey(const char* key, int n, const char* plain) {
    SetEncodedEntry(key, n, "EncryptionKey", plain);
}
int CHistoryFile::GetMode(const char* key, int n) { return GetEntryInt(key, n, "Mode"); }
void CHistoryFile::SetMode(const char* key, int n, int value) { SetEntryInt(key, n, "Mode", value); }
std::string CHistoryFile::GetProjectorIP(const char* key, int n) { return GetEntry(key, n, "PJT_IP"); }
void CHistoryFile::SetProjectorIP(const char* key, int n, const char* text) { SetEntry(key, n, "PJT_IP", text); }
std::string CHistoryFile::GetProjectorSubnet(const char* key, int n) { return GetEntry(key, n, "PJT_SUBNET"); }
void CHistoryFile::SetProjectorSubnet(const char* key, int n, const char* text) {
    SetEntry(key, n, "PJT_SUBNET", text);
}
std::string CHistoryFile::GetProjectorName(const char* key, int n) { return GetEntry(key, n, "PJT_NAME"); }
void CHistoryFile::SetProjectorName(const char* key, int n, const char* text) { SetEntry(key, n, "PJT_NAME", text); }
std::string CHistoryFile::GetProjectorMAC(const char* key, int n) { return GetEntry(key, n, "PJT_MAC"); }
void CHistoryFile::SetProjectorMAC(const char* key, int n, const char* text) { SetEntry(key, n, "PJT_MAC", text); }
int CHistoryFile::GetProjectorDHCP(const char* key, int n) { return GetEntryInt(key, n, "PJT_DHCP"); }
void CHistoryFile::SetProjectorDHCP(const char* key, int n, int value) { SetEntryInt(key, n, "PJT_DHCP", value); }
std::string CHistoryFile::GetPCIP(const char* key, int n) { return GetEntry(key, n, "PC_IP"); }
void CHistoryFile::SetPCIP(const char* key, int n, const char* text) { SetEntry(key, n, "PC_IP", text); }
std::string CHistoryFile::GetPCSubnet(const char* key, int n) { return GetEntry(key, n, "PC_SUBNET"); }
void CHistoryFile::SetPCSubnet(const char* key, int n, const char* text) { SetEntry(key, n, "PC_SUBNET", text); }
std::string CHistoryFile::GetLastConnected(const char* key, int n) { return GetEntry(key, n, "LastConnected"); }
void CHistoryFile::SetLastConnected(const char* key, int n, const char* text) {
    SetEntry(key, n, "LastConnected", text);
}
std::string CHistoryFile::GetAPMacAddress(const char* key, int n) { return GetEntry(key, n, "APMacAddress"); }
void CHistoryFile::SetAPMacAddress(const char* key, int n, const char* text) {
    SetEntry(key, n, "APMacAddress", text);
}
// Encoded in the same way as EncryptionKey, so the same pairing applies.
std::string CHistoryFile::GetAuthPassword(const char* key, int n) { return GetEncodedEntry(key, n, "AuthPassword"); }
void CHistoryFile::SetAuthPassword(const char* key, int n, const char* plain) {
    SetEncodedEntry(key, n, "AuthPassword", plain);
}

// The caller supplies the record, which must not be null because it is written to without a check.
void CHistoryFile::ReadEntry(const char* key, int n, stHistoryData* entry) {
    ReadStoreRecord(*this, key, n, entry);
    // LastConnected is kept as text in the file, so it is parsed into a time here. This and the
    // entry number are set after ReadStoreRecord, so these values are the ones that remain.
    entry->tmLastConnected = ParseStoreTime(GetLastConnected(key, n));
    entry->nEntryNumber = n;
}
