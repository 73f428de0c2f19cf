#include "TestSupport.h"
#include "app/Orbicast5App.h"
#include "app/Orbicast5Dlg.h"
#include "framework/Afx.h"
#include "res/resource.h"
#include <gtest/gtest.h>
#include <vector>

namespace {
const UINT kEnd = WM_APP + 1;
const UINT kNest = WM_APP + 2;

// A dialog that ends itself with the code it is told, optionally after
// running another modal dialog from inside its own handler.
class ScriptedDialog : public CDialog {
public:
    ScriptedDialog(int code, CWnd* parent, std::vector<int>* trace) : CDialog(IDD_ORBICAST5_DIALOG, parent), m_code(code), m_trace(trace) {}
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        // Posted, not sent: the handler runs from a message loop, after OnInitDialog has returned.
        PostMessage(m_nest ? kNest : kEnd);
        return TRUE;
    }
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
        if (msg == kNest) {
            // The inner dialog keeps m_nest false, so it posts kEnd at once and adds nothing to
            // the trace itself. The outer handler records its result and then the enabled state,
            // which gives {3, 1}.
            ScriptedDialog inner(3, this, m_trace);
            m_trace->push_back((int)inner.DoModal());
            m_trace->push_back(::IsWindowEnabled(m_hWnd) ? 1 : 0);
            // The outer dialog ends only now, so its own window outlives the inner one that it
            // owns.
            PostMessage(kEnd);
            return 0;
        }
        if (msg == kEnd) {
            EndDialog(m_code);
            return 0;
        }
        return CDialog::WindowProc(msg, wp, lp);
    }
    bool m_nest = false;

private:
    int m_code;
    std::vector<int>* m_trace;
};

class Counter : public CWnd {
public:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
        if (msg == WM_APP) ++count;
        return CWnd::WindowProc(msg, wp, lp);
    }
    int count = 0;
};
}  // namespace

TEST(Framework, ModalDialogsNestAndReturnTheirEndCodes) {
    // With no buffer the call returns the size needed, and 0 only when the variable does not
    // exist.
    if (!::GetEnvironmentVariableA("DISPLAY", nullptr, 0)) GTEST_SKIP() << "needs a display";
    std::vector<int> trace;
    ScriptedDialog outer(7, nullptr, &trace);
    outer.m_nest = true;
    EXPECT_EQ(7, outer.DoModal());
    ASSERT_EQ(2u, trace.size());
    EXPECT_EQ(3, trace[0]) << "the inner dialog's result";
    EXPECT_EQ(1, trace[1]) << "the owner is enabled again after the inner dialog";
    EXPECT_EQ(nullptr, outer.m_hWnd) << "the window is gone after DoModal";
}

namespace {
class CountingDialog : public CDialog {
public:
    CountingDialog() : CDialog(IDD_ORBICAST5_DIALOG, nullptr) {}
    BOOL OnInitDialog() override {
        ++inits;
        return CDialog::OnInitDialog();
    }
    int inits = 0;
};
}  // namespace

TEST(Framework, ALaterInitDialogIsNotTakenForTheObject) {
    if (!::GetEnvironmentVariableA("DISPLAY", nullptr, 0)) GTEST_SKIP() << "needs a display";
    CountingDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_ORBICAST5_DIALOG, nullptr));
    ASSERT_EQ(1, dlg.inits);
    // As another program could send it: with no object, and with a bogus one.
    for (LPARAM bogus : {(LPARAM)0x5A5A5A5A, (LPARAM)0, (LPARAM)&dlg}) ::SendMessageA(dlg.m_hWnd, WM_INITDIALOG, 0, bogus);
    EXPECT_EQ(1, dlg.inits);
    EXPECT_EQ(&dlg, CWnd::FromHandlePermanent(dlg.m_hWnd));
    dlg.DestroyWindow();
}

TEST(Framework, ProgramsAndLibrariesPlantedInTheCurrentFolderAreNeitherStartedNorLoaded) {
    ScopedTempDir dir;
    ASSERT_TRUE(::CopyFileA((ProgramFolder() + "TrivialWindow.exe").c_str(), dir.file("Planted.exe").c_str(), FALSE));
    ASSERT_TRUE(::CopyFileA((ProgramFolder() + "OC_Display.dll").c_str(), dir.file("OC_Planted.dll").c_str(), FALSE));
    char before[MAX_PATH] = {0};
    ::GetCurrentDirectoryA(MAX_PATH, before);
    ASSERT_TRUE(::SetCurrentDirectoryA(dir.file("").c_str()));
    PROCESS_INFORMATION pi{};
    BOOL started = AfxStartOwnProgram("Planted.exe", "Planted.exe", 0, &pi);
    if (started) {
        ::TerminateProcess(pi.hProcess, 0);
        ::CloseHandle(pi.hProcess);
        ::CloseHandle(pi.hThread);
    }
    HMODULE planted = AfxLoadLibrary("OC_Planted.dll");
    if (planted) ::FreeLibrary(planted);
    // The program's own files are found by their full path.
    PROCESS_INFORMATION own{};
    BOOL ownStarted = AfxStartOwnProgram("TrivialWindow.exe", "TrivialWindow.exe", 0, &own);
    if (ownStarted) {
        ::TerminateProcess(own.hProcess, 0);
        ::WaitForSingleObject(own.hProcess, 5000);
        ::CloseHandle(own.hProcess);
        ::CloseHandle(own.hThread);
    }
    HMODULE display = AfxLoadLibrary("OC_Display.dll");
    char path[MAX_PATH] = {0};
    if (display) ::GetModuleFileNameA(display, path, MAX_PATH);
    if (display) ::FreeLibrary(display);
    ::SetCurrentDirectoryA(before);
    EXPECT_FALSE(started);
    EXPECT_EQ(nullptr, planted);
    EXPECT_TRUE(ownStarted);
    EXPECT_EQ(0, _stricmp((ProgramFolder() + "OC_Display.dll").c_str(), path)) << path;
}

TEST(Framework, PumpMessagesDispatchesForAtLeast100ms) {
    Counter wnd;
    RECT r = {0, 0, 0, 0};
    ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, r, nullptr, 0));
    COrbicast5Dlg dlg;
    // These wait in the thread's queue, so count stays 0 until PumpMessages dispatches them.
    for (int i = 0; i < 3; ++i) wnd.PostMessage(WM_APP);
    DWORD start = ::GetTickCount();
    dlg.PumpMessages();
    // Unsigned subtraction stays right even if the tick count wraps to 0 in between.
    DWORD took = ::GetTickCount() - start;
    EXPECT_GE(took, 100u);
    EXPECT_LT(took, 1000u);
    EXPECT_EQ(3, wnd.count);

    ::PostQuitMessage(4);
    dlg.PumpMessages();
    MSG msg;
    // PM_REMOVE also clears the queue, so a message loop in a later test on this thread does not
    // end at once.
    ASSERT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "WM_QUIT is left for the main loop";
    wnd.DestroyWindow();
}

TEST(AccelerationLevel, OnlyWindowsXpIsSwitchedAndTheOldLevelComesBack) {
    HKEY video;
    ASSERT_EQ(ERROR_SUCCESS, ::RegOpenKeyExA(HKEY_LOCAL_MACHINE, "HARDWARE\\DEVICEMAP\\VIDEO", 0, KEY_READ, &video));
    char device[512] = {0};
    DWORD size = sizeof(device) - 1;
    LONG r = ::RegQueryValueExA(video, "\\Device\\Video0", nullptr, nullptr, reinterpret_cast<BYTE*>(device), &size);
    ::RegCloseKey(video);
    if (r != ERROR_SUCCESS) GTEST_SKIP() << "no display device in this prefix";
    const char* deviceKey = device + 18;
    auto level = [&]() -> long {
        HKEY k;
        if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, deviceKey, 0, KEY_READ, &k) != ERROR_SUCCESS) return -2;
        DWORD v = 0, n = sizeof(v);
        LONG q = ::RegQueryValueExA(k, "Acceleration.Level", nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &n);
        ::RegCloseKey(k);
        return q == ERROR_SUCCESS ? (long)v : -1;
    };
    ASSERT_EQ(-1, level()) << "fresh prefix: no value";

    FakePlatform platform;
    platform.version.dwPlatformId = VER_PLATFORM_WIN32_NT;
    platform.version.dwMajorVersion = 6;
    platform.version.dwMinorVersion = 1;
    COrbicast5App* app = theOrbicastApp();
    app->m_nSavedAccelLevel = 5;
    EXPECT_FALSE(app->SetAccelerationLevel(5)) << "not Windows XP";
    EXPECT_EQ(-1, level());

    platform.version.dwMajorVersion = 5;
    platform.version.dwMinorVersion = 1;
    EXPECT_TRUE(app->SetAccelerationLevel(5));
    EXPECT_EQ(5, level());
    EXPECT_EQ(1, platform.displayResets) << "the driver is told to take the new level";
    EXPECT_EQ(0, app->m_nSavedAccelLevel) << "a missing value counts as 0";
    app->m_nSavedAccelLevel = 9;
    EXPECT_FALSE(app->SetAccelerationLevel(5)) << "already 5: nothing changes";
    EXPECT_EQ(9, app->m_nSavedAccelLevel);
    EXPECT_TRUE(app->SetAccelerationLevel(0));
    EXPECT_EQ(-1, level()) << "level 0 deletes the value again";
    EXPECT_EQ(2, platform.displayResets);

    // The run's switch and, after the dialog, its undo (one test: one device key).
    auto setLevel = [&](long v) {
        HKEY k;
        ASSERT_EQ(ERROR_SUCCESS, ::RegOpenKeyExA(HKEY_LOCAL_MACHINE, deviceKey, 0, KEY_ALL_ACCESS, &k));
        DWORD d = (DWORD)v;
        if (v < 0) ::RegDeleteValueA(k, "Acceleration.Level");
        else ::RegSetValueExA(k, "Acceleration.Level", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&d), sizeof(d));
        ::RegCloseKey(k);
    };
    ScopedTempDir dir;
    const std::string settingsPath = app->m_strAccelSettingsPath;
    const int changeAccel = app->m_bChangeAccel;
    struct Case {
        const char* settings;  // the acceleration-settings file's text
        long before, during;
        int resets;
    } cases[] = {
        {"", -1, 5, 2},
        {"[HARDWAREACCELERATION]\r\nChangeAccel=1\r\n", 3, 5, 2},
        {"[HARDWAREACCELERATION]\r\nChangeAccel=1\r\n", 5, 5, 0},
        {"[HARDWAREACCELERATION]\r\nChangeAccel=0\r\n", 3, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.settings) + " before " + std::to_string(c.before));
        WriteFileText(dir.file("Orbicast.ini"), c.settings);
        app->m_strAccelSettingsPath = dir.file("Orbicast.ini");
        setLevel(c.before);
        platform.displayResets = 0;
        app->SwitchAccelerationForTheRun();
        EXPECT_EQ(c.during, level());
        app->RestoreAccelerationAfterTheRun();
        EXPECT_EQ(c.before, level()) << "the level before the run comes back";
        EXPECT_EQ(c.resets, platform.displayResets);
    }
    setLevel(-1);
    app->m_strAccelSettingsPath = settingsPath;
    app->m_bChangeAccel = changeAccel;
}
