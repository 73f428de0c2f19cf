/*
 * Builds the form that the profile editor and the details view have in common. The caller picks
 * one of the two id sets, PlaceProfileForm positions the controls through PlaceControls, and
 * FillProfileAdapterList then adds the adapter rows. Controls whose ids are the same in both
 * dialogs are named directly; the others come from the id set.
 */
#include "ProfileForm.h"
#include "PageLayout.h"
#include "../res/resource.h"
#include <commctrl.h>
#include <cstring>

// The ids are matched to the fields of ProfileFormIds by position. All are plain ints, so a
// swapped pair would compile and misplace controls.
const ProfileFormIds kEditorForm = {IDC_PE_TITLE, IDC_PE_MODE, IDC_PE_ENCRYPTION, IDC_PE_PJT_IP, IDC_PE_PJT_MASK,
                                    IDC_PE_AUTH_LABEL, IDC_PE_AUTH, IDC_PE_PC_IP, IDC_PE_PC_MASK};
const ProfileFormIds kDetailForm = {IDC_PD_TITLE, IDC_PD_MODE, IDC_PD_ENCRYPTION, IDC_PD_PJT_IP, IDC_PD_PJT_MASK,
                                    IDC_PD_AUTH_LABEL, IDC_PD_AUTH, IDC_PD_PC_IP, IDC_PD_PC_MASK};

void PlaceProfileForm(HWND dialog, const ProfileFormIds& ids, unsigned titleText, unsigned nameText, HFONT title,
                      HFONT body) {
    // The scan button at x 384 sits just right of the input column, which ends at 207 + 175 = 382,
    // and beside the SSID row at y 198.
    const PagePlace fixed[] = {
        {ids.title, titleText, 51, 5, 200, 16},
        {IDC_PF_NAME_LABEL, nameText, 54, 29, 105, 18},
        {IDC_PF_COLON_NAME, kNoText, 142, 29, 15, 18},
        {IDC_PF_NAME, kNoText, 156, 29, 175, 18},
        {IDC_PF_ADAPTER_LABEL, 175, 54, 52, 105, 18},
        {IDC_PF_ADAPTERS, kNoText, 54, 70, 400, 75},
        {IDC_PF_WIRELESS_GROUP, 176, 54, 150, 400, 136},
        {IDC_PF_PROJECTOR_GROUP, 177, 54, 291, 400, 98},
        {IDC_PF_PC_GROUP, 180, 54, 394, 400, 74},
        {IDC_PF_SCAN, kNoText, 384, 196, 21, 21},
        {IDC_PF_CLEAR, 181, 172, 483, 88, 21},
        {IDC_PF_OK, 15, 269, 483, 88, 21},
        {IDC_PF_CANCEL, 182, 366, 483, 88, 21},
    };
    PlaceControls(dialog, fixed, sizeof(fixed) / sizeof(fixed[0]), ids.title, title, body);
    struct Row { int label, colon, input; unsigned text; int y, height; };
    // One line per label, colon and input; the y values keep each row inside its group box, as
    // with 170 to 251 in the wireless box that spans 150 to 286.
    const Row rows[] = {
        {IDC_PF_MODE_LABEL, IDC_PF_COLON_MODE, ids.mode, 103, 170, 20},
        {IDC_PF_SSID_LABEL, IDC_PF_COLON_SSID, IDC_PF_SSID, 64, 198, 18},
        {IDC_PF_ENCRYPTION_LABEL, IDC_PF_COLON_ENCRYPTION, ids.encryption, 65, 226, 20},
        {IDC_PF_KEY_LABEL, IDC_PF_COLON_KEY, IDC_PF_KEY, 66, 251, 18},
        {IDC_PF_PJT_IP_LABEL, IDC_PF_COLON_PJT_IP, ids.projectorIP, 37, 311, 18},
        {IDC_PF_PJT_MASK_LABEL, IDC_PF_COLON_PJT_MASK, ids.projectorMask, 41, 335, 18},
        {ids.authLabel, IDC_PF_COLON_AUTH, ids.auth, 400, 359, 18},
        {IDC_PF_PC_IP_LABEL, IDC_PF_COLON_PC_IP, ids.pcIP, 37, 414, 18},
        {IDC_PF_PC_MASK_LABEL, IDC_PF_COLON_PC_MASK, ids.pcMask, 41, 438, 18},
    };
    for (const Row& r : rows) {
        // A drop-down list's height is that of its closed box; its list drops below.
        bool dropDown = r.height == 20 && ids.mode == IDC_PE_MODE;
        // Height 20 marks the mode and encryption rows. In the editor they get 200, which for a
        // combo box includes the opened list; in the details view they get 18 like the other rows.
        const PagePlace row[] = {
            {r.label, r.text, 72, r.y, 110, 18},
            {r.colon, kNoText, 186, r.y, 15, 18},
            {r.input, kNoText, 207, r.y, 175, dropDown ? 200 : (r.height == 20 ? 18 : r.height)},
        };
        // These rows hold no title, hence title id 0 and no title font.
        PlaceControls(dialog, row, 3, 0, nullptr, body);
    }
}

// Meant to run once per list, since each call adds the two columns again. The check box style has
// to be set before a row can be checked. Checking a row notifies the parent, which the editor has
// to ignore while this runs.
int FillProfileAdapterList(HWND list, const stAdapterInfo* table, int count, const char* key) {
    ::SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    RECT rc;
    ::GetClientRect(list, &rc);
    int width = rc.right - rc.left;
    AddListColumn(list, 0, 9, width * 2 / 5);
    // The second column takes the remainder, so rounding leaves no gap: a width of 396 splits into
    // 158 and 238.
    AddListColumn(list, 1, 10, width - width * 2 / 5);
    int checked = -1;
    // A null table gives no rows, and at most 32 entries are read whatever count says.
    for (int i = 0; table && i < count && i < 32; ++i) {
        const stAdapterInfo& a = table[i];
        // Absent adapters get no row, so row numbers and table indexes differ: with entries 0 and
        // 2 present, entry 2 is row 1. The return value is the table index.
        if (!a.bExist) continue;
        LVITEMA item{};
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
        item.pszText = const_cast<char*>(a.szConnectionName);
        int row = static_cast<int>(::SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
        LVITEMA sub{};
        sub.iSubItem = 1;
        sub.pszText = const_cast<char*>(a.szDescription);
        ::SendMessageA(list, LVM_SETITEMTEXTA, row, reinterpret_cast<LPARAM>(&sub));
        // Only the first match is checked, which keeps to one checked row even if a key occurs
        // twice.
        if (checked < 0 && key && std::strcmp(a.szKey, key) == 0) {
            ListView_SetCheckState(list, row, TRUE);
            checked = i;
        }
    }
    return checked;
}

// The length is kept, so an empty text stays empty.
std::string MaskedText(const std::string& text) { return std::string(text.size(), '*'); }
