// Main buttons and indicator. The skinned buttons are not built yet: these
// steps change no window until they are.
#include "Orbicast5Dlg.h"

void COrbicast5Dlg::UpdateButtonStates() {}
void COrbicast5Dlg::UpdateModeButton() {}
void COrbicast5Dlg::UpdateIndicatorText() {}
void COrbicast5Dlg::UpdateConnectedIndicator() {}
void COrbicast5Dlg::SetDisconnectedState() {}
void COrbicast5Dlg::PressStartButton() {}
void COrbicast5Dlg::PressPauseButton() {}
void COrbicast5Dlg::ShowPlayingButtons() {}
void COrbicast5Dlg::ShowModeButtonMultiLook() {}
void COrbicast5Dlg::ShowModeButtonLook() {}
