/*
 * Takes one snapshot of the system's adapter list at construction; lookups and address collection
 * then walk its linked records.
 */
#include "AdapterList.h"
#include <cstring>

CAdapterList::CAdapterList() {
    ULONG size = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Starts with room for one record. On overflow GetAdaptersInfo puts the needed size into
        // size for the next round; the list may grow in between, hence the further attempts.
        m_buffer.resize(size ? size : sizeof(IP_ADAPTER_INFO));
        size = static_cast<ULONG>(m_buffer.size());
        DWORD rc = ::GetAdaptersInfo(reinterpret_cast<IP_ADAPTER_INFO*>(m_buffer.data()), &size);
        if (rc == NO_ERROR) return;
        if (rc != ERROR_BUFFER_OVERFLOW) break;
    }
    m_buffer.clear();
}

const IP_ADAPTER_INFO* CAdapterList::Find(const char* key, bool ignoreCase) const {
    for (const IP_ADAPTER_INFO* a = First(); a; a = a->Next)
        if ((ignoreCase ? _stricmp(a->AdapterName, key) : std::strcmp(a->AdapterName, key)) == 0) return a;
    return nullptr;
}

std::vector<DWORD> CAdapterList::Addresses() const {
    std::vector<DWORD> out;
    for (const IP_ADAPTER_INFO* a = First(); a; a = a->Next)
        for (const IP_ADDR_STRING* s = &a->IpAddressList; s; s = s->Next) {
            DWORD value = ::inet_addr(s->IpAddress.String);
            if (value != 0 && value != INADDR_NONE) out.push_back(ntohl(value));
        }
    return out;
}
