/*
 * Runs one request and its answer over a blocking socket. RunBridgeExchange arms a timer before a
 * blocking call and disarms it afterwards; while the call waits, OnMessagePending looks for the
 * tick and cancels the call once it is due. The outcome starts as kSocketFailed and is replaced as
 * the exchange gets further.
 */
#include "BridgeSocket.h"
#include "../framework/WinApp.h"

namespace {
constexpr UINT kCutOffMs = 3000;
}

CBridgeSocket::~CBridgeSocket() { KillTimeout(); }

void CBridgeSocket::StartTimeout() {
    KillTimeout();
    // A timer without a window posts its WM_TIMER to the calling thread's queue, so arming and
    // waiting must happen on the same thread.
    m_nTimerID = ::SetTimer(nullptr, 0, kCutOffMs, nullptr);
    m_dwArmed = ::GetTickCount();
}

void CBridgeSocket::KillTimeout() {
    if (!m_nTimerID) return;
    ::KillTimer(nullptr, m_nTimerID);
    m_nTimerID = 0;
}

BOOL CBridgeSocket::OnMessagePending() {
    MSG msg;
    if (m_nTimerID && ::PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE)) {
        // A null window and our id mark our own tick; just that one is removed from the queue, and
        // another timer's message stays for its owner.
        bool own = !msg.hwnd && msg.wParam == m_nTimerID;
        // A window's timer can stand ahead of ours in the queue: the time
        // itself then tells that our tick is due.
        if (own || ::GetTickCount() - m_dwArmed >= kCutOffMs) {
            if (own) ::PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE);
            CancelBlockingCall();
            return FALSE;
        }
    }
    return CSocket::OnMessagePending();
}

BridgeExchange RunBridgeExchange(const std::string& address, unsigned port, const unsigned char* request,
                                 int length, bool cutConnect, const volatile int* stop) {
    BridgeExchange ex;
    auto stopped = [&] { return stop && *stop; };
    if (!AfxSocketInit()) return ex;
    if (stopped()) {
        ex.result = BridgeExchange::kStopped;
        return ex;
    }
    CBridgeSocket* s = new CBridgeSocket;
    if (!s->Create()) {
        delete s;
        return ex;
    }
    if (cutConnect) s->StartTimeout();
    BOOL connected = s->Connect(address.c_str(), port);
    s->KillTimeout();
    if (!connected) {
        ex.result = BridgeExchange::kConnectFailed;
    } else if (stopped()) {
        ex.result = BridgeExchange::kStopped;
    } else {
        s->StartTimeout();
        int sent = s->Send(request, length);
        s->KillTimeout();
        if (sent == SOCKET_ERROR) {
            ex.result = BridgeExchange::kSendFailed;
        } else if (stopped()) {
            ex.result = BridgeExchange::kStopped;
        } else {
            s->StartTimeout();
            int got = s->Receive(ex.answer, sizeof(ex.answer));
            s->KillTimeout();
            if (got == SOCKET_ERROR) {
                ex.result = BridgeExchange::kReceiveFailed;
            } else {
                // Zero is a valid count here: the peer closed without answering, and the result is
                // still kOk.
                ex.count = got;
                ex.result = BridgeExchange::kOk;
            }
        }
    }
    s->Close();
    delete s;
    return ex;
}
