#pragma once
// The start page's list panels of saved connections (profiles, history): a
// list with check boxes where at most one row is checked, a context menu,
// and the copy of a record into the main dialog when Connect is pressed.
#include "MethodPanels.h"
#include "ProfileRecords.h"
#include "../app/DottedAddress.h"
#include "../app/Orbicast5Dlg.h"
#include "../framework/ListCtrl.h"

class CRecordListPanel : public CMethodPanel {
public:
    CRecordListPanel(UINT templateId, int listId, int radioId);

    BOOL OnInitDialog() override;
    LRESULT OnNcHitTest(POINT) override { return HTCLIENT; }
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}

    int CheckedRow() const;
    int SelectedRow() const;
    // Connect for the checked row, Property (and a profile's Edit) for the
    // selected one: a row whose record's adapter is present, or whose record
    // is not found.
    BOOL CanConnect() override { return RowUsable(CheckedRow()); }
    BOOL PropertyEnabled() const { return RowUsable(SelectedRow()); }
    BOOL RowUsable(int row) const;
    // The record a row shows (-1 when none), and a record's adapter key.
    virtual int FindRowRecord(int row) const = 0;
    virtual const char* RecordAdapterKey(int record) const = 0;
    // Rows above this one whose first columns all hold its texts.
    int SameTextsAbove(int row, int columns) const;
    // Where the adapter of that key stands in the main dialog's table.
    AdapterPlace PlaceOf(const char* adapterKey) const;

    CListCtrl m_list;

protected:
    // The list's notifications, already past the one-check rule.
    virtual void OnListItemChanged(const NMLISTVIEW* change) = 0;
    virtual void OnListRightClick() = 0;
    // Pops up menu menuId's first submenu at the cursor; its one command
    // enabled or greyed.
    void ShowRowMenu(UINT menuId, UINT command, BOOL enabled);
    // The page's Connect, while this panel's method is the checked one.
    void UpdatePageConnect();
    BOOL IsOwnMethodChecked() const;

    template <class Record>
    void CopyIntoMainDialog(const Record& r) {
        COrbicast5Dlg* main = m_pMainDlg;
        if (!main) return;
        main->m_strSSID = r.szSSID;
        main->m_strBSSID = r.szAPMacAddress;
        main->m_strAuthPassword = r.szAuthPassword;
        main->m_nEncryption = r.nEncryption;
        main->m_strNetworkKey = r.szNetworkKey;
        main->m_nNetworkType = r.nNetworkMode;
        main->m_strProjectorAddress = FormatDottedAddress(r.dwProjectorIP);
        main->m_strProjectorSubnetMask = FormatDottedAddress(r.dwProjectorMask);
        main->m_strPCAddress = FormatDottedAddress(r.dwPCIP);
        main->m_strPCSubnetMask = FormatDottedAddress(r.dwPCMask);
        int adapter = FindAdapterIndex(main->m_AdapterInfo, main->m_nAdapterCount, r.szAdapterKey);
        if (adapter >= 0) main->m_nCurrentAdapter = static_cast<WORD>(adapter);
    }

private:
    int m_nListID, m_nRadioID;
    BOOL m_bUnchecking = FALSE;
};
