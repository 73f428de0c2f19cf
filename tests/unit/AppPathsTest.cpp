/*
 * Checks that SetupFilePaths puts the settings file, history and profile folder beside the program
 * for an administrator and in roaming application data for others; the FakePlatform has to exist
 * before the call, since it supplies the administrator answer.
 */
#include "TestSupport.h"
#include "app/Orbicast5App.h"
#include <gtest/gtest.h>

TEST(AppPaths, AdministratorKeepsFilesBesideTheProgram) {
    FakePlatform admin;
    COrbicast5App* app = theOrbicastApp();
    app->SetupFilePaths();
    std::string folder = ProgramFolder();
    EXPECT_EQ(folder + "unit_tests.ini", app->m_pszProfileName);
    EXPECT_EQ(folder + "History", app->m_strHistoryPath);
    EXPECT_EQ(folder + "Profile", app->m_strProfilePath);
}

TEST(AppPaths, OtherUsersKeepFilesInRoamingAppData) {
    FakePlatform user;
    user.admin = FALSE;
    COrbicast5App* app = theOrbicastApp();
    app->SetupFilePaths();
    std::string folder = AppDataFolder() + "\\Beamsuite\\Orbicast\\";
    // Without this, an empty folder on both sides would still compare equal.
    ASSERT_GT(AppDataFolder().size(), 0u);
    EXPECT_EQ(folder + "Orbicast.ini", app->m_pszProfileName);
    EXPECT_EQ(folder + "History", app->m_strHistoryPath);
    EXPECT_EQ(folder + "Profile", app->m_strProfilePath);
}
