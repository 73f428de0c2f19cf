#pragma once
#include "../framework/Afx.h"
#include "EngineWire.h"
#include <string>
#include <vector>

class COrbicast5Dlg;

// The engine connection.
class CAsynSvSk : public CAsyncSocket {
public:
    explicit CAsynSvSk(COrbicast5Dlg* dlg) : m_pDlg(dlg) {}
    ~CAsynSvSk() override;
    int Receive(void* buffer, int length, int flags = 0) override { return CAsyncSocket::Receive(buffer, length, flags); }
    int Send(const void* buffer, int length, int flags = 0) override { return CAsyncSocket::Send(buffer, length, flags); }
    void OnReceive(int errorCode) override;
    void OnClose(int errorCode) override;

    // Sends the whole message, waiting a bounded time while the socket is
    // full. FALSE when it did not all go out; sentPart tells whether some did.
    BOOL SendWhole(const std::string& bytes, bool* sentPart);
    // Ends the link as the close event does: clears the dialog's pointer and deletes this.
    void EndLink();

    COrbicast5Dlg* m_pDlg;

private:
    CEngineFramer m_framer;
};
