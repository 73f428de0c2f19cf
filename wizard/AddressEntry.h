#pragma once
// The wizard pages' address controls and the rules their inputs must meet.
// Values in host byte order, the first octet the most significant byte.
#include "../framework/WinHeaders.h"
#include <string>

// Makes the address control class known (before a page with one is created).
void RegisterAddressControl();
// Whether all four fields of the control hold a number.
bool AddressFilled(HWND control);
DWORD AddressValue(HWND control);
void SetAddressValue(HWND control, DWORD value);
// Between these values and the network byte order of records and members.
DWORD HostOrder(DWORD networkOrder);
DWORD NetworkOrder(DWORD hostOrder);
// "%d.%d.%d.%d", first octet first.
std::string AddressText(DWORD value);

// A subnet mask: ones from the top, then zeros, and not zero.
bool IsUsableMask(DWORD mask);
// An address a single host can have: not 0.x.x.x, loopback, multicast,
// reserved or broadcast.
bool IsUnicastHostAddress(DWORD address);
// A unicast host address that is neither the network nor the broadcast
// address of its subnet under the mask.
bool IsHostAddressUnder(DWORD address, DWORD mask);
// Page 507's check of the PC address to add (A, M) against the projector
// (P, PM): 12 the projector's own address, 3 accepted, 11 not on the
// projector's subnet; 0 when A or M is refused (a mask that is not usable, an
// address that is not a unicast host address or is the network or broadcast
// address under M).
int CheckPCAddress(DWORD projector, DWORD projectorMask, DWORD address, DWORD mask);
