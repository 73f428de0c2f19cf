#include "ProjectorConnection501List.h"
#include "../app/ListControls.h"
#include "../app/MessageCatalog.h"
#include "../app/Orbicast5Dlg.h"
#include "../res/resource.h"
#include <iphlpapi.h>
#include <shlwapi.h>
#include <cstdio>
#include <cstring>

// The last sort direction of each column: 2 is descending, 1 ascending. Being static, it outlasts
// the panel. From these start values the first click sorts column 0 descending and column 1
// ascending.
int CProjectorConnection501List::s_nSortDirection[2] = {1, 0};

namespace {
std::string Dotted(DWORD address) {
    // The address is in network order, so its bytes in memory are already in reading order: C0 A8
    // 01 0A becomes 192.168.1.10. The longest text has 15 characters, which with the terminator
    // fills the buffer exactly.
    const unsigned char* b = reinterpret_cast<const unsigned char*>(&address);
    char text[16];
    std::snprintf(text, sizeof(text), "%d.%d.%d.%d", b[0], b[1], b[2], b[3]);
    return text;
}
}  // namespace

CProjectorConnection501List::CProjectorConnection501List() : CStartPanel(IDD_PAGE501_LIST, 295) {
    // Zero is not a safe mark for an unused socket, so every position starts as INVALID_SOCKET.
    // CloseSockets and the sending loop rely on this.
    for (int i = 0; i < kMaxAddresses; ++i) m_hSendSocket[i] = m_hRecvSocket[i] = INVALID_SOCKET;
    std::memset(m_byRequest, 0, sizeof(m_byRequest));
    std::memset(&m_addrMulticast, 0, sizeof(m_addrMulticast));
    m_addrMulticast.sin_family = AF_INET;
    m_addrMulticast.sin_port = htons(kSearchPort);
    inet_pton(AF_INET, kSearchGroupAddress, &m_addrMulticast.sin_addr);
}

CProjectorConnection501List::~CProjectorConnection501List() {
    CloseSockets();
    // OnDestroy clears the flag after its own clean-up, so this runs only if the window's
    // destruction did not already do it.
    if (m_bWinsockStarted) ::WSACleanup();
}

void CProjectorConnection501List::DoDataExchange(BOOL save) {
    CStartPanel::DoDataExchange(save);
    DDX_Control(IDC_SEARCH_BUTTON, m_btnSearch);
}

BOOL CProjectorConnection501List::OnInitDialog() {
    CStartPanel::OnInitDialog();
    m_btnSearch.m_crFace = 0xCCCCCC;
    m_btnSearch.m_crText = 0;
    m_nTitleID = 0;
    ::SetDlgItemTextA(m_hWnd, IDC_PANEL_TITLE, MessageText(1, 240).c_str());
    m_btnSearch.SetWindowText(MessageText(1, 33).c_str());
    PlaceControl(IDC_PANEL_TITLE, 4, 8, 300, 18, m_hBodyFont);
    PlaceControl(IDC_SEARCH_LIST, 4, 26, 300, 185, m_hBodyFont);
    PlaceControl(IDC_SEARCH_BUTTON, 216, 214, 88, 21, m_hBodyFont);
    g_ListDiscovery.SubclassDlgItem(IDC_SEARCH_LIST, this);
    g_ListDiscovery.InitList();
    // The first search starts by itself and fills the list, so the list must be attached and set
    // up before this.
    OnSearchClicked();
    return TRUE;
}

BOOL CProjectorConnection501List::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IDC_SEARCH_BUTTON && HIWORD(wParam) == BN_CLICKED) {
        OnSearchClicked();
        return TRUE;
    }
    return CStartPanel::OnCommand(wParam, lParam);
}

LRESULT CProjectorConnection501List::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg >= kFirstSocketMessage && msg < kFirstSocketMessage + kMaxAddresses)
        OnSocketMessage((int)(msg - kFirstSocketMessage), wParam, lParam);
    if (msg == WM_NOTIFY) {
        const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
        if (hdr && hdr->idFrom == IDC_SEARCH_LIST) {
            if (hdr->code == LVN_ITEMCHANGED) OnListItemChanged(reinterpret_cast<const NMLISTVIEW*>(lParam));
            else if (hdr->code == LVN_COLUMNCLICK)
                OnListColumnClick(reinterpret_cast<const NMLISTVIEW*>(lParam)->iSubItem);
        }
    }
    return CStartPanel::WindowProc(msg, wParam, lParam);
}

void CProjectorConnection501List::ReadLocalAddresses() {
    m_arrLocalIP.clear();
    // 648 bytes is only a first try. When it is too small, GetAdaptersInfo puts the needed size
    // into size and the call is repeated with a buffer that large.
    ULONG size = 648;
    std::vector<unsigned char> buffer(size);
    ULONG rc = ::GetAdaptersInfo(reinterpret_cast<IP_ADAPTER_INFO*>(buffer.data()), &size);
    if (rc == ERROR_BUFFER_OVERFLOW) {
        buffer.assign(size, 0);
        rc = ::GetAdaptersInfo(reinterpret_cast<IP_ADAPTER_INFO*>(buffer.data()), &size);
    }
    if (rc != NO_ERROR) return;
    for (IP_ADAPTER_INFO* a = reinterpret_cast<IP_ADAPTER_INFO*>(buffer.data()); a; a = a->Next) {
        // Stays -1 for an adapter the main dialog's table does not know; its addresses are still
        // searched from.
        int adapter = -1;
        if (m_pMainDlg)
            for (int i = 0; i < m_pMainDlg->m_nAdapterCount && i < 32; ++i)
                if (std::strcmp(m_pMainDlg->m_AdapterInfo[i].szKey, a->AdapterName) == 0) {
                    adapter = i;
                    break;
                }
        // An adapter with several addresses gets one entry for each, all with the same adapter
        // index.
        for (IP_ADDR_STRING* ip = &a->IpAddressList; ip; ip = ip->Next) {
            if (std::strcmp(ip->IpAddress.String, "0.0.0.0") == 0) continue;
            IN_ADDR address{};
            if (inet_pton(AF_INET, ip->IpAddress.String, &address) != 1) continue;
            if ((int)m_arrLocalIP.size() >= kMaxAddresses) return;
            // The size before the insertion is the new entry's position, so the third address gets
            // kFirstSocketMessage + 2. WindowProc subtracts the base again to find the position.
            UINT message = kFirstSocketMessage + (UINT)m_arrLocalIP.size();
            m_arrLocalIP.push_back({address.S_un.S_addr, adapter, message});
        }
    }
}

void CProjectorConnection501List::CloseSockets() {
    for (int i = 0; i < kMaxAddresses; ++i) {
        if (m_hSendSocket[i] != INVALID_SOCKET) ::closesocket(m_hSendSocket[i]);
        if (m_hRecvSocket[i] != INVALID_SOCKET) ::closesocket(m_hRecvSocket[i]);
        // Marking the positions as unused lets this be called repeatedly, as OnDestroy and the
        // destructor do, without closing a handle twice.
        m_hSendSocket[i] = m_hRecvSocket[i] = INVALID_SOCKET;
    }
}

void CProjectorConnection501List::OnSearchClicked() {
    ReadLocalAddresses();
    // Only a start of the panel's own is ended again when it closes.
    if (!m_bWinsockStarted) {
        WSADATA data;
        m_bWinsockStarted = ::WSAStartup(MAKEWORD(2, 0), &data) == 0;
    }
    CloseSockets();
    std::memset(m_byRequest, 0, sizeof(m_byRequest));

    for (size_t k = 0; k < m_arrLocalIP.size(); ++k) {
        const stLocalIPData& local = m_arrLocalIP[k];
        SOCKET send = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
        SOCKET recv = INVALID_SOCKET;
        bool ok = send != INVALID_SOCKET;
        if (ok) {
            IN_ADDR itf{};
            itf.S_un.S_addr = local.dwAddress;
            DWORD ttl = 10;
            ok = ::setsockopt(send, IPPROTO_IP, IP_MULTICAST_IF, reinterpret_cast<const char*>(&itf), sizeof(itf)) == 0 &&
                 ::setsockopt(send, IPPROTO_IP, IP_MULTICAST_TTL, reinterpret_cast<const char*>(&ttl), sizeof(ttl)) == 0;
        }
        if (ok) {
            recv = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
            sockaddr_in at{};
            at.sin_family = AF_INET;
            at.sin_port = htons(kSearchReplyPort);
            at.sin_addr.S_un.S_addr = local.dwAddress;
            ok = recv != INVALID_SOCKET && ::bind(recv, reinterpret_cast<sockaddr*>(&at), sizeof(at)) == 0 &&
                 ::WSAAsyncSelect(recv, m_hWnd, local.nMessage, FD_READ) == 0;
        }
        if (!ok) {
            if (send != INVALID_SOCKET) ::closesocket(send);
            if (recv != INVALID_SOCKET) ::closesocket(recv);
            continue;
        }
        m_hSendSocket[k] = send;
        m_hRecvSocket[k] = recv;
        BuildSearchRequest(local.dwAddress, m_byRequest[k]);
    }

    g_ListDiscovery.DeleteAllItems();
    m_arrDiscData.clear();
    if (m_pMainDlg) {
        for (const stConnectIpData& target : m_pMainDlg->m_arrConnectedTarget.Snapshot()) {
            stDiscData d{};
            d.dwAddress = target.dwProjectorAddress;
            std::snprintf(d.szName, sizeof(d.szName), "%.*s", (int)sizeof(d.szName) - 1, target.szName);
            d.nAdapterIndex = target.nAdapterIndex;
            d.nState = 1;
            m_arrDiscData.push_back(d);
            AddRow(d.szName, Dotted(d.dwAddress).c_str(), target.nSessionState ? 2 : 1);
        }
    }

    for (int k = 0; k < kMaxAddresses; ++k)
        if (m_hSendSocket[k] != INVALID_SOCKET)
            ::sendto(m_hSendSocket[k], reinterpret_cast<const char*>(m_byRequest[k]), kSearchRequestSize, 0,
                     reinterpret_cast<const sockaddr*>(&m_addrMulticast), sizeof(m_addrMulticast));
}

void CProjectorConnection501List::OnSocketMessage(int position, WPARAM wParam, LPARAM lParam) {
    if (WSAGETSELECTERROR(lParam) != 0 || WSAGETSELECTEVENT(lParam) != FD_READ) return;
    if (m_hRecvSocket[position] == INVALID_SOCKET || (SOCKET)wParam != m_hRecvSocket[position]) return;
    // Left unread until the message is closed; no new notice comes meanwhile.
    if (m_bMessageUp) {
        m_bReplyWaiting[position] = true;
        return;
    }
    unsigned char buffer[8192];
    std::memset(buffer, 0, sizeof(buffer));
    int n = ::recvfrom(m_hRecvSocket[position], reinterpret_cast<char*>(buffer), sizeof(buffer) - 1, 0, nullptr,
                       nullptr);
    if (n == SOCKET_ERROR) n = ::WSAGetLastError() == WSAEMSGSIZE ? (int)sizeof(buffer) - 1 : 0;
    int adapter = -1;
    for (const stLocalIPData& local : m_arrLocalIP)
        if (local.nMessage == kFirstSocketMessage + (UINT)position) {
            adapter = local.nAdapterIndex;
            break;
        }
    OnDiscoveryReply(buffer, n, adapter);
}

void CProjectorConnection501List::OnDiscoveryReply(const unsigned char* data, int length, int adapterIndex) {
    stDiscData reply;
    if (length <= 0 || !ParseSearchReply(data, length, adapterIndex, &reply)) return;
    if (MergeSearchReply(m_arrDiscData, reply, nullptr) == kMergeAppended) {
        std::string dotted = Dotted(reply.dwAddress);
        int icon = 0;
        if (m_pMainDlg)
            for (const stSessionInfo& s : m_pMainDlg->m_arrSessionInfo)
                if (dotted == s.szAddress) {
                    icon = s.nState ? 2 : 1;
                    break;
                }
        if (reply.dwAddress != 0) AddRow(reply.szName, dotted.c_str(), icon);
    }
    // Another method's panel keeps its own rule for Connect.
    if (m_pMainDlg && !m_pMainDlg->m_arrConnectedTarget.empty() && IsPageListChecked())
        EnablePageConnect(g_ListDiscovery.GetItemCount() > 0);
}

void CProjectorConnection501List::AddRow(const char* name, const char* address, int icon) {
    // The program checks a row only below the limit, so never opens the message.
    g_ListDiscovery.AddProjectorRow(name, address, icon, CheckedRows(-1) < kMaxChecked);
}

void CProjectorConnection501List::HandleDeferredReplies() {
    for (int k = 0; k < kMaxAddresses; ++k) {
        if (!m_bReplyWaiting[k]) continue;
        m_bReplyWaiting[k] = false;
        if (m_hRecvSocket[k] != INVALID_SOCKET)
            ::PostMessageA(m_hWnd, kFirstSocketMessage + k, (WPARAM)m_hRecvSocket[k], WSAMAKESELECTREPLY(FD_READ, 0));
    }
}

int CProjectorConnection501List::CheckedRows(int except) const {
    int n = 0;
    // The row given as except is left out; -1 matches no row and so counts every checked one.
    for (int row = 0; row < g_ListDiscovery.GetItemCount(); ++row)
        if (row != except && g_ListDiscovery.GetCheck(row)) ++n;
    return n;
}

void CProjectorConnection501List::OnListItemChanged(const NMLISTVIEW* change) {
    if (!change || !(change->uChanged & LVIF_STATE)) return;
    UINT now = change->uNewState & LVIS_STATEIMAGEMASK, before = change->uOldState & LVIS_STATEIMAGEMASK;
    if (now == INDEXTOSTATEIMAGEMASK(2) && before != INDEXTOSTATEIMAGEMASK(2) && change->iItem >= 0 &&
        CheckedRows(change->iItem) >= kMaxChecked) {
        g_ListDiscovery.SetCheck(change->iItem, FALSE);
        if (m_bMessageUp) return;
        std::string text = MessageText(1, 334) + "\n" + MessageText(1, 335);
        // Owned by the page, so that the page takes no clicks while it is up.
        HWND owner = m_pPage && m_pPage->m_hWnd ? m_pPage->m_hWnd : ::GetAncestor(m_hWnd, GA_ROOT);
        CWinApp* app = AfxGetApp();
        m_bMessageUp = true;
        ::MessageBoxA(owner, text.c_str(), app && app->m_pszAppName ? app->m_pszAppName : "",
                      MB_OK | MB_ICONINFORMATION);
        m_bMessageUp = false;
        if (::IsWindow(m_hWnd)) HandleDeferredReplies();
    }
    if (m_pMainDlg && m_pMainDlg->m_arrConnectedTarget.empty() && IsPageListChecked())
        EnablePageConnect(CheckedRows(-1) > 0);
}

void CProjectorConnection501List::OnListColumnClick(int column) {
    if (column < 0 || column > 1) return;
    int rows = g_ListDiscovery.GetItemCount();
    m_arrSortText.assign(rows, std::wstring());
    for (int row = 0; row < rows; ++row) {
        // The item data records the row number before sorting and serves as the index into
        // m_arrSortText for CompareListItems.
        g_ListDiscovery.SetItemData(row, (DWORD_PTR)row);
        std::string text = g_ListDiscovery.GetItemText(row, column, 256);
        wchar_t wide[257] = {0};
        ::MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide, 257);
        m_arrSortText[row] = wide;
    }
    // The direction and column must be set before SortItems, because the comparison reads both
    // while sorting.
    s_nSortDirection[column] = s_nSortDirection[column] == 1 ? 2 : 1;
    m_nSortColumn = column;
    g_ListDiscovery.SortItems(&CProjectorConnection501List::CompareListItems, reinterpret_cast<LPARAM>(this));
    m_arrSortText.clear();
}

// The rows' texts were taken by item data before the sort: the list is
// reordered while it runs.
int CALLBACK CProjectorConnection501List::CompareListItems(LPARAM item1, LPARAM item2, LPARAM param) {
    const CProjectorConnection501List* self = reinterpret_cast<const CProjectorConnection501List*>(param);
    size_t a = (size_t)item1, b = (size_t)item2;
    if (!self || a >= self->m_arrSortText.size() || b >= self->m_arrSortText.size()) return 0;
    int r = ::StrCmpLogicalW(self->m_arrSortText[a].c_str(), self->m_arrSortText[b].c_str());
    return s_nSortDirection[self->m_nSortColumn] == 2 ? -r : r;
}

void CProjectorConnection501List::OnDestroy() {
    // The sockets have to be closed before WSACleanup ends the use of Winsock. Clearing the flag
    // afterwards keeps the destructor from ending it a second time.
    CloseSockets();
    if (m_bWinsockStarted) ::WSACleanup();
    m_bWinsockStarted = FALSE;
    g_ListDiscovery.DeleteImageList();
    CStartPanel::OnDestroy();
}

BOOL CProjectorConnection501List::CanConnect() { return CheckedRows(-1) > 0; }

// Sorts the rows into unchecked addresses, checked projectors that already have a session, which
// are passed over, and new targets. The main dialog's lists are emptied first, so nothing from an
// earlier choice remains.
void CProjectorConnection501List::OnPageConnect() {
    if (!m_pMainDlg) return;
    COrbicast5Dlg& main = *m_pMainDlg;
    main.m_arrConnectTarget.RemoveAll();
    main.m_arrUncheckedAddress.clear();
    main.m_arrDiscData = m_arrDiscData;
    for (int row = 0; row < g_ListDiscovery.GetItemCount(); ++row) {
        std::string address = g_ListDiscovery.GetItemText(row, 1, 64);
        if (!g_ListDiscovery.GetCheck(row)) {
            main.m_arrUncheckedAddress.push_back(address);
            continue;
        }
        bool session = false;
        for (const stSessionInfo& s : main.m_arrSessionInfo) session = session || address == s.szAddress;
        if (session) continue;
        stConnectIpData t{};
        IN_ADDR value{};
        if (inet_pton(AF_INET, address.c_str(), &value) == 1) t.dwProjectorAddress = value.S_un.S_addr;
        t.nModelType = -1;
        t.nResolutionCode = -1;
        main.m_arrConnectTarget.Add(t);
    }
    // The current adapter is set only when exactly one new target is left. Two checked rows of
    // which one already has a session count as one target; with none or several the adapter stays
    // as it was.
    if (main.m_arrConnectTarget.size() != 1) return;
    std::string target = Dotted(main.m_arrConnectTarget[0].dwProjectorAddress);
    // The first entry with the target's address decides, and its adapter index tells which adapter
    // the projector was found on.
    for (const stDiscData& d : m_arrDiscData)
        if (Dotted(d.dwAddress) == target) {
            main.m_nCurrentAdapter = (WORD)d.nAdapterIndex;
            break;
        }
}
