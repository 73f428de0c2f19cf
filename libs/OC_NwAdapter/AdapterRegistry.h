#pragma once
#include <windows.h>
#include "AdapterRegistryInfo.h"
#include <cstddef>
#include <functional>
#include <string>

// Where the list of network cards lives.
#define OC_NETWORK_CARDS_KEY "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\NetworkCards"

// "[%d] %s" with the card's number and description, cut to fit (always terminated).
void FormatAdapterTitle(char* out, size_t size, int number, const char* description);

// The card's number as its subkey name gives it (decimal; 0 when not a number).
int CardNumberFromKeyName(const char* name);

// Copies a value read into raw bytes as a terminated text of at most size-1
// characters. byteCount is what the registry reported.
void TerminateRegistryText(char* out, size_t size, const BYTE* raw, DWORD byteCount);

// Reads a REG_SZ value into out (size bytes, terminated); false when the value
// is missing or of another type, out then unchanged.
bool ReadRegistryText(HKEY key, const char* value, char* out, size_t size);

// Reads network card number index of the list under root\listPath.
// 0, or the registry's error (259 after the last card).
LONG ReadNetworkCard(HKEY root, const char* listPath, DWORD index, stAdapterRegistryInfo* info);

// What one device of the walk gave: none left at the index, unreadable (skipped), or its instance id.
enum class DeviceRead { kEnd, kSkip, kRead };

// Index of the first device whose instance id equals guid exactly (case
// included), -1 when the walk ends first. read(index, id) reads one device.
int FindDeviceByInstanceId(const std::function<DeviceRead(unsigned index, std::string* id)>& read, const char* guid);
