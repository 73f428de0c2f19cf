#include "ModeratorControl.h"
#include "DottedAddress.h"
#include "ListControls.h"
#include "MessageCatalog.h"
#include "Messages.h"
#include "Orbicast5Dlg.h"
#include "PanelRules.h"
#include "../link/ControlPortFrames.h"
#include "../link/EngineWire.h"
#include "../res/resource.h"
#include "../wizard/PageLayout.h"
#include <commctrl.h>
#include <cstring>

// One sort order per list column. Being static, it outlives the dialog object.
int CModeratorControl::s_nSortOrder[2] = {1, 0};

namespace {
const int kSlotIds[5] = {IDC_MOD_FULL, IDC_MOD_QUAD1, IDC_MOD_QUAD2, IDC_MOD_QUAD3, IDC_MOD_QUAD4};
// A slot has three numbers: quadrant 2 is index 2 in the arrays, slot code 42 here, and display
// code 5 from DisplayCode.
const int kSlotCodes[5] = {1, 41, 42, 43, 44};
// The on command's display code, which is also the slot's blink timer.
int DisplayCode(int index) { return index == 0 ? 1 : 3 + index; }
// Bitmaps: 1PC normal, pressed, hover, disabled; 4PC the same; full off, on; quadrant off, on.
const UINT kBitmapIds[12] = {267, 265, 268, 266, 263, 261, 264, 262, 297, 298, 299, 300};

bool SendsTo(const std::string& address) { return !address.empty() && address != "0.0.0.0"; }

std::string TrimRight(const char* text) {
    std::string s = text;
    // Only spaces at the end go: "PC 1  " becomes "PC 1", and a text of nothing but spaces becomes
    // empty.
    size_t end = s.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}
}  // namespace

CModeratorControl::CModeratorControl(COrbicast5Dlg* main)
    : CSkinDialog(IDD_MODERATOR_DIALOG, 101, main), m_pMain(main) {
    m_rcCloseBox = {484, 5, 499, 20};
    m_nTitleID = IDC_MOD_TITLE;
}

CModeratorControl::~CModeratorControl() {
    for (HBITMAP& b : m_hBmp)
        if (b) ::DeleteObject(b);
}

void CModeratorControl::DoDataExchange(BOOL save) {
    CSkinDialog::DoDataExchange(save);
    DDX_Control(IDC_MOD_CLEAR, m_btnClear);
    DDX_Control(IDC_MOD_RELEASE, m_btnRelease);
    DDX_Control(IDC_PANEL_CLOSE, m_btnClose);
    DDX_Control(IDC_MOD_1PC, m_btn1PC);
    DDX_Control(IDC_MOD_4PC, m_btn4PC);
    for (int i = 0; i < 5; ++i) DDX_Control(kSlotIds[i], m_btnSlot[i]);
    DDX_Control(IDC_MOD_LIST, g_ModeratorList);
}

BOOL CModeratorControl::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    for (COwnerButton* b : {&m_btnClear, &m_btnRelease, &m_btnClose}) {
        b->m_crFace = 0xCCCCCC;
        b->m_crText = 0;
    }
    for (int i = 0; i < 12; ++i) m_hBmp[i] = LoadSkinBitmap(kBitmapIds[i]);
    // The full slot covers the same 200 by 150 area as the four quadrants together; quadrant 4
    // starts at 54 + 100 and 65 + 75. SelectLayout must therefore show one set at a time.
    const PagePlace places[] = {
        {IDC_MOD_TITLE, 323, 51, 5, 200, 16},
        {IDC_MOD_1PC, kNoText, 54, 29, 32, 32},
        {IDC_MOD_4PC, kNoText, 90, 29, 32, 32},
        {IDC_MOD_FULL, kNoText, 54, 65, 200, 150},
        {IDC_MOD_QUAD1, kNoText, 54, 65, 100, 75},
        {IDC_MOD_QUAD2, kNoText, 154, 65, 100, 75},
        {IDC_MOD_QUAD3, kNoText, 54, 140, 100, 75},
        {IDC_MOD_QUAD4, kNoText, 154, 140, 100, 75},
        {IDC_MOD_CLEAR, 263, 195, 225, 59, 21},
        {IDC_MOD_LABEL, 259, 262, 29, 232, 18},
        {IDC_MOD_LIST, kNoText, 262, 47, 232, 240},
        {IDC_MOD_RELEASE, 264, 262, 312, 88, 21},
        {IDC_PANEL_CLOSE, 197, 406, 312, 88, 21},
    };
    PlaceControls(m_hWnd, places, sizeof(places) / sizeof(places[0]), IDC_MOD_TITLE, m_hTitleFont, m_hBodyFont);
    g_ModeratorList.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    g_ModeratorList.InsertColumn(0, MessageText(1, 265).c_str(), 113);
    g_ModeratorList.InsertColumn(1, MessageText(1, 100).c_str(), 113);

    CBitmapBtn* layouts[2] = {&m_btn1PC, &m_btn4PC};
    void (*const layoutClicks[2])(DWORD) = {&OnButton1PCClicked, &OnButton4PCClicked};
    for (int i = 0; i < 2; ++i) {
        CBitmapBtn& b = *layouts[i];
        b.m_nStretchWidth = b.m_nStretchHeight = 32;
        b.m_hBmpNormal = m_hBmp[4 * i];
        b.m_hBmpPressed = m_hBmp[4 * i + 1];
        b.m_hBmpHover = m_hBmp[4 * i + 2];
        b.m_hBmpDisabled = m_hBmp[4 * i + 3];
        b.m_dwCallbackParam = reinterpret_cast<DWORD>(this);
        b.m_pfnClick = layoutClicks[i];
        b.m_nState = 0;
    }
    void (*const ons[5])(DWORD) = {&OnFullSlotOn, &OnQuadSlot1On, &OnQuadSlot2On, &OnQuadSlot3On, &OnQuadSlot4On};
    void (*const offs[5])(DWORD) = {&OnFullSlotOff, &OnQuadSlot1Off, &OnQuadSlot2Off, &OnQuadSlot3Off,
                                    &OnQuadSlot4Off};
    for (int i = 0; i < 5; ++i) {
        CToggleBtn& s = m_btnSlot[i];
        s.m_DropTarget.Register(&s);
        s.m_nStretchWidth = i == 0 ? 200 : 100;
        s.m_nStretchHeight = i == 0 ? 150 : 75;
        // Full uses bitmaps 8 and 9, quadrants 10 and 11. Each is repeated for all four button
        // states, so a slot's look tells on from off and nothing else.
        HBITMAP off = m_hBmp[i == 0 ? 8 : 10], on = m_hBmp[i == 0 ? 9 : 11];
        s.SetToggleBitmaps(off, off, off, off, on, on, on, on);
        s.m_nState = 0;
        s.m_nSlot = kSlotCodes[i];
        s.m_pOwner = this;
        s.m_dwCallbackParam = reinterpret_cast<DWORD>(this);
        s.m_pfnOn = ons[i];
        s.m_pfnOff = offs[i];
    }
    SelectLayout(1);
    g_ModeratorList.DeleteAllItems();
    if (m_pMain && m_nSelectedProjector >= 0 && m_nSelectedProjector < 12)
        for (const stClientInfo& c : m_pMain->m_arrClientInfo[m_nSelectedProjector]) {
            // These first rows show szName from the client record, whereas rows added by
            // OnClientListUpdated take their name from m_arrClientUserName.
            int row = g_ModeratorList.InsertItem(g_ModeratorList.GetItemCount(), TrimRight(c.szName).c_str(), -1);
            if (row >= 0) g_ModeratorList.SetItemText(row, 1, c.szAddress);
        }
    return TRUE;
}

CToggleBtn* CModeratorControl::GetQuadrantSlot(int slot) {
    return slot >= 41 && slot <= 44 ? &m_btnSlot[slot - 40] : nullptr;
}

void CModeratorControl::SelectLayout(int layout) {
    m_nLayout = layout;
    // Layout 1 shows index 0, any other layout shows indices 1 to 4. A hidden slot is not turned
    // off here; that happens in SlotOn once a slot of the other layout is turned on.
    for (int i = 0; i < 5; ++i)
        if (m_btnSlot[i].m_hWnd) m_btnSlot[i].ShowWindow((i == 0) == (layout == 1) ? SW_SHOW : SW_HIDE);
}

void CModeratorControl::OnButton1PCClicked(DWORD param) {
    if (CModeratorControl* p = reinterpret_cast<CModeratorControl*>(param)) p->SelectLayout(1);
}
void CModeratorControl::OnButton4PCClicked(DWORD param) {
    if (CModeratorControl* p = reinterpret_cast<CModeratorControl*>(param)) p->SelectLayout(4);
}

// Makes the two plain function callbacks of a slot. The DWORD carries the dialog pointer, and the
// index is fixed for each pair.
#define SLOT_CALLBACKS(on, off, index) \
    void CModeratorControl::on(DWORD param) { \
        if (CModeratorControl* p = reinterpret_cast<CModeratorControl*>(param)) p->SlotOn(index); \
    } \
    void CModeratorControl::off(DWORD param) { \
        if (CModeratorControl* p = reinterpret_cast<CModeratorControl*>(param)) p->SlotOff(index); \
    }
SLOT_CALLBACKS(OnFullSlotOn, OnFullSlotOff, 0)
SLOT_CALLBACKS(OnQuadSlot1On, OnQuadSlot1Off, 1)
SLOT_CALLBACKS(OnQuadSlot2On, OnQuadSlot2Off, 2)
SLOT_CALLBACKS(OnQuadSlot3On, OnQuadSlot3Off, 3)
SLOT_CALLBACKS(OnQuadSlot4On, OnQuadSlot4Off, 4)
#undef SLOT_CALLBACKS

void CModeratorControl::TurnOffQuietly(CToggleBtn& slot) {
    // While this flag is set, SlotOff still sends the stop command but starts no blink or timeout.
    // m_bQuiet is stronger: it holds back the command as well.
    m_bSuppressPending = 1;
    slot.TurnOff();
    m_bSuppressPending = 0;
}

void CModeratorControl::SlotOn(int index) {
    // The full slot excludes the quadrants, while several quadrants may be on together. This
    // stands before the m_bQuiet test so that SetSlotQuietly keeps the same rule.
    if (index == 0) {
        for (int i = 1; i < 5; ++i)
            if (m_btnSlot[i].m_bOn) TurnOffQuietly(m_btnSlot[i]);
    } else if (m_btnSlot[0].m_bOn) {
        TurnOffQuietly(m_btnSlot[0]);
    }
    if (m_bQuiet || !m_pMain) return;
    // The projector is put on its LAN input before the play command goes out.
    PrepareProjectorInput();
    const std::string address = m_btnSlot[index].m_strAddress;
    // Only a command that went out waits for the engine to show it.
    if (SendsTo(address) && m_pMain->SendEngineCommand(EngineModeratorPlayCommand(address, DisplayCode(index))))
        StartPending(index, DisplayCode(index), address, FALSE);
}

void CModeratorControl::SlotOff(int index) {
    CToggleBtn& slot = m_btnSlot[index];
    if (m_bQuiet || !m_pMain || slot.m_bOn || !SendsTo(slot.m_strAddress)) return;
    const std::string address = slot.m_strAddress;
    // The send stands left of &&, so it happens even for a quiet turn-off; m_bSuppressPending
    // skips just the wait. Display code 0 asks for a stop.
    if (m_pMain->SendEngineCommand(EngineModeratorPlayCommand(address, 0)) && !m_bSuppressPending)
        StartPending(index, 0, address, TRUE);
}

// Records one change and starts its two timers: a 500 ms blink and the timeout that gives up. The
// main dialog's fields are what OnClientListUpdated compares with the clients. Turning quadrant 3
// off records code 0 but blinks on timer 6, so the index has to be kept separately.
void CModeratorControl::StartPending(int index, int code, const std::string& address, BOOL wasOn) {
    m_pMain->m_bConferenceChanging = 1;
    m_pMain->m_nConferencePendingSlot = code;
    m_pMain->m_strConferencePendingAddress = address;
    m_nPendingIndex = index;
    m_bPendingWasOn = wasOn;
    SetTimer(DisplayCode(index), 500);
    SetTimer(kPendingTimer, m_nPendingTimeout);
}

void CModeratorControl::PrepareProjectorInput() {
    // With no session or several there is no single projector to switch, so the input is left
    // alone.
    if (!m_pMain || m_pMain->m_arrSessionInfo.size() != 1) return;
    const std::string address = m_pMain->m_arrSessionInfo[0].szAddress;
    if (m_pMain->IsInputLAN(address.c_str()) != kInputLan) m_pMain->SetInputLAN(address.c_str());
}

void CModeratorControl::RedrawSlot(CToggleBtn& slot) {
    if (slot.m_hWnd) ::RedrawWindow(slot.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CModeratorControl::StopBlink(int index) {
    KillTimer(DisplayCode(index));
    // Phase 0 means the label is already showing, so there is nothing to restore or redraw.
    if (!m_bBlinkPhase[index]) return;
    m_bBlinkPhase[index] = 0;
    CToggleBtn& slot = m_btnSlot[index];
    slot.m_strLabel = SlotLabel(slot.m_nSlot, slot.m_strName, slot.m_strAddress);
    RedrawSlot(slot);
}

void CModeratorControl::OnTimer(UINT_PTR id) {
    if (id == kPendingTimer) {
        KillTimer(kPendingTimer);
        if (!m_pMain || !m_pMain->m_bConferenceChanging || m_nPendingIndex < 0) return;
        // No confirmation came: the change is given up and the slot shows
        // what it showed before it.
        m_pMain->m_bConferenceChanging = 0;
        CToggleBtn& slot = m_btnSlot[m_nPendingIndex];
        StopBlink(m_nPendingIndex);
        slot.m_bOn = m_bPendingWasOn && !slot.m_strAddress.empty() ? 1 : 0;
        slot.SelectStateBitmaps(slot.m_bOn);
        RedrawSlot(slot);
        m_nPendingIndex = -1;
        return;
    }
    for (int i = 0; i < 5; ++i) {
        if ((UINT_PTR)DisplayCode(i) != id) continue;
        CToggleBtn& slot = m_btnSlot[i];
        m_bBlinkPhase[i] = !m_bBlinkPhase[i];
        if (m_bBlinkPhase[i])
            slot.m_strLabel.clear();
        else
            slot.m_strLabel = SlotLabel(slot.m_nSlot, slot.m_strName, slot.m_strAddress);
        RedrawSlot(slot);
        return;
    }
    CSkinDialog::OnTimer(id);
}

void CModeratorControl::OnPlayConfirmed(int code, DWORD address) {
    if (code != 0 && code != 1 && (code < 4 || code > 7)) return;
    // Stopping the timeout keeps OnTimer from rolling back a change that has been confirmed.
    KillTimer(kPendingTimer);
    m_nPendingIndex = -1;
    if (code != 0) {
        // Code 1 is the full slot; codes 4 to 7 map to indices 1 to 4, so code 6 stops the blink
        // of quadrant 3.
        StopBlink(code == 1 ? 0 : code - 3);
        return;
    }
    // Code 0 names no slot, so the slots are found by the client's address.
    const std::string dotted = FormatDottedAddress(address);
    for (int i = 0; i < 5; ++i)
        if (m_btnSlot[i].m_strAddress == dotted) StopBlink(i);
}

// Leaves the on state alone. Callers turn the slot off first, because SlotOff needs the address to
// send the stop command and returns without sending once it is empty.
void CModeratorControl::EmptySlot(CToggleBtn& slot) {
    slot.m_strName.clear();
    slot.m_strAddress.clear();
    slot.m_strLabel.clear();
    RedrawSlot(slot);
}

void CModeratorControl::OnClientListUpdated() {
    if (!m_pMain) return;
    bool valid[5];
    for (int i = 0; i < 5; ++i) valid[i] = m_btnSlot[i].m_strAddress.empty();
    static const std::vector<stClientInfo> kNone;
    const std::vector<stClientInfo>& clients = m_nSelectedProjector >= 0 && m_nSelectedProjector < 12
                                                   ? m_pMain->m_arrClientInfo[m_nSelectedProjector]
                                                   : kNone;
    for (const stClientInfo& c : clients) {
        if (m_pMain->m_bConferenceChanging) {
            int state = c.nState > 128 ? c.nState - 128 : c.nState;
            if (state == m_pMain->m_nConferencePendingSlot && m_pMain->m_strConferencePendingAddress == c.szAddress) {
                m_pMain->m_bConferenceChanging = 0;
                DWORD value = 0;
                ParseDottedAddress(c.szAddress, &value);
                SendMessage(WM_MODERATOR_PLAY_CONFIRMED, (WPARAM)state, (LPARAM)value);
            }
        }
        bool listed = false;
        for (int row = 0; row < g_ModeratorList.GetItemCount() && !listed; ++row)
            listed = g_ModeratorList.GetItemText(row, 1) == c.szAddress;
        if (!listed) {
            std::string user;
            for (const stClientUserName& u : m_pMain->m_arrClientUserName)
                if (std::strcmp(u.szAddress, c.szAddress) == 0) {
                    user = TrimRight(u.szUserName);
                    break;
                }
            int row = g_ModeratorList.InsertItem(g_ModeratorList.GetItemCount(), user.c_str(), -1);
            if (row >= 0) g_ModeratorList.SetItemText(row, 1, c.szAddress);
        }
        for (int i = 0; i < 5; ++i)
            if (m_btnSlot[i].m_strAddress == c.szAddress) valid[i] = true;
    }
    for (int row = g_ModeratorList.GetItemCount(); row-- > 0;) {
        std::string address = g_ModeratorList.GetItemText(row, 1);
        bool known = false;
        for (const stClientInfo& c : clients) known = known || address == c.szAddress;
        if (known) continue;
        ::SendMessageA(g_ModeratorList.m_hWnd, LVM_DELETEITEM, (WPARAM)row, 0);
        std::vector<stClientUserName>& users = m_pMain->m_arrClientUserName;
        for (auto it = users.begin(); it != users.end(); ++it)
            if (address == it->szAddress) {
                users.erase(it);
                break;
            }
    }
    for (int i = 0; i < 5; ++i) {
        if (valid[i]) continue;
        TurnOffQuietly(m_btnSlot[i]);
        if (m_btnSlot[i].m_bOn) {
            // Refused while a change is pending: the client is gone all the same.
            StopBlink(i);
            m_btnSlot[i].m_bOn = 0;
            m_btnSlot[i].SelectStateBitmaps(FALSE);
        }
        EmptySlot(m_btnSlot[i]);
    }
}

void CModeratorControl::OnButtonClearClicked() {
    if (!m_pMain || m_pMain->m_bConferenceChanging) return;
    // Clears the slots of the visible layout: index 0 for layout 1, otherwise 1 to 4.
    for (int i = m_nLayout == 1 ? 0 : 1; i < (m_nLayout == 1 ? 1 : 5); ++i) {
        TurnOffQuietly(m_btnSlot[i]);
        EmptySlot(m_btnSlot[i]);
    }
}

void CModeratorControl::OnButtonReleaseClicked() {
    if (!m_pMain || m_pMain->m_bConferenceChanging) return;
    m_pMain->m_bModeratorReleased = 1;
    // Posted rather than sent, so the slots below are turned off before the main dialog handles
    // the release.
    m_pMain->PostMessage(WM_SETMODERATOR_OFF);
    for (CToggleBtn& slot : m_btnSlot) {
        TurnOffQuietly(slot);
        EmptySlot(slot);
    }
    SelectLayout(1);
    HideAndEnableMain(FALSE);
}

// Hides the dialog without destroying it, so its slots, list and timers live on. The main window
// is enabled before it is brought forward, since a disabled window cannot take input.
void CModeratorControl::HideAndEnableMain(BOOL updateButtons) {
    ShowWindow(SW_HIDE);
    if (!m_pMain || !m_pMain->m_hWnd) return;
    ::EnableWindow(m_pMain->m_hWnd, TRUE);
    if (updateButtons) m_pMain->UpdateButtonStates();
    m_pMain->BringToForeground();
}

void CModeratorControl::OnButtonCloseClicked() { HideAndEnableMain(TRUE); }
void CModeratorControl::OnClose() { HideAndEnableMain(FALSE); }

void CModeratorControl::OnOK() {
    // Enter presses whichever button has the focus and never closes the dialog. The null test
    // matters because a missing focus would otherwise equal the handle of a button that has no
    // window.
    HWND focus = ::GetFocus();
    if (focus && focus == m_btnClear.m_hWnd)
        OnButtonClearClicked();
    else if (focus && focus == m_btnRelease.m_hWnd)
        OnButtonReleaseClicked();
    else if (focus && focus == m_btnClose.m_hWnd)
        OnButtonCloseClicked();
}

BOOL CModeratorControl::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDC_MOD_CLEAR: OnButtonClearClicked(); return TRUE;
        case IDC_MOD_RELEASE: OnButtonReleaseClicked(); return TRUE;
        case IDC_PANEL_CLOSE: OnButtonCloseClicked(); return TRUE;
        default: break;
        }
    }
    return CSkinDialog::OnCommand(wParam, lParam);
}

LRESULT CModeratorControl::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_MODERATOR_PLAY_CONFIRMED: OnPlayConfirmed((int)wParam, (DWORD)lParam); return 0;
    case WM_MODERATOR_CLIENTLIST_UPDATED: OnClientListUpdated(); return 0;
    case WM_NOTIFY: {
        const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
        if (hdr && hdr->idFrom == IDC_MOD_LIST && hdr->code == LVN_COLUMNCLICK) {
            OnColumnClick(reinterpret_cast<const NMLISTVIEW*>(lParam)->iSubItem);
            return 0;
        }
        break;
    }
    default: break;
    }
    return CSkinDialog::WindowProc(msg, wParam, lParam);
}

void CModeratorControl::OnColumnClick(int column) {
    if (column < 0 || column > 1) return;
    s_nSortOrder[column] = NextSortOrder(s_nSortOrder[column]);
    SortRowsByColumn(g_ModeratorList, column, s_nSortOrder[column], &CModeratorControl::CompareListItems);
}

int CALLBACK CModeratorControl::CompareListItems(LPARAM item1, LPARAM item2, LPARAM param) {
    return CompareSortTexts(item1, item2, param);
}

void CModeratorControl::SetClientUserName(const std::string& address, const std::string& userName, BOOL slots) {
    for (int row = 0; row < g_ModeratorList.GetItemCount(); ++row) {
        // Rows that already show the name are passed over, and the loop ends after the first row
        // it changes.
        if (g_ModeratorList.GetItemText(row, 1) != address || g_ModeratorList.GetItemText(row, 0) == userName)
            continue;
        g_ModeratorList.SetItemText(row, 0, userName.c_str());
        break;
    }
    if (!slots) return;
    for (CToggleBtn& slot : m_btnSlot) {
        if (slot.m_strAddress != address) continue;
        slot.m_strName = userName;
        slot.m_strLabel = SlotLabel(slot.m_nSlot, slot.m_strName, slot.m_strAddress);
        RedrawSlot(slot);
    }
}

// Stops the timers but does not restore labels that are blank at that moment; RebuildSlotLabels
// does that. The main dialog's m_bConferenceChanging is left as it is.
void CModeratorControl::KillBlinkTimers() {
    for (int i = 0; i < 5; ++i) KillTimer(DisplayCode(i));
    KillTimer(kPendingTimer);
    m_nPendingIndex = -1;
}

void CModeratorControl::RebuildSlotLabels() {
    for (int i = 0; i < 5; ++i) {
        CToggleBtn& slot = m_btnSlot[i];
        m_bBlinkPhase[i] = 0;
        slot.m_strLabel = SlotLabel(slot.m_nSlot, slot.m_strName, slot.m_strAddress);
        RedrawSlot(slot);
    }
}

void CModeratorControl::SetSlotQuietly(int index, BOOL on) {
    if (index < 0 || index > 4) return;
    // Lets the slot follow a state without sending engine commands: SlotOn and SlotOff return
    // early while this is set.
    m_bQuiet = 1;
    if (on)
        m_btnSlot[index].TurnOn();
    else
        m_btnSlot[index].TurnOff();
    m_bQuiet = 0;
}

void CModeratorControl::OnDestroy() {
    // Timers and drop targets are released while the slot windows still exist, before the base
    // class finishes the destruction.
    KillBlinkTimers();
    for (CToggleBtn& slot : m_btnSlot) slot.m_DropTarget.Revoke();
    CSkinDialog::OnDestroy();
}
