/*
 * Carries the engine's byte stream to and from the main dialog. OnReceive feeds what arrives to
 * the framer, splits the resulting lines into fields and passes them to HandleEngineLine;
 * SendWhole writes a message out and gives up after about two seconds on a full socket. EndLink
 * deletes the object, so its members must not be touched afterwards.
 */
#include "AsynSvSk.h"
#include "../app/Messages.h"
#include "../app/Orbicast5Dlg.h"

namespace {
constexpr int kReadSize = 8192;
constexpr DWORD kSendWaitMs = 2000;
}  // namespace

CAsynSvSk::~CAsynSvSk() = default;

void CAsynSvSk::EndLink() {
    // A link that is not the dialog's current one leaves the pointer alone.
    if (m_pDlg && m_pDlg->m_pEngineSocket == this) m_pDlg->m_pEngineSocket = nullptr;
    Close();
    delete this;
}

void CAsynSvSk::OnClose(int errorCode) {
    CAsyncSocket::OnClose(errorCode);
    EndLink();
}

void CAsynSvSk::OnReceive(int errorCode) {
    char buffer[kReadSize + 1] = {0};
    int n = Receive(buffer, kReadSize);
    if (n == SOCKET_ERROR && GetLastError() == WSAEWOULDBLOCK) return;
    if (n <= 0) {
        // A dead link is dropped, so that the engine can connect again.
        EndLink();
        return;
    }
    // Copied to the stack, since a handler may delete this object before the loop looks at the
    // dialog again.
    COrbicast5Dlg* dlg = m_pDlg;
    for (const std::string& line : m_framer.Feed(buffer, (size_t)n)) {
        std::vector<std::string> fields = SplitEngineFields(line);
        if (fields.empty()) continue;
        dlg->HandleEngineLine(fields);
        // A handler's send can end a broken link, and this object with it.
        if (dlg->m_pEngineSocket != this) return;
    }
    CAsyncSocket::OnReceive(errorCode);
}

BOOL CAsynSvSk::SendWhole(const std::string& bytes, bool* sentPart) {
    *sentPart = false;
    size_t done = 0;
    DWORD start = ::GetTickCount();
    while (done < bytes.size()) {
        int n = Send(bytes.data() + done, (int)(bytes.size() - done));
        if (n > 0) {
            done += (size_t)n;
            *sentPart = true;
            continue;
        }
        if (n == SOCKET_ERROR && GetLastError() != WSAEWOULDBLOCK) return FALSE;
        DWORD waited = ::GetTickCount() - start;
        if (waited >= kSendWaitMs) return FALSE;
        fd_set writable;
        FD_ZERO(&writable);
        FD_SET(m_hSocket, &writable);
        // What is left of the 2000 ms: after 500 ms, 1500 remain, given as 1 second and 500000
        // microseconds.
        timeval tv{(long)((kSendWaitMs - waited) / 1000), (long)(((kSendWaitMs - waited) % 1000) * 1000)};
        if (::select(0, nullptr, &writable, nullptr, &tv) == SOCKET_ERROR) return FALSE;
    }
    return TRUE;
}
