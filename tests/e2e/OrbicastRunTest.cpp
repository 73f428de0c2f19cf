// Orbicast.exe started from a run folder of its own, driven through its window.
#include "RunFolder.h"
#include <cstring>
#include <map>

namespace {
// Windows made by the main thread of a process, seen as they are made (a
// window that is gone again by the time anyone looks still counts; Wine
// reports the making of a window, not its showing). Events reach the thread
// that made the hook while it handles messages.
class MadeWindows {
public:
    // Made while the process is still suspended, so nothing it shows is missed.
    explicit MadeWindows(const PROCESS_INFORMATION& p) {
        // The hook covers all processes and threads, and Event picks out the wanted thread. Out of
        // context means the callback runs in this process, so no library has to be given.
        m_hook = ::SetWinEventHook(EVENT_OBJECT_CREATE, EVENT_OBJECT_CREATE, nullptr, &MadeWindows::Event, 0, 0,
                                   WINEVENT_OUTOFCONTEXT);
        // The callback gets no pointer of its own, only the hook handle, so thread and count are
        // kept in static maps under that handle. This lets two objects watch two processes at
        // once.
        s_threads[m_hook] = p.dwThreadId;
        s_counts[m_hook] = 0;
    }
    ~MadeWindows() {
        // Unhooking comes first, because an event handled after the erase would create both
        // entries again through operator[].
        if (m_hook) ::UnhookWinEvent(m_hook);
        s_threads.erase(m_hook);
        s_counts.erase(m_hook);
    }
    bool Hooked() const { return m_hook != nullptr; }
    int Count() const { return s_counts[m_hook]; }
    // Handles what is queued, up to a message of its own posted behind it.
    static void Drain() {
        // The mark is posted behind whatever is already queued, so once it comes out, the messages
        // ahead of it have been handled.
        const UINT mark = WM_APP + 77;
        ::PostThreadMessageA(::GetCurrentThreadId(), mark, 0, 0);
        for (DWORD start = ::GetTickCount(); ::GetTickCount() - start < 5000;) {
            MSG m;
            if (!::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
                ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
                // An empty queue does not end the loop; only the mark or the 5 seconds do.
                continue;
            }
            // A thread message has no window, so a window message that happens to use the same
            // number is not taken for the mark.
            if (m.message == mark && !m.hwnd) return;
            ::DispatchMessageA(&m);
        }
    }

private:
    static void CALLBACK Event(HWINEVENTHOOK hook, DWORD, HWND, LONG object, LONG child, DWORD thread, DWORD) {
        // Creation events also come for other objects, such as carets, and for child elements;
        // only a window itself, made by the watched thread, counts.
        if (object == OBJID_WINDOW && child == CHILDID_SELF && thread == s_threads[hook]) ++s_counts[hook];
    }
    static inline std::map<HWINEVENTHOOK, DWORD> s_threads;
    static inline std::map<HWINEVENTHOOK, int> s_counts;
    HWINEVENTHOOK m_hook = nullptr;
};
}  // namespace

TEST_F(OrbicastRun, SecondStartEndsAtOnceWithoutAWindow) {
    PROCESS_INFORMATION first = Start("Orbicast.exe", CREATE_SUSPENDED);
    MadeWindows firstMade(first);
    ASSERT_TRUE(firstMade.Hooked());
    ::ResumeThread(first.hThread);
    ASSERT_NE(nullptr, WaitForWindow(first.dwProcessId));
    MadeWindows::Drain();
    // Shows that the hook really delivers events here. Without this, the zero count for the second
    // copy would prove nothing.
    ASSERT_GT(firstMade.Count(), 0) << "the first copy's windows are seen as they are made";

    PROCESS_INFORMATION second = Start("Orbicast.exe", CREATE_SUSPENDED);
    MadeWindows secondMade(second);
    ASSERT_TRUE(secondMade.Hooked());
    ::ResumeThread(second.hThread);
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(second.hProcess, 10000)) << "the second copy must end by itself";
    MadeWindows::Drain();
    EXPECT_EQ(0, secondMade.Count()) << "the second copy makes no window, not even for a moment";
    EXPECT_EQ(WAIT_TIMEOUT, ::WaitForSingleObject(first.hProcess, 0)) << "the first copy runs on";
}

TEST_F(OrbicastRun, EnterAndEscapeDoNotCloseTheWindow) {
    PROCESS_INFORMATION p = Start();
    HWND w = WaitForWindow(p.dwProcessId);
    ASSERT_NE(nullptr, w);
    // A dialog turns Enter and Escape into IDOK and IDCANCEL, so the test sends the keys and then
    // also the two commands directly.
    for (WPARAM key : {VK_RETURN, VK_ESCAPE}) {
        ::PostMessageA(w, WM_KEYDOWN, key, 1);
        ::PostMessageA(w, WM_KEYUP, key, 0xC0000001);
    }
    ::PostMessageA(w, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    ::PostMessageA(w, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_EQ(WAIT_TIMEOUT, ::WaitForSingleObject(p.hProcess, 1500));
    EXPECT_TRUE(::IsWindowVisible(w));
}

TEST_F(OrbicastRun, ClosingTheWindowEndsTheProcessCleanly) {
    PROCESS_INFORMATION p = Start();
    HWND w = WaitForWindow(p.dwProcessId);
    ASSERT_NE(nullptr, w);
    ::PostMessageA(w, WM_CLOSE, 0, 0);
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(p.hProcess, 15000));
    DWORD code = 1;
    ::GetExitCodeProcess(p.hProcess, &code);
    EXPECT_EQ(0u, code);
    // The instance mutex went with it: a new start shows its window again.
    PROCESS_INFORMATION again = Start();
    EXPECT_NE(nullptr, WaitForWindow(again.dwProcessId));
}

namespace {
// A left-over engine: its mutex, and optionally its window, which drops the
// mutex when it is told to close.
class FakeEngine {
public:
    // Only the existence of the named mutex matters, so it is created without being owned. With a
    // window, the constructor returns only once the window can answer WM_CLOSE, so the program
    // cannot meet it half made.
    explicit FakeEngine(bool withWindow) {
        m_mutex = ::CreateMutexA(nullptr, FALSE, "PresenterforOrbicast mutex");
        if (withWindow) {
            // The window needs a thread with its own message loop, because the test's thread is
            // busy waiting for the program when the close request comes.
            m_thread = ::CreateThread(nullptr, 0, &FakeEngine::Run, this, 0, nullptr);
            while (!m_ready) ::Sleep(10);
        }
    }
    ~FakeEngine() {
        // WM_QUIT ends the message loop, after which Run destroys the window. WM_CLOSE would not
        // do, since Proc answers it and keeps the window.
        if (m_window) ::PostMessageA(m_window, WM_QUIT, 0, 0);
        if (m_thread) {
            ::WaitForSingleObject(m_thread, 5000);
            ::CloseHandle(m_thread);
        }
        // Reached after the wait for the window's thread, which may itself have closed the mutex
        // and set the handle to null; the check then avoids a second close.
        if (m_mutex) ::CloseHandle(m_mutex);
    }
    volatile LONG closes = 0;

private:
    static LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
        FakeEngine* self = reinterpret_cast<FakeEngine*>(::GetWindowLongPtrA(h, GWLP_USERDATA));
        // Messages sent during CreateWindow arrive before the user data is set, so self can still
        // be null.
        if (msg == WM_CLOSE && self) {
            ::InterlockedIncrement(&self->closes);
            ::CloseHandle(self->m_mutex);
            self->m_mutex = nullptr;
            return 0;
        }
        return ::DefWindowProcA(h, msg, wp, lp);
    }
    static DWORD WINAPI Run(LPVOID p) {
        FakeEngine* self = static_cast<FakeEngine*>(p);
        WNDCLASSA wc{};
        wc.lpfnWndProc = Proc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "CQMDialogforOC";
        ::RegisterClassA(&wc);
        self->m_window = ::CreateWindowA("CQMDialogforOC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, wc.hInstance, nullptr);
        ::SetWindowLongPtrA(self->m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        // Set last, after the window and its user data are in place, because the constructor is
        // waiting for it.
        self->m_ready = true;
        MSG msg;
        while (::GetMessageA(&msg, nullptr, 0, 0) > 0) ::DispatchMessageA(&msg);
        ::DestroyWindow(self->m_window);
        return 0;
    }
    HANDLE m_mutex = nullptr;
    HANDLE m_thread = nullptr;
    HWND m_window = nullptr;
    volatile bool m_ready = false;
};

}  // namespace

TEST_F(OrbicastRun, AnotherEditionsMutexEndsTheStart) {
    // Each mutex is closed before the next is made, so every round tests one name by itself.
    for (const char* name : {"Orbi Cast.exe.zemholt", "KOV Orbi Cast.exe.bexolt"}) {
        HANDLE other = ::CreateMutexA(nullptr, FALSE, name);
        PROCESS_INFORMATION p = Start();
        EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(p.hProcess, 10000)) << name;
        EXPECT_TRUE(MainWindows(p.dwProcessId).empty()) << name;
        ::CloseHandle(other);
    }
}

TEST_F(OrbicastRun, TheVeloEditionIsNamedInAMessageBox) {
    HANDLE velo = ::CreateMutexA(nullptr, FALSE, "OrbicastVelo.exe.zemholt");
    PROCESS_INFORMATION p = Start();
    // #32770 is the window class of dialogs, which message boxes use.
    HWND box = WaitForProcessWindow(p.dwProcessId, "#32770", 20000);
    ASSERT_NE(nullptr, box) << "a message box is shown";
    char caption[64] = {0};
    ::GetWindowTextA(box, caption, sizeof(caption));
    EXPECT_STREQ("Orbicast", caption);
    // 0xFFFF is the id of the static control that holds a message box's text.
    char text[512] = {0};
    ::GetDlgItemTextA(box, 0xFFFF, text, sizeof(text));
    EXPECT_NE(nullptr, std::strstr(text, "Another edition")) << text;
    ::PostMessageA(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(p.hProcess, 10000));
    EXPECT_TRUE(MainWindows(p.dwProcessId).empty());
    ::CloseHandle(velo);
}

TEST_F(OrbicastRun, ALeftOverEngineIsClosedFirst) {
    {
        FakeEngine engine(true);
        PROCESS_INFORMATION p = Start();
        EXPECT_NE(nullptr, WaitForWindow(p.dwProcessId)) << "start-up goes on once the engine is gone";
        EXPECT_EQ(1, engine.closes);
        ::PostMessageA(WaitForWindow(p.dwProcessId), WM_CLOSE, 0, 0);
        EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(p.hProcess, 15000));
    }
    {
        // The engine of the first block is destroyed by now, so this mutex is new. With no window
        // to ask, it is never released, and the program has to end without showing its own window.
        FakeEngine stuck(false);  // mutex without a window
        PROCESS_INFORMATION p = Start();
        EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(p.hProcess, 10000));
        EXPECT_TRUE(MainWindows(p.dwProcessId).empty());
    }
}

TEST_F(OrbicastRun, StoredOptionsAndStoresAreAppliedAtStartAndSavedAtExit) {
    std::string ini = folder + "\\Orbicast.ini", history = folder + "\\History", profile = folder + "\\Profile";
    ::WritePrivateProfileStringA("Settings", "x", "37", ini.c_str());
    ::WritePrivateProfileStringA("Settings", "y", "41", ini.c_str());
    ::WritePrivateProfileStringA("Sound", "Capture", "5", ini.c_str());
    ::WritePrivateProfileStringA("General", "User Name", "Alice", ini.c_str());
    const char* adapter = "{0F0F0F0F-1111-2222-3333-444444444444}";
    ::WritePrivateProfileStringA("General", "Version", "1", history.c_str());
    ::WritePrivateProfileStringA(adapter, "HistoryCount", "1", history.c_str());
    std::string entry = std::string(adapter) + "_001";
    ::WritePrivateProfileStringA(entry.c_str(), "EncryptionKey", "f9e9d9", history.c_str());

    PROCESS_INFORMATION p = Start();
    HWND w = WaitForWindow(p.dwProcessId);
    ASSERT_NE(nullptr, w);
    RECT rc{};
    ASSERT_TRUE(::GetWindowRect(w, &rc));
    EXPECT_EQ(37, rc.left) << "the stored position lies on the screen";
    EXPECT_EQ(41, rc.top);
    ::PostMessageA(w, WM_CLOSE, 0, 0);
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(p.hProcess, 15000));

    auto raw = [](const std::string& path, const char* section, const char* key) {
        char buf[256];
        ::GetPrivateProfileStringA(section, key, "<missing>", buf, sizeof(buf), path.c_str());
        return std::string(buf);
    };
    EXPECT_EQ("2", raw(profile, "General", "Version")) << "the upgrade creates the profile file";
    EXPECT_EQ("2", raw(history, "General", "Version"));
    EXPECT_EQ("ac79bc79cc79", raw(history, entry.c_str(), "EncryptionKey")) << "the version-1 text, encoded once more";
    EXPECT_EQ("37", raw(ini, "Settings", "x")) << "the position is saved at exit";
    EXPECT_EQ("41", raw(ini, "Settings", "y"));
    EXPECT_EQ("5", raw(ini, "Sound", "Capture")) << "Capture is written back as it was read";
    EXPECT_EQ("Alice", raw(ini, "General", "User Name"));
}
