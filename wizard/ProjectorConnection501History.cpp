#include "ProjectorConnection501History.h"
#include "PageLayout.h"
#include "ProfileNewDetail.h"
#include "ProjectorConnection501.h"
#include "ProjectorConnection501Profile.h"
#include "../app/ProfileFile.h"
#include "../app/StoredValue.h"
#include "../res/resource.h"

CProjectorConnection501History::CProjectorConnection501History()
    : CRecordListPanel(IDD_PAGE501_HISTORY, IDC_HISTORY_LIST, IDC_RADIO_HISTORY) {}

void CProjectorConnection501History::DoDataExchange(BOOL save) {
    CRecordListPanel::DoDataExchange(save);
    DDX_Control(IDC_HISTORY_REGISTER, m_btnRegister);
}

BOOL CProjectorConnection501History::OnInitDialog() {
    CRecordListPanel::OnInitDialog();
    m_btnRegister.m_crFace = 0xCCCCCC;
    const PagePlace places[] = {
        {IDC_PANEL_TITLE, 245, 4, 8, 300, 18},
        {IDC_HISTORY_LIST, kNoText, 4, 26, 300, 185},
        {IDC_HISTORY_REGISTER, 102, 190, 214, 114, 21},
    };
    PlaceControls(m_hWnd, places, sizeof(places) / sizeof(places[0]), 0, nullptr, m_hBodyFont);
    AddListColumn(m_list.m_hWnd, 0, 34, 100);
    AddListColumn(m_list.m_hWnd, 1, 100, 96);
    AddListColumn(m_list.m_hWnd, 2, 101, 100);
    // The columns must be in place first, as filling writes to columns 1 and 2.
    FillHistoryList();
    return TRUE;
}

CProjectorConnection501Profile* CProjectorConnection501History::ProfilePanel() {
    // The panel is looked up on first need, and only a panel that was found is remembered, so a
    // call made too early does no harm to later ones. The result is null when the page is of
    // another type or has no such panel.
    if (!m_pProfilePanel)
        if (CProjectorConnection501* page = dynamic_cast<CProjectorConnection501*>(m_pPage))
            m_pProfilePanel = dynamic_cast<CProjectorConnection501Profile*>(page->Panel(kMethodProfile));
    return m_pProfilePanel;
}

void CProjectorConnection501History::FillHistoryList() {
    m_list.DeleteAllItems();
    m_nHistoryCount = 0;
    if (m_pMainDlg)
        for (int a = 0; a < m_pMainDlg->m_nAdapterCount && a < 32 && m_nHistoryCount < kMaxListedRecords; ++a) {
            const char* key = m_pMainDlg->m_AdapterInfo[a].szKey;
            for (int n : m_HistoryFile.EntryNumbers(key, "HistoryCount")) {
                if (m_nHistoryCount >= kMaxListedRecords) break;
                m_HistoryFile.ReadEntry(key, n, &m_arrHistory[m_nHistoryCount++]);
            }
        }
    std::vector<stStoreTime> times;
    for (int i = 0; i < m_nHistoryCount; ++i) times.push_back(m_arrHistory[i].tmLastConnected);
    std::vector<int> order = NewestFirstOrder(times);
    for (size_t row = 0; row < order.size(); ++row) {
        const stHistoryData& e = m_arrHistory[order[row]];
        int item = m_list.InsertItem(static_cast<int>(row), e.szProjectorName, 0);
        m_list.SetItemText(item, 1, FormatDottedAddress(e.dwProjectorIP).c_str());
        m_list.SetItemText(item, 2, StoreTimeText(e.tmLastConnected).c_str());
    }
    UpdateButtons();
}

int CProjectorConnection501History::FindRowRecord(int row) const {
    if (row < 0) return -1;
    // SameTextsAbove supplies the occurrence number that tells rows with identical texts apart: if
    // rows 0 and 3 look the same, row 3 passes 1 and gets the second matching entry.
    return FindHistoryRow(m_arrHistory, m_nHistoryCount, m_list.GetItemText(row, 0), m_list.GetItemText(row, 1),
                          m_list.GetItemText(row, 2), SameTextsAbove(row, 3));
}

void CProjectorConnection501History::OnListItemChanged(const NMLISTVIEW*) { UpdateButtons(); }

void CProjectorConnection501History::UpdateButtons() {
    CProjectorConnection501Profile* profiles = ProfilePanel();
    // A full profile list turns Register off whatever row is selected.
    bool room = !profiles || profiles->m_nProfileCount < kMaxListedRecords;
    ::EnableWindow(m_btnRegister.m_hWnd, room && SelectedRow() >= 0);
    UpdatePageConnect();
}

void CProjectorConnection501History::OnPageConnect() {
    // Connecting goes by the checked row, while registering and the details view go by the
    // selected one.
    int entry = FindRowRecord(CheckedRow());
    if (entry >= 0) CopyIntoMainDialog(m_arrHistory[entry]);
}

void CProjectorConnection501History::OnRegisterProfileClicked() {
    CProjectorConnection501Profile* profiles = ProfilePanel();
    if (!profiles || profiles->m_nProfileCount >= kMaxListedRecords) return;
    int entry = FindRowRecord(SelectedRow());
    if (entry < 0) return;
    const stHistoryData& e = m_arrHistory[entry];
    std::vector<std::string> names;
    for (int i = 0; i < profiles->m_nProfileCount; ++i) names.push_back(profiles->m_arrProfile[i].szProfileName);

    stProfileData p{};
    CopyBounded(p.szProfileName, sizeof(p.szProfileName), FreeProfileName(names));
    CopyBounded(p.szSSID, sizeof(p.szSSID), e.szSSID);
    p.nEncryption = e.nEncryption;
    CopyBounded(p.szNetworkKey, sizeof(p.szNetworkKey), e.szNetworkKey);
    p.nNetworkMode = e.nNetworkMode;
    p.dwProjectorIP = e.dwProjectorIP;
    p.dwProjectorMask = e.dwProjectorMask;
    p.dwPCIP = e.dwPCIP;
    p.dwPCMask = e.dwPCMask;
    CopyBounded(p.szAPMacAddress, sizeof(p.szAPMacAddress), e.szAPMacAddress);
    CopyBounded(p.szAuthPassword, sizeof(p.szAuthPassword), e.szAuthPassword);
    CopyBounded(p.szAdapterKey, sizeof(p.szAdapterKey), e.szAdapterKey);

    CProfileFile store;
    int n = store.NextEntryNumber(e.szAdapterKey, "ProfileCount");
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    store.WriteProfile(e.szAdapterKey, n, p, FormatStoreTime(now).c_str());
    store.WriteInt(e.szAdapterKey, "ProfileCount", n);

    profiles->FillProfileList();
    UpdateButtons();
}

void CProjectorConnection501History::OnListRightClick() {
    ShowRowMenu(IDR_HISTORY_MENU, ID_HISTORY_PROPERTY, PropertyEnabled());
}

void CProjectorConnection501History::OnHistoryProperty() {
    int entry = FindRowRecord(SelectedRow());
    if (entry < 0 || !PropertyEnabled()) return;
    const stHistoryData& e = m_arrHistory[entry];
    // The details view receives a pointer to this panel, so these members must be filled before
    // DoModal. They are copies and do not depend on the array afterwards.
    m_tmDetailTime = e.tmLastConnected;
    m_strDetailSSID = e.szSSID;
    m_nDetailEncryption = e.nEncryption;
    m_strDetailNetworkKey = e.szNetworkKey;
    m_nDetailNetworkMode = e.nNetworkMode;
    m_dwDetailProjectorIP = e.dwProjectorIP;
    m_dwDetailProjectorMask = e.dwProjectorMask;
    m_dwDetailPCIP = e.dwPCIP;
    m_dwDetailPCMask = e.dwPCMask;
    m_strDetailAPMacAddress = e.szAPMacAddress;
    m_strDetailAdapterKey = e.szAdapterKey;
    m_strDetailAuthPassword = e.szAuthPassword;
    CProfileNewDetail view(this);
    view.m_pMainDlg = m_pMainDlg;
    view.m_pOwner = this;
    view.m_nSource = 1;
    view.DoModal();
}

BOOL CProjectorConnection501History::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == ID_HISTORY_PROPERTY && HIWORD(wParam) == 0) {
        OnHistoryProperty();
        return TRUE;
    }
    if (LOWORD(wParam) == IDC_HISTORY_REGISTER && HIWORD(wParam) == BN_CLICKED) {
        OnRegisterProfileClicked();
        return TRUE;
    }
    return CRecordListPanel::OnCommand(wParam, lParam);
}
