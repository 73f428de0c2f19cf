#pragma once
#include "../app/OwnerButton.h"
#include "../app/SkinDialog.h"
#include "MessageLines.h"

class COrbicast5Dlg;

// The wizard's message page: one message kind with its lines and buttons.
// Ends with 3 OK (or the forced end), 1 Yes, 2 No, 0 the close box.
class CProjectorConnectionMessage : public CSkinDialog {
public:
    explicit CProjectorConnectionMessage(COrbicast5Dlg* main);
    ~CProjectorConnectionMessage() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(BOOL save) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnClose() override { EndDialog(0); }
    BOOL IsInStringList(const std::string& text);

    int m_nMessageID = 0;
    unsigned char m_nMessageDetail = 0xFF;
    COwnerButton m_btnOK, m_btnYes, m_btnNo;
    static const int kLineIds[MessageLayout::kLines];

private:
    COrbicast5Dlg* m_pMain;
    void ShowLayout(const MessageLayout& layout);
};
