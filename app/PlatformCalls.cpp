/*
 * Forwards system calls through one replaceable object and hands their results back unchanged.
 * Callers reach it through Platform(), which gives the real object until SetPlatformCalls installs
 * another.
 */
#include "PlatformCalls.h"
#include <shellapi.h>
#include <shlobj.h>
#include <iphlpapi.h>

BOOL CPlatformCalls::IsUserAdmin() { return ::IsUserAnAdmin(); }

BOOL CPlatformCalls::GetVersionInfo(OSVERSIONINFOEXA* info) {
    return ::GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(info));
}

void CPlatformCalls::ResetDisplayFromRegistry() {
    DEVMODEA mode{};
    // dmSize has to be set before the structure is passed in. If the registry mode cannot be read,
    // the display is left alone.
    mode.dmSize = sizeof(mode);
    if (::EnumDisplaySettingsA(nullptr, ENUM_REGISTRY_SETTINGS, &mode)) ::ChangeDisplaySettingsA(&mode, CDS_RESET);
}

DWORD CPlatformCalls::AddIPAddress(DWORD address, DWORD mask, DWORD interfaceIndex, ULONG* context, ULONG* instance) {
    return ::AddIPAddress(address, mask, interfaceIndex, context, instance);
}

DWORD CPlatformCalls::DeleteIPAddress(ULONG context) { return ::DeleteIPAddress(context); }

DWORD CPlatformCalls::SendARP(DWORD destination, DWORD source, void* mac, ULONG* macLength) {
    return ::SendARP(destination, source, mac, macLength);
}

DWORD CPlatformCalls::GetIpAddrTable(void* table, ULONG* size, BOOL sorted) {
    return ::GetIpAddrTable(static_cast<MIB_IPADDRTABLE*>(table), size, sorted);
}

void CPlatformCalls::GetLocalTime(SYSTEMTIME* now) { ::GetLocalTime(now); }

void CPlatformCalls::OpenWebAddress(const char* url) {
    ::ShellExecuteA(nullptr, "open", url, nullptr, nullptr, SW_SHOWNORMAL);
}

std::string CPlatformCalls::NetshPath() {
    char folder[MAX_PATH] = {0};
    UINT n = ::GetSystemDirectoryA(folder, MAX_PATH);
    // The call returns 0 on failure and the needed size when the buffer is too small, so only a
    // value between is a length.
    if (n == 0 || n >= MAX_PATH) return std::string();
    return std::string(folder, n) + "\\netsh.exe";
}

namespace {
CPlatformCalls g_real;
// Not owned: a replacement has to stay alive until another is installed or NULL brings back
// g_real.
CPlatformCalls* g_current = &g_real;
}  // namespace

CPlatformCalls& Platform() { return *g_current; }
void SetPlatformCalls(CPlatformCalls* calls) { g_current = calls ? calls : &g_real; }
