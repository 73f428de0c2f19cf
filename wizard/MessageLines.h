#pragma once
// What the message page shows for one kind and detail: its fourteen lines
// and its buttons, worked out from plain data.
#include "../link/ConnectIpData.h"
#include <string>
#include <vector>

enum MessageButtons { kMessageButtonsOK, kMessageButtonsYesNo, kMessageButtonsThree };

// The catalog as the page reads it.
class CMessageTexts {
public:
    virtual ~CMessageTexts() = default;
    virtual std::string Text(unsigned number) = 0;
    virtual std::string TextWith(unsigned number, const std::string& insert) = 0;
    virtual std::string TextWithNumber(unsigned number, int insert) = 0;
};

// The main-dialog data some kinds show.
struct MessageContext {
    std::string passcode;        // kind 5
    std::string messageAddress;  // kind 8
    size_t sessionCount = 0;     // kind 8
    int playFromPanel = 0;       // kind 8 reads it and clears it
    std::vector<std::string> timeoutAddress, failedAddress, passwordInvalidAddress;  // kind 9
    std::vector<stConnectIpData> targets;                                           // kind 9
    int maxConnection = 0;                                                          // kind 10
    std::string moderatorProjector;                                                 // kind 22
};

struct MessageLayout {
    static const int kLines = 14;
    std::string lines[kLines];
    MessageButtons buttons = kMessageButtonsOK;
    bool showCheckBox = false;  // kind 0: in place of line 5
    unsigned char detail = 0;   // kind 9 works its own out
};

MessageLayout BuildMessageLayout(int kind, unsigned char detail, MessageContext& context, CMessageTexts& texts);

// The catalog texts of the message page's own controls.
const unsigned kMessageTitleText = 0, kMessageOKText = 15, kMessageYesText = 4, kMessageNoText = 5,
               kMessageCheckText = 6, kMessageThirdButtonText = 182, kPasswordRefusedText = 403;
