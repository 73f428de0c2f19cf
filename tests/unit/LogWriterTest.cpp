#include "TestSupport.h"
#include "app/LogFormat.h"
#include "app/Orbicast5App.h"
#include "app/Orbicast5Dlg.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <thread>
#include <vector>

namespace {
// Fields that are not passed, including the weekday and the milliseconds, stay zero.
SYSTEMTIME Day(WORD y, WORD mo, WORD d, WORD h = 0, WORD mi = 0, WORD s = 0) {
    SYSTEMTIME t{};
    t.wYear = y;
    t.wMonth = mo;
    t.wDay = d;
    t.wHour = h;
    t.wMinute = mi;
    t.wSecond = s;
    return t;
}

// Takes the local day, as the writer does. With true as the second argument the name has no
// folder, so it is relative to the current directory.
std::string TodaysName() {
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    return LogFileName(now, true, "");
}

// Splits at CR LF and fails the test if anything follows the last one. For "a\r\nb\r\n" start
// moves from 0 to 3 to 6, which is the size, and two lines come back. An empty text gives no lines
// and passes.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0, end;
    while ((end = text.find("\r\n", start)) != std::string::npos) {
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
    return lines;
}
}  // namespace

TEST(LogFormat, LineCarriesTimeTickAndText) {
    EXPECT_EQ("2026/03/07 09:05:01(1234),Send : Play(10.0.0.5, 1)\r\n",
              FormatLogLine(Day(2026, 3, 7, 9, 5, 1), 1234, "Send : Play(10.0.0.5, 1)"));
    // A tick count above 2147483647 has its top bit set and so comes out negative.
    EXPECT_EQ("2026/12/31 23:59:59(-1),x\r\n", FormatLogLine(Day(2026, 12, 31, 23, 59, 59), 0xFFFFFFFF, "x"))
        << "the tick count prints as a signed 32-bit number";
}

TEST(LogFormat, FileNameIsTheLocalDay) {
    EXPECT_EQ("20260307.log", LogFileName(Day(2026, 3, 7), true, "C:\\AppData"));
    EXPECT_EQ("C:\\AppData\\Beamsuite\\Orbicast\\20261231.log", LogFileName(Day(2026, 12, 31), false, "C:\\AppData"));
}

TEST(LogFormat, LevelFilterIsSignedAndNeedsTheSwitch) {
    // A line passes when logging is on and its level is not above the configured one. The
    // comparison must be signed: a configured -1 blocks even level 1, whereas read as unsigned it
    // would be 4294967295 and let everything through.
    struct Case {
        int enabled, configured, level;
        bool passes;
    } cases[] = {
        {0, 255, 1, false}, {1, 1, 1, true},    {1, 1, 2, false},   {1, 2, 2, true},  {1, 2, 255, false},
        {1, 255, 255, true}, {1, 1000, 255, true}, {1, -1, 1, false}, {1, -1, 255, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.passes, LogLevelPasses(c.enabled, c.configured, c.level))
            << c.enabled << "/" << c.configured << "/" << c.level;
}

TEST(LogWriter, WritesOnlyWhatTheLevelLetsThrough) {
    ScopedTempDir dir;
    FakePlatform admin;
    COrbicast5Dlg dlg;
    COrbicast5Dlg::WriteLog("Send : ExitApp", 1, &dlg);
    EXPECT_FALSE(FileExists(TodaysName())) << "no file while logging is off";

    // At level 1 the first line passes and the lines of level 2 and 255 are dropped. Once the
    // level is 255 the last call passes, so the file holds two lines.
    dlg.m_bLogEnabled = 1;
    dlg.m_nLogLevel = 1;
    COrbicast5Dlg::WriteLog("Send : ExitApp", 1, &dlg);
    COrbicast5Dlg::WriteLog("Connect Fail(Code=10004)", 2, &dlg);
    COrbicast5Dlg::WriteLog("Function : COrbicast5Dlg::AppExit", 255, &dlg);
    dlg.m_nLogLevel = 255;
    COrbicast5Dlg::WriteLog("Function : COrbicast5Dlg::AppExit", 255, &dlg);

    std::vector<std::string> lines = Lines(ReadFileText(TodaysName()));
    ASSERT_EQ(2u, lines.size());
    EXPECT_NE(std::string::npos, lines[0].find("),Send : ExitApp"));
    EXPECT_NE(std::string::npos, lines[1].find("),Function : COrbicast5Dlg::AppExit"));
    // The date takes 10 characters, the space 1 and the time 8, which puts the bracket before the
    // tick count at index 19.
    EXPECT_EQ('/', lines[0][4]);
    EXPECT_EQ('(', lines[0][19]);
}

TEST(LogWriter, NonAdministratorLogsUnderRoamingAppData) {
    ScopedTempDir dir;
    FakePlatform user;
    user.admin = FALSE;
    // CreateDirectoryA makes one level at a time, so the outer folder is created first. If a
    // folder exists already, the call fails without harm.
    std::string folder = AppDataFolder() + "\\Beamsuite\\Orbicast";
    ::CreateDirectoryA((AppDataFolder() + "\\Beamsuite").c_str(), nullptr);
    ::CreateDirectoryA(folder.c_str(), nullptr);
    // This file lies outside the temporary directory, so it is deleted beforehand, to keep older
    // lines out of the check, and again at the end.
    std::string file = folder + "\\" + TodaysName();
    ::DeleteFileA(file.c_str());

    COrbicast5Dlg dlg;
    dlg.m_bLogEnabled = 1;
    dlg.m_nLogLevel = 2;
    COrbicast5Dlg::WriteLog("ConnectFail(1)", 2, &dlg);
    EXPECT_FALSE(FileExists(TodaysName())) << "nothing in the current directory";
    EXPECT_NE(std::string::npos, ReadFileText(file).find(",ConnectFail(1)\r\n"));
    ::DeleteFileA(file.c_str());
}

TEST(LogWriter, NoLineIsLostBetweenThreads) {
    ScopedTempDir dir;
    FakePlatform admin;
    COrbicast5Dlg dlg;
    dlg.m_bLogEnabled = 1;
    dlg.m_nLogLevel = 2;
    // Constants with a constant initializer can be read inside the lambda without being captured.
    // Together they make 8 * 150 = 1200 lines.
    const int threads = 8, perThread = 150;
    std::vector<std::thread> workers;
    // Each worker gets its own copy of t, because the loop variable changes while the threads run.
    // The dialog is shared by reference, so all of them write through the same one.
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&dlg, t] {
            for (int i = 0; i < perThread; ++i) {
                std::string text = "worker " + std::to_string(t) + " line " + std::to_string(i);
                COrbicast5Dlg::WriteLog(text.c_str(), 2, &dlg);
            }
        });
    // All workers must have ended before the file is read and before the dialog they use is
    // destroyed.
    for (auto& w : workers) w.join();

    std::vector<std::string> lines = Lines(ReadFileText(TodaysName()));
    ASSERT_EQ((size_t)(threads * perThread), lines.size());
    // The total alone would not show whose lines arrived, so the last line of each worker, number
    // 149, is looked up as well.
    for (int t = 0; t < threads; ++t) {
        std::string last = "),worker " + std::to_string(t) + " line " + std::to_string(perThread - 1);
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [&](const std::string& l) { return l.find(last) != std::string::npos; }))
            << last;
    }
}

TEST(LogWriter, AFileHeldElsewhereIsTriedAgainABoundedFewTimes) {
    struct Case {
        int sharingFailures;
        DWORD thenError;  // 0: the open then succeeds
        int opens;
        bool opened;
    } cases[] = {
        {0, 0, 1, true},   {3, 0, 4, true},   {9, 0, 10, true}, {10, 0, 10, false},
        {40, 0, 10, false}, {0, ERROR_ACCESS_DENIED, 1, false}, {2, ERROR_PATH_NOT_FOUND, 3, false},
    };
    HANDLE opened = reinterpret_cast<HANDLE>(0x1234);
    for (const Case& c : cases) {
        int opens = 0;
        HANDLE f = OpenRetryingWhileShared(
            [&]() -> HANDLE {
                if (++opens <= c.sharingFailures) {
                    ::SetLastError(ERROR_SHARING_VIOLATION);
                    return INVALID_HANDLE_VALUE;
                }
                if (c.thenError) {
                    ::SetLastError(c.thenError);
                    return INVALID_HANDLE_VALUE;
                }
                return opened;
            },
            10, 0);
        EXPECT_EQ(c.opens, opens) << c.sharingFailures << "/" << c.thenError;
        EXPECT_EQ(c.opened, f == opened) << c.sharingFailures << "/" << c.thenError;
    }
}

TEST(LogWriter, ALineMeetingAFileHeldThroughoutIsDroppedAndTheNextIsWritten) {
    ScopedTempDir dir;
    FakePlatform admin;
    COrbicast5Dlg dlg;
    dlg.m_bLogEnabled = 1;
    dlg.m_nLogLevel = 2;
    HANDLE held = ::CreateFileA(TodaysName().c_str(), GENERIC_READ, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    COrbicast5Dlg::WriteLog("while held", 2, &dlg);
    ::CloseHandle(held);
    COrbicast5Dlg::WriteLog("once free", 2, &dlg);
    std::vector<std::string> lines = Lines(ReadFileText(TodaysName()));
    ASSERT_EQ(1u, lines.size());
    EXPECT_NE(std::string::npos, lines[0].find("),once free"));
}
