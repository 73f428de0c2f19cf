/*
 * Runs two-state slot buttons that take a dragged name and address and call back when switched on
 * or off. A drop passes from COleButtonDropTarget::Drop through OnDrop to CToggleBtn::DropText,
 * which stores the new values, while a click ends in OnLButtonUp and goes to TurnOn or TurnOff.
 * m_bOn decides which of the two bitmap sets is copied into the base button's fields. Drops and
 * switching are all refused while ConferenceChanging is true.
 */
#include "ToggleBtn.h"
#include "Orbicast5Dlg.h"
#include <cstring>

namespace {
// While the main dialog waits for the engine to confirm a moderator change.
bool ConferenceChanging() {
    COrbicast5Dlg* main = dynamic_cast<COrbicast5Dlg*>(AfxGetMainWnd());
    return main && main->m_bConferenceChanging;
}

std::string TrimRight(const std::string& s) {
    size_t end = s.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}
}  // namespace

void SplitSlotDropText(const std::string& text, std::string& name, std::string& address) {
    size_t tab = text.find('\t');
    if (tab == std::string::npos) {
        // Text without a tab counts as a bare address.
        name.clear();
        address = text;
    } else {
        name = text.substr(0, tab);
        address = text.substr(tab + 1);
    }
}

// Quadrant labels show at most 10 characters of the name. "Room A" with trailing blanks is trimmed
// in name as well, while "Meeting Room" is shown as "Meeting Ro" and stays whole in name. Slot 1
// shows the full name and leaves name untouched.
std::string SlotLabel(int slot, std::string& name, const std::string& address) {
    if (name.empty() && address.empty()) return std::string();
    if (slot == 1) return "\n\n\n\n" + TrimRight(name) + "\n\n" + address;
    if (name.size() < 11) {
        name = TrimRight(name);
        return "\n" + name + "\n\n" + address;
    }
    return "\n" + name.substr(0, 10) + "\n\n" + address;
}

BOOL COleButtonDropTarget::Register(CToggleBtn* slot) {
    m_pSlot = slot;
    if (!slot || !slot->m_hWnd) return FALSE;
    if (FAILED(::RegisterDragDrop(slot->m_hWnd, this))) return FALSE;
    m_hRegistered = slot->m_hWnd;
    return TRUE;
}

void COleButtonDropTarget::Revoke() {
    // The window may already be destroyed when the slot's destructor gets here, hence the IsWindow
    // test.
    if (m_hRegistered && ::IsWindow(m_hRegistered)) ::RevokeDragDrop(m_hRegistered);
    m_hRegistered = nullptr;
}

DWORD COleButtonDropTarget::OnDragEnter(DWORD keyState) {
    return (keyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

// Drop asks this again, so a drop with Ctrl held is refused.
DWORD COleButtonDropTarget::OnDragOver(DWORD keyState) {
    return (keyState & MK_CONTROL) ? DROPEFFECT_NONE : DROPEFFECT_MOVE;
}

BOOL COleButtonDropTarget::OnDrop(IDataObject* data) {
    std::string text;
    FORMATETC fmt = {CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    if (data && SUCCEEDED(data->GetData(&fmt, &medium))) {
        if (const char* p = static_cast<const char*>(::GlobalLock(medium.hGlobal))) {
            // The block need not end in a zero byte, so its size bounds the search for one.
            text.assign(p, strnlen(p, ::GlobalSize(medium.hGlobal)));
            ::GlobalUnlock(medium.hGlobal);
        }
        ::ReleaseStgMedium(&medium);
    }
    return m_pSlot ? m_pSlot->DropText(text) : FALSE;
}

HRESULT COleButtonDropTarget::QueryInterface(REFIID iid, void** out) {
    if (iid == IID_IUnknown || iid == IID_IDropTarget) {
        *out = static_cast<IDropTarget*>(this);
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

HRESULT COleButtonDropTarget::DragEnter(IDataObject*, DWORD keys, POINTL, DWORD* effect) {
    *effect = OnDragEnter(keys);
    return S_OK;
}

HRESULT COleButtonDropTarget::DragOver(DWORD keys, POINTL, DWORD* effect) {
    *effect = OnDragOver(keys);
    return S_OK;
}

HRESULT COleButtonDropTarget::DragLeave() {
    OnDragLeave();
    return S_OK;
}

HRESULT COleButtonDropTarget::Drop(IDataObject* data, DWORD keys, POINTL, DWORD* effect) {
    if (OnDragOver(keys) == DROPEFFECT_NONE || !OnDrop(data)) {
        *effect = DROPEFFECT_NONE;
        return S_OK;
    }
    *effect = DROPEFFECT_MOVE;
    return S_OK;
}

void CToggleBtn::SetToggleBitmaps(HBITMAP offNormal, HBITMAP offPressed, HBITMAP offHover, HBITMAP offDisabled,
                                  HBITMAP onNormal, HBITMAP onPressed, HBITMAP onHover, HBITMAP onDisabled) {
    HBITMAP off[4] = {offNormal, offPressed, offHover, offDisabled};
    // Without a disabled picture of its own, the on state borrows the one of the off state.
    HBITMAP on[4] = {onNormal, onPressed, onHover, onDisabled ? onDisabled : offDisabled};
    std::memcpy(m_hBmpOff, off, sizeof(off));
    std::memcpy(m_hBmpOn, on, sizeof(on));
    SelectStateBitmaps(m_bOn);
}

void CToggleBtn::SelectStateBitmaps(BOOL on) {
    HBITMAP* set = on ? m_hBmpOn : m_hBmpOff;
    m_hBmpNormal = set[0];
    m_hBmpPressed = set[1];
    m_hBmpHover = set[2];
    m_hBmpDisabled = set[3];
}

void CToggleBtn::Redraw() {
    if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CToggleBtn::TurnOn() {
    if (m_bOn || ConferenceChanging()) return;
    // State and bitmaps change before the callback, so it already finds the slot on.
    m_bOn = 1;
    SelectStateBitmaps(TRUE);
    if (m_pfnOn) m_pfnOn(m_dwCallbackParam);
    Redraw();
}

void CToggleBtn::TurnOff() {
    if (!m_bOn || ConferenceChanging()) return;
    m_bOn = 0;
    SelectStateBitmaps(FALSE);
    // Clears the pressed state and gives back the mouse capture before the callback runs.
    OnMouseLeave();
    if (m_pfnOff) m_pfnOff(m_dwCallbackParam);
    Redraw();
}

// The flag is up only while TurnOff and its callback run, so the owner can tell a drop from a
// click.
void CToggleBtn::TurnOffForDrop(CToggleBtn& slot) {
    if (m_pOwner) m_pOwner->m_bSuppressPending = 1;
    slot.TurnOff();
    if (m_pOwner) m_pOwner->m_bSuppressPending = 0;
}

BOOL CToggleBtn::DropText(const std::string& text) {
    if (ConferenceChanging()) return FALSE;
    std::string name, address;
    SplitSlotDropText(text, name, address);
    // Must come before the new address is stored: the off callback still finds the old name and
    // address in the slot. Dropping the same address again leaves a running slot on.
    if (m_bOn && m_strAddress != address) TurnOffForDrop(*this);
    m_strLabel = SlotLabel(m_nSlot, name, address);
    m_strName = name;
    m_strAddress = address;
    // The same name and address may stand in only one quadrant. Dropping what slot 42 holds onto
    // slot 44 turns 42 off if it is on and empties it.
    if (m_nSlot >= 41 && m_nSlot <= 44 && m_pOwner) {
        for (int other = 41; other <= 44; ++other) {
            CToggleBtn* slot = other == m_nSlot ? nullptr : m_pOwner->GetQuadrantSlot(other);
            if (!slot || slot->m_strName != m_strName || slot->m_strAddress != m_strAddress) continue;
            if (slot->m_bOn) TurnOffForDrop(*slot);
            slot->m_strName.clear();
            slot->m_strAddress.clear();
            slot->m_strLabel.clear();
            slot->Redraw();
            break;
        }
    }
    Redraw();
    return TRUE;
}

void CToggleBtn::OnMouseHover() {
    // A slot that is on ignores hovering and keeps its look.
    if (m_bOn) return;
    SelectStateBitmaps(m_bOn);
    CBitmapBtn::OnMouseHover();
}

void CToggleBtn::OnMouseLeave() {
    m_bPressed = 0;
    m_nState = 0;
    m_bTracking = 0;
    Redraw();
    if (m_hWnd && ::GetCapture() == m_hWnd) ::ReleaseCapture();
}

void CToggleBtn::OnLButtonUp(UINT, POINT) {
    SelectStateBitmaps(m_bOn);
    m_nState = 0;
    // A release counts only if the press began on this button. An empty label marks an empty slot,
    // which cannot be turned on.
    if (m_bPressed) {
        if (m_bOn)
            TurnOff();
        else if (!m_strLabel.empty())
            TurnOn();
    }
    Redraw();
    if (m_hWnd) Default();
}

LRESULT CToggleBtn::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_KILLFOCUS) return Default();  // no focus handling of its own
    return CBitmapBtn::WindowProc(msg, wParam, lParam);
}

void CToggleBtn::DrawItem(LPDRAWITEMSTRUCT item) {
    SelectStateBitmaps(m_bOn);
    CBitmapBtn::DrawItem(item);
    if (m_strLabel.empty()) return;
    RECT rc = item->rcItem;
    int oldBk = ::SetBkMode(item->hDC, TRANSPARENT);
    ::DrawTextA(item->hDC, m_strLabel.c_str(), -1, &rc, DT_CENTER);
    ::SetBkMode(item->hDC, oldBk);
}
