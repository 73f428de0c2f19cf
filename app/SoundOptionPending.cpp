// Placeholder until the main buttons' change lands.
#include "Orbicast5Dlg.h"
void COrbicast5Dlg::HideSoundOption() {}
void COrbicast5Dlg::EnableSoundOption() {}
void COrbicast5Dlg::DisableSoundOption() {}
