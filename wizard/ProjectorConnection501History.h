#pragma once
#include "RecordListPanel.h"
#include "../app/HistoryFile.h"
#include "../app/OwnerButton.h"
#include <string>

class CProjectorConnection501Profile;

// The start page's connection history: the entries of the PC's adapters,
// newest first; one checked entry is connected again.
class CProjectorConnection501History : public CRecordListPanel {
public:
    CProjectorConnection501History();

    BOOL OnInitDialog() override;
    void DoDataExchange(BOOL save) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    void OnChosen() override { UpdateButtons(); }
    void OnPageConnect() override;

    void FillHistoryList();
    void OnRegisterProfileClicked();
    void OnHistoryRightClick() { OnListRightClick(); }
    void OnHistoryProperty();
    // The row's entry, found by its three texts; -1 when none.
    int FindRowRecord(int row) const override;
    const char* RecordAdapterKey(int record) const override { return m_arrHistory[record].szAdapterKey; }

    COwnerButton m_btnRegister;
    int m_nHistoryCount = 0;
    stHistoryData m_arrHistory[kMaxListedRecords];
    CHistoryFile m_HistoryFile;
    // The entry the details view shows.
    stStoreTime m_tmDetailTime{};
    std::string m_strDetailSSID;
    int m_nDetailEncryption = -1;
    std::string m_strDetailNetworkKey;
    int m_nDetailNetworkMode = -1;
    DWORD m_dwDetailProjectorIP = 0, m_dwDetailProjectorMask = 0, m_dwDetailPCIP = 0, m_dwDetailPCMask = 0;
    std::string m_strDetailAPMacAddress, m_strDetailAdapterKey, m_strDetailAuthPassword;
    // The profile panel of the same page (found through the page when not set).
    CProjectorConnection501Profile* m_pProfilePanel = nullptr;

protected:
    void OnListItemChanged(const NMLISTVIEW* change) override;
    void OnListRightClick() override;

private:
    void UpdateButtons();
    CProjectorConnection501Profile* ProfilePanel();
};
