#pragma once
#include "BitmapBtn.h"
#include <ole2.h>
#include <string>

class CToggleBtn;

// What a slot needs of the panel that holds it (the moderator panel).
class CToggleSlotOwner {
public:
    virtual ~CToggleSlotOwner() = default;
    // Set while a drop turns a slot off, so the off command waits for nothing.
    int m_bSuppressPending = 0;
    // The quadrant slot 41 to 44, or NULL.
    virtual CToggleBtn* GetQuadrantSlot(int slot) = 0;
};

// The OLE drop target of a slot: takes "name<TAB>address" texts.
class COleButtonDropTarget : public IDropTarget {
public:
    CToggleBtn* m_pSlot = nullptr;
    BOOL Register(CToggleBtn* slot);
    void Revoke();

    virtual DWORD OnDragEnter(DWORD keyState);
    virtual DWORD OnDragOver(DWORD keyState);
    virtual BOOL OnDrop(IDataObject* data);
    virtual void OnDragLeave() {}

    // IDropTarget; the object lives inside its slot, so the count is nominal.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject*, DWORD keys, POINTL, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragOver(DWORD keys, POINTL, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragLeave() override;
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keys, POINTL, DWORD* effect) override;

private:
    HWND m_hRegistered = nullptr;
};

// "name<TAB>address": the name before the first tab, the address after it.
void SplitSlotDropText(const std::string& text, std::string& name, std::string& address);
// The label of a slot (1 full screen, 41 to 44 quadrants); may trim name in place.
std::string SlotLabel(int slot, std::string& name, const std::string& address);

// A two-state moderator slot.
class CToggleBtn : public CBitmapBtn {
public:
    HBITMAP m_hBmpOff[4] = {};  // normal, pressed, hover, disabled
    HBITMAP m_hBmpOn[4] = {};
    BYTE m_bOn = 0;
    void (*m_pfnOn)(DWORD) = nullptr;
    void (*m_pfnOff)(DWORD) = nullptr;
    int m_nSlot = 0;
    std::string m_strName, m_strAddress;
    CToggleSlotOwner* m_pOwner = nullptr;
    std::string m_strLabel;
    COleButtonDropTarget m_DropTarget;

    ~CToggleBtn() override { m_DropTarget.Revoke(); }

    void SetToggleBitmaps(HBITMAP offNormal, HBITMAP offPressed, HBITMAP offHover, HBITMAP offDisabled,
                          HBITMAP onNormal, HBITMAP onPressed, HBITMAP onHover, HBITMAP onDisabled);
    void SelectStateBitmaps(BOOL on);
    void TurnOn();
    void TurnOff();
    // The drop of a slot's text; FALSE while a moderator change is pending.
    BOOL DropText(const std::string& text);

    void DrawItem(LPDRAWITEMSTRUCT item) override;
    void OnMouseLeave() override;
    void OnMouseHover() override;
    void OnLButtonUp(UINT flags, POINT pt) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void Redraw();
    void TurnOffForDrop(CToggleBtn& slot);
};
