#pragma once
#include "StartPanel.h"
#include "../framework/ListCtrl.h"
#include "../app/OwnerButton.h"
#include "DiscData.h"
#include "SearchPackets.h"
#include <string>
#include <vector>

// The start page's projector search: a multicast request from every local
// address, the replies listed with the connected projectors.
class CProjectorConnection501List : public CStartPanel {
public:
    // One local address used by the search.
    struct stLocalIPData {
        DWORD dwAddress;   // network byte order
        int nAdapterIndex; // -1 when no adapter of the table has it
        UINT nMessage;     // WM_USER + 10 + position
    };
    static const int kMaxAddresses = 10;
    static const UINT kFirstSocketMessage = WM_USER + 10;
    static const int kMaxChecked = 12;

    CProjectorConnection501List();
    ~CProjectorConnection501List() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(BOOL save) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnDestroy() override;
    void OnOK() override {}
    BOOL CanConnect() override;
    void OnPageConnect() override;

    void OnSearchClicked();
    void OnDiscoveryReply(const unsigned char* data, int length, int adapterIndex);
    void OnListItemChanged(const NMLISTVIEW* change);
    void OnListColumnClick(int column);
    static int CALLBACK CompareListItems(LPARAM item1, LPARAM item2, LPARAM param);

    COwnerButton m_btnSearch;
    std::vector<stLocalIPData> m_arrLocalIP;
    SOCKET m_hSendSocket[kMaxAddresses];
    SOCKET m_hRecvSocket[kMaxAddresses];
    unsigned char m_byRequest[kMaxAddresses][32];
    sockaddr_in m_addrMulticast;
    std::vector<stDiscData> m_arrDiscData;
    // Sort direction per column (1 ascending, 2 descending, 0 unsorted), for the process's life.
    static int s_nSortDirection[2];

private:
    void ReadLocalAddresses();
    void CloseSockets();
    void OnSocketMessage(int position, WPARAM wParam, LPARAM lParam);
    int CheckedRows(int except) const;
    void AddRow(const char* name, const char* address, int icon);
    void HandleDeferredReplies();
    // While the message is up no other opens, and replies wait for it.
    bool m_bMessageUp = false;
    bool m_bReplyWaiting[kMaxAddresses] = {};
    BOOL m_bWinsockStarted = FALSE;
    int m_nSortColumn = 0;
    std::vector<std::wstring> m_arrSortText;
};
