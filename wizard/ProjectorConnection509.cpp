/*
 * Shows the targets that were connected and records in the main dialog's target list which of them
 * are to display or be saved. OnInitDialog builds the rows and registers the page in
 * m_pConnection509; from then on one timer refreshes the status texts and another the Display
 * button. The address text in column 0 is the key that leads from a row back to its target. The
 * button handlers write flags into the matching targets and finish through End, whose result tells
 * the caller what was chosen. While registered, the page can also lose rows through
 * WM_PAGE509_REMOVE_ROW, and it ends when the last one goes.
 */
#include "ProjectorConnection509.h"
#include "../app/DottedAddress.h"
#include "../app/MessageCatalog.h"
#include "../app/Messages.h"
#include "../app/Orbicast5App.h"
#include "../app/Orbicast5Dlg.h"
#include "../app/ProfileFile.h"
#include "../res/resource.h"
#include "PageLayout.h"
#include "WizardSkin.h"
#include <commctrl.h>

namespace {
const UINT kTimerStatus = 1, kTimerDisplay = 2;
const int kProfileLimit = 20;
const int kGuidanceIds[4] = {IDC_PAGE_LINE3, IDC_PAGE_LINE4, IDC_PAGE_LINE5, IDC_PAGE_LINE6};
}  // namespace

CProjectorConnection509::CProjectorConnection509(COrbicast5Dlg* main)
    : CSkinDialog(IDD_PJT_CONNECTION_509, SKIN_PAGE_509, main), m_pMain(main) {
    m_rcCloseBox = {484, 5, 499, 20};
    m_nTitleID = IDC_PAGE_TITLE;
}

CProjectorConnection509::~CProjectorConnection509() {
    // The pointer is cleared only while it still names this page, so a page registered later keeps
    // its entry.
    if (m_pMain && m_pMain->m_pConnection509 == this) m_pMain->m_pConnection509 = nullptr;
}

void CProjectorConnection509::DoDataExchange(BOOL save) {
    CSkinDialog::DoDataExchange(save);
    DDX_Control(IDC_PAGE_DISPLAY, m_btnDisplay);
    DDX_Control(IDC_PAGE_EXIT, m_btnExit);
}

// Compares texts exactly, so the address must be written as FormatDottedAddress writes it. m_pMain
// is used untested; OnInitDialog returns before the first call when it is null.
bool CProjectorConnection509::IsListed(const std::string& address) const {
    for (const CAddressList* list : {&m_pMain->m_arrTimeoutAddress, &m_pMain->m_arrFailedAddress,
                                     &m_pMain->m_arrCancelledAddress})
        for (const std::string& a : *list)
            if (a == address) return true;
    return false;
}

BOOL CProjectorConnection509::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    m_btnDisplay.m_crFace = m_btnExit.m_crFace = 0xCCCCCC;
    COrbicast5App* app = theOrbicastApp();
    bool japanese = app && app->m_nLanguage == 1;
    const PagePlace places[] = {
        {IDC_PAGE_TITLE, 0, 51, 5, 200, 16},
        {IDC_PAGE_LINE1, 259, 54, 29, 440, 18},
        {IDC_PAGE_LIST, kNoText, 54, 52, 440, japanese ? 150 : 132},
        {IDC_PAGE_SAVE, 126, 54, japanese ? 204 : 186, 460, 18},
        {IDC_PAGE_LINE3, 290, 54, 222, 460, 18},
        {IDC_PAGE_LINE4, 291, 54, 240, 460, 18},
        {IDC_PAGE_LINE5, 292, 54, 258, 460, 18},
        {IDC_PAGE_LINE6, 293, 54, 276, 460, 18},
        {IDC_PAGE_DISPLAY, 262, 309, 312, 88, 21},
        {IDC_PAGE_EXIT, 197, 406, 312, 88, 21},
    };
    PlaceControls(m_hWnd, places, sizeof(places) / sizeof(places[0]), IDC_PAGE_TITLE, m_hTitleFont, m_hBodyFont);
    ::ShowWindow(GetDlgItem(IDC_PAGE_LINE2), SW_HIDE);
    HWND list = GetDlgItem(IDC_PAGE_LIST);
    ListView_SetExtendedListViewStyle(list, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    RECT client;
    ::GetClientRect(list, &client);
    int width = client.right - client.left;
    // The first two columns get three tenths each and the last one the remainder: a width of 436
    // gives 130, 130 and 176.
    AddListColumn(list, 0, 37, width * 3 / 10);
    AddListColumn(list, 1, 34, width * 3 / 10);
    AddListColumn(list, 2, 258, width - 2 * (width * 3 / 10));
    ListView_DeleteAllItems(list);
    CenterOnWindow(m_hWnd, m_pMain ? m_pMain->m_hWnd : nullptr);
    // Without a main dialog the page stays laid out but has no rows, no timers and no
    // registration.
    if (!m_pMain) return TRUE;

    bool plain = false, switcher = false, moderator = false;
    int rows = 0;
    for (const stConnectIpData& t : m_pMain->m_arrConnectTarget.Snapshot()) {
        std::string address = FormatDottedAddress(t.dwProjectorAddress);
        // Leaves out targets marked bNoConnect and those whose address is in the timeout, failed
        // or cancelled list. Row numbers can therefore differ from target indexes, which is why
        // later lookups go by address.
        if (t.bNoConnect == 1 || IsListed(address)) continue;
        LVITEMA item{};
        item.mask = LVIF_TEXT;
        item.iItem = rows;
        item.pszText = const_cast<char*>(address.c_str());
        int at = (int)::SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
        ListView_SetItemText(list, at, 1, const_cast<char*>(t.szName));
        // Rows start checked, so pressing Display without touching the list selects all of them.
        ListView_SetCheckState(list, at, TRUE);
        ++rows;
        // A bSwitcher value other than 0 or 1 counts as both kinds and so leads to the mixed texts
        // below.
        if (t.bSwitcher == 0) plain = true;
        else if (t.bSwitcher == 1) switcher = true;
        else plain = switcher = true;
        if (t.byModeratorState == 1) moderator = true;
    }
    if (rows) {
        // Picks the heading of column 1 and four guidance lines by the kinds found. Only plain
        // targets give heading 35 and texts 294 to 297, only switchers give 36 and 298 to 301, and
        // a mixture gives 34 and 290 to 293.
        unsigned heading = plain && !switcher ? 35 : switcher && !plain ? 36 : 34;
        unsigned first = plain && !switcher ? 294 : switcher && !plain ? 298 : 290;
        std::string text = MessageText(1, heading);
        char current[256] = {0};
        LVCOLUMNA col{};
        col.mask = LVCF_TEXT;
        col.pszText = current;
        col.cchTextMax = sizeof(current);
        ::SendMessageA(list, LVM_GETCOLUMNA, 1, reinterpret_cast<LPARAM>(&col));
        // The heading is written only when it differs from the one already in the column.
        if (text != current) {
            col.pszText = const_cast<char*>(text.c_str());
            ::SendMessageA(list, LVM_SETCOLUMNA, 1, reinterpret_cast<LPARAM>(&col));
        }
        for (int k = 0; k < 4; ++k) ::SetDlgItemTextA(m_hWnd, kGuidanceIds[k], MessageText(1, first + k).c_str());
    }

    int profiles = 0;
    CProfileFile store;
    // Adds up the saved profiles of all adapters, looking at no more than 32 table entries,
    // because the limit applies to the total and not to each adapter.
    for (int i = 0; i < m_pMain->m_nAdapterCount && i < 32; ++i)
        profiles += store.EntryCount(m_pMain->m_AdapterInfo[i].szKey, "ProfileCount");
    // Saving needs exactly one row, a connection not started from My Connection, and room for a
    // profile: a total of 19 still allows it, 20 does not.
    BOOL canSave = rows == 1 && !m_pMain->m_bFromMyConnection && profiles < kProfileLimit;
    ::EnableWindow(GetDlgItem(IDC_PAGE_SAVE), canSave);
    // Set before the timers start, because the Display timer reads this flag to decide whether the
    // button may be enabled.
    if (rows == 1 && moderator) m_pMain->m_bModeratorPresent = 1;

    ::EnableWindow(m_btnDisplay.m_hWnd, FALSE);
    SetTimer(kTimerStatus, 1000);
    SetTimer(kTimerDisplay, 100);
    m_pMain->m_pConnection509 = this;
    return TRUE;
}

int CProjectorConnection509::RowCount() const { return ListView_GetItemCount(GetDlgItem(IDC_PAGE_LIST)); }

bool CProjectorConnection509::IsRowChecked(int row) const {
    return ListView_GetCheckState(GetDlgItem(IDC_PAGE_LIST), row) != 0;
}

// The status timer runs once a second and the Display timer ten times a second, so the button
// follows a check mark almost at once without a handler for list notifications.
void CProjectorConnection509::OnTimer(UINT_PTR id) {
    if (!m_pMain) return;
    HWND list = GetDlgItem(IDC_PAGE_LIST);
    if (id == kTimerStatus) {
        for (int r = 0; r < RowCount(); ++r) {
            DWORD address = 0;
            if (!ParseDottedAddress(ListItemText(list, r, 0), &address)) continue;
            // The index is looked up afresh on each tick. A row whose target is gone keeps its
            // last status.
            int i = m_pMain->m_arrConnectTarget.Find(address);
            if (i < 0) continue;
            stConnectIpData t = m_pMain->m_arrConnectTarget[(size_t)i];
            // An empty status does not erase the shown one, and an unchanged text is not written
            // again, which spares the list a repaint every second.
            if (t.szStatusText[0] && ListItemText(list, r, 2) != t.szStatusText)
                ListView_SetItemText(list, r, 2, t.szStatusText);
        }
    } else if (id == kTimerDisplay) {
        bool checked = false;
        for (int r = 0; r < RowCount() && !checked; ++r) checked = IsRowChecked(r);
        // At least one row must be checked. Even then the button stays disabled while a moderator
        // is present and it is not this PC.
        BOOL enable = checked && !(m_pMain->m_bModeratorPresent == 1 && m_pMain->m_bModeratorIsSelf == 0);
        // Both sides are reduced to true or false before comparing, since IsWindowEnabled promises
        // only a nonzero value. EnableWindow is then called on a real change only.
        if ((::IsWindowEnabled(m_btnDisplay.m_hWnd) != FALSE) != (enable != FALSE))
            ::EnableWindow(m_btnDisplay.m_hWnd, enable);
    }
}

// Only asks; nothing is stored or deleted here. The callers turn the answer into their result
// code.
BOOL CProjectorConnection509::ReplaceMyConnection() {
    CProfileFile store;
    if (store.GetMyConnection().empty()) return TRUE;
    std::string question = MessageText(1, 127);
    return ::MessageBoxA(m_hWnd, question.c_str(), "Orbicast", MB_YESNO | MB_ICONINFORMATION) == IDYES;
}

// Marks the target of each checked row for display. Without saving, the loops run through all rows
// and end with 13. With saving, the first match ends the page, which is enough because the save
// box is enabled only for a single row; the result is 113, or 13 when the user declines to replace
// My Connection.
void CProjectorConnection509::OnDisplayClicked() {
    HWND list = GetDlgItem(IDC_PAGE_LIST);
    bool save = ::IsDlgButtonChecked(m_hWnd, IDC_PAGE_SAVE) == BST_CHECKED;
    for (int r = 0; r < RowCount(); ++r) {
        if (!IsRowChecked(r)) continue;
        DWORD address = 0;
        ParseDottedAddress(ListItemText(list, r, 0), &address);
        std::vector<stConnectIpData> targets = m_pMain->m_arrConnectTarget.Snapshot();
        for (size_t i = 0; i < targets.size(); ++i) {
            if (targets[i].dwProjectorAddress != address) continue;
            stConnectIpData t = targets[i];
            t.byDisplay = 1;
            if (save) t.bySave = 1;
            // targets is a snapshot, so the changed copy has to be written back to reach the main
            // dialog's list.
            m_pMain->m_arrConnectTarget.SetAt(i, t);
            if (save) return End(ReplaceMyConnection() ? 113 : 13);
        }
    }
    End(13);
}

// Leaves without displaying. With one row and the save box checked, that row's target is marked
// for saving, whether or not the row itself is checked; the result is 100, or 0 when replacing is
// declined.
void CProjectorConnection509::OnExitClicked() {
    HWND list = GetDlgItem(IDC_PAGE_LIST);
    if (RowCount() == 1 && ::IsDlgButtonChecked(m_hWnd, IDC_PAGE_SAVE) == BST_CHECKED) {
        DWORD address = 0;
        ParseDottedAddress(ListItemText(list, 0, 0), &address);
        int i = m_pMain->m_arrConnectTarget.Find(address);
        if (i >= 0) {
            stConnectIpData t = m_pMain->m_arrConnectTarget[(size_t)i];
            t.bySave = 1;
            m_pMain->m_arrConnectTarget.SetAt((size_t)i, t);
            return End(ReplaceMyConnection() ? 100 : 0);
        }
    }
    End(0);
}

void CProjectorConnection509::End(int result) {
    // A later disconnect notice must never reach a page that has ended.
    if (m_pMain && m_pMain->m_pConnection509 == this) m_pMain->m_pConnection509 = nullptr;
    EndDialog(result);
}

BOOL CProjectorConnection509::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Both handlers use m_pMain without testing it, so clicks go to them only when it is set.
    if (HIWORD(wParam) == BN_CLICKED && m_pMain) {
        if (LOWORD(wParam) == IDC_PAGE_DISPLAY) {
            OnDisplayClicked();
            return TRUE;
        }
        if (LOWORD(wParam) == IDC_PAGE_EXIT) {
            OnExitClicked();
            return TRUE;
        }
    }
    return CSkinDialog::OnCommand(wParam, lParam);
}

// Acts for the focused button only and does not call the base handler, so the page stays open when
// the focus is elsewhere, for example in the list.
void CProjectorConnection509::OnOK() {
    HWND focus = ::GetFocus();
    if (focus == m_btnDisplay.m_hWnd && ::IsWindowEnabled(focus)) OnDisplayClicked();
    else if (focus == m_btnExit.m_hWnd) OnExitClicked();
}

LRESULT CProjectorConnection509::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    // lParam carries the address as a number; it is formatted first so that it can be compared
    // with the row texts.
    if (msg == WM_PAGE509_REMOVE_ROW) {
        std::string address = FormatDottedAddress((DWORD)lParam);
        HWND list = GetDlgItem(IDC_PAGE_LIST);
        for (int r = 0; r < RowCount(); ++r)
            if (ListItemText(list, r, 0) == address) {
                // The loop stops after a deletion, as the rows below have moved up by one.
                // Removing the last row ends the page with 0, since nothing is left to choose.
                ListView_DeleteItem(list, r);
                if (RowCount() == 0) End(0);
                break;
            }
        return Default();
    }
    return CSkinDialog::WindowProc(msg, wParam, lParam);
}

void CProjectorConnection509::OnDestroy() {
    KillTimer(kTimerStatus);
    KillTimer(kTimerDisplay);
    // Covers a window destroyed without passing through End.
    if (m_pMain && m_pMain->m_pConnection509 == this) m_pMain->m_pConnection509 = nullptr;
    CSkinDialog::OnDestroy();
}
