// The panels of the main window exist, hidden, from the start.
#include "RunFolder.h"

namespace {
// Finds a panel by a control id that sits on it, among the top-level windows owned by the
// program's main window. EnumWindows hands a PanelFind to the callback, which sets found and ends
// the walk at the first match; the test then checks that the panel is hidden and, where one is
// given, its text.
struct PanelFind {
    DWORD pid;
    HWND main;
    int controlId;
    HWND found;
};
BOOL CALLBACK FindPanel(HWND h, LPARAM lp) {
    PanelFind* f = reinterpret_cast<PanelFind*>(lp);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(h, &pid);
    // Visibility plays no part in the match, because the panels are expected to exist while still
    // hidden.
    if (pid == f->pid && ::GetWindow(h, GW_OWNER) == f->main && ::GetDlgItem(h, f->controlId)) f->found = h;
    return f->found == nullptr;
}
}  // namespace

TEST_F(OrbicastRun, TheScreenModeBarModeratorPanelAndProjectorListAreMadeHiddenAtStart) {
    PROCESS_INFORMATION p = Start();
    HWND w = WaitForWindow(p.dwProcessId);
    ASSERT_NE(nullptr, w);
    struct Panel {
        int control;       // a control only this panel has
        int textControl;   // and one with a catalog text
        const char* text;
    } panels[] = {{1022, 0, nullptr}, {1083, 1082, "Moderator control"}, {1073, 1073, "Projector list"}};
    for (const Panel& panel : panels) {
        PanelFind f{p.dwProcessId, w, panel.control, nullptr};
        ::EnumWindows(FindPanel, reinterpret_cast<LPARAM>(&f));
        ASSERT_NE(nullptr, f.found) << "a panel with control " << panel.control;
        EXPECT_FALSE(::IsWindowVisible(f.found)) << panel.control;
        if (!panel.text) continue;
        char text[64] = {0};
        ::GetDlgItemTextA(f.found, panel.textControl, text, sizeof(text));
        EXPECT_STREQ(panel.text, text);
    }
}
