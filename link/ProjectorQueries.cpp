/*
 * Reads and sets single projector items over the control port, and holds the dialog's side of
 * stopping a check and queueing play commands. The public queries pass an item to Get or Set,
 * which trace the call, make one blocking exchange and reduce the answer to an int. Play commands
 * travel through m_playCommands under m_reportLock, with a posted message to wake the window.
 */
#include "../app/Orbicast5Dlg.h"
#include "../app/Messages.h"
#include "BridgeSocket.h"
#include "ControlPortFrames.h"
#include "ProjectorThreads.h"
#include <cstdio>

namespace {
// One exchange on port 9720, the connect cut off like the rest: a projector
// that is gone must not freeze the window for the system's connect time-out.
BridgeExchange Exchange(const char* address, uint16_t item, uint16_t action, uint16_t value) {
    unsigned char request[kControlRequestSize];
    BuildControlRequest(item, action, value, request);
    return RunBridgeExchange(address ? address : "", kControlPort, request, sizeof(request), true);
}

void Trace(COrbicast5Dlg* dlg, const char* name, const char* address) {
    if (!dlg->m_bLogEnabled) return;
    char line[256];
    std::snprintf(line, sizeof(line), "Function : COrbicast5Dlg::%s(%s, %d)", name, address ? address : "",
                  (int)kControlPort);
    COrbicast5Dlg::WriteLog(line, 255, dlg);
}

// A failed exchange gives -1 here but 0 in Set, so the two results cannot be tested alike.
int Get(COrbicast5Dlg* dlg, const char* name, const char* address, uint16_t item) {
    Trace(dlg, name, address);
    BridgeExchange ex = Exchange(address, item, kActionGet, 0);
    return ex.result == BridgeExchange::kOk ? GetAnswerResult(ex.answer, (size_t)ex.count) : -1;
}

int Set(COrbicast5Dlg* dlg, const char* name, const char* address, uint16_t item, uint16_t value) {
    Trace(dlg, name, address);
    BridgeExchange ex = Exchange(address, item, kActionSet, value);
    return ex.result == BridgeExchange::kOk ? SetAnswerResult(ex.answer, (size_t)ex.count) : 0;
}
}  // namespace

int COrbicast5Dlg::IsInputLAN(const char* address) { return Get(this, "IsInputLAN", address, kItemInputSource); }

int COrbicast5Dlg::IsSlideshowExecuting(const char* address) {
    return Get(this, "IsSlideshowExecuting", address, kItemSlideshow);
}

int COrbicast5Dlg::IsPresenterModeEnable(const char* address) {
    return Get(this, "IsPresenterModeEnable", address, kItemPresenterMode);
}

int COrbicast5Dlg::SetInputLAN(const char* address) {
    return Set(this, "SetInputLAN", address, kItemInputSource, kInputLan);
}

int COrbicast5Dlg::SetSlideshowStop(const char* address) {
    return Set(this, "SetSlideshowStop", address, kItemSlideshow, 0);
}

// Only raises the flag and does not wait for the thread. The lock keeps the thread from leaving
// its slot or being deleted between the test and the write. FALSE means that the slot holds no
// check to stop.
BOOL COrbicast5Dlg::StopModelCheck(int index) {
    if (index < 0 || index >= 12) return FALSE;
    std::lock_guard<std::mutex> hold(m_threadSlotLock);
    if (!m_pModelCheckThread[index]) return FALSE;
    m_pModelCheckThread[index]->m_bStop = 1;
    return TRUE;
}

// The command is queued before the message is posted, so the handler finds it. The lock is held
// across both steps, so that on failure pop_back removes this command and not one from another
// thread.
BOOL COrbicast5Dlg::QueuePlayCommand(const EngineCommand& command) {
    std::lock_guard<std::mutex> hold(m_reportLock);
    m_playCommands.push_back(command);
    if (::PostMessageA(m_hWnd, WM_SHOWDISPLAY_PLAY, 0, 0)) return TRUE;
    m_playCommands.pop_back();
    return FALSE;
}

void COrbicast5Dlg::OnShowDisplayPlay() {
    EngineCommand play;
    {
        // Held only to take the oldest command; sending happens after the release, so it cannot
        // hold up a thread that is queueing.
        std::lock_guard<std::mutex> hold(m_reportLock);
        if (m_playCommands.empty()) return;
        play = m_playCommands.front();
        m_playCommands.pop_front();
    }
    SendEngineCommand(play);
}
