/*
 * Builds the panel that belongs to a connection method and hands it over hidden, at a fixed place
 * on the page. CreateMethodPanel only maps the number to a class; MakePanel runs the same steps
 * for each of them, so the classes need matching members but no common panel base.
 */
#include "MethodPanels.h"
#include "../res/resource.h"
#include "ProjectorConnection501.h"
#include "ProjectorConnection501History.h"
#include "ProjectorConnection501List.h"
#include "ProjectorConnection501Manual.h"
#include "ProjectorConnection501Passcode.h"
#include "ProjectorConnection501Profile.h"

namespace {
const int kPanelX = 190, kPanelY = 50, kPanelWidth = 310, kPanelHeight = 240;

template <class Panel>
CSkinDialog* MakePanel(COrbicast5Dlg* main, CWnd* page) {
    Panel* panel = new Panel();
    // Both pointers are set before Create, because the dialog's initialisation runs inside that
    // call and may already need them.
    panel->m_pMainDlg = main;
    panel->m_pPage = page;
    if (!panel->Create(panel->m_nIDTemplate, page)) {
        // The object is freed here when no window could be made, so the caller gets null and has
        // nothing to clean up.
        delete panel;
        return nullptr;
    }
    ::SetWindowPos(panel->m_hWnd, nullptr, kPanelX, kPanelY, kPanelWidth, kPanelHeight,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    return panel;
}
}  // namespace

// One line per method.
CSkinDialog* CreateMethodPanel(int method, COrbicast5Dlg* main, CWnd* page) {
    switch (method) {
    case kMethodList: return MakePanel<CProjectorConnection501List>(main, page);
    case kMethodPasscode: return MakePanel<CProjectorConnection501Passcode>(main, page);
    case kMethodProfile: return MakePanel<CProjectorConnection501Profile>(main, page);
    case kMethodHistory: return MakePanel<CProjectorConnection501History>(main, page);
    case kMethodManual: return MakePanel<CProjectorConnection501Manual>(main, page);
    case kMethodMyConnection: return MakePanel<CProjectorConnection501MyConnection>(main, page);
    // Also taken for kMethodCount, so callers must be ready for null.
    default: return nullptr;
    }
}
