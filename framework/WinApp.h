#pragma once
#include "WinHeaders.h"
#include "CmdTarget.h"
#include "Wnd.h"

// The process's application object. One per process; AfxGetApp finds it.
class CWinApp : public CCmdTarget {
public:
    explicit CWinApp(const char* appName = nullptr);
    ~CWinApp() override;

    HINSTANCE m_hInstance;
    char* m_pszAppName = nullptr;      // title; string 57344 when none was given
    char* m_pszProfileName = nullptr;  // settings file path (heap copy)
    CWnd* m_pMainWnd = nullptr;

    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance() { return 0; }
    virtual int Run();
    // Takes one message from the queue and dispatches it; FALSE on WM_QUIT.
    BOOL PumpMessage();
    // Replaces m_pszProfileName with a heap copy of path.
    void SetProfileName(const char* path);
    int DoMessageBox(const char* text, UINT type);

private:
    int m_nQuitCode = 0;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
// Message box owned by the main window, captioned with the application title.
int AfxMessageBox(const char* text, UINT type = MB_OK);
// Runs dialog keyboard handling for the message's window chain; TRUE when handled.
BOOL AfxPreTranslateMessage(MSG* msg);
// The running program's folder, with its trailing backslash.
std::string AfxOwnFolder();
// A library of the program by file name: the one of that name already in the
// process, else the file in the program's own folder, never found through the
// search path (a file planted in the current folder is not loaded).
HMODULE AfxLoadLibrary(const char* name, DWORD flags = 0);
// Takes the current folder out of the library search for the process.
void AfxSafeLibrarySearch();
// Starts a program of the program's own folder by its full path; commandLine
// is the line it is given. FALSE when it cannot be started.
BOOL AfxStartOwnProgram(const char* file, const std::string& commandLine, DWORD flags, PROCESS_INFORMATION* process);
BOOL AfxFreeLibrary(HMODULE module);
// Starts Windows Sockets 2.2 once for the process.
BOOL AfxSocketInit();
BOOL AfxOleInit();
// Loads a string of the program's string table ("" when missing).
std::string AfxLoadString(UINT id);
// The whole life of the process: start-up, InitInstance, Run or ExitInstance.
int AfxWinMain(HINSTANCE instance);
