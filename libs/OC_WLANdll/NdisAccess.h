/*
 * The base class owns the device handle and turns OID queries and settings into control calls,
 * while the derived class builds the wireless operations on top. Device access goes through three
 * virtual methods, so the logic above them can run without the driver. At most one adapter is open
 * at a time, and INVALID_HANDLE_VALUE marks the closed state.
 */
#pragma once
// Channel to the wireless protocol driver and the 802.11 operations over it.
#include <vector>
#include "framework/CmdTarget.h"
#include "APInfo.h"

enum : DWORD {
    IOCTL_NDISPROT_OPEN_DEVICE = 0x0012C800,
    IOCTL_NDISPROT_QUERY_OID   = 0x0012C804,
    IOCTL_NDISPROT_BIND_WAIT   = 0x0012C810,
    IOCTL_NDISPROT_SET_OID     = 0x0012C814,
};

enum : DWORD {
    OID_BSSID          = 0x0D010101,
    OID_SSID           = 0x0D010102,
    OID_INFRASTRUCTURE = 0x0D010108,
    OID_DISASSOCIATE   = 0x0D010115,
    OID_AUTHENTICATION = 0x0D010118,
    OID_LIST_SCAN      = 0x0D01011A,
    OID_ENCRYPTION     = 0x0D01011B,
    OID_ADD_KEY        = 0x0D01011D,
    OID_BSSID_LIST     = 0x0D010217,
};

class CSLibNDIS_802_11 : public CCmdTarget {
public:
    ~CSLibNDIS_802_11() override;
    BOOL Open(const char* deviceName);
    void Close();
    BOOL IsOpen() const { return m_hDevice != INVALID_HANDLE_VALUE; }
    // Data part of the answer copied back into data.
    BOOL QueryOid(DWORD oid, void* data, int length);
    // A null data with length 0 sends a bare command, as the scan and disassociate requests do.
    BOOL SetOid(DWORD oid, const void* data, int length);

protected:
    // The device itself; tests put a scripted driver here.
    virtual HANDLE OpenDevice();
    // Returns FALSE on failure; the number of bytes the driver returned is not reported.
    virtual BOOL Control(HANDLE h, DWORD code, void* in, DWORD inSize, void* out, DWORD outSize);
    virtual void CloseDevice(HANDLE h);

    HANDLE m_hDevice = INVALID_HANDLE_VALUE;
    std::vector<void*> m_Networks;
};

class CNdisAccess : public CSLibNDIS_802_11 {
public:
    ~CNdisAccess() override;
    void GetAPList(const char* adapter, stAPInfo** list, int* count);
    void GetSSID(const char* adapter, char* ssid, int* length);
    void GetInfrastructureMode(const char* adapter, int* mode);
    void GetAuthenticationMode(const char* adapter, int* mode);
    void GetEncryptionStatus(const char* adapter, int* status);
    int  Connect(const char* adapter, const char* ssid, int networkType, int security,
                 const char* key, const char* bssid);
    void Disconnect();

private:
    BOOL OpenAdapter(const char* adapter);
    // Opens, reads one DWORD and closes; on failure the caller's result keeps its old value.
    BOOL QueryValue(const char* adapter, DWORD oid, DWORD* out);
    BOOL SetValue(DWORD oid, DWORD value) { return SetOid(oid, &value, 4); }
};
