#include "Dialog.h"
#include "WinApp.h"

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

CDialog::~CDialog() = default;

INT_PTR CALLBACK CDialog::DialogProc(HWND hWnd, UINT msg, WPARAM, LPARAM lParam) {
    if (msg != WM_INITDIALOG) return FALSE;
    // Only the window's first one carries its object; a later one's lParam is anyone's.
    if (CWnd::FromHandlePermanent(hWnd)) return FALSE;
    CDialog* dlg = reinterpret_cast<CDialog*>(lParam);
    if (!dlg) return TRUE;
    // From here on every message of the dialog goes through WindowProc.
    dlg->SubclassWindow(hWnd);
    return dlg->OnInitDialog();
}

HWND CDialog::CreateFromTemplate(HWND owner) {
    HINSTANCE res = AfxGetResourceHandle();
    return ::CreateDialogParamA(res, MAKEINTRESOURCEA(m_nIDTemplate), owner, &CDialog::DialogProc,
                                reinterpret_cast<LPARAM>(this));
}

INT_PTR CDialog::DoModal() {
    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    if (!owner) {
        CWnd* main = AfxGetMainWnd();
        if (main && main != this) owner = main->m_hWnd;
    }
    if (owner) owner = ::GetAncestor(owner, GA_ROOT);
    m_nModalResult = -1;
    if (RefusingModals()) return -1;
    m_bModal = true;
    m_bEndModal = false;
    if (!CreateFromTemplate(owner)) {
        m_bModal = false;
        return -1;
    }
    HWND self = m_hWnd;
    ModalStack().push_back(this);
    bool ownerDisabled = false;
    if (owner && ::IsWindowEnabled(owner)) {
        ::EnableWindow(owner, FALSE);
        ownerDisabled = true;
    }
    if (!m_bEndModal && ::IsWindow(self) && !(::GetWindowLongA(self, GWL_STYLE) & WS_VISIBLE))
        ::ShowWindow(self, SW_SHOWNORMAL);
    while (!m_bEndModal && ::IsWindow(self)) {
        MSG msg;
        BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
        if (got <= 0) {
            ::PostQuitMessage((int)msg.wParam);  // leave it for the outer loop
            break;
        }
        if (!AfxPreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    std::vector<CDialog*>& stack = ModalStack();
    for (size_t i = stack.size(); i-- > 0;)
        if (stack[i] == this) {
            stack.erase(stack.begin() + (std::ptrdiff_t)i);
            break;
        }
    if (ownerDisabled) ::EnableWindow(owner, TRUE);
    if (::IsWindow(self)) {
        if (owner && ::GetActiveWindow() == self) ::SetActiveWindow(owner);
        ::DestroyWindow(self);
    }
    m_bModal = false;
    return m_nModalResult;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
    m_nIDTemplate = templateId;
    m_pParentWnd = parent;
    // Makes EndDialog hide the window instead of ending a loop; the window itself continues to
    // exist.
    m_bModal = false;
    return CreateFromTemplate(parent ? parent->m_hWnd : nullptr) != nullptr;
}

std::vector<CDialog*>& CDialog::ModalStack() {
    static std::vector<CDialog*> stack;
    return stack;
}

bool& CDialog::RefusingModals() {
    static bool refuse = false;
    return refuse;
}

void CDialog::RefuseNewModals(bool refuse) { RefusingModals() = refuse; }

namespace {
size_t FirstAbove(const std::vector<CDialog*>& stack, const CDialog* base) {
    for (size_t i = 0; i < stack.size(); ++i)
        if (stack[i] == base) return i + 1;
    return 0;
}
}  // namespace

size_t CDialog::ModalLoopsAbove(const CDialog* base) {
    const std::vector<CDialog*>& stack = ModalStack();
    return stack.size() - FirstAbove(stack, base);
}

void CDialog::EndModalLoopsAbove(const CDialog* base) {
    std::vector<CDialog*> stack = ModalStack();
    for (size_t i = FirstAbove(stack, base); i < stack.size(); ++i) {
        CDialog* d = stack[i];
        if (d->m_bEndModal) continue;
        d->m_bEndModal = true;
        if (d->m_hWnd) ::PostMessageA(d->m_hWnd, WM_NULL, 0, 0);
    }
}

void CDialog::EndDialog(int result) {
    m_nModalResult = result;
    if (m_bModal) {
        m_bEndModal = true;
        if (m_hWnd) ::PostMessageA(m_hWnd, WM_NULL, 0, 0);  // wake the loop
        std::vector<CDialog*>& stack = ModalStack();
        bool above = false;
        for (CDialog* d : stack) {
            // With A, B and C on the stack, ending B marks C as well and leaves A running. C's
            // loop is the innermost and has to return before B's can.
            if (above && !d->m_bEndModal) {
                d->m_bEndModal = true;
                if (d->m_hWnd) ::PostMessageA(d->m_hWnd, WM_NULL, 0, 0);
            }
            if (d == this) above = true;
        }
    } else if (m_hWnd) {
        ::ShowWindow(m_hWnd, SW_HIDE);
    }
}

BOOL CDialog::OnInitDialog() {
    DoDataExchange(FALSE);
    return TRUE;
}

void CDialog::DDX_Control(int id, CWnd& control) {
    // A control that is already bound is skipped, so DoDataExchange can run more than once.
    if (!control.m_hWnd) control.SubclassDlgItem((UINT)id, this);
}

void CDialog::OnOK() { EndDialog(IDOK); }
void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM) {
    // BN_CLICKED is 0, so the IDOK and IDCANCEL commands that Enter and Esc produce pass this test
    // too.
    if (HIWORD(wParam) != BN_CLICKED) return FALSE;
    switch (LOWORD(wParam)) {
    case IDOK: OnOK(); return TRUE;
    case IDCANCEL: OnCancel(); return TRUE;
    default: return FALSE;
    }
}

BOOL CDialog::PreTranslateMessage(MSG* msg) {
    // Only the top-level dialog does the keyboard handling; it covers nested panels.
    if (::GetWindowLongA(m_hWnd, GWL_STYLE) & WS_CHILD) return FALSE;
    // IsDialogMessage dispatches the messages it accepts, so after TRUE the caller must not
    // dispatch them again.
    return ::IsDialogMessageA(m_hWnd, msg);
}
