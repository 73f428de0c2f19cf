#include "AdapterRegistry.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>

void FormatAdapterTitle(char* out, size_t size, int number, const char* description) {
    if (!out || size == 0) return;
    std::snprintf(out, size, "[%d] %s", number, description ? description : "");
}

int CardNumberFromKeyName(const char* name) { return name ? (int)std::strtol(name, nullptr, 10) : 0; }

void TerminateRegistryText(char* out, size_t size, const BYTE* raw, DWORD byteCount) {
    if (!out || size == 0) return;
    size_t n = byteCount < size - 1 ? byteCount : size - 1;
    std::memcpy(out, raw, n);
    out[n] = '\0';
}

bool ReadRegistryText(HKEY key, const char* value, char* out, size_t size) {
    BYTE raw[260];
    DWORD type = 0, cb = sizeof(raw);
    if (::RegQueryValueExA(key, value, nullptr, &type, raw, &cb) != ERROR_SUCCESS || type != REG_SZ) return false;
    TerminateRegistryText(out, size, raw, cb);
    return true;
}

LONG ReadNetworkCard(HKEY root, const char* listPath, DWORD index, stAdapterRegistryInfo* info) {
    HKEY list = nullptr;
    LONG rc = ::RegOpenKeyExA(root, listPath, 0, KEY_READ, &list);
    if (rc != ERROR_SUCCESS) return rc;
    char name[16];
    DWORD nameLen = sizeof(name);
    rc = ::RegEnumKeyExA(list, index, name, &nameLen, nullptr, nullptr, nullptr, nullptr);
    ::RegCloseKey(list);
    if (rc != ERROR_SUCCESS) return rc;

    std::strcpy(info->szDescription, "Unknown");
    std::strcpy(info->szTitle, "Unknown");
    std::strcpy(info->szServiceName, "Unknown");
    if (::RegOpenKeyExA(root, listPath, 0, KEY_READ, &list) != ERROR_SUCCESS) return ERROR_SUCCESS;
    HKEY card = nullptr;
    if (::RegOpenKeyExA(list, name, 0, KEY_READ, &card) == ERROR_SUCCESS) {
        ReadRegistryText(card, "ServiceName", info->szServiceName, sizeof(info->szServiceName));
        ReadRegistryText(card, "Description", info->szDescription, sizeof(info->szDescription));
        if (!ReadRegistryText(card, "Title", info->szTitle, sizeof(info->szTitle)))
            FormatAdapterTitle(info->szTitle, sizeof(info->szTitle), CardNumberFromKeyName(name), info->szDescription);
        ::RegCloseKey(card);
    }
    ::RegCloseKey(list);
    return ERROR_SUCCESS;
}

int FindDeviceByInstanceId(const std::function<DeviceRead(unsigned index, std::string* id)>& read, const char* guid) {
    if (!guid) return -1;
    for (unsigned i = 0;; ++i) {
        std::string id;
        DeviceRead r = read(i, &id);
        if (r == DeviceRead::kEnd) return -1;
        if (r == DeviceRead::kRead && id == guid) return (int)i;
    }
}
