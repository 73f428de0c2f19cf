// Status poll answers. The poll's timers are not built yet: an answer only
// ends its wait.
#include "Orbicast5Dlg.h"

void COrbicast5Dlg::Status1Replied() { m_bStatusPending[0] = 0; }
void COrbicast5Dlg::Status2Replied() { m_bStatusPending[1] = 0; }
void COrbicast5Dlg::Status3Replied() { m_bStatusPending[2] = 0; }
void COrbicast5Dlg::GetModeratorReplied() { m_bStatusPending[3] = 0; }
