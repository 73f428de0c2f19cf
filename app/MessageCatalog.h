#pragma once
#include "../framework/WinHeaders.h"
#include <string>
#include <type_traits>

// Numbered texts from the catalog libraries OC_mcdll.dll / OC_mcschn.dll.
int LoadMessageCatalog();
void FreeMessageCatalog();
HMODULE MessageCatalogModule();

// The lookup with its inputs made explicit: catalog module, system default
// language, and whether the GETENG / GETSCH markers are present. args holds
// count insert values (%1 ...); inserts past count read as empty texts.
void LookupCatalogText(HMODULE catalog, LANGID systemLanguage, bool getEng, bool getSch, UINT group, UINT number,
                       UINT size, char* buffer, const DWORD_PTR* args, size_t count);

void GetMessageTextV(UINT group, UINT number, UINT size, char* buffer, const DWORD_PTR* args, size_t count);

namespace catalog_detail {
inline DWORD_PTR InsertValue(const char* s) { return reinterpret_cast<DWORD_PTR>(s); }
inline DWORD_PTR InsertValue(char* s) { return reinterpret_cast<DWORD_PTR>(s); }
inline DWORD_PTR InsertValue(const std::string& s) { return reinterpret_cast<DWORD_PTR>(s.c_str()); }
template <class T, class = std::enable_if_t<std::is_integral<T>::value || std::is_enum<T>::value>>
inline DWORD_PTR InsertValue(T v) { return static_cast<DWORD_PTR>(v); }
}  // namespace catalog_detail

// Looks up catalog text (group, number) into buffer (size bytes, always
// NUL-terminated). Further arguments are the text's inserts.
template <class... Args>
void GetMessageText(UINT group, UINT number, UINT size, char* buffer, const Args&... inserts) {
    const DWORD_PTR args[sizeof...(Args) + 1] = {catalog_detail::InsertValue(inserts)..., 0};
    GetMessageTextV(group, number, size, buffer, args, sizeof...(Args));
}

// Catalog text as a string (256-byte lookup, as most callers use).
template <class... Args>
std::string MessageText(UINT group, UINT number, const Args&... inserts) {
    char buf[256];
    GetMessageText(group, number, sizeof(buf), buf, inserts...);
    return buf;
}

// Replaces "number;placeholder" item texts of a menu and its submenus.
void LocaliseMenu(UINT group, HMENU menu);
