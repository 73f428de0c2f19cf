#pragma once
#include "../framework/Socket.h"
#include <string>

// A blocking socket for one control-port exchange, with a 3000 ms cut-off
// armed around one blocking call at a time.
class CBridgeSocket : public CSocket {
public:
    ~CBridgeSocket() override;
    void StartTimeout();
    void KillTimeout();
    BOOL OnMessagePending() override;

    UINT_PTR m_nTimerID = 0;

private:
    DWORD m_dwArmed = 0;
};

// One exchange's outcome.
struct BridgeExchange {
    enum Result { kOk, kSocketFailed, kConnectFailed, kSendFailed, kReceiveFailed, kStopped };
    Result result = kSocketFailed;
    unsigned char answer[64] = {0};
    int count = 0;
};

// Connect, send one request, receive at most 64 bytes, close. The connect is
// cut off after 3000 ms when cutConnect is set; send and receive always are.
// A non-null stop flag found set before the connect, the send or the receive
// ends the exchange with kStopped.
BridgeExchange RunBridgeExchange(const std::string& address, unsigned port, const unsigned char* request,
                                 int length, bool cutConnect, const volatile int* stop = nullptr);
