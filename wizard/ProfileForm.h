#pragma once
// The common layout of the profile editor and the profile details view.
#include "../framework/WinHeaders.h"
#include "../link/AdapterInfo.h"
#include <string>

// The ids that differ between the two forms.
struct ProfileFormIds {
    int title, mode, encryption, projectorIP, projectorMask, authLabel, auth, pcIP, pcMask;
};
extern const ProfileFormIds kEditorForm;
extern const ProfileFormIds kDetailForm;

// Places the controls with their fonts and catalog texts (the title's text
// is the caller's, nameText the first label's); returns nothing, a missing
// control is skipped.
void PlaceProfileForm(HWND dialog, const ProfileFormIds& ids, unsigned titleText, unsigned nameText, HFONT title,
                      HFONT body);
// Columns of the adapter list (connection name 2/5, description 3/5) and
// one row per present adapter of the table; the row of key is checked.
// Returns the table index of the checked row's adapter, -1 when none.
int FillProfileAdapterList(HWND list, const stAdapterInfo* table, int count, const char* key);
// "*" for each character.
std::string MaskedText(const std::string& text);
