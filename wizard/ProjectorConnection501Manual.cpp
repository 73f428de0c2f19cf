/*
 * Two start page panels that put connection settings into the main dialog: one from an adapter the
 * user ticks, the other from a stored profile. The manual panel sends list changes through
 * KeepOneChecked and copies the ticked index out only in OnPageConnect. The My Connection panel
 * writes its values earlier, in OnChosen, and CanConnect then looks at the address held by the
 * main dialog, so OnChosen has to run before that answer reflects the stored profile.
 */
#include "ProjectorConnection501Manual.h"
#include "../app/MessageCatalog.h"
#include "../app/Orbicast5App.h"
#include "../app/Orbicast5Dlg.h"
#include "../app/ProfileFile.h"
#include "../res/resource.h"

namespace {
const UINT kPanelSkin = 295;
}

CProjectorConnection501Manual::CProjectorConnection501Manual() : CStartPanel(IDD_PAGE501_MANUAL, kPanelSkin) {}

void CProjectorConnection501Manual::DoDataExchange(BOOL save) {
    CStartPanel::DoDataExchange(save);
    DDX_Control(IDC_MANUAL_ADAPTERS, m_listAdapter);
}

BOOL CProjectorConnection501Manual::OnInitDialog() {
    CStartPanel::OnInitDialog();
    ::SetDlgItemTextA(m_hWnd, IDC_PANEL_TITLE, MessageText(1, 288).c_str());
    ::SetDlgItemTextA(m_hWnd, IDC_MANUAL_NOTE, MessageText(1, 289).c_str());
    COrbicast5App* app = theOrbicastApp();
    int language = app ? app->m_nLanguage : 0;
    PlaceControl(IDC_PANEL_TITLE, 4, 8, 300, 18, m_hBodyFont);
    PlaceControl(IDC_MANUAL_NOTE, 4, 26, 300, 18, nullptr);
    // For languages 1 and 2 the list moves up by 18, from 44 to 26, which is the position given to
    // the note above.
    PlaceControl(IDC_MANUAL_ADAPTERS, 4, (language == 1 || language == 2) ? 26 : 44, 300, 75, m_hBodyFont);
    FillAdapterList(m_listAdapter);
    return TRUE;
}

LRESULT CProjectorConnection501Manual::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NOTIFY) {
        // NMHDR is the first member of NMLISTVIEW, so the sender and code are tested through the
        // header before the same pointer is cast to the larger type.
        const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
        if (hdr && hdr->idFrom == IDC_MANUAL_ADAPTERS && hdr->code == LVN_ITEMCHANGED)
            OnAdapterItemChanged(reinterpret_cast<const NMLISTVIEW*>(lParam));
    }
    return CStartPanel::WindowProc(msg, wParam, lParam);
}

void CProjectorConnection501Manual::OnAdapterItemChanged(const NMLISTVIEW* change) {
    KeepOneChecked(m_listAdapter, change);
    // The connect button belongs to the page, so this panel changes it only while its own radio
    // button is the checked one.
    if (IsPageRadioChecked(kPageManualRadio)) EnablePageConnect(AnyChecked(m_listAdapter));
}

BOOL CProjectorConnection501Manual::CanConnect() { return AnyChecked(m_listAdapter); }

void CProjectorConnection501Manual::OnPageConnect() {
    int adapter = CheckedAdapter(m_listAdapter);
    // A negative index has to be caught before the cast, since -1 would become 65535 as a WORD.
    // The main dialog then keeps its current adapter.
    if (m_pMainDlg && adapter >= 0) m_pMainDlg->m_nCurrentAdapter = (WORD)adapter;
}

CProjectorConnection501MyConnection::CProjectorConnection501MyConnection()
    : CStartPanel(IDD_PAGE501_MYCONNECTION, kPanelSkin) {}

BOOL CProjectorConnection501MyConnection::OnInitDialog() {
    CStartPanel::OnInitDialog();
    ::SetDlgItemTextA(m_hWnd, IDC_PANEL_TITLE, MessageText(1, 249).c_str());
    ::SetDlgItemTextA(m_hWnd, IDC_MYCONN_LABEL, MessageText(1, 37).c_str());
    PlaceControl(IDC_PANEL_TITLE, 4, 8, 300, 18, m_hBodyFont);
    PlaceControl(IDC_MYCONN_LABEL, 22, 44, 88, 18, m_hBodyFont);
    PlaceControl(IDC_MYCONN_COLON, 110, 44, 15, 18, m_hBodyFont);
    PlaceControl(IDC_MYCONN_ADDRESS, 125, 44, 175, 18, m_hBodyFont);
    return TRUE;
}

// Loads the My Connection profile into the main dialog's connection members.
void CProjectorConnection501MyConnection::OnChosen() {
    if (!m_pMainDlg) return;
    COrbicast5Dlg& main = *m_pMainDlg;
    CProfileFile store;
    std::string section = store.GetMyConnection();
    for (int i = 0; i < main.m_nAdapterCount && i < 32; ++i) {
        const char* key = main.m_AdapterInfo[i].szKey;
        // The adapter is recognised by its key occurring inside the section name. An empty key is
        // skipped because find would report it at position 0 of whatever section was read. The
        // first match wins; without one the current adapter stays, while the members below are
        // still overwritten.
        if (key[0] && section.find(key) != std::string::npos) {
            main.m_nCurrentAdapter = (WORD)i;
            break;
        }
    }
    // s points into section's buffer, so section must not change until the last read below.
    const char* s = section.c_str();
    main.m_strSSID = store.GetSSIDInSection(s);
    main.m_nEncryption = store.ReadInt(s, "Encryption");
    main.m_strNetworkKey = store.GetEncryptionKeyInSection(s);
    main.m_nNetworkType = store.ReadInt(s, "Mode");
    main.m_strProjectorAddress = store.GetProjectorIPInSection(s);
    main.m_strProjectorSubnetMask = store.GetProjectorSubnetInSection(s);
    main.m_strPCAddress = store.GetPCIPInSection(s);
    main.m_strPCSubnetMask = store.GetPCSubnetInSection(s);
    main.m_strBSSID = store.GetAPMacAddressInSection(s);
    main.m_strAuthPassword = store.GetAuthPasswordInSection(s);
    bool shown = !main.m_strProjectorAddress.empty();
    for (int id : {IDC_PANEL_TITLE, IDC_MYCONN_LABEL, IDC_MYCONN_COLON, IDC_MYCONN_ADDRESS})
        ::ShowWindow(GetDlgItem(id), shown ? SW_SHOW : SW_HIDE);
    ::SetDlgItemTextA(m_hWnd, IDC_MYCONN_ADDRESS, shown ? main.m_strProjectorAddress.c_str() : "");
}

BOOL CProjectorConnection501MyConnection::CanConnect() {
    // Tests the main dialog's member and not the file, so an address put there by other code
    // counts too.
    return m_pMainDlg && !m_pMainDlg->m_strProjectorAddress.empty();
}
