// Network cards from the registry, their devices and their NDIS answers.
#include <winsock2.h>
#include <windows.h>
#include <iphlpapi.h>
#include <setupapi.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "AdapterRegistry.h"
#include "WirelessTest.h"

#define OC_EXPORT extern "C"

namespace {
// Per process: the section is not marked shared.
__attribute__((section(".shareda"))) DWORD g_cardIndex = 0;

// These identifiers select what QueryOid asks the adapter's driver; each of the three questions
// used here is answered by a single DWORD.
const DWORD kOidHardwareStatus = 0x00010102;
const DWORD kOidMediaConnectStatus = 0x00010114;
const DWORD kOidPhysicalMedium = 0x00010202;
const DWORD kIoctlNdisQueryGlobalStats = 0x00170002;

enum DeviceAction { kFind, kEnable, kDisable };

// Property-change request for one device.
bool ChangeState(HDEVINFO set, SP_DEVINFO_DATA* dev, DWORD state, DWORD scope) {
    SP_PROPCHANGE_PARAMS params{};
    params.ClassInstallHeader.cbSize = sizeof(SP_CLASSINSTALL_HEADER);
    params.ClassInstallHeader.InstallFunction = DIF_PROPERTYCHANGE;
    params.StateChange = state;
    params.Scope = scope;
    params.HwProfile = 0;
    // The request is attached to this device first, because the class installer called next reads
    // the new state and scope from there. HwProfile 0 stands for the current hardware profile.
    if (!::SetupDiSetClassInstallParamsA(set, dev, &params.ClassInstallHeader, sizeof(params))) return false;
    return ::SetupDiCallClassInstaller(DIF_PROPERTYCHANGE, set, dev) != FALSE;
}

bool ApplyAction(HDEVINFO set, SP_DEVINFO_DATA* dev, DeviceAction action) {
    if (action == kEnable) {
        // The global enable is attempted first and its result is ignored; the change for the
        // current hardware profile alone decides the return value.
        ChangeState(set, dev, DICS_ENABLE, DICS_FLAG_GLOBAL);
        return ChangeState(set, dev, DICS_ENABLE, DICS_FLAG_CONFIGSPECIFIC);
    }
    return ChangeState(set, dev, DICS_DISABLE, DICS_FLAG_CONFIGSPECIFIC);
}

// Driver key of one device; false when it cannot be read.
bool DriverKey(HDEVINFO set, SP_DEVINFO_DATA* dev, std::vector<char>& out) {
    // The buffer is zero-filled because the caller reads it as terminated text.
    out.assign(1024, 0);
    DWORD need = 0;
    if (::SetupDiGetDeviceRegistryPropertyA(set, dev, SPDRP_DRIVER, nullptr, (BYTE*)out.data(), (DWORD)out.size(), &need))
        return true;
    // Only a too small buffer is worth a second try. The new one is a byte larger than the size
    // passed to the call, so a zero always follows the data.
    if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER || need == 0) return false;
    out.assign(need + 1, 0);
    return ::SetupDiGetDeviceRegistryPropertyA(set, dev, SPDRP_DRIVER, nullptr, (BYTE*)out.data(), need, nullptr) != FALSE;
}

// Finds the present "Net" device whose instance id is guid (exact) and acts on it.
// kFind: 1 found, 0 not, -1 no device list. kEnable/kDisable: 1 when changed, else 0.
int DeviceSearch(const char* guid, DeviceAction action) {
    const int failed = action == kFind ? -1 : 0;
    GUID classes[16];
    DWORD count = 0;
    // Room for 16 class GUIDs is offered, but only the first one returned selects the devices to
    // walk.
    if (!::SetupDiClassGuidsFromNameA("Net", classes, 16, &count) || count == 0) return failed;
    HDEVINFO set = ::SetupDiGetClassDevsA(&classes[0], nullptr, nullptr, DIGCF_PRESENT);
    if (set == INVALID_HANDLE_VALUE) return failed;
    std::vector<char> driver;
    // Reads one device for the walk. Its driver key names a subkey of the class branch, and the
    // network GUID is stored there. A device that cannot be read gives kSkip rather than kEnd, so
    // that it does not hide the devices after it.
    auto read = [&](unsigned index, std::string* id) {
        SP_DEVINFO_DATA dev{};
        dev.cbSize = sizeof(dev);
        if (!::SetupDiEnumDeviceInfo(set, index, &dev)) return DeviceRead::kEnd;
        if (!DriverKey(set, &dev, driver)) return DeviceRead::kSkip;
        std::string path = std::string("SYSTEM\\CurrentControlSet\\Control\\Class\\") + driver.data();
        HKEY key = nullptr;
        if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return DeviceRead::kSkip;
        // ReadRegistryText leaves the text alone when the value is missing, so such a device is
        // compared as "Unknown" and does not match a GUID.
        char text[261] = "Unknown";
        ReadRegistryText(key, "NetCfgInstanceId", text, sizeof(text));
        ::RegCloseKey(key);
        *id = text;
        return DeviceRead::kRead;
    };
    int found = FindDeviceByInstanceId(read, guid);
    int result = 0;
    if (found >= 0) {
        // The walk hands back only an index, so the device data is fetched again from the same
        // set. This must happen before the set is destroyed.
        SP_DEVINFO_DATA dev{};
        dev.cbSize = sizeof(dev);
        ::SetupDiEnumDeviceInfo(set, (DWORD)found, &dev);
        result = action == kFind ? 1 : (ApplyAction(set, &dev, action) ? 1 : 0);
    }
    ::SetupDiDestroyDeviceInfoList(set);
    return result;
}

// IOCTL_NDIS_QUERY_GLOBAL_STATS for one OID: 0 or the Windows error.
DWORD QueryOid(const char* guid, DWORD oid, DWORD* value) {
    char target[512];
    bool defined = false;
    if (!::QueryDosDeviceA(guid, target, sizeof(target))) {
        DWORD err = ::GetLastError();
        if (err != ERROR_FILE_NOT_FOUND) return err;
        std::snprintf(target, sizeof(target), "\\Device\\%s", guid);
        if (!::DefineDosDeviceA(DDD_RAW_TARGET_PATH, guid, target)) return ::GetLastError();
        defined = true;
    }
    char device[300];
    std::snprintf(device, sizeof(device), "\\\\.\\%s", guid);
    DWORD result = ERROR_SUCCESS;
    // Access 0 asks for neither read nor write rights, which is enough to send this control
    // request.
    HANDLE h = ::CreateFileA(device, 0, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        result = ::GetLastError();
    } else {
        // The driver gets 4096 bytes to answer in, but only the first four are passed on. When the
        // query fails, value keeps what the caller put there.
        std::vector<BYTE> answer(4096, 0);
        DWORD got = 0;
        if (!::DeviceIoControl(h, kIoctlNdisQueryGlobalStats, &oid, sizeof(oid), answer.data(), (DWORD)answer.size(),
                               &got, nullptr))
            result = ::GetLastError();
        else if (value)
            std::memcpy(value, answer.data(), sizeof(DWORD));
        ::CloseHandle(h);
    }
    // Only a name defined above is removed; one that already existed stays. The exact-match flag
    // compares the target text, so target must still hold the string used for the definition.
    if (defined)
        ::DefineDosDeviceA(DDD_RAW_TARGET_PATH | DDD_REMOVE_DEFINITION | DDD_EXACT_MATCH_ON_REMOVE, guid, target);
    return result;
}

}  // namespace

// Steps through the cards with the index kept between calls. The index moves on whatever the read
// returns, so a caller can go past a card that failed; a null info returns before the index is
// touched.
OC_EXPORT LONG WINAPI OC_GetNextAdapterRegistryInfo(stAdapterRegistryInfo* info) {
    if (!info) return ERROR_INVALID_PARAMETER;
    return ReadNetworkCard(HKEY_LOCAL_MACHINE, OC_NETWORK_CARDS_KEY, g_cardIndex++, info);
}

// Starts a new walk: the first call reads card 0, and later calls to OC_GetNextAdapterRegistryInfo
// read 1, 2 and so on until the registry reports the end.
OC_EXPORT LONG WINAPI OC_GetFirstAdapterRegistryInfo(stAdapterRegistryInfo* info) {
    g_cardIndex = 0;
    return OC_GetNextAdapterRegistryInfo(info);
}

// The -1 of a failed device list is passed through, so callers should compare with 1 instead of
// testing for non-zero.
OC_EXPORT int WINAPI OC_IsAdapterExist(const char* guid) { return guid ? DeviceSearch(guid, kFind) : 0; }

// The adapter counts as enabled when its driver answers at all; the status value itself is not
// looked at.
OC_EXPORT int WINAPI OC_IsAdapterEnable(const char* guid) {
    DWORD status = 0;
    return guid && QueryOid(guid, kOidHardwareStatus, &status) == ERROR_SUCCESS ? 1 : 0;
}

OC_EXPORT BOOL WINAPI OC_EnableAdapter(const char* guid) { return guid ? DeviceSearch(guid, kEnable) : FALSE; }

OC_EXPORT BOOL WINAPI OC_DisableAdapter(const char* guid) { return guid ? DeviceSearch(guid, kDisable) : FALSE; }

// Binds the test's steps to this adapter. The lambdas keep only the pointer, which is enough
// because WirelessAnswer runs them before this call returns. Asking about a disabled adapter
// switches it on and off again.
OC_EXPORT int WINAPI OC_IsAdapterWireless(const char* guid) {
    if (!guid) return -1;
    WirelessSteps steps;
    steps.isEnabled = [guid] { return OC_IsAdapterEnable(guid); };
    steps.queryMedium = [guid](DWORD* medium) { return QueryOid(guid, kOidPhysicalMedium, medium) == ERROR_SUCCESS; };
    steps.enable = [guid] { return OC_EnableAdapter(guid) != FALSE; };
    steps.disable = [guid] { return OC_DisableAdapter(guid) != FALSE; };
    return WirelessAnswer(steps);
}

OC_EXPORT BOOL WINAPI OC_GetAdapterConnectionName(const char* guid, char* buffer, unsigned size) {
    if (!guid || !buffer || size == 0) return FALSE;
    char path[512];
    std::snprintf(path, sizeof(path),
                  "SYSTEM\\CurrentControlSet\\Control\\Network\\{4D36E972-E325-11CE-BFC1-08002BE10318}\\%s\\Connection",
                  guid);
    HKEY key = nullptr;
    // The key is looked up by the adapter's GUID. The caller's buffer is written only after both
    // the key and its Name value were read.
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return FALSE;
    char name[261];
    bool ok = ReadRegistryText(key, "Name", name, sizeof(name));
    ::RegCloseKey(key);
    if (!ok) return FALSE;
    // The text with its NUL, or as much of it as fits (then unterminated).
    size_t count = std::strlen(name) + 1;
    std::memcpy(buffer, name, count < size ? count : size);
    return TRUE;
}

// A media state of 0 means connected. The state starts at 1 so that it cannot pass for connected
// without an answer from the driver.
OC_EXPORT int WINAPI OC_GetAdapterStatus(const char* guid) {
    DWORD state = 1;
    return guid && QueryOid(guid, kOidMediaConnectStatus, &state) == ERROR_SUCCESS && state == 0 ? 1 : 0;
}

OC_EXPORT BOOL WINAPI OC_GetNetworkSettings(const char* guid, DWORD* address, DWORD* mask) {
    if (!guid || !address || !mask) return FALSE;
    ULONG size = sizeof(IP_ADAPTER_INFO);
    std::vector<BYTE> buffer(size);
    DWORD rc = ::GetAdaptersInfo((IP_ADAPTER_INFO*)buffer.data(), &size);
    // The first call has room for one adapter; on overflow it has stored the needed size, and the
    // second call uses a buffer of that size.
    if (rc == ERROR_BUFFER_OVERFLOW) {
        buffer.assign(size, 0);
        rc = ::GetAdaptersInfo((IP_ADAPTER_INFO*)buffer.data(), &size);
    }
    if (rc != ERROR_SUCCESS) return FALSE;
    for (IP_ADAPTER_INFO* a = (IP_ADAPTER_INFO*)buffer.data(); a; a = a->Next) {
        // AdapterName holds the GUID text with braces, and the comparison is case-sensitive.
        if (std::strcmp(a->AdapterName, guid) != 0) continue;
        *address = ntohl(inet_addr(a->IpAddressList.IpAddress.String));
        *mask = ntohl(inet_addr(a->IpAddressList.IpMask.String));
        return TRUE;
    }
    return FALSE;
}
