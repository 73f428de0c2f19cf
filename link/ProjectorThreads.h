#pragma once
#include "../framework/WinThread.h"
#include "ConnectIpData.h"
#include <string>

class COrbicast5Dlg;

// What every projector worker thread is given before it is resumed.
class CProjectorWorker : public CWinThread {
public:
    BOOL InitInstance() override { return TRUE; }

    COrbicast5Dlg* m_pMainDlg = nullptr;
    int m_nIndex = 0;
    std::string m_strAddress;  // dotted
    volatile int m_bStop = 0;  // set by the main thread: end without a report
    int m_nAttempt = 0;        // the dialog's check number when it was started
};

// Checks one target over its control port before the engine connects to it:
// ping, model, resolution, switcher output, web server, OEM, features and
// authentication; writes the target back and reports WM_NOTIFY_CONNECT_SUCCESS.
class CModelCheckThread : public CProjectorWorker {
public:
    ~CModelCheckThread() override;
    int Run() override;

    unsigned m_nLayout = 0; // the target list's layout its copy was taken from

    // Writes the copy back at its index while its round and the list's layout still hold.
    bool WriteBack(const stConnectIpData& target);

    // TRUE when the projector answers a ping (always without administrator rights).
    BOOL Ping(const std::string& address);
    // Step results: FALSE when the stop flag was met.
    BOOL GetOrbicastSupported(unsigned short flags[7]);
    BOOL IsEnableAuthentication(int* value);
    // Status of the web server's root page: 401, 200, another code, 0 none; -1 not reachable.
    int ProbeWebServer();
};

// Makes one chosen projector ready (slideshow stopped, input LAN) and then
// has "Play" sent for it.
class CShowDisplayThread : public CProjectorWorker {
public:
    ~CShowDisplayThread() override;
    int Run() override;
};

// Reads a connected projector's input, presenter-mode enable and slideshow
// state once, on one connection, and posts them to the main window.
class CStatusCheckThread : public CProjectorWorker {
public:
    ~CStatusCheckThread() override;
    int Run() override;
};

// lParam of a status check's results: its check number above the value's 16 bits.
inline LPARAM StatusCheckParam(int attempt, int value) {
    return (LPARAM)((((unsigned)attempt & 0x7FFF) << 16) | ((unsigned)value & 0xFFFF));
}
inline bool StatusCheckOfAttempt(LPARAM param, int attempt) {
    return (((unsigned)param >> 16) & 0x7FFF) == ((unsigned)attempt & 0x7FFF);
}
