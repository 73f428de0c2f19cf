#pragma once
// The program's engine listener in-process, on a free loopback port.
#include "app/Orbicast5Dlg.h"
#include "link/AsynLstn.h"
#include "link/AsynSvSk.h"
#include <functional>

// Listens for the engine on behalf of dlg (through the given listener, by
// default the program's own); the port, 0 when it failed.
inline UINT StartTestListener(COrbicast5Dlg& dlg, CAsynLstn* listener = nullptr) {
    AfxSocketInit();
    if (!listener) listener = new CAsynLstn(&dlg);
    dlg.m_pListenSocket = listener;
    if (!listener->Create(0, SOCK_STREAM, FD_ACCEPT | FD_CLOSE, "127.0.0.1") || !listener->Listen(5)) return 0;
    sockaddr_in a{};
    int len = sizeof(a);
    listener->GetSockName(reinterpret_cast<SOCKADDR*>(&a), &len);
    return ntohs(a.sin_port);
}

// Ends the engine link and the listener.
inline void EndTestLink(COrbicast5Dlg& dlg) {
    if (dlg.m_pEngineSocket) dlg.m_pEngineSocket->EndLink();
    delete dlg.m_pListenSocket;
    dlg.m_pListenSocket = nullptr;
}

// Bytes waiting unread on the program's side of the engine link.
inline u_long UnreadOnLink(const COrbicast5Dlg& dlg) {
    u_long n = 0;
    if (dlg.m_pEngineSocket) ::ioctlsocket(dlg.m_pEngineSocket->m_hSocket, FIONREAD, &n);
    return n;
}

// Lets the program read what was sent, count bytes, on their own: waits,
// handling no message, until all of them are there, then handles messages
// (pumpUntil, as the test pumps) until the program has read them. Whatever is
// sent afterwards comes in another read.
inline bool ReadAlone(const COrbicast5Dlg& dlg, size_t count,
                      const std::function<bool(const std::function<bool()>&)>& pumpUntil) {
    for (DWORD start = ::GetTickCount(); UnreadOnLink(dlg) < count; ::Sleep(5))
        if (::GetTickCount() - start > 3000) return false;
    return pumpUntil([&] { return UnreadOnLink(dlg) == 0; });
}
