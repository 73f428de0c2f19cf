#pragma once
#include "../framework/WinHeaders.h"
#include <iphlpapi.h>
#include <vector>

// The IP Helper adapter list, read whole (empty when it cannot be read).
class CAdapterList {
public:
    CAdapterList();
    const IP_ADAPTER_INFO* First() const {
        return m_buffer.empty() ? nullptr : reinterpret_cast<const IP_ADAPTER_INFO*>(m_buffer.data());
    }
    // The adapter whose name is key (exactly, or with case ignored).
    const IP_ADAPTER_INFO* Find(const char* key, bool ignoreCase) const;
    // Every address of every adapter that is not 0.0.0.0, host byte order.
    std::vector<DWORD> Addresses() const;

private:
    std::vector<unsigned char> m_buffer;
};
