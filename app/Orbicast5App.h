#pragma once
#include "../framework/Afx.h"
#include <string>

class COrbicast5Dlg;

// The program's application object: the whole life of the process.
class COrbicast5App : public CWinApp {
public:
    COrbicast5App();

    BOOL InitInstance() override;
    int ExitInstance() override;
    void SetupFilePaths();
    BOOL SetAccelerationLevel(int level);
    // Level 5 for the run when [HARDWAREACCELERATION] ChangeAccel allows it
    // (read from m_strAccelSettingsPath), and the old level after it.
    void SwitchAccelerationForTheRun();
    void RestoreAccelerationAfterTheRun();
    // After the main dialog's run: frees it unless a worker the exit could not
    // stop in time still uses it (it is then left to the process end).
    static void ReleaseMainDialog(COrbicast5Dlg* dlg);

    std::string m_strHistoryPath;
    std::string m_strProfilePath;
    int m_nLanguage = 0;  // 0 other, 1 Japanese, 2 Simplified Chinese
    volatile int m_bConnectThreadRunning = 0;
    volatile int m_bConnectThredResult = 0;
    HANDLE m_hAppMutex = nullptr;
    HANDLE m_hOtherEditionMutex = nullptr;
    HANDLE m_hOlderEditionMutex = nullptr;
    int m_bDwmCompositionOff = 0;
    int m_bCloseEngineAtExit = 0;
    int m_nSavedAccelLevel = 5;
    int m_bChangeAccel = 1;
    HMODULE m_hDwmApi = nullptr;

    // Where [HARDWAREACCELERATION] ChangeAccel is read.
    std::string m_strAccelSettingsPath;

private:
    bool RefuseLeftOverEngine();
};

COrbicast5App* theOrbicastApp();

// Roaming application-data folder ("" when unknown).
std::string AppDataFolder();
