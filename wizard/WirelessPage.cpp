#include "WirelessPage.h"
#include "AccessPointScan.h"
#include "AddressEntry.h"
#include "EncryptionItems.h"
#include "PageLayout.h"
#include "../app/MessageCatalog.h"
#include "../app/Orbicast5Dlg.h"
#include "../res/resource.h"
#include <imm.h>

CWirelessPage::CWirelessPage(UINT templateId, UINT skinId, COrbicast5Dlg* main, int encryptionId, int forwardId)
    : CSkinDialog(templateId, skinId, main), m_pMain(main ? main : WizardMainDialog()), m_nEncryptionId(encryptionId),
      m_nForwardId(forwardId) {
    m_rcCloseBox = {484, 5, 499, 20};
    m_nTitleID = IDC_PAGE_TITLE;
    // Done in the constructor so that it comes before the dialog's controls are created.
    RegisterAddressControl();
}

void CWirelessPage::DoDataExchange(BOOL save) {
    CSkinDialog::DoDataExchange(save);
    DDX_Control(IDC_WLAN_FIND, m_btnFind);
    DDX_Control(IDC_WLAN_BACK, m_btnBack);
    DDX_Control(m_nForwardId, m_btnForward);
    DDX_Control(IDC_PAGE_EXIT, m_btnExit);
    DDX_Control(IDC_WLAN_KEY, m_editKey);
}

HWND CWirelessPage::List() const { return GetDlgItem(IDC_WLAN_AP_LIST); }

void CWirelessPage::SetUpPage() {
    for (COwnerButton* b : {&m_btnFind, &m_btnBack, &m_btnForward, &m_btnExit}) {
        b->m_crFace = 0xCCCCCC;
        b->m_crText = 0;
    }
    // The list must be set up first, because the column widths are taken from the width it
    // returns.
    int width = SetUpCheckList(List());
    AddListColumn(List(), 0, 64, width / 2);
    // Room for a vertical scroll bar is left free: with a width of 400 and a 17-pixel bar the
    // columns get 200 and 183.
    AddListColumn(List(), 1, 252, width - width / 2 - ::GetSystemMetrics(SM_CXVSCROLL));
    ::SendMessageA(Item(IDC_WLAN_SSID), EM_SETLIMITTEXT, 32, 0);
    ::SendMessageA(m_editKey.m_hWnd, EM_SETPASSWORDCHAR, '*', 0);
    ::ImmAssociateContext(Item(IDC_WLAN_SSID), nullptr);
    ::ImmAssociateContext(m_editKey.m_hWnd, nullptr);
    CenterOnWindow(m_hWnd, m_pMain ? m_pMain->m_hWnd : nullptr);
}

bool CWirelessPage::AdapterInUseIsWireless() const {
    // The bound also covers an index that stands for no adapter, which then counts as not
    // wireless.
    return m_pMain && m_pMain->m_nCurrentAdapter < 32 && m_pMain->m_AdapterInfo[m_pMain->m_nCurrentAdapter].bWireless;
}

void CWirelessPage::AddAccessPoints() {
    if (m_pMain) AddAccessPointRows(List(), ScanAccessPoints(m_pMain, m_pMain->m_nCurrentAdapter), &m_arrScannedSSID);
}

void CWirelessPage::OnFindClicked() {
    ::EnableWindow(m_btnFind.m_hWnd, FALSE);
    ListView_DeleteAllItems(List());
    m_arrScannedSSID.clear();
    AddAccessPoints();
    ::EnableWindow(m_btnFind.m_hWnd, TRUE);
}

void CWirelessPage::OnApListItemChanged(const NMLISTVIEW* change) {
    // Unchecking the other rows raises this notification again, but a row being turned off does
    // not pass CheckTurnedOn, so the recursion ends.
    if (CheckTurnedOn(change)) UncheckOtherRows(List(), change->iItem);
    ::EnableWindow(Item(IDC_WLAN_SSID), !AnyRowChecked());
}

bool CWirelessPage::AnyRowChecked() const { return FirstCheckedRow(List()) >= 0; }

void CWirelessPage::FillEncryption(const std::vector<int>& codes) {
    HWND combo = Item(m_nEncryptionId);
    ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    for (int code : codes) ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(EncryptionText(code)));
}

int CWirelessPage::SelectedCode() const {
    HWND combo = Item(m_nEncryptionId);
    int at = (int)::SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (at < 0) return -1;
    char text[32] = {0};
    // The message copies the text without a size limit, so an item of 32 or more characters is
    // refused here; 31 and the terminator just fit.
    if ((int)::SendMessageA(combo, CB_GETLBTEXTLEN, at, 0) >= (int)sizeof(text)) return -1;
    ::SendMessageA(combo, CB_GETLBTEXT, at, reinterpret_cast<LPARAM>(text));
    return EncryptionCode(text);
}

bool CWirelessPage::SelectCode(int code) {
    HWND combo = Item(m_nEncryptionId);
    const char* text = EncryptionText(code);
    // The search covers the whole list from its start. A code without a text or an item gives -1,
    // which clears the selection and makes the result false.
    int at = text ? (int)::SendMessageA(combo, CB_FINDSTRINGEXACT, (WPARAM)-1, reinterpret_cast<LPARAM>(text)) : -1;
    ::SendMessageA(combo, CB_SETCURSEL, at, 0);
    return at >= 0;
}

void CWirelessPage::SetKeyLimit(int code) {
    // A limit of 0 is not sent, because the edit control would take it as its largest limit; the
    // previous limit stays.
    if (int limit = KeyLimit(code)) ::SendMessageA(m_editKey.m_hWnd, EM_SETLIMITTEXT, limit, 0);
}

void CWirelessPage::SetKeyEnabled(bool enabled, bool empty) {
    if (empty) ::SetWindowTextA(m_editKey.m_hWnd, "");
    ::EnableWindow(m_editKey.m_hWnd, enabled);
}

std::string CWirelessPage::Text(int id) const {
    HWND control = Item(id);
    int length = ::GetWindowTextLengthA(control);
    // One extra character takes the terminator, and the resize below removes it again.
    std::string text(length + 1, '\0');
    ::GetWindowTextA(control, &text[0], length + 1);
    text.resize(length);
    return text;
}

void CWirelessPage::PickedNetwork(std::string* ssid, std::string* bssid) const {
    int row = FirstCheckedRow(List());
    if (row >= 0) {
        *ssid = ScannedSSID(List(), row, m_arrScannedSSID);
        *bssid = ListItemText(List(), row, 1);
    } else {
        *ssid = Text(IDC_WLAN_SSID);
        bssid->clear();
    }
}

void CWirelessPage::SetLines(const int* ids, const unsigned* texts, int count) {
    for (int i = 0; i < count; ++i)
        ::SetDlgItemTextA(m_hWnd, ids[i], texts[i] == kNoText ? "" : MessageText(1, texts[i]).c_str());
}

void CWirelessPage::OnTimer(UINT_PTR id) {
    if (id != kTimerCheck) return CSkinDialog::OnTimer(id);
    BOOL allowed = ForwardAllowed();
    // The button is touched only when its state differs, which spares it a needless change ten
    // times a second.
    if ((::IsWindowEnabled(m_btnForward.m_hWnd) != FALSE) != (allowed != FALSE))
        ::EnableWindow(m_btnForward.m_hWnd, allowed);
}

void CWirelessPage::OnOK() {
    HWND focus = ::GetFocus();
    // A click cannot reach a disabled button but Enter can still arrive, so the enabled state is
    // tested here.
    if (focus == m_btnForward.m_hWnd && ::IsWindowEnabled(focus)) OnForward();
    else if (focus == m_btnBack.m_hWnd) EndDialog(5);
    else if (focus == m_btnExit.m_hWnd) EndDialog(0);
}

BOOL CWirelessPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    int id = LOWORD(wParam), code = HIWORD(wParam);
    if (code == BN_CLICKED) {
        if (id == IDC_WLAN_FIND) return OnFindClicked(), TRUE;
        if (id == IDC_WLAN_BACK) return EndDialog(5), TRUE;
        if (id == IDC_PAGE_EXIT) return EndDialog(0), TRUE;
        if (id == m_nForwardId) return OnForward(), TRUE;
    }
    if (code == CBN_SELCHANGE && id == m_nEncryptionId) return OnEncryptionChanged(), TRUE;
    return CSkinDialog::OnCommand(wParam, lParam);
}

LRESULT CWirelessPage::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NOTIFY) {
        const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
        // The notification is handled here and still passed on to the base class below.
        if (hdr && hdr->idFrom == IDC_WLAN_AP_LIST && hdr->code == LVN_ITEMCHANGED)
            OnApListItemChanged(reinterpret_cast<const NMLISTVIEW*>(lParam));
    }
    return CSkinDialog::WindowProc(msg, wParam, lParam);
}

void CWirelessPage::OnDestroy() {
    KillTimer(kTimerCheck);
    CSkinDialog::OnDestroy();
}
