#pragma once
#include "StartPanel.h"

// The start page's manual entry: only the adapter; the addresses come on the
// pages that follow.
class CProjectorConnection501Manual : public CStartPanel {
public:
    CProjectorConnection501Manual();

    BOOL OnInitDialog() override;
    void DoDataExchange(BOOL save) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    BOOL CanConnect() override;
    void OnPageConnect() override;

    void OnAdapterItemChanged(const NMLISTVIEW* change);

    CListCtrl m_listAdapter;
};

// The start page's My Connection: the projector address of the profile
// marked as My Connection, loaded into the main dialog when it is chosen.
class CProjectorConnection501MyConnection : public CStartPanel {
public:
    CProjectorConnection501MyConnection();

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnChosen() override;
    BOOL CanConnect() override;
};
