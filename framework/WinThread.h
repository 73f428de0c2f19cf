#pragma once
#include "WinHeaders.h"
#include "CmdTarget.h"

// A thread with an object of its own: made suspended, filled, resumed.
// The default Run is a message loop that offers each message to
// PreTranslateMessage first; the object deletes itself when the thread ends
// unless m_bAutoDelete is cleared.
class CWinThread : public CCmdTarget {
public:
    CWinThread() = default;
    ~CWinThread() override;

    HANDLE m_hThread = nullptr;
    DWORD m_nThreadID = 0;
    BOOL m_bAutoDelete = TRUE;

    BOOL CreateThread(DWORD flags = 0, UINT stackSize = 0);
    DWORD ResumeThread() { return ::ResumeThread(m_hThread); }
    DWORD SuspendThread() { return ::SuspendThread(m_hThread); }
    BOOL SetThreadPriority(int priority) { return ::SetThreadPriority(m_hThread, priority); }
    BOOL PostThreadMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
        return ::PostThreadMessageA(m_nThreadID, msg, wParam, lParam);
    }

    virtual BOOL InitInstance() { return FALSE; }
    virtual int Run();
    virtual int ExitInstance() { return 0; }
    // TRUE when the message was handled and is not to be dispatched.
    virtual BOOL PreTranslateMessage(MSG* msg) { (void)msg; return FALSE; }

private:
    static DWORD WINAPI ThreadEntry(LPVOID param);
};

// Starts a thread of class T: created with flags (CREATE_SUSPENDED to fill it
// before it runs), normal or the given priority. NULL when it cannot start.
template <class T>
T* AfxBeginThread(int priority = THREAD_PRIORITY_NORMAL, UINT stackSize = 0, DWORD flags = 0) {
    T* thread = new T;
    if (!thread->CreateThread(flags | CREATE_SUSPENDED, stackSize)) {
        delete thread;
        return nullptr;
    }
    thread->SetThreadPriority(priority);
    if (!(flags & CREATE_SUSPENDED)) thread->ResumeThread();
    return thread;
}
