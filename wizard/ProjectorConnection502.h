#pragma once
#include "WirelessPage.h"

// The wireless settings page: what the connection method leaves open of the
// network (name, encryption and key, the projector's subnet mask), by the
// main dialog's four ask flags. Ends with 7 connect, 5 back, 0 exit.
class CProjectorConnection502 : public CWirelessPage {
public:
    explicit CProjectorConnection502(COrbicast5Dlg* main = nullptr);
    BOOL OnInitDialog() override;

protected:
    void OnEncryptionChanged() override;
    BOOL ForwardAllowed() override;
    void OnForward() override;

private:
    bool m_bNetworkMode = false;
};
