#pragma once
// A method panel of the start page: a modeless child dialog with the common
// skin. The page sets both pointers before it creates the panel.
#include "../framework/ListCtrl.h"
#include "MethodPanels.h"

// Controls of the start page that its panels read or write.
const int kPageConnectButton = 1031;
const int kPageListRadio = 1001;
const int kPageManualRadio = 1062;

class CStartPanel : public CMethodPanel {
public:
    CStartPanel(UINT templateId, UINT backgroundId) : CMethodPanel(templateId, backgroundId) {}

    BOOL OnInitDialog() override;
    // A panel is not dragged: every point is its client area.
    LRESULT OnNcHitTest(POINT) override { return HTCLIENT; }

protected:
    void EnablePageConnect(BOOL enable);
    BOOL IsPageListChecked() const;
    BOOL IsPageRadioChecked(int id) const;
    // The adapter choice of the passcode and manual panels: check boxes, the
    // connection name and description of every present adapter, the adapter in
    // use checked again on re-entry.
    void FillAdapterList(CListCtrl& list);
    // A row that turns checked unchecks the others.
    void KeepOneChecked(CListCtrl& list, const NMLISTVIEW* change);
    static BOOL AnyChecked(CListCtrl& list);
    // The adapter of the first checked row (connection name and description), or -1.
    int CheckedAdapter(CListCtrl& list) const;
    // Sets a control's place in panel pixels and its font.
    void PlaceControl(int id, int x, int y, int width, int height, HFONT font);

private:
    BOOL m_bUnchecking = FALSE;
};
