/*
 * Builds blocking calls on a non-blocking socket. Connect, Send and Receive first try the Winsock
 * call and, on WSAEWOULDBLOCK, go to Wait, which sleeps until a network event or a window message
 * arrives. Send and Receive then try again, while Connect reads the stored connect result. Events
 * are collected in m_lSeen, and each call clears the bits it is about to wait for or has used.
 */
#include "Socket.h"

CSocket::CSocket() = default;

CSocket::~CSocket() { Close(); }

BOOL CSocket::Create(UINT port, int type, const char* address) {
    if (m_hSocket != INVALID_SOCKET) return FALSE;
    SOCKET s = ::socket(AF_INET, type, 0);
    if (s == INVALID_SOCKET) return FALSE;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons((u_short)port);
    local.sin_addr.s_addr = address ? ::inet_addr(address) : htonl(INADDR_ANY);
    WSAEVENT ev = ::WSACreateEvent();
    if (ev == WSA_INVALID_EVENT || ::bind(s, (sockaddr*)&local, sizeof(local)) == SOCKET_ERROR ||
        ::WSAEventSelect(s, ev, FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE) == SOCKET_ERROR) {
        // Saved before the cleanup calls, which can overwrite it.
        int error = ::WSAGetLastError();
        if (ev != WSA_INVALID_EVENT) ::WSACloseEvent(ev);
        ::closesocket(s);
        ::WSASetLastError(error);
        return FALSE;
    }
    // The members are set only after every step has succeeded, so a failed Create leaves the
    // object unused and it can be tried again.
    m_hSocket = s;
    m_hEvent = ev;
    m_lSeen = 0;
    return TRUE;
}

void CSocket::Close() {
    if (m_hSocket != INVALID_SOCKET) {
        ::closesocket(m_hSocket);
        m_hSocket = INVALID_SOCKET;
    }
    if (m_hEvent != WSA_INVALID_EVENT) {
        ::WSACloseEvent(m_hEvent);
        m_hEvent = WSA_INVALID_EVENT;
    }
}

BOOL CSocket::OnMessagePending() {
    MSG msg;
    // The filter takes paint messages only; input and other posted messages stay queued.
    if (::PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) ::DispatchMessageA(&msg);
    return FALSE;
}

BOOL CSocket::Wait(long events, int* error) {
    *error = 0;
    m_bBlocking = TRUE;
    // Cleared at the start, so a CancelBlockingCall made while nothing waits has no effect on the
    // next call.
    m_bCancelled = FALSE;
    BOOL ok = FALSE;
    for (;;) {
        // Tested before sleeping, because an event may have been recorded during an earlier wait
        // and won't signal again.
        if (m_lSeen & events) {
            ok = TRUE;
            break;
        }
        DWORD r = ::MsgWaitForMultipleObjects(1, &m_hEvent, FALSE, INFINITE, QS_ALLINPUT);
        if (r == WAIT_OBJECT_0) {
            WSANETWORKEVENTS ne{};
            if (::WSAEnumNetworkEvents(m_hSocket, m_hEvent, &ne) == SOCKET_ERROR) {
                *error = ::WSAGetLastError();
                break;
            }
            // WSAEnumNetworkEvents resets the event object and the socket's record, so everything
            // it reports is kept here. If FD_CONNECT and FD_WRITE come together, the wait for the
            // first preserves the second.
            m_lSeen |= ne.lNetworkEvents;
            if (ne.lNetworkEvents & FD_CONNECT) m_nConnectError = ne.iErrorCode[FD_CONNECT_BIT];
        } else if (r == WAIT_OBJECT_0 + 1) {
            MSG msg;
            // Looking without removing marks the message as seen. Messages left in the queue then
            // don't wake the wait again at once; only new input does.
            if (::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) OnMessagePending();
            if (m_bCancelled) {
                *error = WSAEINTR;
                break;
            }
        } else {
            *error = ::WSAGetLastError();
            break;
        }
    }
    m_bBlocking = FALSE;
    return ok;
}

BOOL CSocket::Connect(const char* address, UINT port) {
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons((u_short)port);
    peer.sin_addr.s_addr = ::inet_addr(address);
    // inet_addr gives this value for text that isn't a dotted address. Host names are not looked
    // up.
    if (peer.sin_addr.s_addr == INADDR_NONE) {
        ::WSASetLastError(WSAEINVAL);
        return FALSE;
    }
    if (::connect(m_hSocket, (sockaddr*)&peer, sizeof(peer)) == 0) return TRUE;
    if (::WSAGetLastError() != WSAEWOULDBLOCK) return FALSE;
    int error = 0;
    m_lSeen &= ~FD_CONNECT;
    if (!Wait(FD_CONNECT, &error)) {
        ::WSASetLastError(error);
        return FALSE;
    }
    m_lSeen &= ~FD_CONNECT;
    // FD_CONNECT is signalled for a failed attempt too; the stored code tells the two apart.
    if (m_nConnectError != 0) {
        ::WSASetLastError(m_nConnectError);
        return FALSE;
    }
    return TRUE;
}

int CSocket::Send(const void* buffer, int length, int flags) {
    const char* p = static_cast<const char*>(buffer);
    int sent = 0;
    while (sent < length) {
        int r = ::send(m_hSocket, p + sent, length - sent, flags);
        if (r > 0) {
            // A send can take part of the data. Of 10000 bytes with 4000 taken, the next round
            // sends 6000 from offset 4000.
            sent += r;
            continue;
        }
        if (::WSAGetLastError() != WSAEWOULDBLOCK) return SOCKET_ERROR;
        int error = 0;
        // Drops an old FD_WRITE that would end the wait at once. One that arrives from now on is
        // still held by the event object.
        m_lSeen &= ~FD_WRITE;
        if (!Wait(FD_WRITE | FD_CLOSE, &error)) {
            ::WSASetLastError(error);
            return SOCKET_ERROR;
        }
        m_lSeen &= ~FD_WRITE;
    }
    return sent;
}

int CSocket::Receive(void* buffer, int length, int flags) {
    for (;;) {
        int r = ::recv(m_hSocket, static_cast<char*>(buffer), length, flags);
        // Includes 0, the peer's orderly close.
        if (r >= 0) return r;
        if (::WSAGetLastError() != WSAEWOULDBLOCK) return SOCKET_ERROR;
        int error = 0;
        m_lSeen &= ~FD_READ;
        // FD_CLOSE ends the wait too, and the next recv then returns leftover data, 0 or the
        // error.
        if (!Wait(FD_READ | FD_CLOSE, &error)) {
            ::WSASetLastError(error);
            return SOCKET_ERROR;
        }
        m_lSeen &= ~FD_READ;
    }
}
