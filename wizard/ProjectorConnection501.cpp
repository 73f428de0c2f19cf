/*
 * Runs the start page: it creates one panel for each connection method, shows the panel of the
 * chosen radio button and asks it whether Connect may be pressed. ChooseMethod changes the radio
 * buttons, panels, button texts and Connect state together, for the opening page as well as for
 * clicks. On Connect the checked method's panel first puts its selection into the main dialog,
 * then the method number is stored and the dialog ends.
 */
#include "ProjectorConnection501.h"
#include "../app/MessageCatalog.h"
#include "../app/Orbicast5Dlg.h"
#include "../app/ProfileFile.h"
#include "../res/resource.h"
#include "PageLayout.h"
#include "WizardSkin.h"
#include <cstring>

namespace {
// Indexed by method number, so the order here must follow the method constants; clicks are mapped
// back to a method by searching the same table.
const int kRadioIds[kMethodCount] = {IDC_RADIO_LIST,   IDC_RADIO_PASSCODE, IDC_RADIO_PROFILE,
                                     IDC_RADIO_HISTORY, IDC_RADIO_MANUAL,   IDC_RADIO_MYCONNECTION};
const unsigned kExitText = 8, kConnectText = 39, kNextText = 32;
}  // namespace

int CProjectorConnection501::RadioId(int method) {
    return method >= 0 && method < kMethodCount ? kRadioIds[method] : 0;
}

CProjectorConnection501::CProjectorConnection501(COrbicast5Dlg* main)
    : CSkinDialog(IDD_PJT_CONNECTION_501, SKIN_PAGE, main), m_pMain(main) {
    m_rcCloseBox = {484, 5, 499, 20};
    m_nTitleID = IDC_PAGE_TITLE;
}

CProjectorConnection501::~CProjectorConnection501() {
    // The page owns its panels and keeps them until it is destroyed itself, so the pointers handed
    // out by Panel must not outlive it.
    for (CSkinDialog*& p : m_pPanel) {
        delete p;
        p = nullptr;
    }
}

void CProjectorConnection501::DoDataExchange(BOOL save) {
    CSkinDialog::DoDataExchange(save);
    DDX_Control(IDC_PAGE_EXIT, m_btnExit);
    DDX_Control(IDC_PAGE_CONNECT, m_btnConnect);
}

BOOL CProjectorConnection501::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    m_btnExit.m_crFace = m_btnConnect.m_crFace = 0xCCCCCC;
    // The panels must exist before ChooseMethod runs, since it shows them and asks them about
    // Connect.
    for (int m = 0; m < kMethodCount; ++m) m_pPanel[m] = CreateMethodPanel(m, m_pMain, this);

    const PagePlace places[] = {
        {IDC_PAGE_TITLE, 0, 51, 5, 200, 16},
        {IDC_PAGE_LINE1, 26, 54, 29, 440, 18},
        {IDC_RADIO_LIST, 31, 54, 49, 130, 18},
        {IDC_RADIO_PASSCODE, 29, 54, 72, 130, 18},
        {IDC_RADIO_PROFILE, 235, 54, 95, 130, 18},
        {IDC_RADIO_HISTORY, 236, 54, 118, 130, 18},
        {IDC_RADIO_MANUAL, 30, 54, 141, 130, 18},
        {IDC_RADIO_MYCONNECTION, 7, 54, 164, 130, 18},
        {IDC_PAGE_LINE2, 266, 71, 182, 113, 18},
        {IDC_PAGE_CONNECT, kConnectText, 309, 312, 88, 21},
        {IDC_PAGE_EXIT, kExitText, 406, 312, 88, 21},
        {IDOK, kNoText, 406, 312, 88, 21},
    };
    PlaceControls(m_hWnd, places, sizeof(places) / sizeof(places[0]), IDC_PAGE_TITLE, m_hTitleFont, m_hBodyFont);
    ::SetDlgItemTextA(m_hWnd, IDC_PAGE_LINE3, MessageText(1, 303).c_str());  // keeps the template's font
    CenterOnWindow(m_hWnd, m_pMain ? m_pMain->m_hWnd : nullptr);
    CheckMyConnection(m_hWnd, m_pMain);

    int method = kMethodList;
    // When the wizard comes back to this page, the method used last is chosen again and its panel
    // gets OnReenter after it has been shown. A stored number out of range returns before any
    // method is chosen.
    if (m_pMain && m_pMain->m_bWizardReenter) {
        method = m_pMain->m_nConnectMethod;
        if (method < 0 || method >= kMethodCount) return TRUE;
        ChooseMethod(method);
        if (CMethodPanel* actions = Actions(method)) actions->OnReenter();
        // The flag is cleared here for the other methods but stays set for the list method.
        if (method != kMethodList) m_pMain->m_bWizardReenter = 0;
        return TRUE;
    }
    ChooseMethod(method);
    return TRUE;
}

// The My Connection profile names its adapter inside its section name.
void CProjectorConnection501::CheckMyConnection(HWND page, COrbicast5Dlg* main) {
    HWND radio = ::GetDlgItem(page, IDC_RADIO_MYCONNECTION), note = ::GetDlgItem(page, IDC_PAGE_LINE2);
    CProfileFile store;
    std::string section = store.GetMyConnection();
    const stAdapterInfo* adapter = nullptr;
    if (!section.empty() && main)
        for (int i = 0; i < main->m_nAdapterCount && i < 32; ++i) {
            const stAdapterInfo& a = main->m_AdapterInfo[i];
            // An empty key has to be skipped, because find reports an empty string as present in
            // every section name.
            if (a.szKey[0] && section.find(a.szKey) != std::string::npos) {
                adapter = &a;
                break;
            }
        }
    // A matching adapter that is not present disables the radio button and shows the note; only a
    // present one makes the method usable.
    bool usable = adapter && adapter->bExist;
    ::ShowWindow(note, usable ? SW_HIDE : SW_SHOW);
    ::EnableWindow(radio, usable);
    ::EnableWindow(note, usable);
    // An adapter that is only absent now (a USB adapter unplugged) keeps its
    // My Connection; one that no adapter of the table matches is forgotten.
    if (!section.empty() && !adapter) store.WriteString("General", "MyConnection", "");
}

void CProjectorConnection501::EnableConnect(BOOL enable) { ::EnableWindow(m_btnConnect.m_hWnd, enable); }

// The radio buttons are set here too, so a call from code has the same effect as a click.
void CProjectorConnection501::ChooseMethod(int method) {
    for (int m = 0; m < kMethodCount; ++m) {
        ::CheckDlgButton(m_hWnd, kRadioIds[m], m == method ? BST_CHECKED : BST_UNCHECKED);
        if (m_pPanel[m]) m_pPanel[m]->ShowWindow(m == method ? SW_SHOW : SW_HIDE);
    }
    m_btnExit.SetWindowText(MessageText(1, kExitText).c_str());
    // The manual method leads on to another step, so its button carries text 32 instead of 39.
    m_btnConnect.SetWindowText(MessageText(1, method == kMethodManual ? kNextText : kConnectText).c_str());
    CMethodPanel* actions = Actions(method);
    if (actions) actions->OnChosen();
    // This comes after OnChosen and so has the last word on Connect, even if the panel changed the
    // button while being chosen. A method without a CMethodPanel leaves it disabled.
    EnableConnect(actions && actions->CanConnect());
}

void CProjectorConnection501::OnConnectClicked() {
    for (int m = 0; m < kMethodCount; ++m) {
        if (::IsDlgButtonChecked(m_hWnd, kRadioIds[m]) != BST_CHECKED) continue;
        // The panel must copy its selection while the page is still open, before EndDialog.
        if (CMethodPanel* actions = Actions(m)) actions->OnPageConnect();
        if (m_pMain) m_pMain->m_nConnectMethod = m;
        break;
    }
    EndDialog(7);
}

BOOL CProjectorConnection501::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        int id = LOWORD(wParam);
        if (id == IDC_PAGE_EXIT) {
            EndDialog(0);
            return TRUE;
        }
        if (id == IDC_PAGE_CONNECT) {
            OnConnectClicked();
            return TRUE;
        }
        for (int m = 0; m < kMethodCount; ++m)
            if (id == kRadioIds[m]) {
                ChooseMethod(m);
                return TRUE;
            }
    }
    return CSkinDialog::OnCommand(wParam, lParam);
}

void CProjectorConnection501::OnOK() {
    // Enter acts only on the focused button. The base handler is not called, so pressing it
    // elsewhere does not close the page, and the enabled test matters because a window that gets
    // disabled can keep the focus.
    HWND focus = ::GetFocus();
    if (focus == m_btnExit.m_hWnd) EndDialog(0);
    else if (focus == m_btnConnect.m_hWnd && ::IsWindowEnabled(focus)) OnConnectClicked();
}
