#include "ProfileNewDlg.h"
#include "AccessPointScan.h"
#include "PageLayout.h"
#include "ProfileForm.h"
#include "ProfileRecords.h"
#include "ProjectorConnection501Profile.h"
#include "WizardSkin.h"
#include "../app/MessageCatalog.h"
#include "../app/Orbicast5Dlg.h"
#include "../app/StoredValue.h"
#include "../res/resource.h"
#include <imm.h>
#include <cstring>

namespace {
// Switched on and off together. The key box is among them, so code that needs it disabled must do
// so after EnableWireless(TRUE).
const int kWirelessIds[] = {IDC_PE_MODE, IDC_PF_SSID, IDC_PF_SCAN, IDC_PE_ENCRYPTION, IDC_PF_KEY};
const int kAddressIds[] = {IDC_PE_PJT_IP, IDC_PE_PJT_MASK, IDC_PE_AUTH, IDC_PE_PC_IP, IDC_PE_PC_MASK};
// The IP address controls alone. kAddressIds also has the password box, which is a plain edit and
// does not take the IPM_ messages.
const int kAddressControls[] = {IDC_PE_PJT_IP, IDC_PE_PJT_MASK, IDC_PE_PC_IP, IDC_PE_PC_MASK};
}  // namespace

CProfileNewDlg::CProfileNewDlg(CWnd* parent) : CSkinDialog(IDD_PROFILE_NEW, SKIN_PROFILE_FORM, parent) {
    m_rcCloseBox = {454, 5, 469, 20};
    m_nTitleID = IDC_PE_TITLE;
}

void CProfileNewDlg::DoDataExchange(BOOL save) {
    CSkinDialog::DoDataExchange(save);
    DDX_Control(IDC_PF_ADAPTERS, m_listAdapter);
    DDX_Control(IDC_PF_SCAN, m_btnScan);
    DDX_Control(IDC_PF_CLEAR, m_btnClear);
    DDX_Control(IDC_PF_OK, m_btnOK);
    DDX_Control(IDC_PF_CANCEL, m_btnCancel);
    DDX_Control(IDC_PF_KEY, m_editKey);
}

BOOL CProfileNewDlg::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    for (COwnerButton* b : {&m_btnScan, &m_btnClear, &m_btnOK, &m_btnCancel}) b->m_crFace = 0xCCCCCC;
    // True only with an owner, which is what allows m_pOwner to be dereferenced further down.
    bool existing = m_pOwner && m_pOwner->m_bEditExisting;
    PlaceProfileForm(m_hWnd, kEditorForm, existing ? 174 : 173, 95, m_hTitleFont, m_hBodyFont);
    m_btnScan.SetWindowText("...");
    ::SendDlgItemMessageA(m_hWnd, IDC_PF_NAME, EM_LIMITTEXT, 32, 0);
    ::SendDlgItemMessageA(m_hWnd, IDC_PF_SSID, EM_LIMITTEXT, 32, 0);
    ::SendDlgItemMessageA(m_hWnd, IDC_PE_AUTH, EM_LIMITTEXT, 15, 0);
    // A starting limit; once an encryption is chosen, KeyLimitForCode sets the one that applies.
    m_editKey.SendMessage(EM_LIMITTEXT, 63);
    for (int id : {IDC_PF_KEY, IDC_PE_AUTH}) ::SendDlgItemMessageA(m_hWnd, id, EM_SETPASSWORDCHAR, '*', 0);
    // Detaching the input context keeps an IME from composing text in these boxes.
    for (int id : {IDC_PF_SSID, IDC_PF_KEY, IDC_PE_AUTH}) ::ImmAssociateContext(GetDlgItem(id), nullptr);
    CenterOnWindow(m_hWnd, m_pOwner ? ::GetAncestor(m_pOwner->m_hWnd, GA_ROOT) : nullptr);
    // Each tick reaches OnTimer, which sets the state of the OK button; OnDestroy stops the timer.
    SetTimer(kTimerID, 100);

    HWND mode = GetDlgItem(IDC_PE_MODE);
    // An item's position is its mode number, since CB_GETCURSEL is later read as the mode. The
    // items must stay in this order.
    for (int m = 0; m <= 2; ++m) ::SendMessageA(mode, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(NetworkModeText(m)));

    const char* key = existing ? m_pOwner->m_strEditAdapterKey.c_str() : nullptr;
    m_bUnchecking = TRUE;  // the rows' first check states are set here, not by the user
    int adapter = m_pMainDlg ? FillProfileAdapterList(m_listAdapter.m_hWnd, m_pMainDlg->m_AdapterInfo,
                                                      m_pMainDlg->m_nAdapterCount, key)
                             : -1;
    m_bUnchecking = FALSE;
    // Starts from an empty, disabled form, which is also what a new profile shows until an adapter
    // is checked.
    ClearWireless();
    ClearAddresses();
    EnableWireless(FALSE);
    EnableAddresses(FALSE);
    if (!existing) return TRUE;

    const CProjectorConnection501Profile& o = *m_pOwner;
    ::SetDlgItemTextA(m_hWnd, IDC_PF_NAME, o.m_strEditName.c_str());
    if (adapter < 0) return TRUE;  // the profile's adapter is not on this PC
    if (m_pMainDlg->m_AdapterInfo[adapter].bWireless) {
        ::SetDlgItemTextA(m_hWnd, IDC_PF_SSID, o.m_strEditSSID.c_str());
        m_editKey.SetWindowText(o.m_strEditNetworkKey.c_str());
        ::SendMessageA(mode, CB_SETCURSEL, o.m_nEditNetworkMode >= 0 && o.m_nEditNetworkMode <= 2 ? o.m_nEditNetworkMode : -1, 0);
        // The list depends on the mode, so it has to be filled before a code can be selected in
        // it.
        FillEncryptionList(o.m_nEditNetworkMode);
        SelectEncryption(o.m_nEditEncryption);
        // Set by hand, because selecting an item by message sends no CBN_SELCHANGE.
        m_nEncryption = o.m_nEditEncryption;
        m_editKey.SendMessage(EM_LIMITTEXT, KeyLimitForCode(m_nEncryption));
        EnableWireless(TRUE);
    }
    SetAddress(IDC_PE_PJT_IP, o.m_dwEditProjectorIP);
    SetAddress(IDC_PE_PJT_MASK, o.m_dwEditProjectorMask);
    SetAddress(IDC_PE_PC_IP, o.m_dwEditPCIP);
    SetAddress(IDC_PE_PC_MASK, o.m_dwEditPCMask);
    ::SetDlgItemTextA(m_hWnd, IDC_PE_AUTH, o.m_strEditAuthPassword.c_str());
    EnableAddresses(TRUE);
    return TRUE;
}

// The items vary with the mode, so a position says nothing about the code; each item carries its
// code as item data.
void CProfileNewDlg::FillEncryptionList(int mode) {
    HWND list = GetDlgItem(IDC_PE_ENCRYPTION);
    ::SendMessageA(list, CB_RESETCONTENT, 0, 0);
    for (int code : ManualPageCodes(mode)) {
        int item = static_cast<int>(::SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(EncryptionText(code))));
        ::SendMessageA(list, CB_SETITEMDATA, item, code);
    }
}

// A negative code or one not in the list clears the selection. m_nEncryption is not changed here;
// that is up to the caller.
void CProfileNewDlg::SelectEncryption(int code) {
    HWND list = GetDlgItem(IDC_PE_ENCRYPTION);
    int count = static_cast<int>(::SendMessageA(list, CB_GETCOUNT, 0, 0)), chosen = -1;
    for (int i = 0; i < count && code >= 0; ++i)
        if (static_cast<int>(::SendMessageA(list, CB_GETITEMDATA, i, 0)) == code) chosen = i;
    ::SendMessageA(list, CB_SETCURSEL, chosen, 0);
}

void CProfileNewDlg::EnableWireless(BOOL enable) {
    for (int id : kWirelessIds) ::EnableWindow(GetDlgItem(id), enable);
}

void CProfileNewDlg::EnableAddresses(BOOL enable) {
    for (int id : kAddressIds) ::EnableWindow(GetDlgItem(id), enable);
}

// Empties the encryption list as well, so FillEncryptionList must run before a code can be
// selected again. Enabled states are left alone.
void CProfileNewDlg::ClearWireless() {
    ::SendDlgItemMessageA(m_hWnd, IDC_PE_MODE, CB_SETCURSEL, (WPARAM)-1, 0);
    ::SendDlgItemMessageA(m_hWnd, IDC_PE_ENCRYPTION, CB_RESETCONTENT, 0, 0);
    ::SetDlgItemTextA(m_hWnd, IDC_PF_SSID, "");
    m_editKey.SetWindowText("");
    m_nEncryption = -1;
}

// Clearing leaves the address fields blank, which GetAddress reports as incomplete; setting them
// to 0 would count as four filled fields.
void CProfileNewDlg::ClearAddresses() {
    for (int id : kAddressControls) ::SendDlgItemMessageA(m_hWnd, id, IPM_CLEARADDRESS, 0, 0);
    ::SetDlgItemTextA(m_hWnd, IDC_PE_AUTH, "");
}

void CProfileNewDlg::SetAddress(int id, DWORD networkOrder) {
    ::SendDlgItemMessageA(m_hWnd, id, IPM_SETADDRESS, 0, static_cast<LPARAM>(ntohl(networkOrder)));
}

// True only when all four fields are filled. The value is written in either case.
bool CProfileNewDlg::GetAddress(int id, DWORD* networkOrder) const {
    DWORD host = 0;
    int filled = static_cast<int>(::SendDlgItemMessageA(m_hWnd, id, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&host)));
    *networkOrder = htonl(host);
    return filled == 4;
}

// Returns the table index of the first checked row, or -1. Rows carry no index and absent adapters
// have none, so the row is matched by its name and description. A result of 0 or more implies that
// m_pMainDlg is set, which the callers rely on.
int CProfileNewDlg::CheckedAdapter() const {
    if (!m_pMainDlg) return -1;
    for (int row = 0; row < m_listAdapter.GetItemCount(); ++row) {
        if (!m_listAdapter.GetCheck(row)) continue;
        std::string name = m_listAdapter.GetItemText(row, 0), description = m_listAdapter.GetItemText(row, 1);
        for (int i = 0; i < m_pMainDlg->m_nAdapterCount && i < 32; ++i) {
            const stAdapterInfo& a = m_pMainDlg->m_AdapterInfo[i];
            if (name == a.szConnectionName && description == a.szDescription) return i;
        }
        return -1;
    }
    return -1;
}

// The notification is only observed here; the base class still gets the message.
LRESULT CProfileNewDlg::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NOTIFY) {
        const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
        if (hdr && hdr->idFrom == IDC_PF_ADAPTERS && hdr->code == LVN_ITEMCHANGED)
            OnAdapterItemChanged(reinterpret_cast<const NMLISTVIEW*>(lParam));
    }
    return CSkinDialog::WindowProc(msg, wParam, lParam);
}

void CProfileNewDlg::OnAdapterItemChanged(const NMLISTVIEW* change) {
    // Also skips the changes made while the list is being filled or other rows are being
    // unchecked.
    if (m_bUnchecking || !change || change->iItem < 0 || !(change->uChanged & LVIF_STATE)) return;
    // The check box is held in the state image bits: 0x1000 is unchecked, 0x2000 checked and 0
    // means no image yet. Changes of selection or focus leave these bits equal and are dropped.
    UINT now = change->uNewState & LVIS_STATEIMAGEMASK, before = change->uOldState & LVIS_STATEIMAGEMASK;
    if (now == before || !now) return;
    bool checked = now == INDEXTOSTATEIMAGEMASK(2);
    if (checked) {
        // Unchecking the other rows sends this same notification for each of them, so the flag
        // stops the handler from re-entering its own work.
        m_bUnchecking = TRUE;
        UncheckOtherRows(m_listAdapter.m_hWnd, change->iItem);
        m_bUnchecking = FALSE;
    } else if (CheckedAdapter() >= 0) {
        return;  // another row is still checked
    }
    int adapter = checked ? CheckedAdapter() : -1;
    // No adapter is left, so everything that depends on one is cleared and locked.
    if (adapter < 0) {
        ClearWireless();
        ClearAddresses();
        EnableWireless(FALSE);
        EnableAddresses(FALSE);
        return;
    }
    EnableAddresses(TRUE);
    // A wired adapter needs addresses only. Addresses already entered are kept when switching
    // between adapters.
    if (!m_pMainDlg->m_AdapterInfo[adapter].bWireless) {
        ClearWireless();
        EnableWireless(FALSE);
        return;
    }
    HWND mode = GetDlgItem(IDC_PE_MODE), encryption = GetDlgItem(IDC_PE_ENCRYPTION);
    // Must be read before EnableWireless turns the control on. It tells whether a wireless adapter
    // was active before, in which case the user's entries are kept.
    bool encryptionWasOn = ::IsWindowEnabled(encryption) != FALSE;
    // Coming from a wired adapter or none, the wireless part starts with mode 0 and its encryption
    // list.
    if (!::IsWindowEnabled(mode)) {
        ::SendMessageA(mode, CB_SETCURSEL, 0, 0);
        FillEncryptionList(0);
    }
    if (!::IsWindowEnabled(GetDlgItem(IDC_PF_SSID))) ::SetDlgItemTextA(m_hWnd, IDC_PF_SSID, "");
    EnableWireless(TRUE);
    // Code 0 uses no key, so the box that EnableWireless has just enabled is emptied and disabled
    // again.
    if (!encryptionWasOn || m_nEncryption == 0) {
        if (!encryptionWasOn) {
            SelectEncryption(0);
            m_nEncryption = 0;
        }
        m_editKey.SetWindowText("");
        ::EnableWindow(m_editKey.m_hWnd, FALSE);
    }
}

// Refilling the list drops its selection, so the current code is selected again if it goes with
// the new mode. Codes 3 to 6 do not go with mode 0, nor 1 and 2 with mode 2; those fall back to
// code 0 without a key. For example, code 1 survives a change to mode 1 but not to mode 2.
void CProfileNewDlg::OnNetworkModeSelChange() {
    int mode = static_cast<int>(::SendDlgItemMessageA(m_hWnd, IDC_PE_MODE, CB_GETCURSEL, 0, 0));
    FillEncryptionList(mode);
    bool wpa = m_nEncryption >= 3 && m_nEncryption <= 6, wep = m_nEncryption == 1 || m_nEncryption == 2;
    if ((mode == 0 && wpa) || (mode == 2 && wep)) {
        SelectEncryption(0);
        m_nEncryption = 0;
        m_editKey.SetWindowText("");
        ::EnableWindow(m_editKey.m_hWnd, FALSE);
        return;
    }
    SelectEncryption(m_nEncryption);
}

void CProfileNewDlg::OnEncryptionSelChange() {
    HWND list = GetDlgItem(IDC_PE_ENCRYPTION);
    int item = static_cast<int>(::SendMessageA(list, CB_GETCURSEL, 0, 0));
    m_nEncryption = item < 0 ? -1 : static_cast<int>(::SendMessageA(list, CB_GETITEMDATA, item, 0));
    bool keyed = m_nEncryption >= 1 && m_nEncryption <= 6;
    // The limit only restrains typing; a longer key already in the box stays and is caught by
    // KeyLengthFits in InputComplete.
    if (keyed) m_editKey.SendMessage(EM_LIMITTEXT, KeyLimitForCode(m_nEncryption));
    ::EnableWindow(m_editKey.m_hWnd, keyed);
}

void CProfileNewDlg::OnScanClicked() {
    // The scan's results are read from these two strings, so what an earlier scan left is removed
    // first.
    m_strScanSSID.clear();
    m_strScanBSSID.clear();
    int adapter = CheckedAdapter();
    CScanSSID scan(this);
    scan.m_pMainDlg = m_pMainDlg;
    scan.m_pOwner = this;
    // 0xFFFF stands for no checked adapter.
    scan.m_nAdapterIndex = adapter >= 0 ? static_cast<WORD>(adapter) : 0xFFFF;
    // Any result but 3 leaves the SSID and the remembered access point unchanged.
    if (scan.DoModal() != 3) return;
    ::SetDlgItemTextA(m_hWnd, IDC_PF_SSID, m_strScanSSID.c_str());
    m_strAPMacAddress = m_strScanBSSID;
}

void CProfileNewDlg::OnClearClicked() {
    // Unchecking a row runs OnAdapterItemChanged, which clears and locks the fields. With no row
    // checked there is no such notification, hence the explicit clearing below.
    for (int row = 0; row < m_listAdapter.GetItemCount(); ++row) m_listAdapter.SetCheck(row, FALSE);
    ::SetDlgItemTextA(m_hWnd, IDC_PF_NAME, "");
    ClearWireless();
    ::EnableWindow(m_editKey.m_hWnd, FALSE);
    ClearAddresses();
}

BOOL CProfileNewDlg::InputComplete() const {
    if (::GetWindowTextLengthA(GetDlgItem(IDC_PF_NAME)) == 0) return FALSE;
    int adapter = CheckedAdapter();
    if (m_listAdapter.GetItemCount() > 0) {
        if (adapter < 0) return FALSE;
        if (m_pMainDlg->m_AdapterInfo[adapter].bWireless) {
            if (::SendDlgItemMessageA(m_hWnd, IDC_PE_MODE, CB_GETCURSEL, 0, 0) < 0) return FALSE;
            if (::GetWindowTextLengthA(GetDlgItem(IDC_PF_SSID)) == 0) return FALSE;
            if (::SendDlgItemMessageA(m_hWnd, IDC_PE_ENCRYPTION, CB_GETCURSEL, 0, 0) < 0) return FALSE;
            char key[128] = {0};
            int length = ::GetWindowTextA(m_editKey.m_hWnd, key, sizeof(key));
            if (length < 0 || length >= (int)sizeof(key) - 1 || !KeyTextFits(m_nEncryption, std::string(key, length)))
                return FALSE;
        }
    }
    DWORD value;
    for (int id : kAddressControls)
        if (!GetAddress(id, &value)) return FALSE;
    return TRUE;
}

void CProfileNewDlg::OnTimer(UINT_PTR id) {
    // Looking at the whole form on each tick means the single change handlers need not update the
    // OK button.
    if (id != kTimerID) return CSkinDialog::OnTimer(id);
    ::EnableWindow(m_btnOK.m_hWnd, InputComplete());
}

// Collects the form into a record. It expects InputComplete to have passed, and adapter may be -1.
stProfileData CProfileNewDlg::Entered(int adapter) const {
    // Zeroed, so fields that are skipped below, such as an unused key, stay empty.
    stProfileData p{};
    char text[128];
    ::GetDlgItemTextA(m_hWnd, IDC_PF_NAME, text, sizeof(text));
    CopyBounded(p.szProfileName, sizeof(p.szProfileName), text);
    ::GetDlgItemTextA(m_hWnd, IDC_PF_SSID, text, sizeof(text));
    CopyBounded(p.szSSID, sizeof(p.szSSID), text);
    // For a wired adapter m_nEncryption is -1, so the owner's earlier code is carried over, or -1
    // without an owner.
    p.nEncryption = m_nEncryption >= 0 && m_nEncryption <= 6 ? m_nEncryption
                                                              : (m_pOwner ? m_pOwner->m_nEditEncryption : -1);
    bool wireless = adapter >= 0 && m_pMainDlg->m_AdapterInfo[adapter].bWireless;
    // A key that is not used (OFF, or a wired profile) is not kept.
    if (wireless && m_nEncryption >= 1 && m_nEncryption <= 6) {
        ::GetWindowTextA(m_editKey.m_hWnd, text, sizeof(text));
        CopyBounded(p.szNetworkKey, sizeof(p.szNetworkKey), text);
    }
    p.nNetworkMode = static_cast<int>(::SendDlgItemMessageA(m_hWnd, IDC_PE_MODE, CB_GETCURSEL, 0, 0));
    // The results can be ignored, since InputComplete has already required all four addresses to
    // be filled.
    GetAddress(IDC_PE_PJT_IP, &p.dwProjectorIP);
    GetAddress(IDC_PE_PJT_MASK, &p.dwProjectorMask);
    GetAddress(IDC_PE_PC_IP, &p.dwPCIP);
    GetAddress(IDC_PE_PC_MASK, &p.dwPCMask);
    ::GetDlgItemTextA(m_hWnd, IDC_PE_AUTH, text, sizeof(text));
    CopyBounded(p.szAuthPassword, sizeof(p.szAuthPassword), text);
    if (adapter >= 0) CopyBounded(p.szAdapterKey, sizeof(p.szAdapterKey), m_pMainDlg->m_AdapterInfo[adapter].szKey);
    return p;
}

// Shows two catalog texts on separate lines; only Yes gives true.
bool CProfileNewDlg::Ask(unsigned first, unsigned second) {
    std::string question = MessageText(1, first) + "\r\n" + MessageText(1, second);
    return ::MessageBoxA(m_hWnd, question.c_str(), "Orbicast", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void CProfileNewDlg::OnOkClicked() {
    // OK may be pressed before the timer first looks at the input.
    if (!m_pOwner || !InputComplete()) return;
    int adapter = CheckedAdapter();
    stProfileData p = Entered(adapter);
    CProjectorConnection501Profile& o = *m_pOwner;
    // The entry being edited is skipped, or saving it unchanged would report it as its own
    // duplicate. The question comes once however many names match.
    for (int i = 0; i < o.m_nProfileCount; ++i)
        if (i != o.m_nEditIndex && std::strcmp(o.m_arrProfile[i].szProfileName, p.szProfileName) == 0) {
            // No returns to the open dialog with the owner's fields untouched, since they are
            // written only after both questions.
            if (!Ask(224, 225)) return;
            break;
        }
    // A separate test: the same settings under another name also need a confirmation.
    for (int i = 0; i < o.m_nProfileCount; ++i)
        if (i != o.m_nEditIndex && SameProfileSettings(o.m_arrProfile[i], p)) {
            if (!Ask(226, 227)) return;
            break;
        }
    // Only the owner's editing fields are set here, not its profile array; the result 3 tells the
    // opener that they hold new values.
    o.m_strEditName = p.szProfileName;
    o.m_strEditSSID = p.szSSID;
    o.m_nEditEncryption = p.nEncryption;
    o.m_strEditNetworkKey = p.szNetworkKey;
    o.m_nEditNetworkMode = p.nNetworkMode;
    o.m_dwEditProjectorIP = p.dwProjectorIP;
    o.m_dwEditProjectorMask = p.dwProjectorMask;
    o.m_dwEditPCIP = p.dwPCIP;
    o.m_dwEditPCMask = p.dwPCMask;
    o.m_strEditAuthPassword = p.szAuthPassword;
    // Empty when no scan result was taken; the owner then keeps its earlier access point address.
    if (!m_strAPMacAddress.empty()) o.m_strEditAPMacAddress = m_strAPMacAddress;
    // Without a checked adapter the owner's earlier key stays.
    if (adapter >= 0) o.m_strEditAdapterKey = p.szAdapterKey;
    EndDialog(3);
}

BOOL CProfileNewDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    int id = LOWORD(wParam), code = HIWORD(wParam);
    if (code == CBN_SELCHANGE && id == IDC_PE_MODE) {
        OnNetworkModeSelChange();
        return TRUE;
    }
    if (code == CBN_SELCHANGE && id == IDC_PE_ENCRYPTION) {
        OnEncryptionSelChange();
        return TRUE;
    }
    if (code == BN_CLICKED) {
        switch (id) {
        case IDC_PF_OK: OnOkClicked(); return TRUE;
        // Ends with 9 and writes nothing to the owner, unlike the 3 that OnOkClicked gives.
        case IDC_PF_CANCEL: EndDialog(9); return TRUE;
        case IDC_PF_CLEAR: OnClearClicked(); return TRUE;
        case IDC_PF_SCAN: OnScanClicked(); return TRUE;
        default: break;
        }
    }
    return CSkinDialog::OnCommand(wParam, lParam);
}

// Enter acts for the button that has the focus. In an edit box it does nothing, so typing Enter
// there neither saves nor closes the form.
void CProfileNewDlg::OnOK() {
    HWND focus = ::GetFocus();
    if (focus == m_btnOK.m_hWnd && ::IsWindowEnabled(focus)) OnOkClicked();
    else if (focus == m_btnCancel.m_hWnd) EndDialog(9);
    else if (focus == m_btnClear.m_hWnd) OnClearClicked();
}

void CProfileNewDlg::OnDestroy() {
    // Stopped while the window still exists, since the timer belongs to it.
    KillTimer(kTimerID);
    CSkinDialog::OnDestroy();
}
