/*
 * Lays out the options panel from a table and turns clicks into messages posted to the main
 * dialog. An edited user name is reported when its check box is clicked, when the edit loses the
 * focus while the box is checked, or when the panel is hidden with a text different from the
 * remembered one. In the last case, if this PC is itself the moderator, the name also goes into
 * the main dialog's client records and the moderator panel. Closing hides the window and then
 * sends WM_OPTION_CLOSE to the parent.
 */
#include "OptionNew3Dlg.h"
#include "MessageCatalog.h"
#include "Messages.h"
#include "Orbicast5Dlg.h"
#include "../link/EngineNotifyRules.h"
#include "../res/resource.h"
#include <imm.h>
#include <algorithm>
#include <cstring>

namespace {
const COLORREF kPanelFace = 0xCCCCCC;

// Positions are client pixels given to SetWindowPos as they stand, not dialog units. A text of 0
// leaves the control's own text alone.
struct Placement {
    int id;
    UINT text;  // catalog text, 0 for none
    int x, y, cx, cy;
};
const Placement kPlaces[] = {
    {IDC_OPT_TITLE, 200, 54, 5, 241, 16},
    {IDC_OPT_NETCONFIRM, 202, 63, 30, 400, 32},
    {IDC_OPT_QUALITY_GROUP, 189, 54, 63, 184, 59},
    {IDC_OPT_SPEED, 190, 72, 81, 148, 15},
    {IDC_OPT_QUALITY, 191, 72, 99, 148, 15},
    {IDC_OPT_SOUND_GROUP, 237, 244, 63, 184, 59},
    {IDC_OPT_SOUND_ON, 238, 262, 81, 148, 15},
    {IDC_OPT_SOUND_OFF, 239, 262, 99, 148, 15},
    {IDC_OPT_PRESENTERMODE, 193, 63, 132, 193, 15},
    {IDC_OPT_DISPLAYNAME, 194, 63, 155, 135, 15},
    {IDC_OPT_USERNAME, 0, 198, 155, 220, 18},
    {IDC_OPT_LAYERED, 304, 63, 178, 193, 15},
    {IDC_OPT_CLOSE, 197, 330, 201, 88, 21},
    {IDOK, 0, 330, 201, 88, 21},
};
// Drawn on the panel's face with a hollow brush.
const int kFaceControls[] = {IDC_OPT_SOUND_ON,  IDC_OPT_SOUND_OFF, IDC_OPT_SOUND_GROUP,   IDC_OPT_QUALITY_GROUP,
                             IDC_OPT_LAYERED,   IDC_OPT_SPEED,     IDC_OPT_QUALITY,       IDC_OPT_PRESENTERMODE,
                             IDC_OPT_DISPLAYNAME, IDC_OPT_NETCONFIRM};
}  // namespace

COptionNew3Dlg::COptionNew3Dlg(CWnd* parent) : CSkinDialog(IDD_OPTION_DIALOG, 282, parent) {
    m_rcCloseBox = {418, 5, 434, 20};
    m_nTitleID = IDC_OPT_TITLE;
}

void COptionNew3Dlg::DoDataExchange(BOOL save) {
    CSkinDialog::DoDataExchange(save);
    DDX_Control(IDC_OPT_CLOSE, m_btnClose);
    ::SendMessageA(GetDlgItem(IDC_OPT_USERNAME), EM_LIMITTEXT, kUserNameLimit, 0);
}

// Null when there is no parent or it is of another class, so callers must test the result.
COrbicast5Dlg* COptionNew3Dlg::MainDialog() const { return dynamic_cast<COrbicast5Dlg*>(m_pParentWnd); }

void COptionNew3Dlg::Post(UINT msg) const {
    // Posted, so the handler runs after the current control notification has returned. No value
    // travels with the message; whoever handles it must read the controls. Without a parent window
    // it is dropped.
    if (m_pParentWnd && m_pParentWnd->m_hWnd) ::PostMessageA(m_pParentWnd->m_hWnd, msg, 0, 0);
}

BOOL COptionNew3Dlg::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    m_btnClose.m_crFace = kPanelFace;
    m_btnClose.m_crText = 0;
    for (const Placement& p : kPlaces) {
        HWND control = GetDlgItem(p.id);
        ::SetWindowPos(control, nullptr, p.x, p.y, p.cx, p.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        HFONT font = p.id == IDC_OPT_TITLE ? m_hTitleFont : m_hBodyFont;
        ::SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        if (p.text) ::SetWindowTextA(control, MessageText(1, p.text).c_str());
    }
    ::ImmAssociateContext(GetDlgItem(IDC_OPT_USERNAME), nullptr);
    COrbicast5Dlg* main = MainDialog();
    // A disabled box takes no clicks, so no layered-capture message comes from this panel when the
    // flag is set.
    if (main && main->m_bWin8OrLater) ::EnableWindow(GetDlgItem(IDC_OPT_LAYERED), FALSE);
    return TRUE;
}

LRESULT COptionNew3Dlg::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_SHOWWINDOW) OnShowWindow((BOOL)wParam);
    return CSkinDialog::WindowProc(msg, wParam, lParam);
}

HBRUSH COptionNew3Dlg::OnCtlColor(HDC dc, HWND control, UINT type) {
    int id = ::GetDlgCtrlID(control);
    if (id == IDC_OPT_TITLE) return CSkinDialog::OnCtlColor(dc, control, type);
    // The hollow brush paints nothing and the text mode is transparent, so the panel's own
    // background shows through these controls. The brush is a stock object and needs no deleting.
    for (int face : kFaceControls)
        if (id == face) {
            ::SetBkColor(dc, kPanelFace);
            ::SetBkMode(dc, TRANSPARENT);
            return static_cast<HBRUSH>(::GetStockObject(HOLLOW_BRUSH));
        }
    return nullptr;
}

BOOL COptionNew3Dlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    auto checked = [this](int control) { return ::IsDlgButtonChecked(m_hWnd, control) == BST_CHECKED; };
    if (code == BN_CLICKED) {
        switch (id) {
        case IDC_OPT_SPEED: Post(PM_PROCESSQUALITY_SPEED); return TRUE;
        case IDC_OPT_QUALITY: Post(PM_PROCESSQUALITY_QUALITY); return TRUE;
        case IDC_OPT_SOUND_ON: Post(PM_SOUND_ON); return TRUE;
        case IDC_OPT_SOUND_OFF: Post(PM_SOUND_OFF); return TRUE;
        case IDC_OPT_PRESENTERMODE:
            Post(checked(id) ? PM_PRESENTERMODE_ON : PM_PRESENTERMODE_OFF);
            return TRUE;
        case IDC_OPT_DISPLAYNAME:
            Post(checked(id) ? PM_DISPLAYUSERNAME_ON : PM_DISPLAYUSERNAME_OFF);
            // The main dialog reads the name together with the box, so this text counts as
            // reported and hiding the panel will not post it again.
            m_strLastUserName = GetUserNameText();
            return TRUE;
        case IDC_OPT_LAYERED:
            Post(checked(id) ? PM_LAYEREDCAPTURE_ON : PM_LAYEREDCAPTURE_OFF);
            return TRUE;
        case IDC_OPT_CLOSE: SendMessage(WM_CLOSE); return TRUE;
        case IDC_OPT_NETCONFIRM: return TRUE;  // read when it is needed
        default: break;
        }
    }
    if (id == IDC_OPT_USERNAME && code == EN_KILLFOCUS) {
        // m_strLastUserName is left alone here, so an edited name still counts as changed when the
        // panel is hidden and can reach the moderator records.
        if (checked(IDC_OPT_DISPLAYNAME)) Post(PM_DISPLAYUSERNAME_ON);
        return TRUE;
    }
    return CSkinDialog::OnCommand(wParam, lParam);
}

void COptionNew3Dlg::OnOK() {
    if (::GetFocus() == m_btnClose.m_hWnd) SendMessage(WM_CLOSE);
}

void COptionNew3Dlg::OnClose() {
    // Hiding raises WM_SHOWWINDOW before the call returns, so a changed name is posted at this
    // point. WM_OPTION_CLOSE below is sent, not posted, and does not wait behind the queued
    // messages.
    ShowWindow(SW_HIDE);
    COrbicast5Dlg* main = MainDialog();
    if (main) main->BringToForeground();
    if (m_pParentWnd && m_pParentWnd->m_hWnd) ::SendMessageA(m_pParentWnd->m_hWnd, WM_OPTION_CLOSE, 0, 0);
}

std::string COptionNew3Dlg::GetUserNameText() const {
    // The edit limits typing to kUserNameLimit characters, which fits. Longer text set by code
    // would be cut at 63 bytes.
    char text[64] = {0};
    ::GetDlgItemTextA(m_hWnd, IDC_OPT_USERNAME, text, sizeof(text));
    return text;
}

void COptionNew3Dlg::OnShowWindow(BOOL show) {
    std::string name = GetUserNameText();
    // Showing only takes the text to compare with; hiding does the comparison.
    if (show) {
        m_strLastUserName = name;
        return;
    }
    if (name == m_strLastUserName) return;
    Post(::IsDlgButtonChecked(m_hWnd, IDC_OPT_DISPLAYNAME) == BST_CHECKED ? PM_DISPLAYUSERNAME_ON
                                                                          : PM_DISPLAYUSERNAME_OFF);
    CarryNameToModeratorRecords(name);
}

void COptionNew3Dlg::CarryNameToModeratorRecords(const std::string& name) {
    COrbicast5Dlg* main = MainDialog();
    // Records are touched only when a moderator is present and it is this PC.
    if (!main || main->m_bModeratorPresent != 1 || main->m_bModeratorIsSelf != 1) return;
    const std::string& address = main->m_strModeratorAddress;
    stClientUserName entry;
    std::memset(&entry, 0, sizeof(entry));
    std::strncpy(entry.szAddress, address.c_str(), sizeof(entry.szAddress) - 1);
    // The smaller of the two limits applies, and the zeroed struct supplies the terminator. With a
    // large enough field, a name of 25 bytes is stored as its first 20.
    std::strncpy(entry.szUserName, name.c_str(), std::min(sizeof(entry.szUserName) - 1, (size_t)kUserNameLimit));
    bool found = false;
    for (stClientUserName& e : main->m_arrClientUserName)
        if (std::strcmp(e.szAddress, entry.szAddress) == 0) {
            // The whole field is copied, padding included, so nothing of a longer old name remains
            // behind the new one.
            if (std::strcmp(e.szUserName, entry.szUserName) != 0)
                std::memcpy(e.szUserName, entry.szUserName, sizeof(e.szUserName));
            found = true;
            break;
        }
    if (!found) main->m_arrClientUserName.push_back(entry);
    // The shortened name is passed on, so the panel gets the same text as the record.
    if (main->HasModeratorPanel()) main->ModeratorSetClientUserName(address, entry.szUserName, TRUE);
}

void COptionNew3Dlg::ShowSoundGroup(int look, int soundOn) {
    const int group[] = {IDC_OPT_SOUND_GROUP, IDC_OPT_SOUND_ON, IDC_OPT_SOUND_OFF};
    for (int id : group) {
        HWND control = GetDlgItem(id);
        // Hiding leaves the check marks as they were.
        if (look == kSoundGroupHidden) {
            ::ShowWindow(control, SW_HIDE);
            continue;
        }
        ::ShowWindow(control, SW_SHOW);
        ::EnableWindow(control, look == kSoundGroupEnabled);
    }
    // Enabled, exactly one button is checked, and any soundOn other than 1 counts as off.
    // Disabled, both are cleared so that neither looks chosen. CheckDlgButton raises no
    // BN_CLICKED, so no sound message is posted from here.
    if (look == kSoundGroupEnabled) {
        ::CheckDlgButton(m_hWnd, IDC_OPT_SOUND_ON, soundOn == 1 ? BST_CHECKED : BST_UNCHECKED);
        ::CheckDlgButton(m_hWnd, IDC_OPT_SOUND_OFF, soundOn == 1 ? BST_UNCHECKED : BST_CHECKED);
    } else if (look == kSoundGroupDisabled) {
        ::CheckDlgButton(m_hWnd, IDC_OPT_SOUND_ON, BST_UNCHECKED);
        ::CheckDlgButton(m_hWnd, IDC_OPT_SOUND_OFF, BST_UNCHECKED);
    }
}
