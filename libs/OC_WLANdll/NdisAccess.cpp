/*
 * Talks to a protocol driver through one device handle, sending it 802.11 requests as an OID
 * followed by data. An operation opens the channel for the named adapter, does its exchange and
 * closes again. Connect is the exception: on success it keeps the channel open, so that Disconnect
 * can later send the disassociate request over it. Since the handle is shared, opening an adapter
 * first closes the channel held before.
 */
#include "NdisAccess.h"
#include <cstdio>
#include <cstring>
#include "WlanText.h"

// Closes the handle directly, because a virtual CloseDevice called from this destructor would no
// longer reach a derived class.
CSLibNDIS_802_11::~CSLibNDIS_802_11() {
    if (m_hDevice != INVALID_HANDLE_VALUE) ::CloseHandle(m_hDevice);
}

HANDLE CSLibNDIS_802_11::OpenDevice() {
    return CreateFileA("\\\\.\\\\Vextrel4", GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

BOOL CSLibNDIS_802_11::Control(HANDLE h, DWORD code, void* in, DWORD inSize, void* out, DWORD outSize) {
    DWORD got = 0;
    return DeviceIoControl(h, code, in, inSize, out, outSize, &got, nullptr);
}

void CSLibNDIS_802_11::CloseDevice(HANDLE h) { ::CloseHandle(h); }

// Binds the channel to one adapter and leaves it closed on any failure. The bind wait precedes the
// open, so that the driver's bindings are ready when the adapter is looked up by its widened name.
BOOL CSLibNDIS_802_11::Open(const char* deviceName) {
    Close();
    HANDLE h = OpenDevice();
    // Null is refused as well, since IsOpen would take it for an open handle.
    if (h == INVALID_HANDLE_VALUE || h == nullptr) return FALSE;
    m_hDevice = h;
    std::vector<BYTE> name = wlan::WidenBytes(deviceName);
    if (!Control(h, IOCTL_NDISPROT_BIND_WAIT, nullptr, 0, nullptr, 0) ||
        !Control(h, IOCTL_NDISPROT_OPEN_DEVICE, name.data(), (DWORD)name.size(), nullptr, 0)) {
        Close();
        return FALSE;
    }
    return TRUE;
}

void CSLibNDIS_802_11::Close() {
    if (m_hDevice != INVALID_HANDLE_VALUE) CloseDevice(m_hDevice);
    m_hDevice = INVALID_HANDLE_VALUE;
}

// One buffer serves as request and answer: the OID fills bytes 0 to 3 and the data starts at byte
// 4. A 36-byte SSID query thus sends 40 bytes. data must have room for length bytes and is written
// only on success.
BOOL CSLibNDIS_802_11::QueryOid(DWORD oid, void* data, int length) {
    if (!IsOpen()) return FALSE;
    std::vector<BYTE> buf = wlan::OidBuffer(oid, nullptr, length);
    if (!Control(m_hDevice, IOCTL_NDISPROT_QUERY_OID, buf.data(), (DWORD)buf.size(), buf.data(),
                 (DWORD)buf.size()))
        return FALSE;
    if (length > 0) memcpy(data, buf.data() + 4, length);
    return TRUE;
}

BOOL CSLibNDIS_802_11::SetOid(DWORD oid, const void* data, int length) {
    if (!IsOpen()) return FALSE;
    std::vector<BYTE> buf = wlan::OidBuffer(oid, data, length);
    return Control(m_hDevice, IOCTL_NDISPROT_SET_OID, buf.data(), (DWORD)buf.size(), nullptr, 0);
}

// Disconnecting here, while the object is still a CNdisAccess, lets an open association end before
// the base destructor runs.
CNdisAccess::~CNdisAccess() { Disconnect(); }

BOOL CNdisAccess::OpenAdapter(const char* adapter) {
    char device[300];
    snprintf(device, sizeof device, "\\DEVICE\\%s", adapter ? adapter : "");
    return Open(device);
}

// The list is allocated by ConvertBssidList on the process heap and passes to the caller. If the
// adapter cannot be opened, both outputs stay as they were.
void CNdisAccess::GetAPList(const char* adapter, stAPInfo** list, int* count) {
    if (!OpenAdapter(adapter)) return;
    SetOid(OID_LIST_SCAN, nullptr, 0);
    std::vector<BYTE> answer(wlan::kBssidListSize, 0);
    if (QueryOid(OID_BSSID_LIST, answer.data(), (int)answer.size())) {
        wlan::ConvertBssidList(answer.data(), answer.size(), list, count);
    } else {
        *list = nullptr;
        *count = 0;
    }
    Close();
}

// Copies at most 32 bytes and adds no terminator, so callers must go by length. The driver's
// record is a four-byte length followed by 32 bytes of name.
void CNdisAccess::GetSSID(const char* adapter, char* ssid, int* length) {
    if (!OpenAdapter(adapter)) return;
    BYTE data[36] = {};
    if (QueryOid(OID_SSID, data, sizeof data)) {
        DWORD n;
        memcpy(&n, data, 4);
        if (n > 32) n = 32;
        memcpy(ssid, data + 4, n);
        *length = (int)n;
    }
    Close();
}

BOOL CNdisAccess::QueryValue(const char* adapter, DWORD oid, DWORD* out) {
    if (!OpenAdapter(adapter)) return FALSE;
    BOOL ok = QueryOid(oid, out, 4);
    Close();
    return ok;
}

void CNdisAccess::GetInfrastructureMode(const char* adapter, int* mode) {
    DWORD value = 0;
    if (QueryValue(adapter, OID_INFRASTRUCTURE, &value)) *mode = value == 1 ? 1 : 0;
}

void CNdisAccess::GetAuthenticationMode(const char* adapter, int* mode) {
    DWORD value = 0;
    if (QueryValue(adapter, OID_AUTHENTICATION, &value)) *mode = (int)value;
}

void CNdisAccess::GetEncryptionStatus(const char* adapter, int* status) {
    DWORD value = 0;
    if (QueryValue(adapter, OID_ENCRYPTION, &value)) *status = (int)value;
}

// Returns 1 with the channel left open, or 0 with it closed. The SSID request is the one whose
// failure fails the call; the results of the other requests are ignored.
int CNdisAccess::Connect(const char* adapter, const char* ssid, int networkType, int security,
                         const char* key, const char* bssid) {
    if (!OpenAdapter(adapter)) return 0;
    SetOid(OID_LIST_SCAN, nullptr, 0);
    if (networkType == 0) SetValue(OID_INFRASTRUCTURE, 0);
    else if (networkType == 1 || networkType == 2) SetValue(OID_INFRASTRUCTURE, 1);
    else { Close(); return 0; }

    size_t keyLength = key ? strlen(key) : 0;
    if (security == 0) {
        SetValue(OID_AUTHENTICATION, 0);
        SetValue(OID_ENCRYPTION, 1);
    } else if (security == 1 || security == 2) {
        std::vector<BYTE> bytes = wlan::WepKeyBytes(security, key);
        if (bytes.empty()) { Close(); return 0; }
        SetValue(OID_AUTHENTICATION, 0);
        SetValue(OID_ENCRYPTION, 0);
        std::vector<BYTE> rec = wlan::AddKeyRecord(bytes);
        SetOid(OID_ADD_KEY, rec.data(), (int)rec.size());
    } else if (security >= 3 && security <= 6) {
        if (keyLength < 8 || keyLength > 63) { Close(); return 0; }
    } else {
        Close();
        return 0;
    }

    BYTE ssidData[36] = {};
    DWORD n = ssid ? (DWORD)strlen(ssid) : 0;
    if (n > 32) n = 32;
    memcpy(ssidData, &n, 4);
    if (n) memcpy(ssidData + 4, ssid, n);
    if (!SetOid(OID_SSID, ssidData, sizeof ssidData)) { Close(); return 0; }

    BYTE mac[6];
    // The access point address is optional: a null text, or one that is not 12 characters long,
    // leaves the choice open.
    if (wlan::BssidFromText(bssid, mac)) SetOid(OID_BSSID, mac, 6);
    return 1;
}

void CNdisAccess::Disconnect() {
    if (!IsOpen()) return;
    SetOid(OID_DISASSOCIATE, nullptr, 0);
    Close();
}
