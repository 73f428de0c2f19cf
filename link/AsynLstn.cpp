/*
 * Accepts the engine's TCP connection for the main dialog. StartEngineListener opens one listener
 * and hands its port to qmPresenterExecute; OnAccept later keeps a single local peer as
 * m_pEngineSocket and posts the connect message. Listener and link are both held through dialog
 * pointers, where null means that none exists.
 */
#include "AsynLstn.h"
#include "AsynSvSk.h"
#include "../app/Messages.h"
#include "../app/Orbicast5Dlg.h"
#include <iphlpapi.h>
#include <vector>

namespace {
constexpr UINT kFirstEnginePort = 21000;
constexpr UINT kEnginePortCount = 100;
}  // namespace

bool IsOwnAddress(unsigned long addr) {
    if ((ntohl(addr) >> 24) == 127) return true;
    ULONG size = 0;
    // Asked without a buffer to learn the size needed; any other outcome counts as not own.
    if (::GetIpAddrTable(nullptr, &size, FALSE) != ERROR_INSUFFICIENT_BUFFER || size == 0) return false;
    std::vector<char> buf(size);
    MIB_IPADDRTABLE* table = reinterpret_cast<MIB_IPADDRTABLE*>(buf.data());
    if (::GetIpAddrTable(table, &size, FALSE) != NO_ERROR) return false;
    for (DWORD i = 0; i < table->dwNumEntries; ++i)
        if (table->table[i].dwAddr == addr) return true;
    return false;
}

CAsynLstn::~CAsynLstn() = default;

void CAsynLstn::OnAccept(int errorCode) {
    CAsynSvSk* link = new CAsynSvSk(m_pDlg);
    sockaddr_in peer{};
    int length = sizeof(peer);
    BOOL accepted = Accept(*link, reinterpret_cast<SOCKADDR*>(&peer), &length);
    if (!accepted || m_pDlg->m_pEngineSocket || !IsOwnAddress(peer.sin_addr.s_addr)) {
        // A further connection, or one from another host: closed at once.
        link->Close();
        delete link;
    } else {
        m_pDlg->m_pEngineSocket = link;
        m_pDlg->PostMessage(WM_NOTIFY_QMPRESENTER_CONNECT, 0, 0);
    }
    CAsyncSocket::OnAccept(errorCode);
}

void CAsynLstn::OnClose(int errorCode) {
    m_pDlg->m_pListenSocket = nullptr;
    CAsyncSocket::OnClose(errorCode);
}

void COrbicast5Dlg::StartEngineListener() {
    if (m_pListenSocket) return;
    m_pListenSocket = new CAsynLstn(this);
    UINT port = kFirstEnginePort;
    for (;;) {
        if (m_pListenSocket->Create(port)) break;
        // A port in use moves on to the next one, from 21000 up to 21099; any other error gives up
        // at once.
        if (CAsyncSocket::GetLastError() == WSAEADDRINUSE && port + 1 < kFirstEnginePort + kEnginePortCount) {
            ::Sleep(10);
            ++port;
            continue;
        }
        delete m_pListenSocket;
        m_pListenSocket = nullptr;
        return;
    }
    if (!m_pListenSocket->Listen(5)) {
        delete m_pListenSocket;
        m_pListenSocket = nullptr;
        return;
    }
    qmPresenterExecute((int)port);
}
