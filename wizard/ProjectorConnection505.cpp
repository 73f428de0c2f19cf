/*
 * Gathers projector addresses in a list box and turns them into connect targets that share one
 * mask. The list box itself is the only store while the page is open: Entries reads it back as
 * text whenever the addresses are needed. Address boxes work in host byte order while targets hold
 * network byte order, so values are converted on the way in and out. On Connect the old targets
 * are replaced, with the PC's own address and, on a wireless adapter, the network settings copied
 * into each new one.
 */
#include "ProjectorConnection505.h"
#include "../app/DottedAddress.h"
#include "../app/Orbicast5Dlg.h"
#include "../app/StoredValue.h"
#include "../res/resource.h"
#include "AddressEntry.h"
#include "WizardSkin.h"

namespace {
const DWORD kAccessPointMask = 0xFFFFFF00;  // 255.255.255.0
}

CProjectorConnection505::CProjectorConnection505(COrbicast5Dlg* main)
    : CWizardPage(IDD_PJT_CONNECTION_505, SKIN_PAGE_505, main) {}

void CProjectorConnection505::DoDataExchange(BOOL save) {
    CWizardPage::DoDataExchange(save);
    DDX_Control(IDC_ADDR_ADD, m_btnAdd);
    DDX_Control(IDC_ADDR_REMOVE, m_btnRemove);
    DDX_Control(IDC_PAGE_BACK, m_btnBack);
    DDX_Control(IDC_PAGE_CONNECT, m_btnConnect);
    DDX_Control(IDC_PAGE_EXIT, m_btnExit);
}

BOOL CProjectorConnection505::OnInitDialog() {
    CWizardPage::OnInitDialog();
    Buttons({&m_btnAdd, &m_btnRemove, &m_btnBack, &m_btnConnect, &m_btnExit});
    const PagePlace places[] = {
        {IDC_PAGE_TITLE, 0, 51, 5, 200, 16},
        {IDC_PAGE_LINE1, 253, 54, 29, 440, 18},
        {IDC_ADDR_LABEL, 37, 54, 55, 110, 18},
        {IDC_ADDR_COLON, kNoText, 164, 55, 15, 18},
        {IDC_ADDR_EDIT, kNoText, 179, 55, 175, 18},
        {IDC_ADDR_ADD, 244, 358, 54, 59, 21},
        {IDC_ADDR_LIST, kNoText, 179, 77, 175, 90},
        {IDC_ADDR_REMOVE, 98, 358, 146, 59, 21},
        {IDC_MASK_LABEL, 41, 54, 175, 110, 18},
        {IDC_MASK_COLON, kNoText, 164, 175, 15, 18},
        {IDC_MASK_EDIT, kNoText, 179, 175, 175, 18},
        {IDC_PAGE_LINE2, 117, 54, 235, 400, 18},
        {IDC_PAGE_LINE3, 118, 54, 253, 400, 18},
        {IDC_PAGE_LINE4, 119, 54, 271, 400, 18},
        {IDC_PAGE_BACK, 67, 212, 312, 88, 21},
        {IDC_PAGE_CONNECT, 39, 309, 312, 88, 21},
        {IDC_PAGE_EXIT, 8, 406, 312, 88, 21},
    };
    SetUpPage(places, sizeof(places) / sizeof(places[0]), true);
    HWND list = GetDlgItem(IDC_ADDR_LIST), mask = GetDlgItem(IDC_MASK_EDIT);
    // On a return to this page the list is rebuilt from the targets. The flag is cleared
    // afterwards, so it serves for one opening only.
    if (m_pMain && m_pMain->m_bWizardReenter) {
        std::vector<stConnectIpData> targets = m_pMain->m_arrConnectTarget.Snapshot();
        for (const stConnectIpData& t : targets)
            ::SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(FormatDottedAddress(t.dwProjectorAddress).c_str()));
        if (!targets.empty()) {
            ::SendMessageA(list, LB_SETCURSEL, 0, 0);
            // One mask box stands for all the rows, so a single target has to supply it; the last
            // one is used.
            SetAddressValue(mask, HostOrder(targets.back().dwProjectorSubnetMask));
        }
        m_pMain->m_bWizardReenter = 0;
    }
    // Network type 2, the simple access point, has a fixed mask. It is set after the restore above
    // so that it replaces a restored mask, and the box is locked against changes.
    if (m_pMain && m_pMain->IsCurrentAdapterWireless() && m_pMain->m_nNetworkType == 2) {
        SetAddressValue(mask, kAccessPointMask);
        ::EnableWindow(mask, FALSE);
    }
    UpdateButtons();
    return TRUE;
}

std::vector<std::string> CProjectorConnection505::Entries() const {
    HWND list = GetDlgItem(IDC_ADDR_LIST);
    std::vector<std::string> out;
    int count = (int)::SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) {
        char text[32] = {0};
        // The reported length leaves out the terminator, so a length below 32 fits with it. A
        // dotted address needs at most 15 characters; a longer row comes back as an empty string.
        if ((int)::SendMessageA(list, LB_GETTEXTLEN, i, 0) < (int)sizeof(text))
            ::SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        out.push_back(text);
    }
    return out;
}

bool CProjectorConnection505::MaskUsable() const {
    HWND mask = GetDlgItem(IDC_MASK_EDIT);
    return AddressFilled(mask) && IsUsableMask(AddressValue(mask));
}

// Entries come back from earlier targets too: each must be a host address under the mask.
bool CProjectorConnection505::EntriesUsable() const {
    std::vector<std::string> entries = Entries();
    // An empty list is refused, and so is a list without a usable mask, before any row is tested.
    if (entries.empty() || !MaskUsable()) return false;
    DWORD mask = AddressValue(GetDlgItem(IDC_MASK_EDIT));
    for (const std::string& entry : entries) {
        DWORD address = 0;
        // ParseDottedAddress gives network byte order, while the mask from the box is in host
        // order, hence the conversion before the two are compared.
        if (!ParseDottedAddress(entry, &address) || !IsHostAddressUnder(HostOrder(address), mask)) return false;
    }
    return true;
}

// Only host addresses are targets, and a mask must be one.
void CProjectorConnection505::UpdateButtons() {
    HWND address = GetDlgItem(IDC_ADDR_EDIT), list = GetDlgItem(IDC_ADDR_LIST);
    int count = (int)::SendMessageA(list, LB_GETCOUNT, 0, 0);
    EnableControl(IDC_PAGE_CONNECT, EntriesUsable());
    // Add judges the address without the mask, because the mask may still be blank at this point.
    // Connect does the test against the mask. With 12 rows in the list Add goes off.
    EnableControl(IDC_ADDR_ADD, AddressFilled(address) && IsUnicastHostAddress(AddressValue(address)) &&
                                    count < kMaxAddresses);
    EnableControl(IDC_ADDR_REMOVE, ::SendMessageA(list, LB_GETCURSEL, 0, 0) != LB_ERR);
}

void CProjectorConnection505::OnAddClicked() {
    HWND address = GetDlgItem(IDC_ADDR_EDIT), list = GetDlgItem(IDC_ADDR_LIST);
    // The same conditions as for the Add button, repeated so that the limit of 12 holds however
    // the method is called.
    if (!AddressFilled(address) || !IsUnicastHostAddress(AddressValue(address)) ||
        (int)::SendMessageA(list, LB_GETCOUNT, 0, 0) >= kMaxAddresses)
        return;
    std::string text = AddressText(AddressValue(address));
    // Compares the text rebuilt from the numeric value, and -1 makes the search cover the whole
    // list. An address already present is left alone and no second row is added.
    if (::SendMessageA(list, LB_FINDSTRINGEXACT, (WPARAM)-1, reinterpret_cast<LPARAM>(text.c_str())) != LB_ERR) return;
    LRESULT at = ::SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // LB_ERR and LB_ERRSPACE are both negative, so a failed insertion selects nothing.
    if (at >= 0) ::SendMessageA(list, LB_SETCURSEL, (WPARAM)at, 0);
}

void CProjectorConnection505::OnRemoveClicked() {
    HWND list = GetDlgItem(IDC_ADDR_LIST);
    LRESULT at = ::SendMessageA(list, LB_GETCURSEL, 0, 0);
    // With no row selected there is nothing to delete. After a deletion the selection is cleared,
    // so a second click does not remove the neighbouring row.
    if (at == LB_ERR) return;
    ::SendMessageA(list, LB_DELETESTRING, (WPARAM)at, 0);
    ::SendMessageA(list, LB_SETCURSEL, (WPARAM)-1, 0);
}

void CProjectorConnection505::OnConnectClicked() {
    std::vector<std::string> entries = Entries();
    // Comes before RemoveAll, so refused input leaves the existing targets as they were.
    if (!EntriesUsable() || !m_pMain) return;
    COrbicast5Dlg& main = *m_pMain;
    DWORD mask = NetworkOrder(AddressValue(GetDlgItem(IDC_MASK_EDIT)));
    main.m_arrConnectTarget.RemoveAll();
    // The adapter table is read only for an index below 32. For a larger index the PC address and
    // mask stay 0 in every target.
    bool inTable = main.m_nCurrentAdapter < 32;
    DWORD pcAddress = 0, pcMask = 0;
    if (inTable) main.GetCurrentAddress(main.m_AdapterInfo[main.m_nCurrentAdapter].szKey, &pcAddress, &pcMask);
    bool wireless = main.IsCurrentAdapterWireless() != FALSE;
    for (const std::string& entry : entries) {
        stConnectIpData t{};
        ParseDottedAddress(entry, &t.dwProjectorAddress);
        // Model and resolution are marked with -1 because manual entry supplies neither.
        t.nModelType = -1;
        t.nResolutionCode = -1;
        t.dwProjectorSubnetMask = mask;
        t.dwPCAddress = pcAddress;
        t.dwPCSubnetMask = pcMask;
        t.nAdapterIndex = main.m_nCurrentAdapter;
        if (wireless) {
            t.nNetworkType = main.m_nNetworkType;
            CopyBounded(t.szSSID, sizeof(t.szSSID), main.m_strSSID);
            CopyBounded(t.szBSSID, sizeof(t.szBSSID), main.m_strBSSID);
            t.nSecurity = main.m_nEncryption;
            CopyBounded(t.szKey, sizeof(t.szKey), main.m_strNetworkKey);
        } else {
            // On a wired adapter the type and security are -1 rather than 0, since 0 is a real
            // value for both: AD-HOC and no encryption. The name and key fields stay zeroed from
            // the initialiser.
            t.nNetworkType = -1;
            t.nSecurity = -1;
        }
        main.m_arrConnectTarget.Add(t);
    }
    EndDialog(7);
}

bool CProjectorConnection505::EnterPresses(int id) {
    return id == IDC_PAGE_CONNECT || id == IDC_PAGE_BACK || id == IDC_PAGE_EXIT;
}

BOOL CProjectorConnection505::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDC_ADDR_ADD: OnAddClicked(); return TRUE;
        case IDC_ADDR_REMOVE: OnRemoveClicked(); return TRUE;
        case IDC_PAGE_CONNECT: OnConnectClicked(); return TRUE;
        case IDC_PAGE_BACK: EndDialog(5); return TRUE;
        case IDC_PAGE_EXIT: EndDialog(0); return TRUE;
        default: break;
        }
    }
    return CWizardPage::OnCommand(wParam, lParam);
}
