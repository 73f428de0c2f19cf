#pragma once
#include "../framework/Afx.h"
#include <string>
#include <vector>

// A store kept in an INI-format file through the private-profile functions,
// with no cache: the path is asked for again at every call.
class CStoreFile : public CCmdTarget {
public:
    int ReadInt(const char* section, const char* key);
    std::string ReadString(const char* section, const char* key, const char* defaultText);
    void WriteInt(const char* section, const char* key, int value);
    void WriteString(const char* section, const char* key, const char* text);
    bool HasKey(const char* section, const char* key);
    bool HasSection(const char* section);
    void DeleteSection(const char* section);
    // Every section of the file, in file order.
    std::vector<std::string> SectionNames();

    // The numbers of an adapter's entries that can be read: 1 to its count key,
    // never past kMaxEntries, passing over sections that are missing or empty.
    std::vector<int> EntryNumbers(const char* adapterKey, const char* countKey);
    // How many of them there are.
    int EntryCount(const char* adapterKey, const char* countKey);
    // Whether entry number is among them.
    bool HasEntry(const char* adapterKey, const char* countKey, int number);
    // The number an appended entry takes: one past the last that can be read.
    int NextEntryNumber(const char* adapterKey, const char* countKey);
    static const int kMaxEntries = 999;

    // The file's path, as every call asks for it.
    std::string FilePath() const { return Path(); }

    // Whether a value can stand on its line as it is: no line break or other
    // control character, which would end the line or start one of its own.
    static bool CanHold(const std::string& value);

    // "%s_%03d": the section of entry n of an adapter.
    static std::string EntrySection(const char* adapterKey, int number);

protected:
    virtual std::string Path() const = 0;

    std::string GetEntry(const char* adapterKey, int number, const char* key);
    int GetEntryInt(const char* adapterKey, int number, const char* key);
    std::string GetEncodedEntry(const char* adapterKey, int number, const char* key);
    void SetEntry(const char* adapterKey, int number, const char* key, const char* text);
    void SetEntryInt(const char* adapterKey, int number, const char* key, int value);
    void SetEncodedEntry(const char* adapterKey, int number, const char* key, const char* plain);
};
