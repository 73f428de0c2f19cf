/*
 * Checks how catalog texts are looked up, cut to size, filled with inserts and put into menus. The
 * fixture tests hand a module of test texts straight to LookupCatalogText, with the language and
 * both marker flags as arguments, so they do not depend on the system. The tests further down use
 * the real catalogs, and those that call MessageText or LocaliseMenu go through one catalog shared
 * by the process: LoadMessageCatalog has to come first, and FreeMessageCatalog ends it so that the
 * next test starts without one.
 */
#include "TestSupport.h"
#include "app/MessageCatalog.h"
#include <gtest/gtest.h>
#include <cstring>

namespace {
class CatalogLookup : public ::testing::Test {
protected:
    void SetUp() override {
        // Loaded as a data file: only its resources are used and none of its code runs.
        test = ::LoadLibraryExA((ProgramFolder() + "TestCatalog.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(nullptr, test);
    }
    void TearDown() override { ::FreeLibrary(test); }
    std::string Look(HMODULE module, LANGID language, bool eng, bool sch, UINT number, const DWORD_PTR* args = nullptr,
                     size_t count = 0) {
        char buf[1024];
        // The filler makes a lookup that writes nothing, or leaves out the terminating zero, show
        // up as a wrong string and not pass by luck on a zeroed buffer.
        std::memset(buf, '#', sizeof(buf));
        LookupCatalogText(module, language, eng, sch, 1, number, sizeof(buf), buf, args, count);
        return buf;
    }
    HMODULE test = nullptr;
};
}  // namespace

// The system language is tried first, then English, and the fixed text "No Message Catalog" stands
// in when neither has the number or there is no module at all. Number 2 under 0x407 shows the
// middle step, number 99 the last.
TEST_F(CatalogLookup, LanguageChoiceAndEnglishFallback) {
    struct Case {
        LANGID system;
        bool getEng, getSch;
        UINT number;
        const char* expected;
    } cases[] = {
        {0x407, false, false, 1, "Deutsch eins"},
        {0x407, true, false, 1, "English one"},   // GETENG: English on any system
        {0x804, false, false, 1, "Chinese one"},
        {0x804, false, true, 1, "English one"},   // GETSCH: language 0x409 first
        {0x407, false, false, 2, "Only English"},  // no text in the system language
        {0x40C, false, false, 1, "English one"},   // a language the catalog lacks
        {0x409, false, false, 99, "No Message Catalog"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Look(test, c.system, c.getEng, c.getSch, c.number))
            << std::hex << c.system << " eng=" << c.getEng << " sch=" << c.getSch << " n=" << std::dec << c.number;
    EXPECT_EQ("No Message Catalog", Look(nullptr, 0x409, false, false, 1));
}

TEST_F(CatalogLookup, CopyIsBoundedByTheCallersSize) {
    char buf[16];
    std::memset(buf, '#', sizeof(buf));
    // The size counts the terminating zero: 10 leaves room for nine characters, "012345678". In
    // the same way 5 cuts the fixed text to "No M" below, so the limit holds for the fallback too.
    LookupCatalogText(test, 0x409, false, false, 1, 4, 10, buf, nullptr, 0);
    EXPECT_STREQ("012345678", buf);
    EXPECT_EQ('#', buf[10]) << "nothing written past the given size";

    std::memset(buf, '#', sizeof(buf));
    LookupCatalogText(nullptr, 0x409, false, false, 1, 1, 5, buf, nullptr, 0);
    EXPECT_STREQ("No M", buf);
    EXPECT_EQ('#', buf[5]);

    // Builds the expected text of 310 digits, which fits the 1024 bytes of Look and so comes back
    // whole.
    std::string digits;
    for (int i = 0; i < 31; ++i) digits += "0123456789";
    EXPECT_EQ(digits, Look(test, 0x409, false, false, 4)) << "CR LF removed, nothing else";
}

TEST_F(CatalogLookup, InsertsTheCallerDidNotPassAreEmpty) {
    // Inserts are passed as an array of string pointers cast to DWORD_PTR, with their count beside
    // it. The count tells the lookup how many are real: with one of three given, the other two
    // places come out empty.
    DWORD_PTR one[] = {reinterpret_cast<DWORD_PTR>("a")};
    EXPECT_EQ("[a||]", Look(test, 0x409, false, false, 3, one, 1));
    EXPECT_EQ("[||]", Look(test, 0x409, false, false, 3, nullptr, 0));
    DWORD_PTR three[] = {reinterpret_cast<DWORD_PTR>("x"), reinterpret_cast<DWORD_PTR>("y"),
                         reinterpret_cast<DWORD_PTR>("z")};
    EXPECT_EQ("[x|y|z]", Look(test, 0x409, false, false, 3, three, 3));
}

TEST(MessageCatalog, MarkersChooseTheCatalogAndItsLanguage) {
    ScopedTempDir dir;
    LoadMessageCatalog();
    EXPECT_EQ("English", MessageText(1, 232));
    EXPECT_EQ("Do you want to exit Orbicast?", MessageText(1, 229)) << "no CR LF left at the end";
    FreeMessageCatalog();
    EXPECT_EQ("No Message Catalog", MessageText(1, 229));

    // The marker works by being there; its content is empty. It is written between two loads
    // because the choice is made in LoadMessageCatalog.
    WriteFileText(dir.file("GETSCH"), "");
    EXPECT_EQ(1, LoadMessageCatalog());
    EXPECT_EQ("SChinese", MessageText(1, 232));
    FreeMessageCatalog();
}

TEST(MessageCatalog, EveryCatalogHoldsTheSameNumbers) {
    HMODULE en = ::LoadLibraryExA("OC_mcdll.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    HMODULE zh = ::LoadLibraryExA("OC_mcschn.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, en);
    ASSERT_NE(nullptr, zh);
    // Both modules must hold an English text for each number, since a lookup can fall back to
    // English in either. The second module is then asked for its 0x804 texts as well.
    for (UINT n : {229u, 230u, 231u, 232u, 233u, 234u}) {
        for (HMODULE m : {en, zh}) {
            char buf[256];
            LookupCatalogText(m, 0x409, true, false, 1, n, sizeof(buf), buf, nullptr, 0);
            EXPECT_STRNE("No Message Catalog", buf) << n;
            EXPECT_EQ(nullptr, std::strpbrk(buf, "\r\n")) << n;
        }
        char buf[256];
        LookupCatalogText(zh, 0x804, false, false, 1, n, sizeof(buf), buf, nullptr, 0);
        EXPECT_STRNE("No Message Catalog", buf) << "0x804 entry of " << n;
    }
    ::FreeLibrary(en);
    ::FreeLibrary(zh);
}

TEST(MessageCatalog, LocaliseMenuReplacesNumberedItemsAtEveryDepth) {
    ScopedTempDir dir;
    LoadMessageCatalog();
    HMENU menu = ::CreatePopupMenu();
    // Attached to menu as a popup below, so destroying menu destroys this one too and it needs no
    // call of its own.
    HMENU sub = ::CreatePopupMenu();
    ::AppendMenuA(sub, MF_STRING, 41, "229;Question");
    ::AppendMenuA(menu, MF_STRING, 40, "232;Language");
    ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(menu, MF_STRING, 42, "Start");
    ::AppendMenuA(menu, MF_STRING, 43, "7;");
    ::AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "_POPUP_");
    // "232;Language" is replaced by text 232, which is "English" here; the words after the
    // semicolon are only a placeholder. Positions 0, 2 and 3 are read back because position 1 is
    // the separator.
    LocaliseMenu(1, menu);

    char text[256];
    ::GetMenuStringA(menu, 0, text, sizeof(text), MF_BYPOSITION);
    EXPECT_STREQ("English", text);
    EXPECT_EQ(40u, ::GetMenuItemID(menu, 0)) << "the command id is kept";
    ::GetMenuStringA(menu, 2, text, sizeof(text), MF_BYPOSITION);
    EXPECT_STREQ("Start", text);
    ::GetMenuStringA(menu, 3, text, sizeof(text), MF_BYPOSITION);
    EXPECT_STREQ("7;", text) << "a number without a placeholder is not an item to replace";
    ::GetMenuStringA(sub, 0, text, sizeof(text), MF_BYPOSITION);
    EXPECT_STREQ("Do you want to exit Orbicast?", text);
    EXPECT_EQ(41u, ::GetMenuItemID(sub, 0));
    ::DestroyMenu(menu);
    FreeMessageCatalog();
}
