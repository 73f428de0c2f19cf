/*
 * Declares the store of past connections as a set of field accessors on top of CStoreFile. The
 * base class does the reading and writing, and this class adds the field names and, through Path,
 * the file to work on. Callers name an entry by adapter key and number, and use either single
 * accessors or ReadEntry for the whole record.
 */
#pragma once
#include "StoreFile.h"
#include "../wizard/HistoryData.h"

// The history file: successful connections per adapter. Path: the
// application's m_strHistoryPath.
class CHistoryFile : public CStoreFile {
public:
    // Belongs to the file as a whole, hence no key or entry number.
    std::string GetVersion();

    std::string GetSSID(const char* key, int n);
    void SetSSID(const char* key, int n, const char* text);
    int GetEncryption(const char* key, int n);
    void SetEncryption(const char* key, int n, int value);
    // Getter and setter go through the encoded form; callers do not encode the text themselves.
    std::string GetEncryptionKey(const char* key, int n);
    void SetEncryptionKey(const char* key, int n, const char* plain);
    int GetMode(const char* key, int n);
    void SetMode(const char* key, int n, int value);
    std::string GetProjectorIP(const char* key, int n);
    void SetProjectorIP(const char* key, int n, const char* text);
    std::string GetProjectorSubnet(const char* key, int n);
    void SetProjectorSubnet(const char* key, int n, const char* text);
    std::string GetProjectorName(const char* key, int n);
    void SetProjectorName(const char* key, int n, const char* text);
    std::string GetProjectorMAC(const char* key, int n);
    void SetProjectorMAC(const char* key, int n, const char* text);
    int GetProjectorDHCP(const char* key, int n);
    void SetProjectorDHCP(const char* key, int n, int value);
    std::string GetPCIP(const char* key, int n);
    void SetPCIP(const char* key, int n, const char* text);
    std::string GetPCSubnet(const char* key, int n);
    void SetPCSubnet(const char* key, int n, const char* text);
    std::string GetLastConnected(const char* key, int n);
    void SetLastConnected(const char* key, int n, const char* text);
    std::string GetAPMacAddress(const char* key, int n);
    void SetAPMacAddress(const char* key, int n, const char* text);
    // Handled in encoded form, like the encryption key.
    std::string GetAuthPassword(const char* key, int n);
    void SetAuthPassword(const char* key, int n, const char* plain);

    // Entry n of an adapter as a record; every text field cut to its width.
    void ReadEntry(const char* key, int n, stHistoryData* entry);

protected:
    // Overrides the base class hook that tells which file to use.
    std::string Path() const override;
};
