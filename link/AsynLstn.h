#pragma once
#include "../framework/Afx.h"

class COrbicast5Dlg;

// The engine link's listener.
class CAsynLstn : public CAsyncSocket {
public:
    explicit CAsynLstn(COrbicast5Dlg* dlg) : m_pDlg(dlg) {}
    ~CAsynLstn() override;
    int Receive(void* buffer, int length, int flags = 0) override { return CAsyncSocket::Receive(buffer, length, flags); }
    int Send(const void* buffer, int length, int flags = 0) override { return CAsyncSocket::Send(buffer, length, flags); }
    void OnAccept(int errorCode) override;
    void OnClose(int errorCode) override;

    COrbicast5Dlg* m_pDlg;
};

// True for a loopback peer or one of this PC's own IPv4 addresses.
bool IsOwnAddress(unsigned long networkOrderAddress);
