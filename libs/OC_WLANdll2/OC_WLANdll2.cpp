// Wireless library of the Native Wi-Fi path. Every export opens its own
// client handle and closes it before returning.
#include "Wlan2Text.h"
#include <cstring>

namespace {

// A Native Wi-Fi client handle for the length of one export.
class WlanClient {
public:
    // Asks for client version 1. A failed open leaves m_h null, and both the bool test and the
    // destructor go by that. Use it as a local only: a copy would make two destructors close the
    // same handle.
    WlanClient() {
        DWORD version = 0;
        if (WlanOpenHandle(1, nullptr, &version, &m_h) != ERROR_SUCCESS) m_h = nullptr;
    }
    ~WlanClient() {
        if (m_h) WlanCloseHandle(m_h, nullptr);
    }
    HANDLE get() const { return m_h; }
    explicit operator bool() const { return m_h != nullptr; }

private:
    HANDLE m_h = nullptr;
};

// With length -1 the first call counts the terminator too, so "abc" gives n = 4 and the last
// resize cuts the text to 3 characters. Null or unconvertible text becomes an empty string, which
// callers cannot tell from an empty argument.
std::wstring Widen(const char* text) {
    if (text == nullptr) return std::wstring();
    int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (n <= 0) return std::wstring();
    std::wstring w(n, L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, &w[0], n);
    w.resize(n - 1);
    return w;
}

// Reads one interface value and releases it.
void QueryAndRelease(HANDLE h, const GUID& guid, WLAN_INTF_OPCODE code, DWORD* size = nullptr) {
    DWORD got = 0;
    PVOID data = nullptr;
    DWORD error = WlanQueryInterface(h, &guid, code, nullptr, &got, &data, nullptr);
    if (data) WlanFreeMemory(data);
    // The value itself is dropped and only its size goes back. A failure gives 0, except that an
    // unsupported opcode gives 0xFFFFFFFF, so OC_WLAN_QueryInterface can go on after the one and
    // stop after the other.
    if (size) *size = error == ERROR_SUCCESS ? got : (error == ERROR_NOT_SUPPORTED ? 0xFFFFFFFF : 0);
}

// Runs f(handle, guid) with a client handle open, when the GUID text converts.
template <class F> void WithInterface(const char* guidText, F f) {
    GUID guid;
    // The text is converted before a handle is opened. When either step fails f is never called
    // and nothing is reported, so a caller that returns a result must set its failure value
    // beforehand, as Request does.
    if (!wlan2::GuidFromText(guidText, &guid)) return;
    WlanClient client;
    if (client) f(client.get(), guid);
}

// 1 when the request f makes is accepted, 0 when it fails or cannot be made.
template <class F> int Request(const char* guidText, F f) {
    int result = 0;
    WithInterface(guidText, [&](HANDLE h, const GUID& guid) { result = f(h, guid) == ERROR_SUCCESS ? 1 : 0; });
    return result;
}

// Common path of OC_WLAN_Connect and OC_WLAN_Discover. GUID, SSID and BSS kind are checked before
// a client handle is opened: kind 0 is ad hoc, 1 and 2 are both infrastructure, and any other
// value gives 0.
int RequestConnect(const char* guidText, const char* ssidText, int bssKind, WLAN_CONNECTION_MODE mode,
                   const char* profile, const char* bssid) {
    GUID guid;
    DOT11_SSID ssid;
    if (!wlan2::GuidFromText(guidText, &guid) || !wlan2::SsidFromText(ssidText, &ssid)) return 0;
    WLAN_CONNECTION_PARAMETERS params = {};
    if (bssKind == 0) {
        params.dot11BssType = dot11_BSS_type_independent;
        // The join-only flag goes with a stored profile; a discovery request for an ad hoc network
        // leaves the flags 0.
        params.dwFlags = mode == wlan_connection_mode_profile ? WLAN_CONNECTION_ADHOC_JOIN_ONLY : 0;
    } else if (bssKind == 1 || bssKind == 2) {
        params.dot11BssType = dot11_BSS_type_infrastructure;
    } else {
        return 0;
    }
    // params holds bare pointers into name, ssid and desired, so all three must stay alive until
    // WlanConnect returns. Don't move them into an inner block.
    std::wstring name = Widen(profile);
    DOT11_BSSID_LIST desired;
    params.wlanConnectionMode = mode;
    // In profile mode a null profile argument arrives as an empty string; in the discovery modes
    // the pointer is null and the network is named by the SSID alone.
    params.strProfile = mode == wlan_connection_mode_profile ? name.c_str() : nullptr;
    params.pDot11Ssid = &ssid;
    // A BSSID text that is null or not 12 characters long is no error: the request then goes out
    // without a BSSID restriction.
    params.pDesiredBssidList = wlan2::DesiredBssidList(bssid, &desired) ? &desired : nullptr;
    WlanClient client;
    if (!client) return 0;
    // WlanConnect returns before the connection is made, so 1 means that the request was accepted,
    // not that the link is up.
    return WlanConnect(client.get(), &guid, &params, nullptr) == ERROR_SUCCESS ? 1 : 0;
}

}  // namespace

extern "C" {

int WINAPI OC_WLAN_Connect(const char* guidText, const char* ssid, int bssKind, const char* profile,
                           const char* bssid) {
    return RequestConnect(guidText, ssid, bssKind, wlan_connection_mode_profile, profile, bssid);
}

int WINAPI OC_WLAN_Discover(const char* guidText, const char* ssid, int bssKind, int secure) {
    // Only 0 and 1 are accepted, so a stray value is not taken for a secure network.
    if (secure != 0 && secure != 1) return 0;
    return RequestConnect(guidText, ssid, bssKind,
                          secure ? wlan_connection_mode_discovery_secure : wlan_connection_mode_discovery_unsecure,
                          nullptr, nullptr);
}

int WINAPI OC_WLAN_DeleteProfile(const char* guidText, const char* profile) {
    std::wstring name = Widen(profile);
    return Request(guidText, [&](HANDLE h, const GUID& g) { return WlanDeleteProfile(h, &g, name.c_str(), nullptr); });
}

int WINAPI OC_WLAN_Disconect(const char* guidText) {
    return Request(guidText, [](HANDLE h, const GUID& g) { return WlanDisconnect(h, &g, nullptr); });
}

void WINAPI OC_WLAN_EnumInterface() {
    WlanClient client;
    if (!client) return;
    PWLAN_INTERFACE_INFO_LIST list = nullptr;
    if (WlanEnumInterfaces(client.get(), nullptr, &list) == ERROR_SUCCESS && list) {
        for (DWORD i = 0; i < list->dwNumberOfItems; ++i) {
            // A GUID with braces is 38 characters, 39 with the terminator, so 40 is enough.
            wchar_t text[40];
            StringFromGUID2(list->InterfaceInfo[i].InterfaceGuid, text, 40);
        }
    }
    if (list) WlanFreeMemory(list);
}

// On 1 the caller owns *list. On 0 neither *list nor *count has been written, so the caller should
// set them before the call.
int WINAPI OC_WLAN_GetBssList(const char* guidText, stAPInfo** list, DWORD* count) {
    GUID guid;
    if (!wlan2::GuidFromText(guidText, &guid)) return 0;
    WlanClient client;
    if (!client) return 0;
    PWLAN_BSS_LIST bss = nullptr;
    int result = 0;
    // The null SSID and the "any" type ask for every network of both kinds. The call gives what
    // the system already knows; OC_WLAN_Scan is the request for fresh results.
    if (WlanGetNetworkBssList(client.get(), &guid, nullptr, dot11_BSS_type_any, FALSE, nullptr, &bss) ==
            ERROR_SUCCESS && bss)
        result = wlan2::ConvertBssList(*bss, list, count) ? 1 : 0;
    // ConvertBssList has copied what it needs by now, so the system's list can be released
    // whatever the result was.
    if (bss) WlanFreeMemory(bss);
    return result;
}

void WINAPI OC_WLAN_GetDriverStatistics(const char* guidText) {
    WithInterface(guidText, [](HANDLE h, const GUID& g) { QueryAndRelease(h, g, wlan_intf_opcode_statistics); });
}

void WINAPI OC_WLAN_GetInterfaceCapability(const char* guidText) {
    WithInterface(guidText, [](HANDLE h, const GUID& g) {
        PWLAN_INTERFACE_CAPABILITY capability = nullptr;
        WlanGetInterfaceCapability(h, &g, nullptr, &capability);
        if (capability) WlanFreeMemory(capability);
        QueryAndRelease(h, g, wlan_intf_opcode_supported_infrastructure_auth_cipher_pairs);
        QueryAndRelease(h, g, wlan_intf_opcode_supported_adhoc_auth_cipher_pairs);
    });
}

void WINAPI OC_WLAN_GetProfile(const char* guidText, const char* profile) {
    std::wstring name = Widen(profile);
    WithInterface(guidText, [&](HANDLE h, const GUID& g) {
        LPWSTR xml = nullptr;
        DWORD flags = 0, access = 0;
        WlanGetProfile(h, &g, name.c_str(), nullptr, &xml, &flags, &access);
        if (xml) WlanFreeMemory(xml);
    });
}

void WINAPI OC_WLAN_GetProfileList(const char* guidText) {
    WithInterface(guidText, [](HANDLE h, const GUID& g) {
        PWLAN_PROFILE_INFO_LIST list = nullptr;
        WlanGetProfileList(h, &g, nullptr, &list);
        if (list) WlanFreeMemory(list);
    });
}

// The output parameters are written only when the result is 1, and then all of them without a null
// check, so each must point to real storage. ssidOut needs room for 32 bytes.
int WINAPI OC_WLAN_GetSSID(const char* guidText, char* ssidOut, int* length, int* infrastructure,
                           int* securityEnabled, int* authentication, int* cipher) {
    GUID guid;
    if (!wlan2::GuidFromText(guidText, &guid)) return 0;
    WlanClient client;
    if (!client) return 0;
    DWORD size = 0;
    PWLAN_CONNECTION_ATTRIBUTES current = nullptr;
    DWORD error = WlanQueryInterface(client.get(), &guid, wlan_intf_opcode_current_connection, nullptr, &size,
                                     (PVOID*)&current, nullptr);
    int result = 0;
    if (error == ERROR_SUCCESS && current) {
        char text[33];
        wlan2::SsidToText(current->wlanAssociationAttributes.dot11Ssid, text);
        size_t n = strlen(text);
        // No terminator is written to ssidOut; the caller has to go by *length. As n comes from
        // strlen, a zero byte inside the SSID ends the text there.
        memcpy(ssidOut, text, n);
        *length = (int)n;
        // 1 for infrastructure and 0 for ad hoc match the bssKind values of OC_WLAN_Connect; -1
        // stands for any other type.
        DOT11_BSS_TYPE type = current->wlanAssociationAttributes.dot11BssType;
        *infrastructure = type == dot11_BSS_type_infrastructure ? 1 : type == dot11_BSS_type_independent ? 0 : -1;
        *securityEnabled = current->wlanSecurityAttributes.bSecurityEnabled;
        *authentication = current->wlanSecurityAttributes.dot11AuthAlgorithm;
        *cipher = current->wlanSecurityAttributes.dot11CipherAlgorithm;
        result = 1;
    }
    if (current) WlanFreeMemory(current);
    return result;
}

void WINAPI OC_WLAN_GetVisibleNetworkList(const char* guidText) {
    WithInterface(guidText, [](HANDLE h, const GUID& g) {
        PWLAN_AVAILABLE_NETWORK_LIST list = nullptr;
        WlanGetAvailableNetworkList(h, &g, 0, nullptr, &list);
        if (list) WlanFreeMemory(list);
    });
}

void WINAPI OC_WLAN_QueryInterface(const char* guidText) {
    WithInterface(guidText, [](HANDLE h, const GUID& g) {
        DWORD size = 0;
        QueryAndRelease(h, g, wlan_intf_opcode_radio_state, &size);
        // Goes on when the radio state came back in full or is not supported by the interface
        // (0xFFFFFFFF). A failed query gives size 0 and ends the sequence here.
        if (size != sizeof(WLAN_RADIO_STATE) && size != 0xFFFFFFFF) return;
        QueryAndRelease(h, g, wlan_intf_opcode_interface_state, &size);
        // The connection is queried only after the interface state came back as a 4-byte value.
        if (size == 4) QueryAndRelease(h, g, wlan_intf_opcode_current_connection);
    });
}

int WINAPI OC_WLAN_SaveTemporaryProfile(const char* guidText, const char* profile) {
    std::wstring name = Widen(profile);
    return Request(guidText, [&](HANDLE h, const GUID& g) {
        // Flags 0 stores the profile for all users, and TRUE lets it replace one of the same name.
        return WlanSaveTemporaryProfile(h, &g, name.c_str(), nullptr, 0, TRUE, nullptr);
    });
}

int WINAPI OC_WLAN_Scan(const char* guidText) {
    // The scan runs on after the call returns, so a BSS list read straight after a 1 may still be
    // the old one.
    return Request(guidText, [](HANDLE h, const GUID& g) { return WlanScan(h, &g, nullptr, nullptr, nullptr); });
}

int WINAPI OC_WLAN_SetProfile(const char* guidText, const char* path) {
    std::wstring widePath = Widen(path);
    GUID guid;
    if (!wlan2::GuidFromText(guidText, &guid)) return 0;
    std::wstring xml;
    // The file is read and parsed before a client handle is opened; a missing or malformed one
    // ends here with 0.
    if (!wlan2::LoadProfileXml(widePath.c_str(), &xml)) return 0;
    WlanClient client;
    if (!client) return 0;
    // WlanSetProfile needs a place for its reason code. The code is not passed on, so the caller
    // sees only 0 for an invalid profile as for any other failure.
    DWORD reason = 0;
    return WlanSetProfile(client.get(), &guid, 0, xml.c_str(), nullptr, TRUE, nullptr, &reason) == ERROR_SUCCESS
               ? 1 : 0;
}

void WINAPI OC_WLAN_SetRadioState(const char* guidText, int on) {
    if (on != 0 && on != 1) return;
    WithInterface(guidText, [on](HANDLE h, const GUID& g) {
        PWLAN_INTERFACE_CAPABILITY capability = nullptr;
        if (WlanGetInterfaceCapability(h, &g, nullptr, &capability) == ERROR_SUCCESS && capability) {
            // The radio state is set for one PHY at a time, hence the capability query for their
            // number. The first refusal ends the loop without undoing earlier ones: if index 1 of
            // three fails, index 0 stays switched and index 2 is not touched.
            for (DWORD phy = 0; phy < capability->dwNumberOfSupportedPhys; ++phy) {
                WLAN_PHY_RADIO_STATE state = {};
                state.dwPhyIndex = phy;
                state.dot11SoftwareRadioState = on ? dot11_radio_state_on : dot11_radio_state_off;
                if (WlanSetInterface(h, &g, wlan_intf_opcode_radio_state, sizeof state, &state, nullptr) !=
                    ERROR_SUCCESS)
                    break;
            }
        }
        if (capability) WlanFreeMemory(capability);
    });
}

}  // extern "C"
