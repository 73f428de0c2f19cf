#pragma once
#include "../framework/Afx.h"
#include "../framework/ListCtrl.h"
#include "../framework/OleDataSource.h"
#include <string>
#include <vector>

class COrbicast5Dlg;

// The projectors found by the search, with check boxes and a state icon
// (0 found, 1 connected, 2 with an engine session).
class CListDiscovery : public CListCtrl {
public:
    void InitList();
    // Icons 1 and 2 check the row unless check is false.
    void AddProjectorRow(const char* text0, const char* text1, int icon, bool check = true);
    // The owning dialog deletes the image list when it is destroyed.
    void DeleteImageList();
    HIMAGELIST m_hImageList = nullptr;
};

// The projectors this PC is connected to, with Play, Stop and Disconnect cells.
class CListMultiProjector : public CListCtrl {
public:
    void InitList();
    void AddProjectorRow(const char* address, const char* name, int flag);
    void SetRowIcon(int row, const char* address, int state);
    void SetNameHeading34() { SetNameHeading(34); }
    void SetNameHeading35() { SetNameHeading(35); }
    void SetNameHeading36() { SetNameHeading(36); }
    void DeleteImageList();
    BOOL OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // The click on a row's cell: column 2, 3 or 4 sends its message to the owner.
    void OnClick(int row, int column);

    CWnd* m_pOwnerPanel = nullptr;
    COrbicast5Dlg* m_pMainDlg = nullptr;
    HIMAGELIST m_hImageList = nullptr;

private:
    void SetNameHeading(UINT number);
};

// The client PCs of a projector; a press drags "name\taddress" to a slot.
class CModeratorList : public CListCtrl {
public:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnLButtonDown(UINT flags, POINT pt);
    // The drag of the data source (move only); the drop effect.
    virtual DWORD RunDrag(DWORD allowed) { return m_DataSource.DoDragDrop(allowed); }
    COleDataSource m_DataSource;
};

// A column sort of a list: each row's item data becomes its index and its
// column text is kept by it while the list sorts.
struct ListSortTexts {
    std::vector<std::string> texts;
    int order = 1;  // 1 ascending, anything else descending
};
void SortRowsByColumn(CListCtrl& list, int column, int order, PFNLVCOMPARE compare);
// The comparison for SortRowsByColumn: the shell's logical order of the two rows' texts.
int CompareSortTexts(LPARAM item1, LPARAM item2, LPARAM sortTexts);

extern CListDiscovery g_ListDiscovery;
extern CListMultiProjector g_ListMultiProjector;
extern CModeratorList g_ModeratorList;
