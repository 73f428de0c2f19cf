#pragma once
#include "DottedAddress.h"
#include "StoredValue.h"
#include <cstring>

// Fills the fields that history entries and profiles share from entry n of
// an adapter; every text is cut to its field, an address that does not parse
// reads 0.
template <class Store, class Record>
void ReadStoreRecord(Store& store, const char* key, int n, Record* r) {
    auto address = [](const std::string& text) {
        DWORD value = 0;
        return ParseDottedAddress(text, &value) ? value : 0;
    };
    std::memset(r, 0, sizeof(*r));
    CopyBounded(r->szSSID, sizeof(r->szSSID), store.GetSSID(key, n));
    r->nEncryption = store.GetEncryption(key, n);
    CopyBounded(r->szNetworkKey, sizeof(r->szNetworkKey), store.GetEncryptionKey(key, n));
    r->nNetworkMode = store.GetMode(key, n);
    r->dwProjectorIP = address(store.GetProjectorIP(key, n));
    r->dwProjectorMask = address(store.GetProjectorSubnet(key, n));
    CopyBounded(r->szProjectorName, sizeof(r->szProjectorName), store.GetProjectorName(key, n));
    r->nProjectorDHCP = store.GetProjectorDHCP(key, n);
    r->dwPCIP = address(store.GetPCIP(key, n));
    r->dwPCMask = address(store.GetPCSubnet(key, n));
    CopyBounded(r->szAPMacAddress, sizeof(r->szAPMacAddress), store.GetAPMacAddress(key, n));
    CopyBounded(r->szAdapterKey, sizeof(r->szAdapterKey), key ? key : "");
    CopyBounded(r->szAuthPassword, sizeof(r->szAuthPassword), store.GetAuthPassword(key, n));
}
