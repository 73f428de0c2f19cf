/*
 * Fills a read-only form with one saved connection. ReadOwner copies the values from the profile
 * or history panel into a DetailFields, and OnInitDialog then shows them in the common form
 * layout. The panel, the source and the main dialog have to be set before the dialog runs, because
 * the adapter table comes from the main dialog. Nothing is written back to the owner.
 */
#include "ProfileNewDetail.h"
#include "PageLayout.h"
#include "ProfileForm.h"
#include "ProfileRecords.h"
#include "ProjectorConnection501History.h"
#include "ProjectorConnection501Profile.h"
#include "WizardSkin.h"
#include "../app/DottedAddress.h"
#include "../res/resource.h"

namespace {
// What the view shows, taken from its owner.
struct DetailFields {
    // ReadOwner fills these by position, so their order must match both of its lists. first is the
    // profile's name or the history entry's time.
    std::string first, ssid, key, auth, adapterKey;
    int encryption = -1, mode = -1;
    DWORD projectorIP = 0, projectorMask = 0, pcIP = 0, pcMask = 0;
};

// False when the owner is null or not the panel that source calls for; f then keeps its defaults.
bool ReadOwner(CWnd* owner, int source, DetailFields* f) {
    if (source == 0) {
        auto* p = dynamic_cast<CProjectorConnection501Profile*>(owner);
        if (!p) return false;
        *f = {p->m_strEditName, p->m_strEditSSID, p->m_strEditNetworkKey, p->m_strEditAuthPassword,
              p->m_strEditAdapterKey, p->m_nEditEncryption, p->m_nEditNetworkMode, p->m_dwEditProjectorIP,
              p->m_dwEditProjectorMask, p->m_dwEditPCIP, p->m_dwEditPCMask};
        return true;
    }
    auto* h = dynamic_cast<CProjectorConnection501History*>(owner);
    if (!h) return false;
    *f = {StoreTimeText(h->m_tmDetailTime), h->m_strDetailSSID, h->m_strDetailNetworkKey, h->m_strDetailAuthPassword,
          h->m_strDetailAdapterKey, h->m_nDetailEncryption, h->m_nDetailNetworkMode, h->m_dwDetailProjectorIP,
          h->m_dwDetailProjectorMask, h->m_dwDetailPCIP, h->m_dwDetailPCMask};
    return true;
}
}  // namespace

CProfileNewDetail::CProfileNewDetail(CWnd* parent) : CSkinDialog(IDD_PROFILE_DETAIL, SKIN_PROFILE_FORM, parent) {
    m_rcCloseBox = {454, 5, 469, 20};
    m_nTitleID = IDC_PD_TITLE;
}

void CProfileNewDetail::DoDataExchange(BOOL save) {
    CSkinDialog::DoDataExchange(save);
    // Binds the button so that its face colour can be set in OnInitDialog and its handle compared
    // in OnOK.
    DDX_Control(IDC_PF_OK, m_btnOK);
}

BOOL CProfileNewDetail::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    m_btnOK.m_crFace = 0xCCCCCC;
    bool profile = m_nSource == 0;
    // Title and first label depend on the source, since a history entry shows a time where a
    // profile shows its name.
    PlaceProfileForm(m_hWnd, kDetailForm, profile ? 184 : 183, profile ? 95 : 185, m_hTitleFont, m_hBodyFont);
    // The owner is a panel, so the window to centre on is its top-level ancestor.
    CenterOnWindow(m_hWnd, m_pOwner ? ::GetAncestor(m_pOwner->m_hWnd, GA_ROOT) : nullptr);

    DetailFields f;
    // Without a matching owner the form stays laid out but empty.
    if (!ReadOwner(m_pOwner, m_nSource, &f)) return TRUE;
    HWND list = GetDlgItem(IDC_PF_ADAPTERS);
    // The list serves as display only: it is filled, the saved adapter's row is checked, and then
    // the whole list is disabled.
    int adapter = m_pMainDlg ? FillProfileAdapterList(list, m_pMainDlg->m_AdapterInfo, m_pMainDlg->m_nAdapterCount,
                                                      f.adapterKey.c_str())
                             : -1;
    ::EnableWindow(list, FALSE);
    ::SetDlgItemTextA(m_hWnd, IDC_PF_NAME, f.first.c_str());
    if (adapter < 0) return TRUE;  // not on this PC: nothing more is shown
    // An index of 0 or more is only possible when m_pMainDlg is set, so it needs no further test.
    // For a wired adapter the wireless fields stay blank.
    if (m_pMainDlg->m_AdapterInfo[adapter].bWireless) {
        ::SetDlgItemTextA(m_hWnd, IDC_PF_SSID, f.ssid.c_str());
        // A code without a text leaves the field as it is.
        if (const char* text = EncryptionText(f.encryption)) ::SetDlgItemTextA(m_hWnd, IDC_PD_ENCRYPTION, text);
        ::SetDlgItemTextA(m_hWnd, IDC_PF_KEY, MaskedText(f.key).c_str());
        if (const char* mode = NetworkModeText(f.mode)) ::SetDlgItemTextA(m_hWnd, IDC_PD_MODE, mode);
    }
    ::SetDlgItemTextA(m_hWnd, IDC_PD_PJT_IP, FormatDottedAddress(f.projectorIP).c_str());
    ::SetDlgItemTextA(m_hWnd, IDC_PD_PJT_MASK, FormatDottedAddress(f.projectorMask).c_str());
    // A zero PC address or mask is left blank instead of being shown as zeros.
    if (f.pcIP) ::SetDlgItemTextA(m_hWnd, IDC_PD_PC_IP, FormatDottedAddress(f.pcIP).c_str());
    if (f.pcMask) ::SetDlgItemTextA(m_hWnd, IDC_PD_PC_MASK, FormatDottedAddress(f.pcMask).c_str());
    ::SetDlgItemTextA(m_hWnd, IDC_PD_AUTH, MaskedText(f.auth).c_str());
    return TRUE;
}

BOOL CProfileNewDetail::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IDC_PF_OK && HIWORD(wParam) == BN_CLICKED) {
        EndDialog(3);
        return TRUE;
    }
    return CSkinDialog::OnCommand(wParam, lParam);
}

void CProfileNewDetail::OnOK() {
    // Enter closes the view only while the OK button has the focus; the base handler is not
    // called.
    if (::GetFocus() == m_btnOK.m_hWnd) EndDialog(3);
}
