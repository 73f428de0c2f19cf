/*
 * Lays out an about box on a skinned background and fills a two-column list with one row, the
 * program's name and version. OnInitDialog runs the base step first, then places the controls,
 * sets fonts and catalog captions, and builds the list. The version text is read from the version
 * resource of the running module's file, through ProgramVersionText.
 */
#include "AboutDlg.h"
#include "MessageCatalog.h"
#include <commctrl.h>
#include <cstdio>
#include <vector>

namespace {
const int kTitle = 1014, kIcon = 1000, kList = 1011;
}

CAboutDlg::CAboutDlg(CWnd* parent) : CSkinDialog(100, 202, parent) {
    m_rcCloseBox = {371, 5, 387, 20};
    m_nTitleID = kTitle;
}

void CAboutDlg::DoDataExchange(BOOL save) {
    CSkinDialog::DoDataExchange(save);
    DDX_Control(IDOK, m_btnOK);
}

std::string CAboutDlg::ProgramVersionText(HMODULE module) {
    char path[MAX_PATH] = {0};
    ::GetModuleFileNameA(module, path, MAX_PATH);
    DWORD handle = 0, size = ::GetFileVersionInfoSizeA(path, &handle);
    unsigned a = 0, b = 0, c = 0;
    if (size) {
        std::vector<BYTE> data(size);
        VS_FIXEDFILEINFO* info = nullptr;
        UINT len = 0;
        // The root block comes back as a pointer into data, so its fields must be read before the
        // vector goes out of scope. If a call fails, the three zeros stand.
        if (::GetFileVersionInfoA(path, 0, size, data.data()) &&
            ::VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&info), &len) && info) {
            a = HIWORD(info->dwProductVersionMS);
            b = LOWORD(info->dwProductVersionMS);
            c = HIWORD(info->dwProductVersionLS);
        }
    }
    char text[32];
    std::snprintf(text, sizeof(text), "%d.%02d.%04d", a, b, c);
    return text;
}

BOOL CAboutDlg::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    m_btnOK.m_crFace = 0xCCCCCC;
    m_btnOK.m_crText = 0;

    // Layout on the 396 x 200 background.
    ::SetWindowPos(GetDlgItem(kTitle), nullptr, 12, 6, 300, 16, SWP_NOZORDER);
    ::SetWindowPos(GetDlgItem(kIcon), nullptr, 20, 44, 32, 32, SWP_NOZORDER);
    ::SetWindowPos(GetDlgItem(kList), nullptr, 68, 40, 310, 100, SWP_NOZORDER);
    ::SetWindowPos(GetDlgItem(IDOK), nullptr, 298, 156, 80, 26, SWP_NOZORDER);

    ::SendMessageA(GetDlgItem(kTitle), WM_SETFONT, reinterpret_cast<WPARAM>(m_hTitleFont), TRUE);
    for (int id : {kList, (int)IDOK})
        ::SendMessageA(GetDlgItem(id), WM_SETFONT, reinterpret_cast<WPARAM>(m_hBodyFont), TRUE);

    ::SetWindowTextA(GetDlgItem(kTitle), MessageText(1, 203).c_str());
    m_btnOK.SetWindowText(MessageText(1, 15).c_str());

    HWND list = GetDlgItem(kList);
    std::string name = MessageText(1, 204), version = MessageText(1, 205);
    LVCOLUMNA col{};
    col.mask = LVCF_TEXT | LVCF_WIDTH;
    col.cx = 100;
    col.pszText = &name[0];
    ::SendMessageA(list, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&col));
    col.pszText = &version[0];
    ::SendMessageA(list, LVM_INSERTCOLUMNA, 1, reinterpret_cast<LPARAM>(&col));

    char program[] = "Orbicast";
    std::string ver = ProgramVersionText(nullptr);
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.pszText = program;
    ::SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    // Inserting an item sets only column 0; the version needs a second message that names subitem
    // 1 of row 0.
    item.iSubItem = 1;
    item.pszText = &ver[0];
    ::SendMessageA(list, LVM_SETITEMTEXTA, 0, reinterpret_cast<LPARAM>(&item));

    ::SendMessageA(list, LVM_SETCOLUMNWIDTH, 0, LVSCW_AUTOSIZE);
    RECT rc;
    ::GetClientRect(list, &rc);
    // Column 0 has just been fitted to its text, so column 1 can take the rest: a client width of
    // 306 and a first column of 80 leave 226.
    int first = (int)::SendMessageA(list, LVM_GETCOLUMNWIDTH, 0, 0);
    ::SendMessageA(list, LVM_SETCOLUMNWIDTH, 1, rc.right - first);
    return TRUE;
}
