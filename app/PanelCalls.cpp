// Steps on the moderator panel, the projector list panel and the screen-mode
// bar. The panels are not built yet: without them there is nothing to change.
#include "Orbicast5Dlg.h"

BOOL COrbicast5Dlg::HasModeratorPanel() { return FALSE; }
BOOL COrbicast5Dlg::IsModeratorPanelVisible() { return FALSE; }
void COrbicast5Dlg::ShowModeratorPanel() {}
void COrbicast5Dlg::HideModeratorPanel() {}
void COrbicast5Dlg::SetModeratorSelectedProjector(int) {}
void COrbicast5Dlg::ModeratorRelease() {}
void COrbicast5Dlg::ModeratorClientListUpdated() {}
void COrbicast5Dlg::ModeratorSetClientUserName(const std::string&, const std::string&, BOOL) {}
void COrbicast5Dlg::ModeratorKillBlinkTimers() {}
void COrbicast5Dlg::ModeratorRebuildSlotLabels() {}
BOOL COrbicast5Dlg::ModeratorSlotIsOn(int) { return FALSE; }
void COrbicast5Dlg::ModeratorSetSlot(int, BOOL) {}

BOOL COrbicast5Dlg::DeleteProjectorRow(const std::string&) { return FALSE; }
BOOL COrbicast5Dlg::SetProjectorRowIcon(const std::string&, int) { return FALSE; }
void COrbicast5Dlg::AddProjectorRow(const std::string&, const std::string&, int) {}
BOOL COrbicast5Dlg::IsProjectorListVisible() { return FALSE; }
void COrbicast5Dlg::HideProjectorList() {}

void COrbicast5Dlg::ModeratorClearClients() {}
void COrbicast5Dlg::SetProjectorListTexts(UINT, UINT) {}
void COrbicast5Dlg::ShowProjectorList() {}
int COrbicast5Dlg::RunProjectorPicker() { return 0; }

void COrbicast5Dlg::PostModeSetState(WPARAM, LPARAM) {}
BOOL COrbicast5Dlg::IsModeBarVisible() { return FALSE; }
void COrbicast5Dlg::HideModeBar() {}
int COrbicast5Dlg::ModeBarWidth() { return 0; }
void COrbicast5Dlg::ShowModeBarAt(POINT, BOOL) {}
