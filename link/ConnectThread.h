#pragma once
#include "../framework/WinThread.h"
#include <mutex>
#include <string>
#include <vector>

class COrbicast5Dlg;
class CAdapterList;

// What the connect thread leaves for the main window. It is queued in the
// main dialog, WM_CONNECTTHREAD_END says so, and it is applied on the main thread.
struct ConnectThreadReport {
    int bSetPCSettings = 0;  // SetPCSettings with the two texts
    std::string strPCAddress, strPCMask;
    int bFailed = 0;          // failure end: message kind 9, every target timed out
    int nMessageID = -1;      // another message page (kinds 3 and 15)
    BYTE nMessageDetail = 0xFF;
    int bHidePanel = 0;       // hide the connecting panel
    int bBringToFront = 0;
    int bAskAddress = 0;      // page 506 with the given address
    DWORD dwGivenPCAddress = 0, dwGivenPCMask = 0;  // host byte order
};

// Prepares the PC's network for one attempt, step by step through
// messages to itself; see InitInstance for the kinds.
class CConnectThread : public CWinThread {
public:
    enum { kStepNativeJoin = WM_USER + 1, kStepLegacyJoin, kStepLinkWait, kStepAddress, kStepAddTemporary,
           kStepUnused, kStepArpWait, kStepAddGiven };

    // Clears the main dialog's slot when it still names this thread.
    ~CConnectThread() override;
    BOOL InitInstance() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    int ExitInstance() override;

    COrbicast5Dlg* m_pMainDlg = nullptr;
    unsigned m_nSerial = 0;  // given by the starter; carried by the report
    std::string m_strAdapterGuid;
    std::string m_strAdapterKey;
    std::string m_strSSID;
    int m_nNetworkType = -1;
    int m_nSecurity = -1;
    std::string m_strNetworkKey;
    std::string m_strBSSID;
    DWORD m_dwLinkWaitStart = 0;
    DWORD m_dwArpWaitStart = 0;
    HANDLE m_hHelperProcess = nullptr, m_hHelperThread = nullptr;
    std::string m_strProjectorAddress, m_strProjectorMask;
    std::string m_strPCAddress, m_strPCMask;
    int m_nConnectKind = 1;
    HMODULE m_hWlanDll = nullptr;
    HMODULE m_hWlanDllHold = nullptr;  // a reference of its own to OC_WLANdll, freed as the thread ends
    DWORD m_dwGivenAddress = 0, m_dwGivenMask = 0;
    int m_bVistaOrLater = 0;
    int m_bAddAddressWithoutAsking = 0;
    volatile int m_bCancel = 0;
    int m_nAdapterIndex = 0;
    std::vector<DWORD> m_arrCandidate;
    DWORD m_nInterfaceIndex = 0;
    DWORD m_dwCandidate = 0, m_dwCandidateMask = 0;

    // Steps
    void NativeJoin();
    void LegacyJoin();
    BOOL WriteWirelessProfile(const std::string& guid, int networkType, int security, const std::string& ssid,
                              const std::string& key);
    BOOL StartWpaHelper(const std::string& adapterKey, const std::string& ssid, const std::string& key);
    void LinkWait();
    void AddressStep();
    void CheckAdapterDhcp();
    // The switch itself, once the adapter has been looked up.
    void SwitchToDhcpIfStatic(bool found, bool dhcpEnabled);
    void SaveStaticAddresses(const std::string& key);
    BOOL SetAdapterDhcp(const std::string& key, HANDLE* process);
    void PlanTemporaryAddress();
    void AddTemporaryAddress();
    void AddGivenAddress();
    BOOL IsAddressOnInterface(DWORD address, DWORD mask, DWORD interfaceIndex);
    void WaitProjectorArp();

    // Projector answers (or refuses) on port 9720 within a second.
    BOOL ProbeControlPort();
    // The adapter has an address in the projector's subnet.
    BOOL IsInsideProjectorSubnet();

    ConnectThreadReport m_report;

protected:
    void Log(const char* format, ...);
    void Quit() { ::PostQuitMessage(0); }
    void SucceedWith(const std::string& address, const std::string& mask);
    void FailureEnd();
    void CancelEnd();
    // Sleeps ms in slices; FALSE (after the cancel end) when cancelled.
    BOOL SleepUnlessCancelled(DWORD ms);
    // Adds one candidate (network byte order) and waits for it on the interface.
    BOOL TryAddAddress(DWORD address, DWORD mask, BOOL* cancelled);
    // The adapter's interface index; the failure end when it is gone.
    BOOL FindInterface(CAdapterList& list);
    void DeleteLeftContext();
    ULONG m_leftContext = 0;
    // The helper's network block holds the key: removed when the link wait ends.
    void DeleteHelperFile();
    std::string m_strHelperFile;
    // A profile this attempt stored and whose link never came up is deleted as it ends.
    void DeleteUnjoinedProfile();
    int m_bProfileStored = 0;
};
