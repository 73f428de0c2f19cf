#include "TestSupport.h"
#include "app/AboutDlg.h"
#include <gtest/gtest.h>

TEST(AboutBox, VersionComesFromTheProductVersion) {
    // The test program carries the program's resources, version 5.0.0.0.
    EXPECT_EQ("5.00.0000", CAboutDlg::ProgramVersionText(nullptr));
    HMODULE bare = ::LoadLibraryA((ProgramFolder() + "OC_Hook.dll").c_str());
    ASSERT_NE(nullptr, bare);
    EXPECT_EQ("0.00.0000", CAboutDlg::ProgramVersionText(bare));
    ::FreeLibrary(bare);
}
