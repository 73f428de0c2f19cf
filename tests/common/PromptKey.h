#pragma once
// The network-location prompt setting in the current user's registry, for tests.
#include <windows.h>
#include <string>

namespace prompt_key {
const char kNetwork[] = "Software\\Microsoft\\Windows NT\\CurrentVersion\\Network";
const char kWizard[] = "Software\\Microsoft\\Windows NT\\CurrentVersion\\Network\\NwCategoryWizard";

inline bool Exists(const char* path) {
    HKEY key = nullptr;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    ::RegCloseKey(key);
    return true;
}

inline void Make(const char* path) {
    HKEY key = nullptr;
    if (::RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) ==
        ERROR_SUCCESS)
        ::RegCloseKey(key);
}

inline void SetShow(DWORD value) {
    Make(kWizard);
    ::RegSetKeyValueA(HKEY_CURRENT_USER, kWizard, "Show", REG_DWORD, &value, sizeof(value));
}

// "none" without the key, "-" without the value, else the number.
inline std::string Show() {
    HKEY key = nullptr;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, kWizard, 0, KEY_READ, &key) != ERROR_SUCCESS) return "none";
    DWORD value = 0, size = sizeof(value);
    LONG rc = ::RegQueryValueExA(key, "Show", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
    ::RegCloseKey(key);
    return rc == ERROR_SUCCESS ? std::to_string(value) : "-";
}

// Leaves the prompt key as a test found it: the wizard key gone, the network
// key only where it was there before.
class Guard {
public:
    Guard() : m_networkExisted(Exists(kNetwork)) {
        ::RegDeleteTreeA(HKEY_CURRENT_USER, kWizard);
        Make(kNetwork);
    }
    ~Guard() {
        ::RegDeleteTreeA(HKEY_CURRENT_USER, kWizard);
        if (!m_networkExisted) ::RegDeleteTreeA(HKEY_CURRENT_USER, kNetwork);
    }

private:
    bool m_networkExisted;
};
}  // namespace prompt_key
