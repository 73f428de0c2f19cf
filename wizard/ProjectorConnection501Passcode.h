#pragma once
#include "StartPanel.h"
#include "../framework/ListCtrl.h"

// The start page's passcode entry: the adapter to use and the passcode in
// three edits of 4 characters.
class CProjectorConnection501Passcode : public CStartPanel {
public:
    static const UINT_PTR kTimerID = 1;

    CProjectorConnection501Passcode();

    BOOL OnInitDialog() override;
    void DoDataExchange(BOOL save) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnTimer(UINT_PTR id) override;
    void OnDestroy() override;
    void OnOK() override {}
    void OnPageConnect() override;
    void OnReenter() override;

    void OnAdapterItemChanged(const NMLISTVIEW* change);
    void OnPasscode1Changed();
    void OnPasscode2Changed();

    CListCtrl m_listAdapter;
    CWnd m_editPasscode[3];
};
