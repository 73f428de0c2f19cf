#pragma once
#include "WinHeaders.h"
#include <string>
#include "CmdTarget.h"

// A window object bound to an HWND. Messages reach the virtual WindowProc,
// which routes the common ones to the virtual handlers below and everything
// else to the window's previous procedure.
class CWnd : public CCmdTarget {
public:
    CWnd();
    ~CWnd() override;

    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    // The object bound to a window by this layer, or NULL.
    static CWnd* FromHandlePermanent(HWND hWnd);

    // Binding: Attach only records the object; SubclassWindow also routes the
    // window's messages through WindowProc.
    BOOL Attach(HWND hWnd);
    HWND Detach();
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();
    virtual void PreSubclassWindow() {}

    // Creates a window of a class registered by AfxRegisterWndClass.
    BOOL CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                  const RECT& rect, CWnd* parent, UINT_PTR id);

    virtual LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
    // The current message, handed to the default procedure.
    LRESULT Default();
    virtual BOOL PreTranslateMessage(MSG* msg);

    // Handlers; the defaults pass the message on.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);  // TRUE when handled
    virtual void OnTimer(UINT_PTR id);
    virtual void OnPaint();
    virtual void OnClose();
    virtual void OnDestroy();
    virtual BOOL OnQueryEndSession();
    virtual void PostNcDestroy() {}
    // A notification this control sent its parent, handed back to it first;
    // TRUE when handled, with the parent's result in *result.
    virtual BOOL OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
        (void)msg, (void)wParam, (void)lParam, (void)result;
        return FALSE;
    }

    UINT_PTR SetTimer(UINT_PTR id, UINT elapse);
    BOOL KillTimer(UINT_PTR id);
    BOOL SetProp(const char* name, HANDLE data) { return ::SetPropA(m_hWnd, name, data); }
    HANDLE GetProp(const char* name) const { return ::GetPropA(m_hWnd, name); }
    HANDLE RemoveProp(const char* name) { return ::RemovePropA(m_hWnd, name); }

    LRESULT SendMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) { return ::SendMessageA(m_hWnd, msg, wParam, lParam); }
    BOOL PostMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) { return ::PostMessageA(m_hWnd, msg, wParam, lParam); }
    BOOL ShowWindow(int cmd) { return ::ShowWindow(m_hWnd, cmd); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    virtual BOOL DestroyWindow();
    void SetWindowText(const char* text) { ::SetWindowTextA(m_hWnd, text); }
    std::string GetWindowText() const;
    HWND GetDlgItem(int id) const { return ::GetDlgItem(m_hWnd, id); }
    BOOL ModifyStyle(DWORD remove, DWORD add);
    BOOL ModifyStyleEx(DWORD remove, DWORD add);
    HICON SetIcon(HICON icon, BOOL big) { return (HICON)SendMessage(WM_SETICON, big ? ICON_BIG : ICON_SMALL, (LPARAM)icon); }
    HMENU GetSystemMenu(BOOL revert) const { return ::GetSystemMenu(m_hWnd, revert); }

protected:
    WNDPROC m_pfnSuper = nullptr;
    static LRESULT CALLBACK StdWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
    static LRESULT Dispatch(CWnd* wnd, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
    friend LRESULT CALLBACK AfxWndProcBase(HWND, UINT, WPARAM, LPARAM);
};

// Registers (once per distinct set) a window class whose windows CWnd::CreateEx binds.
const char* AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                                HICON icon = nullptr);
