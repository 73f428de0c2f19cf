#pragma once
#include <windows.h>
#include <string>
#include <vector>

// Temporary-address candidates in the projector's subnet, host byte order.
// The start is the projector's address plus minute and second, brought back
// inside the subnet; then up to 10 addresses after it, wrapping past the
// broadcast address to the first host. The projector's own address and the
// PC's addresses are skipped, and no address is offered twice. False (and no
// candidate) for a mask that leaves no host besides the projector (/31, /32).
bool PlanCandidates(DWORD projector, DWORD mask, int minute, int second, const std::vector<DWORD>& ownAddresses,
                    std::vector<DWORD>* candidates);

// Inside-the-subnet test for one adapter address (host byte order): the
// address's own network is the projector's network N = P AND M, and either the
// masks agree or the address also falls in N under the projector's mask.
bool AddressInProjectorSubnet(DWORD address, DWORD addressMask, DWORD projector, DWORD projectorMask);

// The strings of a registry multi-string, read within size bytes.
std::vector<std::string> ParseMultiString(const char* data, size_t size);

// Netsh command lines for an adapter's connection name. Empty when a value
// would not fit or is not what the command takes (dotted IPv4, numeric
// metric, a name without quotes or control characters, 255 characters at most).
std::string NetshDhcpCommand(const std::string& connection);
std::string NetshStaticCommand(const std::string& connection, const std::string& address, const std::string& mask);
std::string NetshAddAddressCommand(const std::string& connection, const std::string& address,
                                   const std::string& mask);
std::string NetshAddGatewayCommand(const std::string& connection, const std::string& gateway,
                                   const std::string& metric);

// The restore commands in order: static with the first address and mask,
// add-address for each further pair, then each gateway with its metric.
// A pair that is refused is left out (rejected counts them).
std::vector<std::string> NetshRestoreCommands(const std::string& connection, const std::vector<std::string>& addresses,
                                              const std::vector<std::string>& masks,
                                              const std::vector<std::string>& gateways,
                                              const std::vector<std::string>& metrics, int* rejected);
