#pragma once
// The stand-in projector beside the test program, a main dialog whose window
// records what reaches it (and hands it to the dialog), and the engine on a
// loopback link.
#include "TestSupport.h"
#include "TestListener.h"
#include "../support/LoopbackPeer.h"
#include "app/LogFormat.h"
#include "app/Messages.h"
#include "app/Orbicast5Dlg.h"
#include "link/ProjectorThreads.h"
#include <gtest/gtest.h>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

// ProjectorSim.exe on one address, with a script; its transcript read back.
class SimProjector {
public:
    SimProjector(const std::string& address, const std::string& script, const std::string& folder)
        : m_transcript(folder + "\\projector-" + address + ".txt") {
        std::string scriptFile = folder + "\\projector-" + address + ".script";
        WriteFileText(scriptFile, script);
        ::DeleteFileA(m_transcript.c_str());
        SECURITY_ATTRIBUTES sa{sizeof(sa), nullptr, TRUE};
        HANDLE readEnd = nullptr, writeEnd = nullptr;
        ::CreatePipe(&readEnd, &writeEnd, &sa, 0);
        ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOA si{};
        si.cb = sizeof(si);
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdOutput = writeEnd;
        si.hStdError = writeEnd;
        si.hStdInput = nullptr;
        std::string cmd = "\"" + ProgramFolder() + "ProjectorSim.exe\" " + address + " --script \"" + scriptFile +
                          "\" --transcript \"" + m_transcript + "\" --seconds 120";
        std::vector<char> line(cmd.begin(), cmd.end());
        line.push_back('\0');
        m_started = ::CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                     nullptr, &si, &m_pi) != FALSE;
        ::CloseHandle(writeEnd);
        // Its "listening" line, waited for at most 20 s.
        std::string out;
        char buf[256];
        DWORD start = ::GetTickCount();
        while (m_started && out.find("listening") == std::string::npos && ::GetTickCount() - start < 20000) {
            DWORD avail = 0, n = 0;
            if (!::PeekNamedPipe(readEnd, nullptr, 0, nullptr, &avail, nullptr)) break;
            if (avail == 0) {
                ::Sleep(10);
                continue;
            }
            if (!::ReadFile(readEnd, buf, sizeof(buf), &n, nullptr) || n == 0) break;
            out.append(buf, n);
        }
        m_ready = out.find("listening") != std::string::npos;
        ::CloseHandle(readEnd);
        // Each test owns its address (tests/support/TestAddresses.h): one taken is a fault.
        if (!m_ready) ADD_FAILURE() << "the stand-in projector did not listen on " << address << ": " << out;
    }
    ~SimProjector() {
        if (!m_started) return;
        ::TerminateProcess(m_pi.hProcess, 0);
        ::WaitForSingleObject(m_pi.hProcess, 5000);
        ::CloseHandle(m_pi.hProcess);
        ::CloseHandle(m_pi.hThread);
    }
    bool Ready() const { return m_ready; }
    // Transcript lines without their ticks.
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        std::istringstream in(ReadFileText(m_transcript));
        std::string l;
        while (std::getline(in, l)) {
            size_t sp = l.find(' ');
            if (sp != std::string::npos) out.push_back(l.substr(sp + 1));
        }
        return out;
    }
    // The control-port requests only, as "<port> <item hex> <action hex>"
    // (item and action read from the frame, e.g. "9720 1005 get").
    std::vector<std::string> Requests() const {
        std::vector<std::string> out;
        for (const std::string& l : Lines()) {
            std::istringstream in(l);
            std::string port, hex, part;
            in >> port;
            if (port != "9720" && port != "23") continue;
            while (in >> part) hex += part;
            if (hex.size() < 26 || hex.find_first_not_of("0123456789ABCDEFabcdef") != std::string::npos) continue;
            std::string b[13];
            for (int n = 0; n < 13; ++n) b[n] = hex.substr(2 * n, 2);
            std::string action = b[7] == "02" ? "get" : b[7] == "01" ? "set" : b[7];
            out.push_back(port + " " + b[10] + b[9] + " " + action);
        }
        return out;
    }
    // Web requests ("80 GET /").
    std::vector<std::string> WebRequests() const {
        std::vector<std::string> out;
        for (const std::string& l : Lines())
            if (l.compare(0, 3, "80 ") == 0 && l != "80 accept" && l != "80 close") out.push_back(l);
        return out;
    }

private:
    std::string m_transcript;
    PROCESS_INFORMATION m_pi{};
    bool m_started = false;
    bool m_ready = false;
};

// What reached the main window.
struct WindowRecord {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    bool sent;
};

class MainWindowRecorder {
public:
    explicit MainWindowRecorder(COrbicast5Dlg& dlg) : m_dlg(dlg) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = &MainWindowRecorder::Proc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "OcProjectorRecorder";
        ::RegisterClassA(&wc);
        m_hWnd = ::CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance,
                                   nullptr);
        ::SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, (LONG_PTR)this);
        dlg.m_hWnd = m_hWnd;
    }
    ~MainWindowRecorder() {
        m_dlg.m_hWnd = nullptr;
        ::DestroyWindow(m_hWnd);
    }
    // Runs this thread's messages until done() or the time is up.
    bool PumpUntil(const std::function<bool()>& done, DWORD ms) {
        DWORD start = ::GetTickCount();
        for (;;) {
            MSG msg;
            while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                m_posted = msg.hwnd == m_hWnd;
                ::DispatchMessageA(&msg);
                m_posted = false;
            }
            if (done()) return true;
            if (::GetTickCount() - start > ms) return false;
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        }
    }
    // Runs what this thread has queued, and what that queues in turn.
    void Drain() { PumpUntil([] { return true; }, 0); }
    std::vector<WindowRecord> Of(UINT msg) const {
        std::vector<WindowRecord> out;
        for (const WindowRecord& r : records)
            if (r.msg == msg) out.push_back(r);
        return out;
    }
    // The wizard's step messages since the last call, what is queued included.
    std::vector<UINT> TakeSteps() {
        Drain();
        std::vector<UINT> out;
        for (const WindowRecord& r : records)
            if (r.msg >= WM_PJT_CONNECT_501 && r.msg <= WM_PJT_CONNECT_MESSAGE) out.push_back(r.msg);
        records.clear();
        return out;
    }
    std::vector<WindowRecord> records;
    bool forwardTimers = false;       // the window's timers reach the dialog's OnTimer
    bool forwardToDialog = true;      // what is recorded is also handled by the dialog
    bool forwardWizardSteps = false;  // the step messages run their pages (recorded either way)

private:
    static LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
        MainWindowRecorder* self = (MainWindowRecorder*)::GetWindowLongPtrA(h, GWLP_USERDATA);
        if (self && msg == WM_TIMER && self->forwardTimers) {
            self->m_dlg.OnTimer(wParam);
            return 0;
        }
        if (!self || msg < WM_USER) return ::DefWindowProcA(h, msg, wParam, lParam);
        self->records.push_back({msg, wParam, lParam, !self->m_posted});
        bool step = msg >= WM_PJT_CONNECT_501 && msg <= WM_PJT_CONNECT_MESSAGE;
        if (!self->forwardToDialog || (step && !self->forwardWizardSteps)) return 0;
        return self->m_dlg.WindowProc(msg, wParam, lParam);
    }
    COrbicast5Dlg& m_dlg;
    HWND m_hWnd = nullptr;
    bool m_posted = false;
};

// The test as the dialog's engine: the session-list mutex, the listener and
// the engine's connection, which the test reads without blocking; false when
// the link did not come up.
inline bool LinkTestEngine(COrbicast5Dlg& dlg, MainWindowRecorder& window, Peer& engine) {
    dlg.m_hSessionListMutex = ::CreateMutexA(nullptr, FALSE, nullptr);
    UINT port = StartTestListener(dlg);
    if (!port || !engine.Connect(port)) return false;
    if (!window.PumpUntil([&] { return dlg.m_pEngineSocket != nullptr; }, 3000)) return false;
    u_long nonBlocking = 1;
    ::ioctlsocket(engine.s, FIONBIO, &nonBlocking);
    return true;
}

inline void UnlinkTestEngine(COrbicast5Dlg& dlg) {
    EndTestLink(dlg);
    ::CloseHandle(dlg.m_hSessionListMutex);
    dlg.m_hSessionListMutex = nullptr;
}

// Whether the connection watchdog (timer 500) runs; a running one is set
// again for its full 60 s.
inline bool ConnectWatchdogRunning(COrbicast5Dlg& dlg) {
    bool running = dlg.KillTimer(500) != FALSE;
    if (running) dlg.SetTimer(500, 60000);
    return running;
}

// Starts a projector worker of class T for the dialog, lets prepare() fill in
// the rest while it is suspended, and pumps until the thread has ended.
template <class T>
bool RunWorker(COrbicast5Dlg& dlg, MainWindowRecorder& window, const std::string& address, int index, DWORD ms,
               const std::function<void(T*)>& prepare = nullptr) {
    T* t = AfxBeginThread<T>(THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    if (!t) return false;
    t->m_pMainDlg = &dlg;
    t->m_nIndex = index;
    t->m_strAddress = address;
    if (prepare) prepare(t);
    HANDLE h = nullptr;
    ::DuplicateHandle(::GetCurrentProcess(), t->m_hThread, ::GetCurrentProcess(), &h, 0, FALSE,
                      DUPLICATE_SAME_ACCESS);
    t->ResumeThread();
    bool ended = window.PumpUntil([&] { return ::WaitForSingleObject(h, 0) == WAIT_OBJECT_0; }, ms);
    ::CloseHandle(h);
    window.PumpUntil([] { return false; }, 50);  // what it posted last
    return ended;
}

// The day's log of a dialog logging into the current folder.
inline std::string TodaysLog(const ScopedTempDir& dir) {
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    return ReadFileText(dir.file(LogFileName(now, true, "").c_str()));
}
