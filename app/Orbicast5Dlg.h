#pragma once
#include "../framework/Afx.h"
#include "../link/AdapterInfo.h"
#include "../link/ConnectThread.h"
#include "../link/ConnectIpData.h"
#include "../link/SessionInfo.h"
#include "../link/TargetList.h"
#include "../wizard/DiscData.h"
#include "BitmapBtn.h"
#include "IniFile.h"
#include "../link/EngineWire.h"
#include "SystemTray.h"
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class CAsynLstn;
class CAsynSvSk;
class CConnectThread;
class CWinThread;
class CModelCheckThread;
class CShowDisplayThread;
class CStatusCheckThread;
class COptionNew3Dlg;
class CModeSetDlg;
class CModeratorControl;
class CMultiProjectorControl;
struct stPasscodeInfo;
class CProjectorConnectionMessage;

typedef std::vector<std::string> CAddressList;

// The main window, and the program's shared state.
class COrbicast5Dlg : public CDialog {
public:
    explicit COrbicast5Dlg(CWnd* parent = nullptr);
    ~COrbicast5Dlg() override;

    // Window life
    BOOL OnInitDialog() override;
    void DoDataExchange(BOOL save) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnClose() override;
    BOOL OnQueryEndSession() override;
    void PostNcDestroy() override;
    void OnOK() override {}
    void OnCancel() override {}
    void BringToForeground();
    void PumpMessages();
    void AppExit();
    // A close request: the exit begins (nothing new starts from here on), the
    // pages, prompts and boxes open above the main dialog are ended, and
    // AppExit runs once they have unwound, at the main dialog's own level.
    void BeginExit();
    void OnExitRequested();
    // A page, prompt, box, pump or sent report is still open on the stack.
    bool NestedLoopOpen();
    // The setting-back steps of the exit (wireless, DHCP, addresses, adapters).
    void PutNetworkBack();
    // Exit: stops every worker thread through its cancel or stop flag and waits
    // for them, kWorkerStopBoundMs in all; TRUE when none is left running.
    BOOL StopWorkerThreads();
    void SignalWorkersToStop();
    static constexpr DWORD kWorkerStopBoundMs = 5000;
    // Keeps a handle of a started worker, so that the exit can wait for it.
    void KeepWorkerHandle(CWinThread* thread);
    // Ends the program's message boxes still open (exit).
    void EndOwnMessageBoxes();
    BOOL CreatePanels();

    // Options-panel readers
    int GetProcessQualityOption();
    int IsLayeredCaptureChecked();
    int IsPresenterModeChecked();
    int IsDisplayUserNameChecked();
    std::string GetDisplayUserName();
    int IsNetworkConfirmSkipChecked();
    // Options-panel writers
    BOOL HasOptionPanel();
    void SetOptionCheck(UINT id, int state);
    void SetOptionUserName(const std::string& text);

    // Options load and save
    void InitializeCustomizeItems();
    void TerminateCustomizeItems();

    // Stored-value scramble and store upgrade
    std::string EncodeString(const std::string& plain);
    void ProfileUpdate();
    void HistoryUpdate();
    void RegisterMyConnection();

    // Engine link
    void StartEngineListener();
    int qmPresenterExecute(int port);
    // TRUE when the whole command went out.
    BOOL SendEngineCommand(const EngineCommand& command);
    void SendOptionService(int presenterMode, int showUserName, const std::string& userName);
    void SendQuality(short value);
    void SendSoundCapture(short on);
    void SendLayeredWindowCapture(short on);
    void DisconnectAll();
    void OnQmPresenterConnect();

    // Skin, screens and tray
    void LoadResourceData();
    void DeleteResourceHandle();
    int CreateAdvancedScreen();
    int CreateEasyScreen();
    void SetupMainButtons();
    void InstallMouseHook();
    void RemoveMouseHook();
    void CreateTrayIcon();
    void OnPaint() override;
    HICON OnQueryDragIcon() { return m_hIcon; }
    LRESULT OnNcHitTest(POINT screen);
    void OnLButtonDown(UINT flags, POINT pt);
    void OnLButtonUp(UINT flags, POINT pt);
    void OnMove(int x, int y);
    void OnDisplayChange(UINT bits, int width, int height);
    LRESULT OnMouseHook(WPARAM wParam, LPARAM lParam);
    void OnTrayDisplay();
    void OnTrayExit();
    void UpdateTrayIcon();
    // Skin messages of the window procedure; TRUE when handled, with its result.
    BOOL HandleSkinMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
    HBITMAP SkinBitmap(UINT id) const { return id < kSkinBitmapSlots ? m_hSkinBitmap[id] : nullptr; }

    // Button actions (parameter: the main dialog)
    static void OnButtonStartClicked(DWORD param);
    static void OnButtonPauseClicked(DWORD param);
    static void OnButtonModeClicked(DWORD param);
    static void OnButtonConnectClicked(DWORD param);
    static void OnButtonModeratorClicked(DWORD param);
    static void OnButtonOptionClicked(DWORD param);
    static void OnButtonWebClicked(DWORD param);
    static void OnButtonInfoClicked(DWORD param);
    static void OnButtonDisconnectClicked(DWORD param);
    static void OnButtonScreenModeClicked(DWORD param);

    // Engine session and client lists
    void OnUpdateSessionListStart();
    void OnUpdateSessionList(const std::vector<std::string>& fields);
    void OnUpdateSessionListEnd();
    void OnUpdateClientListStart();
    void OnUpdateClientList(const std::vector<std::string>& fields);
    void OnUpdateClientListEnd();
    void OnUserName(const std::vector<std::string>& fields, BOOL notify);
    void ApplySoundRules();

    // Engine notifications
    void HandleEngineLine(const std::vector<std::string>& fields);
    void OnEngineConnectAt(const std::vector<std::string>& fields);
    void OnEngineDisconnect(const std::vector<std::string>& fields);
    void OnEngineStatus1(const std::vector<std::string>& fields);
    void OnEngineName(const std::vector<std::string>& fields);
    void OnEnginePresenterMode(const std::vector<std::string>& fields);
    void OnEngineGetModerator(const std::vector<std::string>& fields, BOOL notify);
    void OnEngineResultCode(const std::vector<std::string>& fields);
    void OnEngineMaxConnection(const std::string& keyword);
    void OnEnginePasswordInvalid(const std::vector<std::string>& fields);
    void OnEngineEnterConference();
    void OnEngineExitConference();
    void OnEngineOutputResolutionChange(const std::vector<std::string>& fields);
    void OnEngineUnknownLine(const std::string& keyword);
    void NotifySetMultiDisplay(int region);
    void PresenterModeStatusUpdate(int mode, DWORD address);
    void ModeratorCtrlModeStatusUpdate(int state, DWORD moderatorAddress);

    // Main window messages: engine reports and option and panel handlers
    BOOL OnEngineReport(UINT msg, WPARAM wParam, LPARAM lParam);
    BOOL OnOptionMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    void OnDisplayChangeAnswer();
    void OnDisplayChangeRefused();
    void OnSoundStop();
    void OnDisconnectProjector(DWORD address);
    static DWORD WINAPI ShowDisconnectMessage(LPVOID param);

    // Main buttons and indicator
    void UpdateButtonStates();
    void UpdateModeButton();
    void UpdateIndicatorText();
    void UpdateConnectedIndicator();
    void UpdateDisconnectedIndicator();
    void SetDisconnectedState();
    void HideSoundOption();
    void EnableSoundOption();
    void DisableSoundOption();
    void PressStartButton();
    void PressPauseButton();
    void ShowPlayingButtons();
    void ShowModeButtonMultiLook();
    void ShowModeButtonLook();

    // Timers
    void OnTimer(UINT_PTR id) override;
    void OnHousekeepingTimer();
    void OnStatusPoll();
    void AdvanceTargetCursor();
    void SendConnectAtCursor();
    void OnConnectWatchdog();
    void OnModeratorQueryTimer(int index);

    // Connection progress
    BOOL OnConnectionProgress(UINT msg, WPARAM wParam, LPARAM lParam);
    void OnConfirmTargetKind();
    // A new attempt: the flags of its targets cleared, its cancel forgotten.
    void BeginAttempt();
    // Kind 9 with the code in the log, the watchdog stopped.
    void RefuseConnectStart(const char* code);
    // One connect thread at a time: refuses (10006) while one runs.
    bool RefusedWhileConnectThreadRuns(const char* who);
    // Starts one model check per target under a new check number.
    void StartModelChecks();
    void StartModelCheck(int index, const std::string& address);
    void StartStatusChecks();
    // One worker in a free slot (false: none free, or it could not be made).
    bool StartStatusCheck(int index, const std::string& address);
    bool StartShowDisplay(int index, const std::string& address);
    void OnModelCheckReported(int index, LPARAM attempt);
    // A stopped model check ended; a cancel waiting for its checks ends the attempt.
    void OnModelCheckEnded(int index, LPARAM attempt);
    // Leaves the wizard without a connection.
    void EndAttemptWithoutConnection();
    // Kills the pacing and stage timers of every target.
    void KillTargetTimers();
    // The one end of an attempt (cancel, watchdog, failure, exit): its timers
    // killed, and every target whose "Connect" went out disconnected now or,
    // still awaiting its "ConnectAt", owed a "Disconnect". A target the engine
    // refused (refused) is owed nothing.
    void EndAttempt(bool refused = false);
    // Where target i's "Connect" went out in this attempt and it is still in progress.
    bool TargetInProgress(int index, int stage) const;
    void OnTargetConnectAt(DWORD address);
    void OnTargetModeratorStage(int index);
    void OnTargetFinished(int index);
    void EndAttemptWithStatusChecks();
    void OnTargetConnectedLooks();
    void OnTargetDropped(DWORD address);
    void OnConnectCancel();
    void OnMaxConnectionRefusal();
    void OnStatusCheckResult(UINT msg, int index, LPARAM value);
    void HideConnectingPanel();
    // Message kind 9 with its log line "Connect Fail(Code=...)"; pending messages let through.
    void ShowConnectFailure(int connectFailed, const char* code);
    // Column 1 of the connecting panel's row for this address gets the catalog text.
    void MarkConnectingRow(DWORD address, UINT catalogText);
    // Sets the running connect thread's cancel flag.
    void CancelConnectThread();

    // Status poll
    void Status1Replied();
    void Status2Replied();
    void Status3Replied();
    void GetModeratorReplied();

    // Panels (filled in by each panel's code)
    void ShowSoundGroup(int look);
    BOOL HasModeratorPanel();
    BOOL IsModeratorPanelVisible();
    void ShowModeratorPanel();
    void HideModeratorPanel();
    void SetModeratorSelectedProjector(int index);
    void ModeratorRelease();
    void ModeratorClientListUpdated();
    void ModeratorSetClientUserName(const std::string& address, const std::string& userName, BOOL slots);
    void ModeratorKillBlinkTimers();
    void ModeratorRebuildSlotLabels();
    BOOL ModeratorSlotIsOn(int slot);
    void ModeratorSetSlot(int slot, BOOL on);
    BOOL DeleteProjectorRow(const std::string& address);
    BOOL SetProjectorRowIcon(const std::string& address, int showing);
    void AddProjectorRow(const std::string& address, const std::string& name, int showing);
    BOOL IsProjectorListVisible();
    void HideProjectorList();
    void PostModeSetState(WPARAM bits, LPARAM mode);
    BOOL IsModeBarVisible();
    void HideModeBar();
    int ModeBarWidth();
    // Lays the bar's buttons out (left to right or not) and shows it with its top-left corner there.
    void ShowModeBarAt(POINT topLeft, BOOL leftToRight);
    // Centres the projector list panel on the main window and shows it.
    void ShowProjectorList();
    void SetProjectorListTexts(UINT title, UINT nameHeading);
    void ModeratorClearClients();
    // The projector picker, modal; its result (3: a projector was chosen into m_strSelectedProjector).
    int RunProjectorPicker();
    void CentreOnMainWindow(HWND panel);

    // Projector control port (port 9720): -1 or 0 when nothing usable came back.
    int IsInputLAN(const char* address);
    int IsSlideshowExecuting(const char* address);
    int IsPresenterModeEnable(const char* address);
    int SetInputLAN(const char* address);
    int SetSlideshowStop(const char* address);
    // Sets the stop flag of target index's model check while it still runs; TRUE when one ran.
    BOOL StopModelCheck(int index);
    // A show-display thread hands its "Play" over; FALSE when the window cannot be told.
    BOOL QueuePlayCommand(const EngineCommand& command);
    // Sends the next "Play" handed over, if any.
    void OnShowDisplayPlay();
    static int IsResolutionCompatible(int refSwitcherResolution, int refWidth, int refHeight, int refCode, int code,
                                      int width, int height);

    // Passcode: decodes m_strPasscode into info; 1 accepted, 0 refused (info untouched).
    int AnalyzePasscode(stPasscodeInfo* info);

    // Appends one line to the day's log when the level passes.
    static void WriteLog(const char* text, int level, COrbicast5Dlg* dlg);
    // printf-style WriteLog of one line, only when logging is on.
    void TraceFormat(int level, const char* format, ...);

    // Adapter table (OC_NwAdapter)
    void GetNetworkAdapterInfo();
    BOOL IsAdapterConnected();
    BOOL EnableAdapter(const char* key);
    BOOL DisableAdapter(const char* key);
    BOOL IsAdapterEnable(const char* key);

    // Connection start, connect thread reports and the PC's addresses
    void ConnectFunction(int bWireless, int nMode);
    void ShowConnectingRows();
    // Timer 12: the connect thread's end.
    void ConnectThreadPoll();
    BOOL OnConnectReport(UINT msg, WPARAM wParam, LPARAM lParam);
    // The connect thread numbered serial hands its report over; FALSE when the window cannot be told.
    BOOL QueueConnectReport(unsigned serial, const ConnectThreadReport& report);
    BOOL GetCurrentAddress(const char* key, DWORD* address, DWORD* mask);
    void GetLocalIPAddress();
    BOOL SetPCSettings(DWORD address, DWORD mask);
    BYTE GetTargetsSwitcherFlag();
    signed char GetSwitcherMixKind();
    // TRUE when every saved setting went back (the saved settings are then cleared).
    BOOL RestoreStaticAddresses(const char* key);
    // RestoreStaticAddresses for the switched adapter while a DHCP switch is outstanding.
    void RestoreSwitchedAdapter();
    // The end of a connect thread's attempt that did not connect: its own switch is put back.
    void RestoreSwitchOf(unsigned serial);
    // With no session left and no connect thread running, nothing uses a DHCP switch: it is put back.
    void RestoreUnusedSwitch();
    void DeleteTemporaryAddress();
    // Every temporary address is known here from the moment it is added.
    void KeepNteContext(ULONG context);
    void ForgetNteContext(ULONG context);
    // DeleteTemporaryAddress, then every other address still known (exit).
    void DeleteTemporaryAddresses();
    void TimeoutAllTargets();
    void WriteHistoryFile();

    // Wizard steps
    BOOL OnWizardStep(UINT msg, WPARAM wParam, LPARAM lParam);
    void OnPjtConnect501(WPARAM wParam, LPARAM lParam);
    void OnPjtConnect502(WPARAM wParam, LPARAM lParam);
    void OnPjtConnect503(WPARAM wParam, LPARAM lParam);
    void OnPjtConnect504(WPARAM wParam, LPARAM lParam);
    void OnPjtConnect505(WPARAM wParam, LPARAM lParam);
    void OnPjtConnect506(WPARAM wParam, LPARAM lParam);
    void OnPjtConnect507(WPARAM wParam, LPARAM lParam);
    void OnPjtConnect509(WPARAM wParam, LPARAM lParam);
    void OnPjtConnectMessage(WPARAM wParam, LPARAM lParam);
    // What each step does with its page's result.
    void OnPage501Result(int result);
    void OnPage502Result(int result, BOOL emptyTest);  // 503 without the empty-target test
    void OnPage504Result(int result);
    void OnPage505Result(int result);
    void OnPage506Result(int result);
    void OnPage507Result(int result);
    void BeforePage509();
    void OnPage509Result(int result);
    void OnMessageAnswer(int kind, int answer);
    INT_PTR RunMethodPage(int page);
    INT_PTR RunWirelessSettingsPage();  // page 502
    INT_PTR RunManualWirelessPage();    // page 504
    INT_PTR RunPage503();
    INT_PTR RunPage505();
    INT_PTR RunPage506();
    INT_PTR RunPage507();
    int StepFrame(int step, WPARAM wParam, LPARAM lParam, const std::function<INT_PTR()>& runPage);
    // m_nMessageID := kind (and the detail unless it is -1), then the message step is posted.
    void ShowMessageKind(int kind, int detail = -1);
    void LeaveWizard();
    // UpdateButtonStates, then the wizard is no longer active.
    void EndWizard();
    void BackToStartPage();
    void EnableAfterWizard(CBitmapBtn& button);
    BOOL IsCurrentAdapterWireless();
    void SetConnectWatchdog();
    void CenterOnMainWindow(HWND window);
    BOOL GetCurrentAddress2(const char* key, DWORD projectorAddress, DWORD projectorMask, DWORD* address,
                            DWORD* mask);
    // Indexes of the targets in none of the failed, cancelled and unreached lists and not no-Connect.
    std::vector<size_t> RemainingTargets();
    void TakeCurrentConnection(const stConnectIpData& target);
    void StartDisplay();
    // Connect gate: TRUE when a moderator of another PC refuses (kind 21 posted).
    BOOL ModeratorRefusal();
    // sessionsRoute -1 keeps the route; historyKeyCheck: History's key prompt before connecting.
    void ConnectGate(int sessionsRoute, int otherNetworkRoute, BOOL historyKeyCheck = FALSE);
    BOOL HistoryKeyCheck();
    void EnableAdapterAndResume();
    void DisconnectAndResume();
    void AddToConnection();
    void PartialSuccessCheck();
    // Connection methods (the start page's result 7) and the Passcode method's resume.
    void OnConnectMethodChosen();
    void ResumePasscodeMethod();
    void ListMethod();
    void PasscodeMethod();
    void StoredMethod(int method);  // Profile, History and My Connection
    void ManualMethod();
    void ManualNextPage();
    int AdapterProblem();
    bool CompleteFromSearch(stConnectIpData& target);
    void StartListModelChecks();
    void DisconnectUncheckedSessions();
    stConnectIpData PasscodeTarget();
    void PasscodeFromAnalysis(stConnectIpData target);
    void PasscodeNetwork(const stPasscodeInfo& info);
    // Wireless join
    void WlanInit();
    void WlanExit();
    BOOL IsVEXTREL2Service();
    void DisconnectWirelessLAN();
    void DeleteWirelessProfile(int index);
    BOOL GetConnectedSSID(char ssid[33]);
    void GetCurrentWirelessSettings(int index, int* encryption, char* ssid, int* infrastructure);
    // Takes over the helper program a join started (ending an earlier one).
    void KeepWpaHelper(HANDLE process, HANDLE thread);
    // The adapters on which a join stored the "Orbicast" profile.
    void KeepJoinedAdapter(int index);
    void ForgetJoinedAdapter(int index);
    int JoinedAdapter();  // the last one joined (-1 none)
    std::vector<int> JoinedAdapters();
    // Deletes the stored profile on every joined adapter (leaving their networks first, with leave).
    void DeleteJoinedProfile(bool leave = false);
    // Files holding a network key: known from their writing until deleted.
    void KeepKeyFile(const std::string& path);
    // Deletes it (tried again once); FALSE, logged, when it stays.
    BOOL DeleteKeyFile(const std::string& path);
    void DeleteKeyFiles();
    // Ends the helper program by its handle and closes the handles.
    void EndWpaHelper();

    // Firewall exceptions (OC_Firewall) and the network-location prompt
    BOOL CheckFirewallSettings();
    BOOL AddWindowsFirewallException();
    void RemoveWindowsFirewallException();
    void SetNetworkLocationHide();
    void SetNetworkLocationShow();

    // Look, framework and options
    int m_nWirelessWaitTime = 0;
    CIniFile m_IniFile;
    HICON m_hIcon = nullptr;
    int m_nQualityOption = 0;
    int m_bSoundOn = 0;
    int m_bSoundSent = 0;
    int m_bOptionsLoaded = 0;  // InitializeCustomizeItems ran: only then are they written back
    int m_bLayeredCapture = 0;
    int m_bWin8OrLater = 0, m_bWinXP = 0, m_bVistaOrLater = 0;
    int m_bLayeredWindow = 0;
    WORD m_nIndicatorState = 1;
    WORD m_nScreenMode = 1146;
    RECT m_rcRestore = {0, 0, 0, 0};
    DWORD m_dwModeBarTick = 0;
    int m_bConfirmClose = 0;
    DWORD m_dwPrevStartClick = 0, m_dwLastStartClick = 0;
    int m_bStartFromModeBar = 0;
    int m_bPlayFromPanel = 0;
    int m_bDisconnectAfterModeratorOff = 0;
    std::string m_strSelectedProjector;
    std::string m_strMessageAddress;
    WORD m_nButtonLook[6] = {0, 0, 0, 0, 0, 0};
    int m_bSwitcherConnected = 0;
    int m_bLogEnabled = 0, m_nLogLevel = 0;
    HMODULE m_hWlanDll = nullptr;
    HANDLE m_hSessionListMutex = nullptr;
    CSystemTray m_SystemTray;
    CBitmapBtn m_btnStart, m_btnPause, m_btnMode, m_btnConnect, m_btnModerator, m_btnOption, m_btnWeb, m_btnInfo,
        m_btnDisconnect, m_btnScreenMode, m_btnIndicator;
    static const UINT kSkinBitmapSlots = 295;
    HMODULE m_hResourceDll = nullptr;
    HBITMAP m_hSkinBitmap[kSkinBitmapSlots] = {};  // by OC_Resdll id
    HBITMAP m_hBmpAdvanced = nullptr, m_hBmpEasy = nullptr;
    SIZE m_sizeAdvanced = {0, 0}, m_sizeEasy = {0, 0};
    HRGN m_hCaptionRgn = nullptr;
    int m_bCloseBoxHover = 0, m_bMinimizeBoxHover = 0;
    int m_bCloseBoxPressed = 0, m_bMinimizeBoxPressed = 0;

    // Panels (NULL until start-up makes them; deleted with the window)
    COptionNew3Dlg* m_pOptionDlg = nullptr;
    CModeSetDlg* m_pModeSetDlg = nullptr;
    CModeratorControl* m_pModeratorControl = nullptr;
    CMultiProjectorControl* m_pMultiProjectorControl = nullptr;

    // Engine link, sessions and play state
    CAsynLstn* m_pListenSocket = nullptr;
    CAsynSvSk* m_pEngineSocket = nullptr;
    HANDLE m_hEngineProcess = nullptr, m_hEngineThread = nullptr;
    std::vector<stSessionInfo> m_arrSessionInfo, m_arrPrevSessionInfo;
    int m_bSessionListOpen = 0;  // a "_Start" came and its "_End" not yet
    std::vector<stClientInfo> m_arrClientInfo[12];
    std::vector<stClientUserName> m_arrClientUserName;
    CAddressList m_arrLocalAddress;
    CAddressList m_arrExpectedDisconnect;
    int m_bOwnDisconnect = 0;
    int m_nPlayState = 0;
    int m_bPaused = 0;
    int m_nDisplayMode = 1, m_nDisplayPosition = 1;
    int m_nActiveDisplayMode = 1, m_nActiveDisplayPosition = 1;
    DWORD m_dwDisplayChangeTick = 0;
    int m_bDisplayChangePending = 0;
    int m_bModerator = 0, m_bPrevModerator = 0;
    int m_bModeratorPresent = 0, m_bPrevModeratorPresent = 0;
    int m_bModeratorIsSelf = 0;
    int m_bModeratorReleased = 0, m_bStopByModerator = 0;
    std::string m_strModeratorAddress, m_strModeratorUser, m_strModeratorProjector;
    std::string m_strProjectorName;
    int m_nPresenterModeState = 0, m_nPrevPresenterModeState = 0;
    int m_bConferenceChanging = 0;
    int m_nConferencePendingSlot = 0;  // 0 an off, 1 or 4 to 7 an on
    std::string m_strConferencePendingAddress;
    int m_bToggleOffPending = 0;
    int m_bToggleOffSlot[5] = {0, 0, 0, 0, 0};
    int m_bStatusPending[4] = {0, 0, 0, 0};
    DWORD m_dwStatusTick = 0;
    WORD m_nStatusStep = 0;
    int m_bEngineDisconnect = 0, m_bEngineLinkError = 0;
    WORD m_nMaxConnection = 0;
    int m_bMaxConnectionError = 0;
    int m_nRegionID = 0;
    int m_bSoundNoticeOpen = 0;

    // Connect attempt
    int m_nConnectState = 0;
    CTargetList m_arrConnectTarget;
    CTargetList m_arrConnectedTarget;
    int m_bConnecting = 0;
    int m_bConnectFailed = 0;
    int m_nTargetCursor = 0;
    int m_bModelChecked[12];
    int m_bTargetDone[12];
    int m_bNamePending[12] = {0};
    int m_bModeratorQueryPending[12] = {0};
    int m_bNoAudioProjectors = 0;
    int m_nPasswordPromptsOpen = 0;
    int m_bWatchdogDuringPrompt = 0;  // the watchdog fired while a password prompt was open
    int m_bAttemptStopped = 0;        // cancelled, failed or timed out: its later steps do nothing
    // Stage of each target in the current attempt: kStageNone, kStageAwaitingConnectAt, kStageConnectedAt, kStageDone.
    // kStageFinishing: its last stage message is on its way (no "Connect", or dropped).
    enum { kStageNone = 0, kStageAwaitingConnectAt = 1, kStageConnectedAt = 2, kStageDone = 3, kStageFinishing = 4 };
    int m_bAttemptCancelled = 0;  // the connecting panel's Cancel ended it
    int m_nTargetStage[12] = {0};
    // Addresses of ended attempts whose "ConnectAt" is still to come: each is
    // disconnected when it comes, in whatever attempt.
    CAddressList m_arrOwedDisconnect;
    int m_nStoppedChecks = 0;         // stopped checks a cancel waits for before the attempt ends
    // Number of the current round of model checks (under m_threadSlotLock): a
    // check's write-backs and report count only while it is unchanged.
    int m_nAttempt = 0;
    // Worker threads (each deletes itself; its slot is cleared under the lock when it ends).
    std::mutex m_threadSlotLock;
    CModelCheckThread* m_pModelCheckThread[12] = {};
    CStatusCheckThread* m_pStatusCheckThread[12] = {};
    CShowDisplayThread* m_pShowDisplayThread[12] = {};
    std::vector<HANDLE> m_arrWorkerHandle;  // every started worker, for the exit's wait
    int m_bExiting = 0;                     // the exit stops the workers: their reports are dropped
    int m_bWorkersLeft = 0;                 // some were still running at the exit's bound
    int m_bExitRan = 0;                     // AppExit has run (it runs once)
    int m_bSessionEnding = 0;               // the exit comes from the end of the session
    int m_nPumpDepth = 0;                   // PumpMessages loops running
    CAddressList m_arrCancelledAddress;
    CAddressList m_arrFailedAddress;
    CAddressList m_arrTimeoutAddress;
    CAddressList m_arrPasswordInvalidAddress;
    std::string m_strConnectPasscode = "FFFF";
    BYTE m_nPasscodeThirdCode = 0xFF;
    CConnectThread* m_pConnectThread = nullptr;
    unsigned m_nConnectThreadSerial = 0;  // number of the thread in m_pConnectThread
    // Reports handed over by worker threads; their window messages only say one waits.
    std::mutex m_reportLock;
    std::deque<std::pair<unsigned, ConnectThreadReport>> m_connectReports;
    std::deque<EngineCommand> m_playCommands;
    DWORD m_dwNteContext = 0;
    DWORD m_dwGivenPCAddress = 0, m_dwGivenPCMask = 0;

    // Wizard
    int m_nConnectMethod = -1;
    int m_nConnectRoute = -1;
    int m_nMessageID = 0;
    BYTE m_nMessageDetail = 0xFF;
    int m_bWizardActive = 0;
    int m_bWizardReenter = 0;
    int m_bFromMyConnection = 0;
    int m_bAskNetwork = 0, m_bAskSSID = 0, m_bAskKey = 0, m_bAskSubnetMask = 0;
    std::string m_strPasscodeInput, m_strPasscode;
    std::string m_strProjectorAddress, m_strProjectorSubnetMask;
    std::string m_strPCAddress, m_strPCSubnetMask;
    std::string m_strSSID, m_strBSSID;
    int m_nNetworkType = 0;
    int m_nEncryption = -1;
    std::string m_strNetworkKey;
    std::string m_strAuthPassword;
    std::string m_strDefaultSSID[6];
    std::vector<stDiscData> m_arrDiscData;
    CAddressList m_arrUncheckedAddress;
    int m_bKeyOnlyPrompt = 0, m_nGuidanceKind = 255;
    int m_nMessagePageKind = -1, m_bMessagePageOpen = 0;
    CProjectorConnectionMessage* m_pMessagePage = nullptr;
    CWnd* m_pConnection508 = nullptr;  // a CProjectorConnection508
    CWnd* m_pConnection509 = nullptr;

    // PC network
    stAdapterInfo m_AdapterInfo[32];
    WORD m_nAdapterCount = 0;
    WORD m_nCurrentAdapter = 0xFFFF;
    int m_bFirewallExceptionAdded = 0;
    int m_bWzcStopped = 0;
    int m_bWirelessConnected = 0;
    HANDLE m_hHelperProcess = nullptr, m_hHelperThread = nullptr;  // the wireless helper program
    int m_bHelpersEnded = 0;  // the exit has ended the helper: a later one is ended as it is kept
    CAddressList m_arrEnabledAdapter;
    // Guards the DHCP switch and the saved fixed settings (written by the connect thread).
    std::mutex m_savedAddressLock;
    int m_bSwitchedToDhcp = 0;
    std::string m_strSwitchedAdapterKey;  // the adapter the DHCP switch changed
    unsigned m_nSwitchOwner = 0;          // serial of the connect thread that made the switch
    int m_bSwitchInUse = 0;               // that attempt connected: its session uses the switch
    HANDLE m_hDhcpSwitch = nullptr;       // the switch's netsh, until a restore has seen it end
    // Guards what the connect thread hands over the moment it exists.
    std::mutex m_pcChangeLock;
    std::vector<ULONG> m_arrNteContext;  // every temporary address not yet deleted
    CAddressList m_arrKeyFile;           // key files not yet deleted
    std::vector<int> m_arrJoinedAdapter;  // adapters whose profile a join stored, the last one last
    CAddressList m_arrSavedIPAddress, m_arrSavedSubnetMask, m_arrSavedGateway, m_arrSavedGatewayMetric;

private:
    HCURSOR m_hExitCursor = nullptr;
};

// Session count at the last button update while connected.
extern int g_nLastSessionCount;
