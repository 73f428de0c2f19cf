#pragma once
#include "Wnd.h"
#include <vector>

// A dialog from a resource template: modal (DoModal runs its own loop and may
// be nested inside any handler) or modeless (Create).
class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    virtual INT_PTR DoModal();
    BOOL Create(UINT templateId, CWnd* parent);
    // Ends the dialog; a modal one also ends the modal dialogs opened on top
    // of it (their result stays -1), so that their loops let its loop end.
    void EndDialog(int result);
    bool IsModalRunning() const { return m_bModal && !m_bEndModal; }
    // The modal loops that run above base (all of them when base runs none).
    static size_t ModalLoopsAbove(const CDialog* base);
    // Ends those loops (their result stays -1).
    static void EndModalLoopsAbove(const CDialog* base);
    // While set, DoModal opens nothing and returns -1.
    static void RefuseNewModals(bool refuse);

    virtual BOOL OnInitDialog();
    // Binds controls of the template to objects (DDX_Control); save is FALSE at start.
    virtual void DoDataExchange(BOOL save) { (void)save; }
    void DDX_Control(int id, CWnd& control);
    virtual void OnOK();
    virtual void OnCancel();

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;

protected:
    static INT_PTR CALLBACK DialogProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
    HWND CreateFromTemplate(HWND owner);
    bool m_bModal = false;
    bool m_bEndModal = false;
    int m_nModalResult = -1;

private:
    // The modal dialogs whose loops run, outermost first (UI thread only).
    static std::vector<CDialog*>& ModalStack();
    static bool& RefusingModals();
};
