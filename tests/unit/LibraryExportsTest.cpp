/*
 * Compares the export tables of two DLLs with exact lists of names and ordinals, and limits the
 * DLLs they may import from. ExpectLibrary loads a library, lets Exports and Imports walk the PE
 * headers of the mapped image, and frees it again. A separate test checks the flags of one named
 * section. The header types are the 32-bit ones, so the DLLs and the test program that loads them
 * have to be 32-bit.
 */
#include "TestSupport.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>

namespace {
typedef std::map<std::string, WORD> ExportTable;  // name -> ordinal

// Valid only for an image mapped by the loader, where an RVA is the distance from the module
// handle, and only until FreeLibrary.
template <class T>
const T* At(HMODULE module, DWORD rva) {
    return reinterpret_cast<const T*>(reinterpret_cast<const BYTE*>(module) + rva);
}

const IMAGE_NT_HEADERS32* Headers(HMODULE module) {
    const IMAGE_DOS_HEADER* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(module);
    return At<IMAGE_NT_HEADERS32>(module, dos->e_lfanew);
}

ExportTable Exports(HMODULE module) {
    ExportTable table;
    const IMAGE_DATA_DIRECTORY& dir = Headers(module)->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    // A zero address means there is no export directory; the empty table then fails the comparison
    // in ExpectLibrary.
    if (!dir.VirtualAddress) return table;
    const IMAGE_EXPORT_DIRECTORY* exp = At<IMAGE_EXPORT_DIRECTORY>(module, dir.VirtualAddress);
    const DWORD* names = At<DWORD>(module, exp->AddressOfNames);
    const WORD* ordinals = At<WORD>(module, exp->AddressOfNameOrdinals);
    // The ordinal table holds indexes into the function table, and adding Base gives the public
    // number: with a Base of 1, index 0 is ordinal 1.
    for (DWORD i = 0; i < exp->NumberOfNames; ++i)
        table[At<char>(module, names[i])] = (WORD)(ordinals[i] + exp->Base);
    // NumberOfFunctions covers the whole ordinal range, so a gap in the numbering fails here as
    // well as a function without a name.
    EXPECT_EQ(exp->NumberOfNames, exp->NumberOfFunctions) << "no export by ordinal only";
    return table;
}

std::set<std::string> Imports(HMODULE module) {
    std::set<std::string> dlls;
    const IMAGE_DATA_DIRECTORY& dir = Headers(module)->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (!dir.VirtualAddress) return dlls;
    // The descriptor array has no count; an entry with a zero Name ends it.
    for (const IMAGE_IMPORT_DESCRIPTOR* d = At<IMAGE_IMPORT_DESCRIPTOR>(module, dir.VirtualAddress); d->Name; ++d) {
        std::string name = At<char>(module, d->Name);
        // Import tables spell DLL names in varying case, so they are lowered to match the list.
        // The unsigned char parameter matters because tolower is undefined for negative values.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return (char)std::tolower(c); });
        dlls.insert(name);
    }
    return dlls;
}

void ExpectLibrary(const char* file, const ExportTable& expected) {
    HMODULE module = ::LoadLibraryA((ProgramFolder() + file).c_str());
    // ASSERT leaves this function but not the calling test. Nothing has to be freed here, as the
    // load failed.
    ASSERT_NE(nullptr, module) << file;
    EXPECT_EQ(expected, Exports(module)) << file;
    // A DLL that came to need something else, such as a compiler's runtime library, fails below
    // with the name in the message.
    const std::set<std::string> system = {"kernel32.dll", "user32.dll", "advapi32.dll", "msvcrt.dll",
                                          "setupapi.dll", "iphlpapi.dll", "ws2_32.dll",  "ole32.dll",
                                          "oleaut32.dll"};
    for (const std::string& dll : Imports(module)) EXPECT_EQ(1u, system.count(dll)) << file << " imports " << dll;
    ::FreeLibrary(module);
}
}  // namespace

TEST(LibraryExports, NwAdapterHasExactlyItsTable) {
    // A caller can bind by number alone, so the whole map is compared: a missing, extra or
    // renumbered export fails.
    ExpectLibrary("OC_NwAdapter.dll", {{"OC_GetFirstAdapterRegistryInfo", 1},
                                       {"OC_GetNextAdapterRegistryInfo", 2},
                                       {"OC_IsAdapterExist", 3},
                                       {"OC_IsAdapterWireless", 4},
                                       {"OC_IsAdapterEnable", 5},
                                       {"OC_GetAdapterConnectionName", 6},
                                       {"OC_EnableAdapter", 7},
                                       {"OC_DisableAdapter", 8},
                                       {"OC_GetAdapterStatus", 9},
                                       {"OC_GetNetworkSettings", 10}});
}

TEST(LibraryExports, FirewallHasExactlyItsTable) {
    ExpectLibrary("OC_Firewall.dll", {{"OC_WindowsFirewallIsOn", 1},
                                      {"OC_WindowsFirewallAddApp", 2},
                                      {"OC_WindowsFirewallDeleteApp", 3},
                                      {"OC_WindowsFirewallAppIsEnabled", 4}});
}

// The enumeration index lives in a section of its own that is not shared.
TEST(LibraryExports, NwAdapterIndexSectionIsNotShared) {
    HMODULE module = ::LoadLibraryA((ProgramFolder() + "OC_NwAdapter.dll").c_str());
    ASSERT_NE(nullptr, module);
    const IMAGE_NT_HEADERS32* nt = Headers(module);
    // The section headers follow the optional header directly, and s moves along with i.
    const IMAGE_SECTION_HEADER* s = IMAGE_FIRST_SECTION(nt);
    bool found = false;
    for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++s) {
        // A section name is an 8-byte field with no terminator when full. ".shareda" fills it
        // exactly, so the length has to be bounded.
        if (std::string(reinterpret_cast<const char*>(s->Name), strnlen((const char*)s->Name, 8)) != ".shareda") continue;
        found = true;
        // Without the shared flag each process gets its own copy of the section, so an enumeration
        // in one cannot move the index of another. It must still be writable, because the index
        // changes.
        EXPECT_EQ(0u, s->Characteristics & IMAGE_SCN_MEM_SHARED);
        EXPECT_NE(0u, s->Characteristics & IMAGE_SCN_MEM_WRITE);
    }
    // Without this check the test would pass if the section were renamed or dropped, since the
    // loop would then check nothing.
    EXPECT_TRUE(found);
    ::FreeLibrary(module);
}
