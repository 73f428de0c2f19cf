#include "AsynSvSk.h"
#include "../app/Messages.h"
#include "../app/Orbicast5Dlg.h"

namespace {
constexpr int kReadSize = 8192;
constexpr DWORD kSendWaitMs = 2000;

// Texts in an unknown line that mean the engine lost its projector link.
const char* const kConnectionErrorTexts[] = {"Connection reset by peer.", "Software caused connection abort.",
                                              "The connection has been gracefully closed."};

void HandleUnknownLine(COrbicast5Dlg* dlg, const std::string& keyword) {
    if (dlg->m_bLogEnabled) dlg->WriteLog(("Recv : " + keyword).c_str(), 1, dlg);
    for (const char* text : kConnectionErrorTexts) {
        if (keyword.find(text) == std::string::npos) continue;
        dlg->m_bEngineLinkError = 1;
        if (!dlg->m_bEngineDisconnect) dlg->PostMessage(WM_NOTIFY_VOQDISCONNECT, 0, 0);
        break;
    }
}
}  // namespace

CAsynSvSk::~CAsynSvSk() = default;

void CAsynSvSk::EndLink() {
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
    for (const std::string& line : m_framer.Feed(buffer, (size_t)n)) {
        std::vector<std::string> fields = SplitEngineFields(line);
        if (fields.empty()) continue;
        HandleLine(fields);
    }
    CAsyncSocket::OnReceive(errorCode);
}

void CAsynSvSk::HandleLine(const std::vector<std::string>& fields) {
    switch (EngineKeywordIndex(fields[0])) {
    // The handlers of the list notifications and of the engine's reports
    // take their places here in the dispatch order; until then every line
    // takes the fallback.
    default:
        HandleUnknownLine(m_pDlg, fields[0]);
        break;
    }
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
        timeval tv{(long)((kSendWaitMs - waited) / 1000), (long)(((kSendWaitMs - waited) % 1000) * 1000)};
        if (::select(0, nullptr, &writable, nullptr, &tv) == SOCKET_ERROR) return FALSE;
    }
    return TRUE;
}
