#include "PlatformCalls.h"
#include <shellapi.h>
#include <shlobj.h>

BOOL CPlatformCalls::IsUserAdmin() { return ::IsUserAnAdmin(); }

BOOL CPlatformCalls::GetVersionInfo(OSVERSIONINFOEXA* info) {
    return ::GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(info));
}

void CPlatformCalls::ResetDisplayFromRegistry() {
    DEVMODEA mode{};
    mode.dmSize = sizeof(mode);
    if (::EnumDisplaySettingsA(nullptr, ENUM_REGISTRY_SETTINGS, &mode)) ::ChangeDisplaySettingsA(&mode, CDS_RESET);
}

void CPlatformCalls::OpenWebAddress(const char* url) {
    ::ShellExecuteA(nullptr, "open", url, nullptr, nullptr, SW_SHOWNORMAL);
}

namespace {
CPlatformCalls g_real;
CPlatformCalls* g_current = &g_real;
}  // namespace

CPlatformCalls& Platform() { return *g_current; }
void SetPlatformCalls(CPlatformCalls* calls) { g_current = calls ? calls : &g_real; }
