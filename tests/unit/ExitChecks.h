#pragma once
#include "ProjectorSimFixture.h"
#include <gtest/gtest.h>

// Runs the exit while target 0's model check works: the check ends inside
// it, within the exit's bound, and reports nothing.
inline void ExpectTheExitEndsModelCheck0(COrbicast5Dlg& dlg, MainWindowRecorder& window, const ScopedTempDir& dir) {
    DWORD start = ::GetTickCount();
    dlg.AppExit();
    EXPECT_LT(::GetTickCount() - start, 500 + COrbicast5Dlg::kWorkerStopBoundMs);
    {
        std::lock_guard<std::mutex> hold(dlg.m_threadSlotLock);
        EXPECT_EQ(nullptr, dlg.m_pModelCheckThread[0]) << "the check ended inside the exit";
    }
    window.PumpUntil([] { return false; }, 100);
    EXPECT_TRUE(window.Of(WM_NOTIFY_CONNECT_SUCCESS).empty());
    std::string log = TodaysLog(dir);
    EXPECT_NE(std::string::npos, log.find("ModelCheckThread(0) : Thread End")) << log;
    EXPECT_EQ(std::string::npos, log.find("still running"));
}
