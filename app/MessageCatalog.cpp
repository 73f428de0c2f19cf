#include "MessageCatalog.h"
#include "../framework/WinApp.h"
#include <cstdio>
#include <cstring>

namespace {
HMODULE g_catalog = nullptr;
constexpr LANGID kEnglishUS = 0x409;
constexpr LANGID kChinesePRC = 0x804;
// FormatMessage accepts inserts up to %99: give it that many, so a text with
// more inserts than the caller passed never reads past the arguments.
constexpr size_t kMaxInserts = 99;
const char kEmpty[] = "";
const char kNoCatalog[] = "No Message Catalog";

bool FileExists(const char* name) { return ::GetFileAttributesA(name) != INVALID_FILE_ATTRIBUTES; }

// Always ends the text with a NUL when there is room for one: a size of 5 takes four characters. A
// null or zero-sized buffer is left alone.
void CopyBounded(char* buffer, UINT size, const char* text, size_t length) {
    if (!buffer || size == 0) return;
    size_t n = length < size - 1 ? length : size - 1;
    std::memcpy(buffer, text, n);
    buffer[n] = '\0';
}

// Returns a buffer the caller must release with LocalFree, or null if nothing was found.
// FORMAT_MESSAGE_ARGUMENT_ARRAY makes the system read args as a plain array, despite the va_list
// cast.
char* Format(HMODULE catalog, DWORD id, LANGID language, DWORD_PTR* args) {
    char* text = nullptr;
    DWORD n = ::FormatMessageA(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_ALLOCATE_BUFFER |
                                   FORMAT_MESSAGE_ARGUMENT_ARRAY,
                               catalog, id, language, reinterpret_cast<char*>(&text), 0,
                               reinterpret_cast<va_list*>(args));
    if (n == 0) {
        if (text) ::LocalFree(text);
        return nullptr;
    }
    return text;
}
}  // namespace

int LoadMessageCatalog() {
    bool chinese = ::GetSystemDefaultLangID() == kChinesePRC || FileExists("GETSCH");
    g_catalog = AfxLoadLibrary(chinese ? "OC_mcschn.dll" : "OC_mcdll.dll", LOAD_LIBRARY_AS_DATAFILE);
    return chinese ? 1 : 0;
}

void FreeMessageCatalog() {
    if (g_catalog) ::FreeLibrary(g_catalog);
    g_catalog = nullptr;
}

HMODULE MessageCatalogModule() { return g_catalog; }

void LookupCatalogText(HMODULE catalog, LANGID systemLanguage, bool getEng, bool getSch, UINT group, UINT number,
                       UINT size, char* buffer, const DWORD_PTR* args, size_t count) {
    DWORD_PTR inserts[kMaxInserts];
    for (size_t i = 0; i < kMaxInserts; ++i)
        inserts[i] = i < count ? args[i] : reinterpret_cast<DWORD_PTR>(kEmpty);
    // The group fills the high word and the number the low word: group 1, number 214 gives
    // 0x010100D6. A number above 0xFFFF would spill into the group.
    const DWORD id = ((group + 0x100) << 16) | number;
    char* text = nullptr;
    if (catalog) {
        text = Format(catalog, id, getEng ? kEnglishUS : systemLanguage, inserts);
        // getSch takes precedence over getEng; the first result is freed before it is replaced.
        if (getSch) {
            if (text) ::LocalFree(text);
            text = Format(catalog, id, kEnglishUS, inserts);
        }
        if (!text) text = Format(catalog, id, kEnglishUS, inserts);
    }
    if (!text) {
        CopyBounded(buffer, size, kNoCatalog, sizeof(kNoCatalog) - 1);
        return;
    }
    size_t length = std::strlen(text);
    length = length >= 2 ? length - 2 : 0;  // the CR LF every catalog text ends with
    CopyBounded(buffer, size, text, length);
    ::LocalFree(text);
}

void GetMessageTextV(UINT group, UINT number, UINT size, char* buffer, const DWORD_PTR* args, size_t count) {
    LookupCatalogText(g_catalog, ::GetSystemDefaultLangID(), FileExists("GETENG"), FileExists("GETSCH"), group,
                      number, size, buffer, args, count);
}

void LocaliseMenu(UINT group, HMENU menu) {
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        char text[1024] = {0};
        ::GetMenuStringA(menu, (UINT)i, text, sizeof(text), MF_BYPOSITION);
        int number = 0;
        char rest[1024];
        HMENU sub = ::GetSubMenu(menu, i);
        // An item is translated only if it reads as a number, a semicolon and some text, such as
        // "12;File"; the number picks the new text and the rest is dropped. Other items keep their
        // text, but their submenus are still visited.
        if (std::sscanf(text, "%d;%1023s", &number, rest) == 2) {
            char local[1024];
            GetMessageText(group, (UINT)number, sizeof(local), local);
            UINT state = ::GetMenuState(menu, (UINT)i, MF_BYPOSITION);
            // For an item with a submenu, GetMenuState also packs the item count into its high
            // byte, so just these three state flags are kept.
            UINT flags = MF_BYPOSITION | MF_STRING | (state & (MF_GRAYED | MF_DISABLED | MF_CHECKED));
            UINT_PTR item = sub ? reinterpret_cast<UINT_PTR>(sub) : ::GetMenuItemID(menu, i);
            if (sub) flags |= MF_POPUP;
            ::ModifyMenuA(menu, (UINT)i, flags, item, local);
        }
        if (sub) LocaliseMenu(group, sub);
    }
}
