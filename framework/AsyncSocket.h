#pragma once
#include "WinHeaders.h"
#include "CmdTarget.h"

// A socket whose events arrive as window messages to the creating thread
// (WSAAsyncSelect on a hidden message-only window), handed to the virtual
// On... handlers.
class CAsyncSocket : public CCmdTarget {
public:
    CAsyncSocket();
    ~CAsyncSocket() override;

    SOCKET m_hSocket = INVALID_SOCKET;
    operator SOCKET() const { return m_hSocket; }

    // Creates, binds (all local addresses unless address is given) and selects the events.
    BOOL Create(UINT port = 0, int type = SOCK_STREAM,
                long events = FD_READ | FD_WRITE | FD_OOB | FD_ACCEPT | FD_CONNECT | FD_CLOSE,
                const char* address = nullptr);
    BOOL Listen(int backlog = 5);
    // Accepts into an unused object, which then gets the same event handling.
    virtual BOOL Accept(CAsyncSocket& connected, SOCKADDR* address = nullptr, int* length = nullptr);
    BOOL Connect(const char* address, UINT port);
    BOOL AsyncSelect(long events = FD_READ | FD_WRITE | FD_OOB | FD_ACCEPT | FD_CONNECT | FD_CLOSE);
    virtual void Close();
    BOOL ShutDown(int how = SD_SEND);
    BOOL GetPeerName(SOCKADDR* address, int* length);
    BOOL GetSockName(SOCKADDR* address, int* length);

    virtual int Receive(void* buffer, int length, int flags = 0);
    virtual int Send(const void* buffer, int length, int flags = 0);

    static int GetLastError() { return ::WSAGetLastError(); }
    // The object bound to a socket handle, or NULL.
    static CAsyncSocket* FromHandle(SOCKET s);

    virtual void OnReceive(int errorCode) {}
    virtual void OnSend(int errorCode) {}
    virtual void OnOutOfBandData(int errorCode) {}
    virtual void OnAccept(int errorCode) {}
    virtual void OnConnect(int errorCode) {}
    virtual void OnClose(int errorCode) {}

private:
    BOOL Bind(SOCKET s);
    static LRESULT CALLBACK SocketWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
    static HWND SocketWindow();
};
