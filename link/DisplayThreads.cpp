#include "../app/Messages.h"
#include "../app/Orbicast5Dlg.h"
#include "BridgeSocket.h"
#include "ControlPortFrames.h"
#include "EngineWire.h"
#include "ProjectorThreads.h"

namespace {
template <class T, size_t N>
void ClearSlot(COrbicast5Dlg* dlg, T* (&slots)[N], T* self) {
    // The lock keeps other holders of m_threadSlotLock from seeing a slot change midway. Only
    // slots that still name this thread are emptied, so a successor already stored there stays.
    if (!dlg) return;
    std::lock_guard<std::mutex> hold(dlg->m_threadSlotLock);
    for (T*& slot : slots)
        if (slot == self) slot = nullptr;
}

// Sleeps ms unless the stop flag comes first; false when stopped.
bool PauseUnlessStopped(DWORD ms, const volatile int* stop) {
    // The flag is read every 50 ms, so a stop is noticed soon even in a long pause. The unsigned
    // subtraction stays right when the tick count wraps to zero.
    for (DWORD start = ::GetTickCount(); !*stop && ::GetTickCount() - start < ms;) ::Sleep(50);
    return !*stop;
}

// Up to three tries of a get, 500 ms after each that gives nothing.
int GetWithRetries(int (COrbicast5Dlg::*get)(const char*), COrbicast5Dlg* dlg, const char* address,
                   const volatile int* stop) {
    // A stop set beforehand gives -1 without asking, the same result as three failed tries.
    for (int n = 0; n < 3 && !*stop; ++n) {
        int v = (dlg->*get)(address);
        if (v != -1) return v;
        PauseUnlessStopped(500, stop);
    }
    return -1;
}

// Up to three tries of a set, 500 ms after each that is not acknowledged.
bool SetWithRetries(int (COrbicast5Dlg::*set)(const char*), COrbicast5Dlg* dlg, const char* address,
                    const volatile int* stop) {
    for (int n = 0; n < 3 && !*stop; ++n) {
        if ((dlg->*set)(address) == 1) return true;
        PauseUnlessStopped(500, stop);
    }
    return false;
}

// Polls until the get gives the wanted value: at once, then pauseMs after each poll.
void PollFor(int (COrbicast5Dlg::*get)(const char*), COrbicast5Dlg* dlg, const char* address, int wanted,
             int polls, DWORD pauseMs, const volatile int* stop) {
    // Ten polls have nine pauses, none after the last. The caller is not told whether the wanted
    // value came, and goes on either way.
    for (int n = 0; n < polls && !*stop; ++n) {
        if ((dlg->*get)(address) == wanted) return;
        if (n + 1 < polls) PauseUnlessStopped(pauseMs, stop);
    }
}
}  // namespace

CShowDisplayThread::~CShowDisplayThread() { ClearSlot(m_pMainDlg, m_pMainDlg->m_pShowDisplayThread, this); }

int CShowDisplayThread::Run() {
    COrbicast5Dlg* dlg = m_pMainDlg;
    const char* a = m_strAddress.c_str();
    const volatile int* stop = &m_bStop;
    // Only a definite 1 leads to a stop command; an unanswered get (-1) leaves the slideshow
    // alone.
    if (GetWithRetries(&COrbicast5Dlg::IsSlideshowExecuting, dlg, a, stop) == 1 &&
        SetWithRetries(&COrbicast5Dlg::SetSlideshowStop, dlg, a, stop))
        PollFor(&COrbicast5Dlg::IsSlideshowExecuting, dlg, a, 0, 10, 1000, stop);
    // Here an unanswered get also differs from kInputLan, so the switch to LAN is tried even when
    // the current input is unknown.
    if (GetWithRetries(&COrbicast5Dlg::IsInputLAN, dlg, a, stop) != kInputLan &&
        SetWithRetries(&COrbicast5Dlg::SetInputLAN, dlg, a, stop))
        PollFor(&COrbicast5Dlg::IsInputLAN, dlg, a, kInputLan, 3, 500, stop);

    // Mode 1 gives code 1, and mode 4 with position 2 gives 3 + 2 = 5, so positions 1 to 4 become
    // codes 4 to 7. Any other combination leaves 0 and nothing is queued.
    int code = 0;
    if (dlg->m_nDisplayMode == 1) code = 1;
    else if (dlg->m_nDisplayMode == 4 && dlg->m_nDisplayPosition >= 1 && dlg->m_nDisplayPosition <= 4)
        code = 3 + dlg->m_nDisplayPosition;
    if (code != 0 && dlg->m_pEngineSocket && !m_bStop) {
        // The main thread owns the engine connection: it sends the command there.
        EngineCommand play = EnginePlayCommand(m_strAddress, code);
        // A text longer than 127 characters, or one the encoder gives back empty, is dropped
        // without setting the pending flag.
        if (play.text.size() <= 127 && !EncodeEngineMessage(play.text).empty()) {
            dlg->m_bDisplayChangePending = 1;
            dlg->QueuePlayCommand(play);
        }
    }
    ::PostThreadMessageA(::GetCurrentThreadId(), WM_QUIT, 0, 0);
    return 0;
}

CStatusCheckThread::~CStatusCheckThread() { ClearSlot(m_pMainDlg, m_pMainDlg->m_pStatusCheckThread, this); }

namespace {
// The connect is cut off after 3000 ms, as the model check's is.
bool ConnectWithCutOff(CBridgeSocket* s, const std::string& address) {
    s->StartTimeout();
    BOOL connected = s->Connect(address.c_str(), kControlPort);
    s->KillTimeout();
    return connected != FALSE;
}
}  // namespace

int CStatusCheckThread::Run() {
    COrbicast5Dlg* dlg = m_pMainDlg;
    const int i = m_nIndex;
    HWND main = dlg->m_hWnd;
    auto endEarly = [&](int reason) { ::PostMessageA(main, WM_STATUSCHECK_ENDED, (WPARAM)i, reason); };
    CBridgeSocket* s = AfxSocketInit() ? new CBridgeSocket : nullptr;
    if (s && !s->Create()) {
        delete s;
        s = nullptr;
    }
    if (!s) {
        endEarly(1);
    } else if (m_bStop) {
        // stopped before the connect: nothing more
    } else if (!ConnectWithCutOff(s, m_strAddress)) {
        endEarly(2);
    } else {
        const struct {
            uint16_t item;
            UINT msg;
        } items[] = {{kItemInputSource, WM_STATUSCHECK_INPUTSOURCE},
                     {kItemPresenterMode, WM_STATUSCHECK_PRESENTERMODE},
                     {kItemSlideshow, WM_STATUSCHECK_SLIDESHOW}};
        for (const auto& item : items) {
            if (m_bStop) break;
            unsigned char request[kControlRequestSize];
            BuildControlRequest(item.item, kActionGet, 0, request);
            s->StartTimeout();
            int sent = s->Send(request, sizeof(request));
            s->KillTimeout();
            if (m_bStop) break;
            if (sent == SOCKET_ERROR) {
                endEarly(3);
                break;
            }
            unsigned char answer[kControlAnswerSize] = {0};
            s->StartTimeout();
            int got = s->Receive(answer, sizeof(answer));
            s->KillTimeout();
            if (got == SOCKET_ERROR) {
                endEarly(4);
                break;
            }
            if (ClassifyControlAnswer(answer, (size_t)got) != kAnswerData) {
                endEarly(5);
                break;
            }
            ::PostMessageA(main, item.msg, (WPARAM)i, StatusCheckParam(m_nAttempt, ControlAnswerValue(answer)));
        }
    }
    if (s) {
        s->Close();
        delete s;
    }
    if (!m_bStop) ::PostMessageA(main, WM_NOTIFY_UPDATE_STATUSCHECK, (WPARAM)i, StatusCheckParam(m_nAttempt, 0));
    ::PostThreadMessageA(::GetCurrentThreadId(), WM_QUIT, 0, 0);
    return 0;
}
