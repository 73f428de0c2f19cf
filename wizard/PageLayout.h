#pragma once
// Placement and texts of a wizard page's controls.
#include "../framework/WinHeaders.h"
#include <string>

class COrbicast5Dlg;

struct PagePlace {
    int id;
    unsigned text;  // catalog text; kNoText leaves the control's text
    int x, y, cx, cy;
};
const unsigned kNoText = 0xFFFFFFFF;

// Moves each control to its place, gives it the title font (titleId) or the
// body font, and its catalog text.
void PlaceControls(HWND page, const PagePlace* places, size_t count, int titleId, HFONT title, HFONT body);
// Centres window on the other window (on the screen when there is none).
void CenterOnWindow(HWND window, HWND on);
// The main dialog as the application knows it.
COrbicast5Dlg* WizardMainDialog();
// Adds a list-view column of width and catalog heading.
void AddListColumn(HWND list, int index, unsigned heading, int width);
std::string ListItemText(HWND list, int row, int column);
