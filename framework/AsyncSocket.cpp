/*
 * Turns Winsock events into calls of the virtual On... handlers. Bind enters a socket handle in a
 * process-wide map, AsyncSelect has the events posted to a hidden window of the calling thread,
 * and SocketWndProc finds the object through the map and calls the handler. All threads share the
 * map under one lock, while each thread has its own window. Handlers run only while the thread
 * that called AsyncSelect dispatches messages.
 */
#include "AsyncSocket.h"
#include <map>
#include <mutex>

namespace {
constexpr UINT kSocketMessage = WM_USER + 1;
const char kSocketWindowClass[] = "OcSocketWindow";

std::mutex g_socketLock;
std::map<SOCKET, CAsyncSocket*>& SocketMap() {
    static std::map<SOCKET, CAsyncSocket*> map;
    return map;
}
// Kept per thread because a window's messages go to the thread that created it.
thread_local HWND t_socketWindow = nullptr;
}  // namespace

CAsyncSocket::CAsyncSocket() = default;

CAsyncSocket::~CAsyncSocket() {
    // In a destructor the derived part is already gone, so the base Close is named outright.
    if (m_hSocket != INVALID_SOCKET) CAsyncSocket::Close();
}

HWND CAsyncSocket::SocketWindow() {
    // A window destroyed in the meantime is replaced by a new one here. The class registration
    // below fails when another thread has done it already; its result is ignored because the class
    // then exists.
    if (t_socketWindow && ::IsWindow(t_socketWindow)) return t_socketWindow;
    WNDCLASSA wc{};
    wc.lpfnWndProc = &CAsyncSocket::SocketWndProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = kSocketWindowClass;
    ::RegisterClassA(&wc);
    t_socketWindow = ::CreateWindowExA(0, kSocketWindowClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                       wc.hInstance, nullptr);
    return t_socketWindow;
}

CAsyncSocket* CAsyncSocket::FromHandle(SOCKET s) {
    // The lock covers the lookup only, so a handler called with the result can itself call Bind or
    // Close without deadlock.
    std::lock_guard<std::mutex> lock(g_socketLock);
    auto it = SocketMap().find(s);
    return it == SocketMap().end() ? nullptr : it->second;
}

BOOL CAsyncSocket::Bind(SOCKET s) {
    m_hSocket = s;
    std::lock_guard<std::mutex> lock(g_socketLock);
    SocketMap()[s] = this;
    return TRUE;
}

LRESULT CALLBACK CAsyncSocket::SocketWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != kSocketMessage) return ::DefWindowProcA(hWnd, msg, wParam, lParam);
    // Events of a socket closed meanwhile find no object and are dropped.
    CAsyncSocket* socket = FromHandle((SOCKET)wParam);
    if (!socket) return 0;
    // lParam carries the error code in its high word and the event in its low word.
    int error = WSAGETSELECTERROR(lParam);
    switch (WSAGETSELECTEVENT(lParam)) {
    case FD_READ: socket->OnReceive(error); break;
    case FD_WRITE: socket->OnSend(error); break;
    case FD_OOB: socket->OnOutOfBandData(error); break;
    case FD_ACCEPT: socket->OnAccept(error); break;
    case FD_CONNECT: socket->OnConnect(error); break;
    case FD_CLOSE:
        // A handle can be reused before an old socket's events are read: a
        // close event for a link that is still open is one of those.
        if (error == 0) {
            char probe;
            // MSG_PEEK leaves the byte for a later Receive. An open link with nothing to read
            // gives WSAEWOULDBLOCK and the event is dropped; after an orderly close recv returns
            // 0, so OnClose runs.
            if (::recv(socket->m_hSocket, &probe, 1, MSG_PEEK) == SOCKET_ERROR && ::WSAGetLastError() == WSAEWOULDBLOCK)
                break;
        }
        socket->OnClose(error);
        break;
    default: break;
    }
    return 0;
}

BOOL CAsyncSocket::Create(UINT port, int type, long events, const char* address) {
    if (m_hSocket != INVALID_SOCKET) return FALSE;
    SOCKET s = ::socket(AF_INET, type, 0);
    if (s == INVALID_SOCKET) return FALSE;
    // Entered in the map before the events are selected, so that the first event already finds its
    // object.
    Bind(s);
    if (!AsyncSelect(events)) {
        // Saved because the calls made by Close can overwrite the thread's last error, which the
        // caller reads after FALSE.
        int e = GetLastError();
        Close();
        ::WSASetLastError(e);
        return FALSE;
    }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons((u_short)port);
    a.sin_addr.s_addr = address ? ::inet_addr(address) : htonl(INADDR_ANY);
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == SOCKET_ERROR) {
        int e = GetLastError();
        Close();
        ::WSASetLastError(e);
        return FALSE;
    }
    return TRUE;
}

BOOL CAsyncSocket::AsyncSelect(long events) {
    HWND w = SocketWindow();
    if (!w) return FALSE;
    return ::WSAAsyncSelect(m_hSocket, w, kSocketMessage, events) != SOCKET_ERROR;
}

BOOL CAsyncSocket::Listen(int backlog) { return ::listen(m_hSocket, backlog) != SOCKET_ERROR; }

BOOL CAsyncSocket::Accept(CAsyncSocket& connected, SOCKADDR* address, int* length) {
    if (connected.m_hSocket != INVALID_SOCKET) return FALSE;
    SOCKET s = ::accept(m_hSocket, address, length);
    if (s == INVALID_SOCKET) return FALSE;
    connected.Bind(s);
    // The events of the accepted socket go to the window of the thread that calls Accept.
    connected.AsyncSelect();
    return TRUE;
}

BOOL CAsyncSocket::Connect(const char* address, UINT port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons((u_short)port);
    a.sin_addr.s_addr = ::inet_addr(address);
    // WSAAsyncSelect makes the socket non-blocking, so FALSE with WSAEWOULDBLOCK is the usual
    // result and means the attempt is under way; OnConnect reports how it ended.
    return ::connect(m_hSocket, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != SOCKET_ERROR;
}

void CAsyncSocket::Close() {
    if (m_hSocket == INVALID_SOCKET) return;
    {
        std::lock_guard<std::mutex> lock(g_socketLock);
        // The entry goes before the handle is closed. Once closed, the same handle value can be
        // given to a new socket on another thread, and a late erase would remove that socket's
        // entry.
        SocketMap().erase(m_hSocket);
    }
    ::closesocket(m_hSocket);
    m_hSocket = INVALID_SOCKET;
}

BOOL CAsyncSocket::ShutDown(int how) { return ::shutdown(m_hSocket, how) != SOCKET_ERROR; }
BOOL CAsyncSocket::GetPeerName(SOCKADDR* address, int* length) {
    return ::getpeername(m_hSocket, address, length) != SOCKET_ERROR;
}
BOOL CAsyncSocket::GetSockName(SOCKADDR* address, int* length) {
    return ::getsockname(m_hSocket, address, length) != SOCKET_ERROR;
}
int CAsyncSocket::Receive(void* buffer, int length, int flags) {
    return ::recv(m_hSocket, static_cast<char*>(buffer), length, flags);
}
int CAsyncSocket::Send(const void* buffer, int length, int flags) {
    return ::send(m_hSocket, static_cast<const char*>(buffer), length, flags);
}
