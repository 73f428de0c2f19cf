/*
 * Collects an adapter and a passcode typed into three edits, and hands both to the main dialog
 * when the page connects. Focus moves on as the first two edits fill, while a timer, not the
 * change handlers, decides whether the connect button is enabled. OnPageConnect joins the edits in
 * order into one upper-case string and OnReenter cuts it back into groups of 4, so both depend on
 * the same group size. The timer runs from OnInitDialog to OnDestroy.
 */
#include "ProjectorConnection501Passcode.h"
#include "../app/MessageCatalog.h"
#include "../app/Orbicast5App.h"
#include "../app/Orbicast5Dlg.h"
#include "../res/resource.h"
#include <imm.h>
#include <cctype>
#include <cstring>

CProjectorConnection501Passcode::CProjectorConnection501Passcode() : CStartPanel(IDD_PAGE501_PASSCODE, 295) {}

void CProjectorConnection501Passcode::DoDataExchange(BOOL save) {
    CStartPanel::DoDataExchange(save);
    DDX_Control(IDC_PASSCODE_ADAPTERS, m_listAdapter);
    DDX_Control(IDC_PASSCODE_EDIT1, m_editPasscode[0]);
    DDX_Control(IDC_PASSCODE_EDIT2, m_editPasscode[1]);
    DDX_Control(IDC_PASSCODE_EDIT3, m_editPasscode[2]);
}

BOOL CProjectorConnection501Passcode::OnInitDialog() {
    CStartPanel::OnInitDialog();
    static const struct { int id; UINT number; } texts[] = {
        {IDC_PANEL_TITLE, 288}, {IDC_PASSCODE_NOTE, 289}, {IDC_PASSCODE_ENTER, 38},
        {IDC_PASSCODE_WHERE1, 246}, {IDC_PASSCODE_WHERE2, 247}, {IDC_PASSCODE_WHERE3, 248}};
    for (const auto& t : texts) ::SetDlgItemTextA(m_hWnd, t.id, MessageText(1, t.number).c_str());

    COrbicast5App* app = theOrbicastApp();
    int language = app ? app->m_nLanguage : 0;
    // Languages 1 and 2 move everything below the note up by 18: the list goes from 44 to 26 and
    // the passcode edits from 153 to 135.
    int up = (language == 1 || language == 2) ? 18 : 0;
    HFONT font = m_hBodyFont;
    PlaceControl(IDC_PANEL_TITLE, 4, 8, 300, 18, font);
    PlaceControl(IDC_PASSCODE_NOTE, 4, 26, 300, 18, nullptr);
    PlaceControl(IDC_PASSCODE_ADAPTERS, 4, 44 - up, 300, 75, font);
    PlaceControl(IDC_PASSCODE_ENTER, 4, 135 - up, 300, 18, font);
    PlaceControl(IDC_PASSCODE_EDIT1, 4, 153 - up, 53, 18, font);
    PlaceControl(IDC_PASSCODE_DASH1, 57, 153 - up, 15, 18, font);
    PlaceControl(IDC_PASSCODE_EDIT2, 72, 153 - up, 53, 18, font);
    PlaceControl(IDC_PASSCODE_DASH2, 125, 153 - up, 15, 18, font);
    PlaceControl(IDC_PASSCODE_EDIT3, 140, 153 - up, 53, 18, font);
    PlaceControl(IDC_PASSCODE_WHERE1, 4, 189 - up, 300, 18, font);
    PlaceControl(IDC_PASSCODE_WHERE2, 4, 207 - up, 300, 18, font);
    PlaceControl(IDC_PASSCODE_WHERE3, 4, 225 - up, 300, 18, font);

    FillAdapterList(m_listAdapter);
    for (CWnd& edit : m_editPasscode) {
        // The limit lets a length of 4 mean a full edit in the handlers and the timer. It
        // restrains user input only, not text set by the program, so OnReenter cuts its pieces to
        // 4 itself.
        edit.SendMessage(EM_LIMITTEXT, 4);
        ::ImmAssociateContext(edit.m_hWnd, nullptr);
    }
    SetTimer(kTimerID, 100);
    return TRUE;
}

BOOL CProjectorConnection501Passcode::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Edit changes end here and do not reach the base class. The third edit needs no handler, as
    // there is no next edit to move to.
    if (HIWORD(wParam) == EN_CHANGE) {
        if (LOWORD(wParam) == IDC_PASSCODE_EDIT1) OnPasscode1Changed();
        else if (LOWORD(wParam) == IDC_PASSCODE_EDIT2) OnPasscode2Changed();
        return TRUE;
    }
    return CStartPanel::OnCommand(wParam, lParam);
}

LRESULT CProjectorConnection501Passcode::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NOTIFY) {
        const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
        if (hdr && hdr->idFrom == IDC_PASSCODE_ADAPTERS && hdr->code == LVN_ITEMCHANGED)
            OnAdapterItemChanged(reinterpret_cast<const NMLISTVIEW*>(lParam));
    }
    return CStartPanel::WindowProc(msg, wParam, lParam);
}

void CProjectorConnection501Passcode::OnAdapterItemChanged(const NMLISTVIEW* change) {
    KeepOneChecked(m_listAdapter, change);
}

void CProjectorConnection501Passcode::OnPasscode1Changed() {
    if (::GetWindowTextLengthA(m_editPasscode[0].m_hWnd) == 4) ::SetFocus(m_editPasscode[1].m_hWnd);
}

void CProjectorConnection501Passcode::OnPasscode2Changed() {
    if (::GetWindowTextLengthA(m_editPasscode[1].m_hWnd) == 4) ::SetFocus(m_editPasscode[2].m_hWnd);
}

void CProjectorConnection501Passcode::OnTimer(UINT_PTR id) {
    if (id != kTimerID) return CStartPanel::OnTimer(id);
    // The timer keeps ticking while the panel is hidden, and the page's connect button must then
    // be left to the panel that is showing.
    if (!IsWindowVisible()) return;
    bool checked = AnyChecked(m_listAdapter) != FALSE;
    bool full = true;
    for (CWnd& edit : m_editPasscode) full = full && ::GetWindowTextLengthA(edit.m_hWnd) == 4;
    EnablePageConnect(checked && full);
}

void CProjectorConnection501Passcode::OnDestroy() {
    KillTimer(kTimerID);
    CStartPanel::OnDestroy();
}

void CProjectorConnection501Passcode::OnPageConnect() {
    if (!m_pMainDlg) return;
    int adapter = CheckedAdapter(m_listAdapter);
    if (adapter >= 0) m_pMainDlg->m_nCurrentAdapter = (WORD)adapter;
    std::string passcode;
    for (CWnd& edit : m_editPasscode) {
        char text[8] = {0};
        ::GetWindowTextA(edit.m_hWnd, text, sizeof(text));
        passcode += text;
    }
    // toupper is defined for unsigned char values and EOF, so the cast keeps bytes above 127 from
    // arriving as negative numbers.
    for (char& c : passcode) c = (char)std::toupper((unsigned char)c);
    m_pMainDlg->m_strPasscode = passcode;
}

void CProjectorConnection501Passcode::OnReenter() {
    if (!m_pMainDlg) return;
    const std::string& passcode = m_pMainDlg->m_strPasscode;
    // The pieces start at 0, 4 and 8: a passcode of 6 characters gives 4, then 2, then an empty
    // edit. The size test also keeps substr from getting a start past the end, which would throw.
    for (size_t i = 0; i < 3; ++i)
        ::SetWindowTextA(m_editPasscode[i].m_hWnd, i * 4 < passcode.size() ? passcode.substr(i * 4, 4).c_str() : "");
}
