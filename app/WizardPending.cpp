// Placeholders until the connection methods and the wireless join land.
#include "Orbicast5Dlg.h"

// The method switch: until the methods are built, Connect on the start page
// leaves the wizard as a method outside 0 to 5 does.
void COrbicast5Dlg::OnConnectMethodChosen() {
    if (ModeratorRefusal()) return;
    LeaveWizard();
}
void COrbicast5Dlg::ResumePasscodeMethod() { LeaveWizard(); }
