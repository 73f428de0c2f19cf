/*
 * Checks the about box's version text for a module with a known product version, for no module and
 * for one that yields zeros.
 */
#include "TestSupport.h"
#include "app/AboutDlg.h"
#include <gtest/gtest.h>

TEST(AboutBox, VersionComesFromTheProductVersion) {
    // File version 3.5.7.11, product version 12.34.567.89.
    HMODULE fixture = ::LoadLibraryA((ProgramFolder() + "VersionFixture.dll").c_str());
    ASSERT_NE(nullptr, fixture);
    // The third part is padded to four digits, 567 to 0567, and the fourth, 89, is left out.
    EXPECT_EQ("12.34.0567", CAboutDlg::ProgramVersionText(fixture));
    ::FreeLibrary(fixture);
    EXPECT_EQ("5.00.0000", CAboutDlg::ProgramVersionText(nullptr)) << "no module: the running program, 5.0.0.0";
    HMODULE bare = ::LoadLibraryA((ProgramFolder() + "OC_Hook.dll").c_str());
    ASSERT_NE(nullptr, bare);
    EXPECT_EQ("0.00.0000", CAboutDlg::ProgramVersionText(bare));
    ::FreeLibrary(bare);
}
