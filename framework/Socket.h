#pragma once
#include "WinHeaders.h"
#include "CmdTarget.h"

// A blocking TCP socket. While a call waits, the thread's paint messages are
// handled and every pending message is offered to OnMessagePending; other
// messages wait in the queue until the call ends. CancelBlockingCall ends
// the waiting call with WSAEINTR.
class CSocket : public CCmdTarget {
public:
    CSocket();
    ~CSocket() override;

    SOCKET m_hSocket = INVALID_SOCKET;

    BOOL Create(UINT port = 0, int type = SOCK_STREAM, const char* address = nullptr);
    BOOL Connect(const char* address, UINT port);
    // Sends the whole buffer; SOCKET_ERROR on failure or cancel.
    int Send(const void* buffer, int length, int flags = 0);
    // What arrived, up to length; 0 when the peer closed; SOCKET_ERROR on failure or cancel.
    int Receive(void* buffer, int length, int flags = 0);
    void Close();

    BOOL IsBlocking() const { return m_bBlocking; }
    void CancelBlockingCall() { m_bCancelled = TRUE; }
    static int GetLastError() { return ::WSAGetLastError(); }

    // Called while a call waits and a message is pending. FALSE when the
    // message was dealt with here (the base handles paint messages).
    virtual BOOL OnMessagePending();

private:
    // Waits until one of the events is signalled; FALSE on cancel or failure.
    BOOL Wait(long events, int* error);
    WSAEVENT m_hEvent = WSA_INVALID_EVENT;
    BOOL m_bBlocking = FALSE;
    BOOL m_bCancelled = FALSE;
    long m_lSeen = 0;  // network events seen and not yet used
    int m_nConnectError = 0;
};
