#include "ProjectorConnection501Profile.h"
#include "MyConnectionDlg.h"
#include "PageLayout.h"
#include "ProfileNewDetail.h"
#include "ProfileNewDlg.h"
#include "ProfileRewrite.h"
#include "ProjectorConnection501.h"
#include "../app/MessageCatalog.h"
#include "../app/StoredValue.h"
#include "../res/resource.h"

CProjectorConnection501Profile::CProjectorConnection501Profile()
    : CRecordListPanel(IDD_PAGE501_PROFILE, IDC_PROFILE_LIST, IDC_RADIO_PROFILE) {}

void CProjectorConnection501Profile::DoDataExchange(BOOL save) {
    CRecordListPanel::DoDataExchange(save);
    DDX_Control(IDC_PROFILE_ADD, m_btnAdd);
    DDX_Control(IDC_PROFILE_EDIT, m_btnEdit);
    DDX_Control(IDC_PROFILE_DELETE, m_btnDelete);
    DDX_Control(IDC_PROFILE_MYCONNECTION, m_btnMyConnection);
}

BOOL CProjectorConnection501Profile::OnInitDialog() {
    CRecordListPanel::OnInitDialog();
    for (COwnerButton* b : {&m_btnAdd, &m_btnEdit, &m_btnDelete, &m_btnMyConnection}) b->m_crFace = 0xCCCCCC;
    const PagePlace places[] = {
        {IDC_PANEL_TITLE, 243, 4, 8, 300, 18},
        {IDC_PROFILE_LIST, kNoText, 4, 26, 300, 185},
        {IDC_PROFILE_ADD, 244, 4, 214, 59, 21},
        {IDC_PROFILE_EDIT, 97, 66, 214, 59, 21},
        {IDC_PROFILE_DELETE, 98, 128, 214, 59, 21},
        {IDC_PROFILE_MYCONNECTION, 99, 190, 214, 114, 21},
    };
    PlaceControls(m_hWnd, places, sizeof(places) / sizeof(places[0]), 0, nullptr, m_hBodyFont);
    AddListColumn(m_list.m_hWnd, 0, 95, 90);
    AddListColumn(m_list.m_hWnd, 1, 96, 206);
    FillProfileList();
    return TRUE;
}

void CProjectorConnection501Profile::FillProfileList() {
    m_list.DeleteAllItems();
    m_nProfileCount = 0;
    // Reading needs the main dialog's adapter table; without that dialog the list stays empty.
    if (m_pMainDlg) {
        std::vector<stProfileData> read =
            m_ProfileFile.ReadTableProfiles(m_pMainDlg->m_AdapterInfo, m_pMainDlg->m_nAdapterCount, kMaxListedRecords);
        for (const stProfileData& p : read) m_arrProfile[m_nProfileCount++] = p;
    }
    std::vector<stStoreTime> times;
    for (int i = 0; i < m_nProfileCount; ++i) times.push_back(m_arrProfile[i].tmCreated);
    std::vector<int> order = NewestFirstOrder(times);
    // order holds array indexes by display position: {2, 0, 1} would put record 2 in row 0. The
    // array itself is not sorted.
    for (size_t row = 0; row < order.size(); ++row) {
        const stProfileData& p = m_arrProfile[order[row]];
        int item = m_list.InsertItem(static_cast<int>(row), p.szProfileName, 0);
        m_list.SetItemText(item, 1, StoreTimeText(p.tmCreated).c_str());
    }
    ::EnableWindow(m_btnAdd.m_hWnd, m_nProfileCount < kMaxListedRecords);
    // Emptying the list dropped its selection and ticks, so the buttons are worked out again once
    // the new rows are in.
    UpdateButtons();
}

int CProjectorConnection501Profile::FindRowRecord(int row) const {
    // No row gives no record, so callers can pass SelectedRow() or CheckedRow() straight in and
    // test just the result.
    if (row < 0) return -1;
    // Two profiles may show the same name and time, so the texts alone do not settle the record;
    // the count of equal rows above tells such twins apart.
    return FindProfileRow(m_arrProfile, m_nProfileCount, m_list.GetItemText(row, 0), m_list.GetItemText(row, 1),
                          SameTextsAbove(row, 2));
}

// The change details are not needed, because UpdateButtons reads the state afresh from the list.
void CProjectorConnection501Profile::OnListItemChanged(const NMLISTVIEW*) { UpdateButtons(); }

void CProjectorConnection501Profile::UpdateButtons() {
    ::EnableWindow(m_btnEdit.m_hWnd, PropertyEnabled());
    ::EnableWindow(m_btnDelete.m_hWnd, SelectedRow() >= 0);
    ::EnableWindow(m_btnMyConnection.m_hWnd, m_list.GetItemCount() > 0);
    UpdatePageConnect();
}

void CProjectorConnection501Profile::OnPageConnect() {
    // Connecting uses the ticked row, whereas edit, delete and the property view use the selected
    // one.
    int record = FindRowRecord(CheckedRow());
    if (record >= 0) CopyIntoMainDialog(m_arrProfile[record]);
}

// The creation time and profile number are not carried over: RecordFromEditFields stamps a new
// time, and OnEditClicked takes the number from the original record.
void CProjectorConnection501Profile::LoadEditFields(const stProfileData& r) {
    m_strEditName = r.szProfileName;
    m_strEditSSID = r.szSSID;
    m_nEditEncryption = r.nEncryption;
    m_strEditNetworkKey = r.szNetworkKey;
    m_nEditNetworkMode = r.nNetworkMode;
    m_dwEditProjectorIP = r.dwProjectorIP;
    m_dwEditProjectorMask = r.dwProjectorMask;
    m_dwEditPCIP = r.dwPCIP;
    m_dwEditPCMask = r.dwPCMask;
    m_strEditAPMacAddress = r.szAPMacAddress;
    m_strEditAdapterKey = r.szAdapterKey;
    m_strEditAuthPassword = r.szAuthPassword;
}

stProfileData CProjectorConnection501Profile::RecordFromEditFields() const {
    // Zeroed first, so members without an edit field, such as nProfileNumber, have a known value.
    stProfileData p{};
    CopyBounded(p.szProfileName, sizeof(p.szProfileName), m_strEditName);
    CopyBounded(p.szSSID, sizeof(p.szSSID), m_strEditSSID);
    p.nEncryption = m_nEditEncryption;
    CopyBounded(p.szNetworkKey, sizeof(p.szNetworkKey), m_strEditNetworkKey);
    p.nNetworkMode = m_nEditNetworkMode;
    p.dwProjectorIP = m_dwEditProjectorIP;
    p.dwProjectorMask = m_dwEditProjectorMask;
    p.dwPCIP = m_dwEditPCIP;
    p.dwPCMask = m_dwEditPCMask;
    CopyBounded(p.szAPMacAddress, sizeof(p.szAPMacAddress), m_strEditAPMacAddress);
    CopyBounded(p.szAdapterKey, sizeof(p.szAdapterKey), m_strEditAdapterKey);
    CopyBounded(p.szAuthPassword, sizeof(p.szAuthPassword), m_strEditAuthPassword);
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    // The time is taken anew for an edited profile as well as for an added one.
    p.tmCreated = {now, 1};
    return p;
}

void CProjectorConnection501Profile::OnAddClicked() {
    if (m_nProfileCount >= kMaxListedRecords) return;
    LoadEditFields(stProfileData{});
    m_nEditEncryption = m_nEditNetworkMode = -1;
    m_nEditIndex = m_nProfileCount;
    m_bEditExisting = 0;
    CProfileNewDlg editor(this);
    editor.m_pMainDlg = m_pMainDlg;
    editor.m_pOwner = this;
    if (editor.DoModal() != 3) return;
    stProfileData p = RecordFromEditFields();
    if (!CStoreFile::CanHold(p.szSSID)) return;
    const char* key = p.szAdapterKey;
    int n = m_ProfileFile.NextEntryNumber(key, "ProfileCount");
    p.nProfileNumber = n;
    m_arrProfile[m_nProfileCount++] = p;
    m_ProfileFile.WriteProfile(key, n, p, FormatStoreTime(p.tmCreated.time).c_str());
    m_ProfileFile.WriteInt(key, "ProfileCount", n);
    FillProfileList();
}

void CProjectorConnection501Profile::OnEditClicked() {
    int record = FindRowRecord(SelectedRow());
    if (record < 0) return;
    // Its adapter key and number find the stored entry after the dialog. The changed record cannot
    // supply them: its key may be a different adapter's and its number is 0.
    const stProfileData original = m_arrProfile[record];
    LoadEditFields(original);
    m_nEditIndex = record;
    m_bEditExisting = 1;
    CProfileNewDlg editor(this);
    editor.m_pMainDlg = m_pMainDlg;
    editor.m_pOwner = this;
    if (editor.DoModal() != 3) return;
    stProfileData changed = RecordFromEditFields();
    if (m_pMainDlg)
        RewriteProfiles(m_ProfileFile, m_pMainDlg->m_AdapterInfo, m_pMainDlg->m_nAdapterCount, original.szAdapterKey,
                        original.nProfileNumber, &changed);
    FillProfileList();
    // The edited profile may be the one registered as My Connection, so the page checks that
    // choice again.
    UpdatePageMyConnection();
}

void CProjectorConnection501Profile::OnDeleteClicked() {
    std::string question = MessageText(1, 223);
    if (::MessageBoxA(m_hWnd, question.c_str(), "Orbicast", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    // The row is looked up after the question is answered, so the selection at that moment decides
    // what is deleted. The null record passed below asks for removal, where OnEditClicked passes a
    // replacement.
    int record = FindRowRecord(SelectedRow());
    if (record < 0 || !m_pMainDlg) return;
    RewriteProfiles(m_ProfileFile, m_pMainDlg->m_AdapterInfo, m_pMainDlg->m_nAdapterCount,
                    m_arrProfile[record].szAdapterKey, m_arrProfile[record].nProfileNumber, nullptr);
    FillProfileList();
    UpdatePageMyConnection();
}

void CProjectorConnection501Profile::OnRegisterMyConnectionClicked() {
    CMyConnectionDlg picker(this);
    picker.m_pProfilePanel = this;
    picker.DoModal();
    // Runs however the picker was closed, since its result is not examined.
    UpdatePageMyConnection();
}

void CProjectorConnection501Profile::UpdatePageMyConnection() {
    // The panel may have no page, or one whose window does not exist, and then there is nothing to
    // refresh.
    if (!m_pPage || !m_pPage->m_hWnd) return;
    // The page's own rule: a My Connection on an adapter that is not present is no choice.
    CProjectorConnection501::CheckMyConnection(m_pPage->m_hWnd, m_pMainDlg);
    ::InvalidateRect(m_pPage->m_hWnd, nullptr, TRUE);
}

void CProjectorConnection501Profile::OnListRightClick() {
    ShowRowMenu(IDR_PROFILE_MENU, ID_PROFILE_PROPERTY, PropertyEnabled());
}

void CProjectorConnection501Profile::OnProfileProperty() {
    int record = FindRowRecord(SelectedRow());
    // The command handler does not know whether the menu item was enabled, so the condition is
    // tested again here.
    if (record < 0 || !PropertyEnabled()) return;
    LoadEditFields(m_arrProfile[record]);
    CProfileNewDetail view(this);
    view.m_pMainDlg = m_pMainDlg;
    view.m_pOwner = this;
    view.m_nSource = 0;
    view.DoModal();
}

BOOL CProjectorConnection501Profile::OnCommand(WPARAM wParam, LPARAM lParam) {
    int id = LOWORD(wParam);
    // Menu commands carry 0 in the high word, the same value as BN_CLICKED, so the id is what
    // separates this case from the buttons below.
    if (id == ID_PROFILE_PROPERTY && HIWORD(wParam) == 0) {
        OnProfileProperty();
        return TRUE;
    }
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (id) {
        case IDC_PROFILE_ADD: OnAddClicked(); return TRUE;
        case IDC_PROFILE_EDIT: OnEditClicked(); return TRUE;
        case IDC_PROFILE_DELETE: OnDeleteClicked(); return TRUE;
        case IDC_PROFILE_MYCONNECTION: OnRegisterMyConnectionClicked(); return TRUE;
        default: break;
        }
    }
    return CRecordListPanel::OnCommand(wParam, lParam);
}
