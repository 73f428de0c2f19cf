#pragma once
// Conversions of the Native Wi-Fi path: interface GUID, SSID, BSSID list,
// BSS list and the profile XML text.
#include <windows.h>
#include <wlanapi.h>
#include <string>
#include "APInfo.h"

struct IXMLDOMDocument2;

namespace wlan2 {

// GUID text without braces; false when it does not convert.
bool GuidFromText(const char* text, GUID* guid);

// An SSID's bytes into the 802.11 structure: false when more than 32.
bool SsidFromText(const char* text, DOT11_SSID* ssid);

// The structure's SSID bytes (at most 32), NUL-terminated.
void SsidToText(const DOT11_SSID& ssid, char text[33]);

// The 20-byte desired-BSSID list for a 12-character BSSID text (hex digits of
// either case, any other character 0); false for any other length.
bool DesiredBssidList(const char* bssid, DOT11_BSSID_LIST* list);

// A zero-filled stAPInfo array of every BSS entry, from the process heap
// (the caller releases it with HeapFree(GetProcessHeap(), 0, p)).
bool ConvertBssList(const WLAN_BSS_LIST& bss, stAPInfo** list, DWORD* count);

// Loads an XML file through MSXML 6.0 and gives its text back. The calling
// thread's COM is initialised here and released before returning.
bool LoadProfileXml(const wchar_t* path, std::wstring* xml);

// The load step of LoadProfileXml on a document the caller made: loading is
// made synchronous first, so that the text read back is the whole file.
bool LoadXmlSynchronously(IXMLDOMDocument2* doc, const wchar_t* path, std::wstring* xml);

}  // namespace wlan2
