#pragma once
#include "RecordListPanel.h"
#include "../app/OwnerButton.h"
#include "../app/ProfileFile.h"
#include <string>

// The start page's saved connection profiles, newest first: add, change,
// delete, inspect, choose My Connection; one checked profile is connected.
class CProjectorConnection501Profile : public CRecordListPanel {
public:
    CProjectorConnection501Profile();

    BOOL OnInitDialog() override;
    void DoDataExchange(BOOL save) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    void OnChosen() override { UpdateButtons(); }
    void OnPageConnect() override;

    void FillProfileList();
    void OnAddClicked();
    void OnEditClicked();
    void OnDeleteClicked();
    void OnRegisterMyConnectionClicked();
    void OnProfileRightClick() { OnListRightClick(); }
    void OnProfileProperty();
    // The row's record, found by its name and creation-time text; -1 when none.
    int FindRowRecord(int row) const override;
    const char* RecordAdapterKey(int record) const override { return m_arrProfile[record].szAdapterKey; }

    COwnerButton m_btnAdd, m_btnEdit, m_btnDelete, m_btnMyConnection;
    // The editing fields that the editor and the details view read and write.
    int m_bEditExisting = 0;
    std::string m_strEditName, m_strEditSSID;
    int m_nEditEncryption = -1;
    std::string m_strEditNetworkKey;
    int m_nEditNetworkMode = -1;
    DWORD m_dwEditProjectorIP = 0, m_dwEditProjectorMask = 0, m_dwEditPCIP = 0, m_dwEditPCMask = 0;
    std::string m_strEditAPMacAddress, m_strEditAdapterKey, m_strEditAuthPassword;
    int m_nEditIndex = 0;
    int m_nProfileCount = 0;
    stProfileData m_arrProfile[kMaxListedRecords];
    CProfileFile m_ProfileFile;

protected:
    void OnListItemChanged(const NMLISTVIEW* change) override;
    void OnListRightClick() override;

private:
    void UpdateButtons();
    void LoadEditFields(const stProfileData& record);
    stProfileData RecordFromEditFields() const;
    // The page's My Connection radio and its note, by [General] MyConnection.
    void UpdatePageMyConnection();
};
