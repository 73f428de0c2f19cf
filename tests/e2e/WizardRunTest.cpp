// The connection wizard in the running program: the start page opens once
// the main window is up, and every way out leaves the main window usable.
#include "RunFolder.h"

TEST_F(OrbicastRun, TheWizardOpensAtStartAndItsExitGivesTheMainWindowBack) {
    WriteFile("Orbicast.ini", "[DEBUG]\r\nLog=255\r\n");
    PROCESS_INFORMATION p = Start();
    HWND w = WaitForWindow(p.dwProcessId);
    ASSERT_NE(nullptr, w);
    HWND page = WaitForStartPage(p.dwProcessId);
    ASSERT_NE(nullptr, page) << "the Connect action runs once at start";
    EXPECT_FALSE(::IsWindowEnabled(w)) << "the page is modal";
    EXPECT_EQ(BST_CHECKED, ::SendMessageA(::GetDlgItem(page, 1001), BM_GETCHECK, 0, 0)) << "List is chosen";
    RECT rc;
    ::GetWindowRect(page, &rc);
    EXPECT_EQ(510, rc.right - rc.left) << "the page picture's size";

    ASSERT_TRUE(LeaveStartPage(p.dwProcessId));
    for (DWORD start = ::GetTickCount(); !::IsWindowEnabled(w) && ::GetTickCount() - start < 5000;) ::Sleep(50);
    EXPECT_TRUE(::IsWindowEnabled(w));
    ASSERT_TRUE(CloseAndWait(p, w));
    std::string log = ReadFile(TodaysLogName().c_str());
    EXPECT_NE(std::string::npos, log.find("Function : COrbicast5Dlg::OnPjtConnect501(0, 0)")) << log;
    EXPECT_NE(std::string::npos, log.find("DLG Return : 0"));
}

TEST_F(OrbicastRun, ClosingTheProgramWhileAWizardPageIsOpenEndsIt) {
    PROCESS_INFORMATION p = Start();
    HWND w = WaitForWindow(p.dwProcessId);
    ASSERT_NE(nullptr, w);
    ASSERT_NE(nullptr, WaitForStartPage(p.dwProcessId));
    // As the tray menu's Exit does while the page is up.
    EXPECT_TRUE(CloseAndWait(p, w, 20000));
}
