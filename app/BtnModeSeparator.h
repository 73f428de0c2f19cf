#pragma once
#include "../framework/Afx.h"

// The separator line between the buttons of the screen-mode bar.
class CBtnModeSeparator : public CWnd {};
