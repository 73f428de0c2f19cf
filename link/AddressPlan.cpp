/*
 * Works out addresses the PC could use in the projector's subnet and builds the netsh command
 * lines that set, extend or restore a connection's addresses. Nothing is run here; the lines go
 * back to the caller. Addresses are calculated in host byte order, so that adding 1 gives the next
 * host. Each command builder answers unusable input with an empty string, and NetshRestoreCommands
 * relies on that to end its list.
 */
#include "AddressPlan.h"
#include "../app/DottedAddress.h"
#include <algorithm>
#include <cstdio>

// Minute and second shift the starting point. With a 24-bit mask, projector host 10, minute 30 and
// second 20, s starts at host 60 and the candidates are hosts 61 to 70, less any in ownAddresses.
// The list can be shorter than ten, or empty, although the result is true.
bool PlanCandidates(DWORD projector, DWORD mask, int minute, int second, const std::vector<DWORD>& ownAddresses,
                    std::vector<DWORD>* candidates) {
    candidates->clear();
    // 64-bit values keep the sums below from wrapping at the top of the address range.
    const unsigned long long network = projector & mask;
    const unsigned long long host = static_cast<DWORD>(~mask);
    const unsigned long long broadcast = network + host;
    // With fewer than two host bits nothing lies between network and broadcast address.
    if (host < 2) return false;
    unsigned long long s = static_cast<unsigned long long>(projector) + minute + second;
    if (s <= network) s = network + 1;
    // Folds the start back below the broadcast address. With host = 3, projector host 2 and a
    // shift of 5, s goes from 7 to 4 to 1; the loop below then skips 2 as the projector and wraps
    // to 1, the only candidate.
    while (s >= broadcast) {
        s -= host;
        if (s == network) s += 1;
        if (s == broadcast) s -= 1;
    }
    // Each host address at most once: host - 1 of them.
    for (unsigned long long step = 0; step < host - 1 && candidates->size() < 10; ++step) {
        s += 1;
        if (s >= broadcast) s = network + 1;
        DWORD a = static_cast<DWORD>(s);
        if (a == projector) continue;
        if (std::find(ownAddresses.begin(), ownAddresses.end(), a) != ownAddresses.end()) continue;
        candidates->push_back(a);
    }
    return true;
}

bool AddressInProjectorSubnet(DWORD address, DWORD addressMask, DWORD projector, DWORD projectorMask) {
    DWORD network = projector & projectorMask;
    // With different masks the address must fall into the projector's network under both. If the
    // PC's mask is 16 bits and the projector's 24, an address that differs in the third byte can
    // pass the first test but fails the second.
    return (address & addressMask) == network && (addressMask == projectorMask || (address & projectorMask) == network);
}

std::vector<std::string> ParseMultiString(const char* data, size_t size) {
    std::vector<std::string> out;
    size_t i = 0;
    // An empty string or the end of the data ends the list, so a last string without terminator is
    // still taken. The bytes a, 0, b, 0, 0 give "a" and "b".
    while (i < size && data[i] != '\0') {
        size_t end = i;
        while (end < size && data[end] != '\0') ++end;
        out.emplace_back(data + i, end - i);
        i = end + 1;
    }
    return out;
}

namespace {
bool IsDotted(const std::string& text) {
    DWORD value = 0;
    return ParseDottedAddress(text, &value);
}

bool IsNumber(const std::string& text) {
    return !text.empty() && text.size() <= 10 && text.find_first_not_of("0123456789") == std::string::npos;
}

bool IsConnectionName(const std::string& name) {
    if (name.empty()) return false;
    for (unsigned char c : name)
        if (c == '"' || c < 0x20 || c == 0x7F) return false;
    return true;
}

std::string Fit(int length, const char* line) {
    // snprintf returns the full length even when it had to cut, so 255 is the longest line that
    // fits; a cut command is dropped, not returned.
    return length > 0 && length < 256 ? std::string(line) : std::string();
}
}  // namespace

std::string NetshDhcpCommand(const std::string& connection) {
    if (!IsConnectionName(connection)) return std::string();
    char line[256];
    int n = std::snprintf(line, sizeof(line), "netsh interface ip set address \"%s\" dhcp", connection.c_str());
    return Fit(n, line);
}

std::string NetshStaticCommand(const std::string& connection, const std::string& address, const std::string& mask) {
    if (!IsConnectionName(connection) || !IsDotted(address) || !IsDotted(mask)) return std::string();
    char line[256];
    int n = std::snprintf(line, sizeof(line), "netsh interface ip set address \"%s\" static %s %s", connection.c_str(),
                          address.c_str(), mask.c_str());
    return Fit(n, line);
}

std::string NetshAddAddressCommand(const std::string& connection, const std::string& address,
                                   const std::string& mask) {
    if (!IsConnectionName(connection) || !IsDotted(address) || !IsDotted(mask)) return std::string();
    char line[256];
    int n = std::snprintf(line, sizeof(line), "netsh interface ip add address \"%s\" %s %s", connection.c_str(),
                          address.c_str(), mask.c_str());
    return Fit(n, line);
}

std::string NetshAddGatewayCommand(const std::string& connection, const std::string& gateway,
                                   const std::string& metric) {
    if (!IsConnectionName(connection) || !IsDotted(gateway) || !IsNumber(metric)) return std::string();
    char line[256];
    int n = std::snprintf(line, sizeof(line), "netsh interface ip add address \"%s\" gateway=%s gwmetric=%s",
                          connection.c_str(), gateway.c_str(), metric.c_str());
    return Fit(n, line);
}

std::vector<std::string> NetshRestoreCommands(const std::string& connection, const std::vector<std::string>& addresses,
                                              const std::vector<std::string>& masks,
                                              const std::vector<std::string>& gateways,
                                              const std::vector<std::string>& metrics, int* rejected) {
    std::vector<std::string> out;
    int refused = 0;
    // A refused line ends the list: what follows it must not run without it.
    auto take = [&](const std::string& line) {
        if (refused) return;
        if (line.empty())
            ++refused;
        else
            out.push_back(line);
    };
    // The static command replaces the connection's addresses, so it has to come before the ones
    // that add. Addresses and masks pair up by index, and a surplus on either side is ignored.
    if (!addresses.empty() && !masks.empty()) take(NetshStaticCommand(connection, addresses[0], masks[0]));
    for (size_t i = 1; i < addresses.size() && i < masks.size(); ++i)
        take(NetshAddAddressCommand(connection, addresses[i], masks[i]));
    for (size_t j = 0; j < gateways.size() && j < metrics.size(); ++j)
        take(NetshAddGatewayCommand(connection, gateways[j], metrics[j]));
    // At most 1, since nothing is tried after the first refusal. The lines before it are still
    // returned, so the caller must look at this value to know that the list is incomplete.
    if (rejected) *rejected = refused;
    return out;
}
