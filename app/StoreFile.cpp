#include "StoreFile.h"
#include "IniFile.h"
#include "StoredValue.h"
#include <cstdio>
#include <algorithm>
#include <set>

std::string CStoreFile::ReadString(const char* section, const char* key, const char* defaultText) {
    // A value longer than 511 characters comes back cut to that length.
    char buf[512];
    DWORD n = ::GetPrivateProfileStringA(section, key, defaultText ? defaultText : "", buf, sizeof(buf),
                                         Path().c_str());
    return n == 0 ? std::string() : std::string(buf);
}

int CStoreFile::ReadInt(const char* section, const char* key) {
    return ParseIniInt(ReadString(section, key, "0").c_str());
}

void CStoreFile::WriteInt(const char* section, const char* key, int value) {
    char text[16];
    std::snprintf(text, sizeof(text), "%d", value);
    ::WritePrivateProfileStringA(section, key, text, Path().c_str());
}

// Null is written as an empty value, because the system call would take a null text as an order to
// delete the key.
void CStoreFile::WriteString(const char* section, const char* key, const char* text) {
    ::WritePrivateProfileStringA(section, key, text ? text : "", Path().c_str());
}

bool CStoreFile::HasKey(const char* section, const char* key) {
    // No value can hold a line break, so this default never comes back for a present key.
    return ReadString(section, key, "\n") != "\n";
}

bool CStoreFile::HasSection(const char* section) {
    char buf[4];
    // Four bytes are enough to tell whether there is any content. A section header with no entries
    // under it gives 0 and so counts as missing.
    return ::GetPrivateProfileSectionA(section, buf, sizeof(buf), Path().c_str()) > 0;
}

namespace {
// Section names are matched without regard to case.
std::string Lower(std::string text) {
    if (!text.empty()) ::CharLowerBuffA(&text[0], (DWORD)text.size());
    return text;
}
}  // namespace

std::vector<int> CStoreFile::EntryNumbers(const char* adapterKey, const char* countKey) {
    std::vector<int> numbers;
    int count = ReadInt(adapterKey, countKey);
    if (count > kMaxEntries) count = kMaxEntries;
    if (count <= 0) return numbers;
    // One read of the section names, then only the named sections are opened.
    std::set<std::string> names;
    for (const std::string& name : SectionNames()) names.insert(Lower(name));
    for (int n = 1; n <= count; ++n) {
        std::string section = EntrySection(adapterKey, n);
        if (names.count(Lower(section)) && HasSection(section.c_str())) numbers.push_back(n);
    }
    return numbers;
}

int CStoreFile::EntryCount(const char* adapterKey, const char* countKey) {
    return (int)EntryNumbers(adapterKey, countKey).size();
}

bool CStoreFile::HasEntry(const char* adapterKey, const char* countKey, int number) {
    std::vector<int> numbers = EntryNumbers(adapterKey, countKey);
    return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
}

int CStoreFile::NextEntryNumber(const char* adapterKey, const char* countKey) {
    std::vector<int> numbers = EntryNumbers(adapterKey, countKey);
    return numbers.empty() ? 1 : numbers.back() + 1;
}

void CStoreFile::DeleteSection(const char* section) {
    ::WritePrivateProfileStringA(section, nullptr, nullptr, Path().c_str());
}

std::vector<std::string> CStoreFile::SectionNames() {
    std::vector<char> buf(4096);
    for (;;) {
        DWORD n = ::GetPrivateProfileSectionNamesA(buf.data(), static_cast<DWORD>(buf.size()), Path().c_str());
        // A list that does not fit is reported as buffer size minus 2, so a smaller result means
        // it is complete. The buffer grows fourfold from 4096 up to 16 MB, where the loop gives up
        // growing.
        if (n + 2 < buf.size() || buf.size() >= (1u << 24)) break;
        buf.resize(buf.size() * 4);
    }
    std::vector<std::string> names;
    // The names lie one after another, each ended by a zero, and an empty name closes the list.
    for (const char* p = buf.data(); *p; p += names.back().size() + 1) names.emplace_back(p);
    return names;
}

bool CStoreFile::CanHold(const std::string& value) {
    for (unsigned char c : value)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}

std::string CStoreFile::EntrySection(const char* adapterKey, int number) {
    char name[300];
    // Numbers are padded to three digits: key "A" and number 7 give "A_007".
    std::snprintf(name, sizeof(name), "%s_%03d", adapterKey ? adapterKey : "", number);
    return name;
}

std::string CStoreFile::GetEntry(const char* adapterKey, int number, const char* key) {
    return ReadString(EntrySection(adapterKey, number).c_str(), key, "");
}

int CStoreFile::GetEntryInt(const char* adapterKey, int number, const char* key) {
    return ReadInt(EntrySection(adapterKey, number).c_str(), key);
}

std::string CStoreFile::GetEncodedEntry(const char* adapterKey, int number, const char* key) {
    return DecodeStoredValue(GetEntry(adapterKey, number, key));
}

void CStoreFile::SetEntry(const char* adapterKey, int number, const char* key, const char* text) {
    WriteString(EntrySection(adapterKey, number).c_str(), key, text);
}

void CStoreFile::SetEntryInt(const char* adapterKey, int number, const char* key, int value) {
    WriteInt(EntrySection(adapterKey, number).c_str(), key, value);
}

void CStoreFile::SetEncodedEntry(const char* adapterKey, int number, const char* key, const char* plain) {
    SetEntry(adapterKey, number, key, EncodeStoredValue(plain ? plain : "").c_str());
}
