/*
 * Loads the helper DLLs from the program folder and checks what a caller can observe: export names
 * and ordinals, and display figures that must agree with GDI and USER32. The export test walks the
 * loaded PE image itself, because GetProcAddress can confirm a known name but cannot reveal an
 * extra one. The last test needs no DLL and checks how two hook coordinates are packed into one
 * LPARAM.
 */
#include "TestSupport.h"
#include <gtest/gtest.h>
#include <vector>

namespace {
// Names of the export table, in table order.
std::vector<std::string> ExportNames(HMODULE module) {
    std::vector<std::string> names;
    // A module handle is the address where the image is mapped, so adding an RVA to it gives a
    // usable pointer.
    BYTE* base = reinterpret_cast<BYTE*>(module);
    IMAGE_NT_HEADERS* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    IMAGE_EXPORT_DIRECTORY* exp = reinterpret_cast<IMAGE_EXPORT_DIRECTORY*>(base + dir.VirtualAddress);
    DWORD* nameRvas = reinterpret_cast<DWORD*>(base + exp->AddressOfNames);
    for (DWORD i = 0; i < exp->NumberOfNames; ++i) names.push_back(reinterpret_cast<char*>(base + nameRvas[i]));
    return names;
}
}  // namespace

TEST(HelperLibraries, DisplayAndHookExportExactlyTheirNamesAndOrdinals) {
    struct Lib {
        const char* file;
        std::vector<std::string> names;  // ordinal = index + 1
    } libs[] = {
        {"OC_Display.dll", {"OC_GetDisplayWidth", "OC_GetDisplayHeight", "OC_GetDisplayBit", "OC_ChangeDisplayMode"}},
        {"OC_Hook.dll", {"OC_SetHook", "OC_FreeHook"}},
    };
    for (const Lib& lib : libs) {
        HMODULE m = ::LoadLibraryA((ProgramFolder() + lib.file).c_str());
        ASSERT_NE(nullptr, m) << lib.file;
        std::vector<std::string> names = ExportNames(m);
        // An equal count, together with a successful lookup of each expected name below, rules out
        // further names.
        EXPECT_EQ(lib.names.size(), names.size()) << lib.file;
        for (size_t i = 0; i < lib.names.size(); ++i) {
            FARPROC byName = ::GetProcAddress(m, lib.names[i].c_str());
            EXPECT_NE(nullptr, byName) << lib.names[i];
            // Index 0 is ordinal 1, so OC_FreeHook at index 1 must also be found as number 2.
            EXPECT_EQ(byName, ::GetProcAddress(m, MAKEINTRESOURCEA(i + 1))) << lib.names[i];
        }
        ::FreeLibrary(m);
    }
}

TEST(HelperLibraries, DisplayAnswersAndRefusesAnUnknownMode) {
    HMODULE m = ::LoadLibraryA((ProgramFolder() + "OC_Display.dll").c_str());
    ASSERT_NE(nullptr, m);
    typedef int (*GetFn)();
    // The calling conventions differ: the getters use the default one and the mode change uses
    // WINAPI. On 32-bit x86 a mismatch would unbalance the stack.
    typedef LONG(WINAPI * ChangeFn)(int, int, int);
    GetFn bits = reinterpret_cast<GetFn>(::GetProcAddress(m, "OC_GetDisplayBit"));
    GetFn width = reinterpret_cast<GetFn>(::GetProcAddress(m, "OC_GetDisplayWidth"));
    ChangeFn change = reinterpret_cast<ChangeFn>(::GetProcAddress(m, "OC_ChangeDisplayMode"));
    HDC dc = ::GetDC(nullptr);
    EXPECT_EQ(::GetDeviceCaps(dc, BITSPIXEL), bits());
    EXPECT_EQ(::GetDeviceCaps(dc, HORZRES), width());
    ::ReleaseDC(nullptr, dc);
    // -2 is DISP_CHANGE_BADMODE, the system's answer to a mode the display does not support.
    EXPECT_EQ(-2, change(12345, 777, 32));
    EXPECT_EQ(width(), ::GetSystemMetrics(SM_CXSCREEN));
    ::FreeLibrary(m);
}

#include "libs/OC_Hook/HookPoint.h"

TEST(HelperLibraries, HookPointKeepsYWhenXIsNegative) {
    struct Case {
        LONG x, y;
    } cases[] = {{0, 0}, {300, 250}, {1023, 767}, {-5, 10}, {-1920, 0}, {-1, -1}, {40, -200}};
    for (const Case& c : cases) {
        LPARAM p = PackHookPoint(c.x, c.y);
        // LOWORD is unsigned, so without the cast -5 would come back as 65531.
        EXPECT_EQ(c.x, (SHORT)LOWORD(p)) << c.x << "," << c.y;
        EXPECT_EQ(c.y, (SHORT)HIWORD(p)) << c.x << "," << c.y;
        // For a negative x the plain sum borrows from the high word: (-5, 10) gives 0x9FFFB, whose
        // high word is 9 and not 10. The sum is therefore compared only where neither value is
        // negative.
        if (c.x >= 0 && c.y >= 0) {
            EXPECT_EQ((c.y << 16) + c.x, (LONG)p) << "as (y << 16) + x";
        }
    }
}
