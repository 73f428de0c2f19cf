#pragma once
#include "StoreFile.h"
#include "../wizard/ProfileData.h"
#include "../link/AdapterInfo.h"

// The profile file: saved connection profiles per adapter and the My
// Connection mark. Path: the application's m_strProfilePath.
class CProfileFile : public CStoreFile {
public:
    static std::string EncodeValue(const std::string& plain);
    static std::string DecodeValue(const std::string& stored);

    std::string GetVersion();
    std::string GetMyConnection();

    std::string GetProfileName(const char* key, int n);
    std::string GetProfileNameInSection(const char* section);
    void SetProfileName(const char* key, int n, const char* text);
    std::string GetSSID(const char* key, int n);
    std::string GetSSIDInSection(const char* section);
    void SetSSID(const char* key, int n, const char* text);
    int GetEncryption(const char* key, int n);
    void SetEncryption(const char* key, int n, int value);
    std::string GetEncryptionKey(const char* key, int n);
    std::string GetEncryptionKeyInSection(const char* section);
    void SetEncryptionKey(const char* key, int n, const char* plain);
    int GetMode(const char* key, int n);
    void SetMode(const char* key, int n, int value);
    std::string GetProjectorIP(const char* key, int n);
    std::string GetProjectorIPInSection(const char* section);
    void SetProjectorIP(const char* key, int n, const char* text);
    std::string GetProjectorSubnet(const char* key, int n);
    std::string GetProjectorSubnetInSection(const char* section);
    void SetProjectorSubnet(const char* key, int n, const char* text);
    std::string GetProjectorName(const char* key, int n);
    std::string GetProjectorMAC(const char* key, int n);
    int GetProjectorDHCP(const char* key, int n);
    std::string GetPCIP(const char* key, int n);
    std::string GetPCIPInSection(const char* section);
    void SetPCIP(const char* key, int n, const char* text);
    std::string GetPCSubnet(const char* key, int n);
    std::string GetPCSubnetInSection(const char* section);
    void SetPCSubnet(const char* key, int n, const char* text);
    std::string GetCreatedTime(const char* key, int n);
    void SetCreatedTime(const char* key, int n, const char* text);
    std::string GetAPMacAddress(const char* key, int n);
    std::string GetAPMacAddressInSection(const char* section);
    void SetAPMacAddress(const char* key, int n, const char* text);
    std::string GetAuthPassword(const char* key, int n);
    std::string GetAuthPasswordInSection(const char* section);
    void SetAuthPassword(const char* key, int n, const char* plain);

    // Profile n of an adapter as a record; every text field cut to its width.
    void ReadProfile(const char* key, int n, stProfileData* profile);
    // Every profile of an adapter, in section order.
    std::vector<stProfileData> ReadAdapterProfiles(const char* key);
    // The profiles of the table's adapters, in table order, at most max.
    std::vector<stProfileData> ReadTableProfiles(const stAdapterInfo* table, int count, size_t max);
    // Writes a record's keys into section (key, n); PJT_NAME, PJT_MAC and
    // PJT_DHCP are left as they are. createdTime is the 14-digit text.
    void WriteProfile(const char* key, int n, const stProfileData& profile, const char* createdTime);

protected:
    std::string Path() const override;
};
