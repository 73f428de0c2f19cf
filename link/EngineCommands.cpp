/*
 * Sends text commands to the engine over the main dialog's single engine link and tears the
 * connections down at the end. The senders here pass through SendEngineCommand, which encodes the
 * text, writes it whole and decides whether the link survives a failure. Commands meant for every
 * session walk the session list under its mutex.
 */
#include "../app/Orbicast5Dlg.h"
#include "AsynSvSk.h"
#include "EngineWire.h"
#include <cstdio>
#include <iphlpapi.h>

namespace {
// Takes the session-list mutex, when there is one, for the object's life.
class SessionListLock {
public:
    // Without a mutex the object does nothing. m_held makes sure only a wait that succeeded is
    // matched by a release.
    explicit SessionListLock(HANDLE mutex) : m_mutex(mutex) {
        m_held = mutex && ::WaitForSingleObject(mutex, INFINITE) == WAIT_OBJECT_0;
    }
    ~SessionListLock() {
        if (m_held) ::ReleaseMutex(m_mutex);
    }

private:
    HANDLE m_mutex;
    bool m_held;
};

// All three numbers are always passed; a format that uses fewer ignores the rest. Lines are cut at
// 255 characters.
void Trace(COrbicast5Dlg* dlg, const char* format, int a, int b = 0, int c = 0) {
    if (!dlg->m_bLogEnabled) return;
    char line[256];
    std::snprintf(line, sizeof(line), format, a, b, c);
    COrbicast5Dlg::WriteLog(line, 255, dlg);
}
}  // namespace

BOOL COrbicast5Dlg::SendEngineCommand(const EngineCommand& command) {
    CAsynSvSk* link = m_pEngineSocket;
    if (!link) return FALSE;
    std::string bytes = EncodeEngineMessage(command.text);
    // An empty encoding means the text cannot be sent; the link is untouched and stays usable.
    if (bytes.empty()) return FALSE;
    bool sentPart = false;
    // sentPart tells a failure that sent nothing, after which the link can go on, from one that
    // broke off inside a message.
    if (link->SendWhole(bytes, &sentPart)) {
        if (m_bLogEnabled) WriteLog(command.log.c_str(), 1, this);
        return TRUE;
    }
    if (m_bLogEnabled) {
        char line[640];
        std::snprintf(line, sizeof(line), "Send failed (%d) : %s", CAsyncSocket::GetLastError(), command.log.c_str());
        WriteLog(line, 2, this);
    }
    // Half a message would run into the next one: such a link cannot go on.
    // Off the main thread it is only shut, and its close event ends it there.
    if (!sentPart) return FALSE;
    if (!m_hWnd || ::GetWindowThreadProcessId(m_hWnd, nullptr) == ::GetCurrentThreadId())
        link->EndLink();
    else
        link->ShutDown(SD_BOTH);
    return FALSE;
}

void COrbicast5Dlg::SendOptionService(int presenterMode, int showUserName, const std::string& userName) {
    if (m_bLogEnabled) {
        char line[256];
        std::snprintf(line, sizeof(line), "Function : COrbicast5Dlg::SendOptionService(%d, %d, %s)", presenterMode,
                      showUserName, userName.c_str());
        WriteLog(line, 255, this);
    }
    // Held for the whole loop, since a change to the list would invalidate the iteration. A failed
    // send does not keep the remaining sessions from being tried.
    SessionListLock lock(m_hSessionListMutex);
    for (const stSessionInfo& session : m_arrSessionInfo)
        SendEngineCommand(EngineOptionCommand(session.szAddress, presenterMode, showUserName, userName));
}

void COrbicast5Dlg::SendQuality(short value) {
    Trace(this, "Function : COrbicast5Dlg::SendQuality(%d, %d, %d)", value, 0, 60);
    SendEngineCommand(EngineQualityCommand(value));
}

void COrbicast5Dlg::SendSoundCapture(short on) {
    Trace(this, "Function : COrbicast5Dlg::SendSoundCapture(%d)", on);
    SendEngineCommand(EngineAudioCommand(on));
}

void COrbicast5Dlg::SendLayeredWindowCapture(short on) {
    Trace(this, "Function : COrbicast5Dlg::SendLayeredWindowCapture(%d)", on);
    SendEngineCommand(EngineLayeredCommand(on));
}

// Sends the current settings in turn, 100 ms apart, so the calling thread is held for at least 200
// ms. Quality option 2 sends 100, any other 60.
void COrbicast5Dlg::OnQmPresenterConnect() {
    if (m_bLogEnabled) WriteLog("Function : COrbicast5Dlg::WindowProc(WM_NOTIFY_QMPRESENTER_CONNECT)", 255, this);
    SendLayeredWindowCapture(IsLayeredCaptureChecked() ? 1 : 0);
    ::Sleep(100);
    SendSoundCapture((short)m_bSoundOn);
    ::Sleep(100);
    SendQuality(GetProcessQualityOption() == 2 ? 100 : 60);
}

void COrbicast5Dlg::DisconnectAll() {
    // Set before the first command, so it already holds when the sessions start to close.
    m_bOwnDisconnect = 1;
    {
        SessionListLock lock(m_hSessionListMutex);
        for (const stSessionInfo& session : m_arrSessionInfo) {
            // The address is listed before its command goes out, so a disconnect that follows at
            // once finds it there.
            m_arrExpectedDisconnect.push_back(session.szAddress);
            SendEngineCommand(EngineDisconnectCommand(session.szAddress));
        }
    }
    // The mutex is released by now, so the network work does not hold up other users of the list.
    // Clearing the flag makes a second call skip this part.
    if (m_bWirelessConnected) {
        DisconnectWirelessLAN();
        m_bWirelessConnected = 0;
        WlanExit();
    }
    // These run whether or not a wireless connection was up.
    DeleteTemporaryAddress();
    // A join or a switch whose link never came up is undone too.
    DeleteJoinedProfile();
    RestoreSwitchedAdapter();
}
