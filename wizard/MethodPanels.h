#pragma once
// The start page's six method panels: one place each on the page, and one
// creation point per method.
#include "../app/SkinDialog.h"

class COrbicast5Dlg;
class CProjectorConnection501;

enum ConnectMethod {
    kMethodList = 0,
    kMethodPasscode = 1,
    kMethodProfile = 2,
    kMethodHistory = 3,
    kMethodManual = 4,
    kMethodMyConnection = 5,
    kMethodCount = 6
};

// What the start page asks of a method panel. A panel is a modeless child
// dialog of the page; the page places it at 190, 50 (310 x 240) and shows
// only the chosen one.
class CMethodPanel : public CSkinDialog {
public:
    CMethodPanel(UINT templateId, UINT backgroundId) : CSkinDialog(templateId, backgroundId) {}

    // Set by the page before the panel is created.
    COrbicast5Dlg* m_pMainDlg = nullptr;
    CWnd* m_pPage = nullptr;

    // The method was chosen: the panel loads what it shows.
    virtual void OnChosen() {}
    // Whether Connect may be pressed now (the page asks when the method is chosen;
    // the panel tells the page again through EnableConnect as its inputs change).
    virtual BOOL CanConnect() { return FALSE; }
    // Connect was pressed with this method: copy the selection into the main dialog.
    virtual void OnPageConnect() {}
    // Coming back to the page with this method (m_bWizardReenter).
    virtual void OnReenter() {}
};

// Creates the method's panel as a hidden child of the page at its place;
// NULL when it cannot be made. The page deletes it. Any panel class with the
// members m_pMainDlg and m_pPage fits; those that derive from CMethodPanel
// also answer the page's questions (the others leave Connect to themselves).
CSkinDialog* CreateMethodPanel(int method, COrbicast5Dlg* main, CWnd* page);
