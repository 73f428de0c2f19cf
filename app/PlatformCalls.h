#pragma once
#include "../framework/WinHeaders.h"
#include <string>

// The few system calls that tests must be able to answer differently
// (Wine always reports an administrator and Windows 7). Production uses the
// real calls; a test replaces the object in-process.
class CPlatformCalls {
public:
    virtual ~CPlatformCalls() = default;
    virtual BOOL IsUserAdmin();
    // GetVersionEx with the extended structure (dwOSVersionInfoSize set by the caller).
    virtual BOOL GetVersionInfo(OSVERSIONINFOEXA* info);
    // Applies the display's registry settings again (CDS_RESET). Wine rebuilds
    // the display's registry keys when it does this.
    virtual void ResetDisplayFromRegistry();
    // IP Helper address calls (Wine answers them all with 50).
    virtual DWORD AddIPAddress(DWORD address, DWORD mask, DWORD interfaceIndex, ULONG* context, ULONG* instance);
    virtual DWORD DeleteIPAddress(ULONG context);
    virtual DWORD SendARP(DWORD destination, DWORD source, void* mac, ULONG* macLength);
    // The IP address table, which a replaced AddIPAddress must agree with.
    virtual DWORD GetIpAddrTable(void* table, ULONG* size, BOOL sorted);
    virtual void GetLocalTime(SYSTEMTIME* now);
    // The shell's "open" action on a web address, in a normal window.
    virtual void OpenWebAddress(const char* url);
    // Full path of the system folder's netsh.exe ("" when unknown).
    virtual std::string NetshPath();
};

CPlatformCalls& Platform();
// Installs a replacement (NULL restores the real calls). For tests.
void SetPlatformCalls(CPlatformCalls* calls);
