#pragma once
#include "OwnerButton.h"
#include "SkinDialog.h"
#include "ToggleBtn.h"
#include <string>

class COrbicast5Dlg;

// The moderator panel: the client PCs of a projector and the slots that put
// them on the whole image or in the quadrants.
class CModeratorControl : public CSkinDialog, public CToggleSlotOwner {
public:
    explicit CModeratorControl(COrbicast5Dlg* main);
    ~CModeratorControl() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(BOOL save) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnTimer(UINT_PTR id) override;
    void OnClose() override;
    void OnDestroy() override;
    void OnOK() override;
    void OnCancel() override {}
    CToggleBtn* GetQuadrantSlot(int slot) override;

    static void OnButton1PCClicked(DWORD param);
    static void OnButton4PCClicked(DWORD param);
    void OnButtonClearClicked();
    void OnButtonReleaseClicked();
    void OnButtonCloseClicked();
    static void OnFullSlotOn(DWORD param);
    static void OnFullSlotOff(DWORD param);
    static void OnQuadSlot1On(DWORD param);
    static void OnQuadSlot1Off(DWORD param);
    static void OnQuadSlot2On(DWORD param);
    static void OnQuadSlot2Off(DWORD param);
    static void OnQuadSlot3On(DWORD param);
    static void OnQuadSlot3Off(DWORD param);
    static void OnQuadSlot4On(DWORD param);
    static void OnQuadSlot4Off(DWORD param);
    void PrepareProjectorInput();

    void OnPlayConfirmed(int code, DWORD address);
    void OnClientListUpdated();
    void OnColumnClick(int column);
    static int CALLBACK CompareListItems(LPARAM item1, LPARAM item2, LPARAM param);

    // Steps of the engine's reports: a client's user name (slots too for a
    // notify), the labels of all slots rebuilt, a slot (0 full screen, 1 to 4
    // quadrants) turned on or off without commands.
    void SetClientUserName(const std::string& address, const std::string& userName, BOOL slots);
    void KillBlinkTimers();
    void RebuildSlotLabels();
    void SetSlotQuietly(int index, BOOL on);
    void SelectLayout(int layout);

    COwnerButton m_btnClear, m_btnRelease, m_btnClose;
    CBitmapBtn m_btn1PC, m_btn4PC;
    CToggleBtn m_btnSlot[5];  // full screen, quadrants 1 to 4
    int m_nLayout = 1;
    int m_nSelectedProjector = -1;
    int m_bBlinkPhase[5] = {0, 0, 0, 0, 0};
    int m_bQuiet = 0;  // the slot callbacks send nothing and start no wait
    // A change the engine has not shown within this time is given up.
    static const UINT kPendingTimer = 10;
    UINT m_nPendingTimeout = 5000;
    static int s_nSortOrder[2];

private:
    void SlotOn(int index);
    void SlotOff(int index);
    void StartPending(int index, int code, const std::string& address, BOOL wasOn);
    void StopBlink(int index);
    void TurnOffQuietly(CToggleBtn& slot);
    void EmptySlot(CToggleBtn& slot);
    void RedrawSlot(CToggleBtn& slot);
    void HideAndEnableMain(BOOL updateButtons);
    COrbicast5Dlg* m_pMain;
    HBITMAP m_hBmp[12] = {};
    int m_nPendingIndex = -1;
    BOOL m_bPendingWasOn = FALSE;
};
