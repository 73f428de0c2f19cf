/*
 * Lists the projector addresses of a connection attempt in a small window and reports a cancel to
 * the main dialog. OnInitDialog lays out the controls and the two list columns once; each attempt
 * then runs through StartAttempt into ShowConnectingPanel, which fills the rows and shows the
 * window. Cancelling only hides the window, so the next attempt can fill and show the same one
 * again.
 */
#include "ProjectorConnection508.h"
#include "../app/DottedAddress.h"
#include "../app/MessageCatalog.h"
#include "../app/Messages.h"
#include "../app/Orbicast5App.h"
#include "../app/Orbicast5Dlg.h"
#include "../res/resource.h"
#include "PageLayout.h"
#include "WizardSkin.h"
#include <commctrl.h>

namespace {
const UINT kTimerConnectWatchdog = 500;
const unsigned kConnectingStatusText = 320;
}  // namespace

CProjectorConnection508::CProjectorConnection508(COrbicast5Dlg* main)
    : CSkinDialog(IDD_PJT_CONNECTION_508, SKIN_PAGE_508, main), m_pMain(main) {
    m_rcCloseBox = {484, 5, 499, 20};
    m_nTitleID = IDC_PAGE_TITLE;
}

void CProjectorConnection508::DoDataExchange(BOOL save) {
    CSkinDialog::DoDataExchange(save);
    DDX_Control(IDC_PAGE_EXIT, m_btnCancel);
}

BOOL CProjectorConnection508::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    m_btnCancel.m_crFace = 0xCCCCCC;
    COrbicast5App* app = theOrbicastApp();
    int language = app ? app->m_nLanguage : 0;
    const PagePlace places[] = {
        {IDC_PAGE_TITLE, 0, 51, 5, 200, 16},
        {IDC_PAGE_LINE1, 256, 54, 29, 440, 18},
        {IDC_PAGE_LIST, kNoText, 54, 47, 440, language == 1 || language == 2 ? 150 : 132},
        {IDC_PAGE_LINE2, kNoText, 54, 240, 440, 18},
        {IDC_PAGE_LINE3, kNoText, 54, 258, 440, 18},
        {IDC_PAGE_LINE4, kNoText, 54, 276, 440, 18},
        {IDC_PAGE_EXIT, 257, 391, 312, 103, 21},
    };
    PlaceControls(m_hWnd, places, sizeof(places) / sizeof(places[0]), IDC_PAGE_TITLE, m_hTitleFont, m_hBodyFont);
    HWND list = GetDlgItem(IDC_PAGE_LIST);
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT);
    RECT client;
    ::GetClientRect(list, &client);
    int width = client.right - client.left;
    // The second column takes what the first leaves, so rounding loses no pixel: a client width of
    // 436 gives 174 and 262.
    AddListColumn(list, 0, 37, width * 2 / 5);
    AddListColumn(list, 1, 258, width - width * 2 / 5);
    return TRUE;
}

BOOL CProjectorConnection508::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_PAGE_EXIT) {
        OnCancelClicked();
        return TRUE;
    }
    return CSkinDialog::OnCommand(wParam, lParam);
}

// The base handler is not called, so the panel stays open unless Cancel has the focus.
void CProjectorConnection508::OnOK() {
    if (::GetFocus() == m_btnCancel.m_hWnd) OnCancelClicked();
}

void CProjectorConnection508::OnCancelClicked() {
    // SendMessage returns only after the main dialog has handled the cancel. The panel is
    // therefore hidden and the watchdog stopped first, so neither stays active during that work.
    ShowWindow(SW_HIDE);
    if (!m_pMain) return;
    m_pMain->KillTimer(kTimerConnectWatchdog);
    m_pMain->SendMessage(WM_CONNECT_CANCEL, 0, 0);
    m_pMain->BringToForeground();
}

void ShowConnectingPanel(HWND panel, HWND main, const std::vector<stConnectIpData>& targets) {
    if (!panel || ::IsWindowVisible(panel)) return;
    HWND list = ::GetDlgItem(panel, IDC_PAGE_LIST);
    if (list) {
        ListView_DeleteAllItems(list);
        std::string status = MessageText(1, kConnectingStatusText);
        int row = 0;
        for (const stConnectIpData& t : targets) {
            std::string address = FormatDottedAddress(t.dwProjectorAddress);
            LVITEMA item{};
            item.mask = LVIF_TEXT;
            item.iItem = row;
            item.pszText = const_cast<char*>(address.c_str());
            // The returned index, not the requested one, places the status text, because a list
            // view may insert a row elsewhere. A failed insert returns -1 and ends the filling;
            // the panel still appears with the rows added so far.
            row = (int)::SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
            if (row < 0) break;
            ListView_SetItemText(list, row, 1, const_cast<char*>(status.c_str()));
            ++row;
        }
    }
    CenterOnWindow(panel, main);
    ::ShowWindow(panel, SW_SHOW);
}

void CProjectorConnection508::StartAttempt(const std::vector<stConnectIpData>& targets) {
    ShowConnectingPanel(m_hWnd, m_pMain ? m_pMain->m_hWnd : nullptr, targets);
}
