#include "ProfileFile.h"
#include "Orbicast5App.h"
#include "StoreRecord.h"
#include "StoredValue.h"
#include "DottedAddress.h"

// Asks the application object on each call, so a changed m_strProfilePath shows at the next one.
// Without an application the path is empty.
std::string CProfileFile::Path() const {
    COrbicast5App* app = theOrbicastApp();
    return app ? app->m_strProfilePath : std::string();
}

std::string CProfileFile::EncodeValue(const std::string& plain) { return EncodeStoredValue(plain); }
std::string CProfileFile::DecodeValue(const std::string& stored) { return DecodeStoredValue(stored); }

// "1" is the fallback for a file that has no Version entry.
std::string CProfileFile::GetVersion() { return ReadString("General", "Version", "1"); }
std::string CProfileFile::GetMyConnection() { return ReadString("General", "MyConnection", ""); }

// The field name is the only link between a getter, its InSection form and its setter. Change it
// in one of them and values already written are no longer found by the others.
std::string CProfileFile::GetProfileName(const char* key, int n) { return GetEntry(key, n, "ProfileName"); }
std::string CProfileFile::GetProfileNameInSection(const char* section) {
    return ReadString(section, "ProfileName", "");
}
void CProfileFile::SetProfileName(const char* key, int n, const char* text) { SetEntry(key, n, "ProfileName", text); }
std::string CProfileFile::GetSSID(const char* key, int n) { return GetEntry(key, n, "SSID"); }
std::string CProfileFile::GetSSIDInSection(const char* section) { return ReadString(section, "SSID", ""); }
void CProfileFile::SetSSID(const char* key, int n, const char* text) { SetEntry(key, n, "SSID", text); }
int CProfileFile::GetEncryption(const char* key, int n) { return GetEntryInt(key, n, "Encryption"); }
void CProfileFile::SetEncryption(const char* key, int n, int value) { SetEntryInt(key, n, "Encryption", value); }
std::string CProfileFile::GetEncryptionKey(const char* key, int n) { return GetEncodedEntry(key, n, "EncryptionKey"); }
std::string CProfileFile::GetEncryptionKeyInSection(const char* section) {
    // ReadString gives the text as stored, so the section form has to decode it here; the numbered
    // form leaves that to GetEncodedEntry.
    return DecodeValue(ReadString(section, "EncryptionKey", ""));
}
// Takes the plain key. Encoding it beforehand would store it encoded twice, and one read would
// undo only one layer.
void CProfileFile::SetEncryptionKey(const char* key, int n, const char* plain) {
    SetEncodedEntry(key, n, "EncryptionKey", plain);
}
int CProfileFile::GetMode(const char* key, int n) { return GetEntryInt(key, n, "Mode"); }
void CProfileFile::SetMode(const char* key, int n, int value) { SetEntryInt(key, n, "Mode", value); }
std::string CProfileFile::GetProjectorIP(const char* key, int n) { return GetEntry(key, n, "PJT_IP"); }
std::string CProfileFile::GetProjectorIPInSection(const char* section) { return ReadString(section, "PJT_IP", ""); }
void CProfileFile::SetProjectorIP(const char* key, int n, const char* text) { SetEntry(key, n, "PJT_IP", text); }
std::string CProfileFile::GetProjectorSubnet(const char* key, int n) { return GetEntry(key, n, "PJT_SUBNET"); }
std::string CProfileFile::GetProjectorSubnetInSection(const char* section) {
    return ReadString(section, "PJT_SUBNET", "");
}
void CProfileFile::SetProjectorSubnet(const char* key, int n, const char* text) {
    SetEntry(key, n, "PJT_SUBNET", text);
}
std::string CProfileFile::GetProjectorName(const char* key, int n) { return GetEntry(key, n, "PJT_NAME"); }
std::string CProfileFile::GetProjectorMAC(const char* key, int n) { return GetEntry(key, n, "PJT_MAC"); }
int CProfileFile::GetProjectorDHCP(const char* key, int n) { return GetEntryInt(key, n, "PJT_DHCP"); }
std::string CProfileFile::GetPCIP(const char* key, int n) { return GetEntry(key, n, "PC_IP"); }
std::string CProfileFile::GetPCIPInSection(const char* section) { return ReadString(section, "PC_IP", ""); }
void CProfileFile::SetPCIP(const char* key, int n, const char* text) { SetEntry(key, n, "PC_IP", text); }
std::string CProfileFile::GetPCSubnet(const char* key, int n) { return GetEntry(key, n, "PC_SUBNET"); }
std::string CProfileFile::GetPCSubnetInSection(const char* section) { return ReadString(section, "PC_SUBNET", ""); }
void CProfileFile::SetPCSubnet(const char* key, int n, const char* text) { SetEntry(key, n, "PC_SUBNET", text); }
std::string CProfileFile::GetCreatedTime(const char* key, int n) { return GetEntry(key, n, "CreatedTime"); }
void CProfileFile::SetCreatedTime(const char* key, int n, const char* text) { SetEntry(key, n, "CreatedTime", text); }
std::string CProfileFile::GetAPMacAddress(const char* key, int n) { return GetEntry(key, n, "APMacAddress"); }
std::string CProfileFile::GetAPMacAddressInSection(const char* section) {
    return ReadString(section, "APMacAddress", "");
}
void CProfileFile::SetAPMacAddress(const char* key, int n, const char* text) {
    SetEntry(key, n, "APMacAddress", text);
}
std::string CProfileFile::GetAuthPassword(const char* key, int n) { return GetEncodedEntry(key, n, "AuthPassword"); }
std::string CProfileFile::GetAuthPasswordInSection(const char* section) {
    // Decoded here for the same reason as the encryption key.
    return DecodeValue(ReadString(section, "AuthPassword", ""));
}
void CProfileFile::SetAuthPassword(const char* key, int n, const char* plain) {
    SetEncodedEntry(key, n, "AuthPassword", plain);
}

// ReadStoreRecord runs first, and the name, creation time and number are set after it, so these
// three win over whatever it put there.
void CProfileFile::ReadProfile(const char* key, int n, stProfileData* p) {
    ReadStoreRecord(*this, key, n, p);
    CopyBounded(p->szProfileName, sizeof(p->szProfileName), GetProfileName(key, n));
    p->tmCreated = ParseStoreTime(GetCreatedTime(key, n));
    // Keeps the number within the adapter key, so a caller can address the same entry again once
    // the record sits in a list.
    p->nProfileNumber = n;
}

std::vector<stProfileData> CProfileFile::ReadAdapterProfiles(const char* key) {
    std::vector<stProfileData> profiles;
    for (int n : EntryNumbers(key, "ProfileCount")) {
        profiles.emplace_back();
        ReadProfile(key, n, &profiles.back());
    }
    return profiles;
}

std::vector<stProfileData> CProfileFile::ReadTableProfiles(const stAdapterInfo* table, int count, size_t max) {
    std::vector<stProfileData> profiles;
    for (int a = 0; a < count && a < 32 && profiles.size() < max; ++a) {
        const char* key = table[a].szKey;
        for (int n : EntryNumbers(key, "ProfileCount")) {
            if (profiles.size() >= max) break;
            profiles.emplace_back();
            ReadProfile(key, n, &profiles.back());
        }
    }
    return profiles;
}

// The creation time comes from the text argument, and p.tmCreated is not used. ProfileCount is not
// set here: a caller that adds a profile has to raise it too, or the bulk readers stop before the
// new number. The projector's name, MAC and DHCP entries are not written either.
void CProfileFile::WriteProfile(const char* key, int n, const stProfileData& p, const char* createdTime) {
    SetProfileName(key, n, p.szProfileName);
    SetSSID(key, n, p.szSSID);
    SetEncryption(key, n, p.nEncryption);
    // The record holds the key in plain form; the setter encodes it.
    SetEncryptionKey(key, n, p.szNetworkKey);
    SetMode(key, n, p.nNetworkMode);
    // Addresses are numbers in the record and dotted text in the file. Each temporary string lives
    // until its statement ends, so the pointer stays valid during the call.
    SetProjectorIP(key, n, FormatDottedAddress(p.dwProjectorIP).c_str());
    SetProjectorSubnet(key, n, FormatDottedAddress(p.dwProjectorMask).c_str());
    SetPCIP(key, n, FormatDottedAddress(p.dwPCIP).c_str());
    SetPCSubnet(key, n, FormatDottedAddress(p.dwPCMask).c_str());
    SetAPMacAddress(key, n, p.szAPMacAddress);
    SetAuthPassword(key, n, p.szAuthPassword);
    SetCreatedTime(key, n, createdTime);
}
