#pragma once
#include "../app/EncryptionKeyEdit.h"
#include "../app/OwnerButton.h"
#include "../app/SkinDialog.h"
#include <commctrl.h>
#include <string>
#include <vector>

class COrbicast5Dlg;

// What the wireless settings page and the manual wireless page share: the
// access-point list with one check at most, the encryption list whose codes
// follow the item texts, the key edit and the 100 ms check of the forward button.
class CWirelessPage : public CSkinDialog {
public:
    CWirelessPage(UINT templateId, UINT skinId, COrbicast5Dlg* main, int encryptionId, int forwardId);

    void DoDataExchange(BOOL save) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnTimer(UINT_PTR id) override;
    void OnDestroy() override;
    void OnOK() override;
    void OnClose() override { EndDialog(0); }
    virtual void OnFindClicked();
    void OnApListItemChanged(const NMLISTVIEW* change);

    COwnerButton m_btnFind, m_btnBack, m_btnForward, m_btnExit;
    CEncryptionKeyEdit m_editKey;

protected:
    // Buttons, list columns, the edits' limits and input method; called by OnInitDialog.
    void SetUpPage();
    // The forward button's check, now and every 100 ms.
    void StartTimer() {
        OnTimer(kTimerCheck);
        SetTimer(kTimerCheck, 100);
    }
    HWND Item(int id) const { return GetDlgItem(id); }
    HWND List() const;
    bool AdapterInUseIsWireless() const;
    // The access points of the adapter in use, appended to the list.
    void AddAccessPoints();
    void FillEncryption(const std::vector<int>& codes);
    int SelectedCode() const;  // -1 none
    bool SelectCode(int code);
    void SetKeyLimit(int code);
    void SetKeyEnabled(bool enabled, bool empty);
    std::string Text(int id) const;
    bool AnyRowChecked() const;
    // The first checked row's SSID and BSSID, else the SSID edit and no BSSID.
    void PickedNetwork(std::string* ssid, std::string* bssid) const;
    void SetLines(const int* ids, const unsigned* texts, int count);  // text 0xFFFFFFFF: empty

    virtual void OnEncryptionChanged() = 0;
    virtual BOOL ForwardAllowed() = 0;
    virtual void OnForward() = 0;

    static const UINT kTimerCheck = 1;
    COrbicast5Dlg* m_pMain;
    int m_nEncryptionId, m_nForwardId;
    std::vector<std::string> m_arrScannedSSID;  // by the rows' index
};
