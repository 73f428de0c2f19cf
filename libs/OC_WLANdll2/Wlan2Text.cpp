#include "Wlan2Text.h"
#include <msxml2.h>
#include <rpc.h>
#include <cstdlib>
#include <cstring>
#include "WlanText.h"

namespace wlan2 {

static const CLSID kDomDocument60 = {0x88D96A05, 0xF192, 0x11D4, {0xA6, 0x5F, 0x00, 0x40, 0x96, 0x32, 0x51, 0xE5}};
static const IID kXmlDocument2 = {0x2933BF95, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};

bool GuidFromText(const char* text, GUID* guid) {
    if (text == nullptr) return false;
    return UuidFromStringA((RPC_CSTR)text, guid) == RPC_S_OK;
}

bool SsidFromText(const char* text, DOT11_SSID* ssid) {
    if (text == nullptr) return false;
    // The SSID is bytes: they travel as they are, whatever the code page.
    size_t n = strlen(text);
    if (n > 32) return false;
    memset(ssid, 0, sizeof *ssid);
    ssid->uSSIDLength = (ULONG)n;
    memcpy(ssid->ucSSID, text, n);
    return true;
}

void SsidToText(const DOT11_SSID& ssid, char text[33]) {
    ULONG n = ssid.uSSIDLength < 32 ? ssid.uSSIDLength : 32;
    memset(text, 0, 33);
    memcpy(text, ssid.ucSSID, n);
}

bool DesiredBssidList(const char* bssid, DOT11_BSSID_LIST* list) {
    if (bssid == nullptr || strlen(bssid) != 12) return false;
    memset(list, 0, sizeof *list);
    list->Header.Type = 0x80;
    list->Header.Revision = 1;
    // 4 bytes of header, 8 of counts and 6 of address make 18, padded to 20.
    list->Header.Size = sizeof *list;
    list->uNumOfEntries = 1;
    list->uTotalNumOfEntries = 1;
    wlan::HexPairs(bssid, 6, true, list->BSSIDs[0]);
    return true;
}

bool ConvertBssList(const WLAN_BSS_LIST& bss, stAPInfo** list, DWORD* count) {
    DWORD n = bss.dwNumberOfItems;
    // An empty list still gets a block of one element, so *list is never null on success and the
    // caller frees it the same way.
    stAPInfo* aps = (stAPInfo*)::HeapAlloc(::GetProcessHeap(), HEAP_ZERO_MEMORY, (n ? n : 1) * sizeof(stAPInfo));
    if (!aps) return false;
    for (DWORD i = 0; i < n; ++i) {
        const WLAN_BSS_ENTRY& e = bss.wlanBssEntries[i];
        SsidToText(e.dot11Ssid, aps[i].SSID);
        memcpy(aps[i].BSSID, e.dot11Bssid, 6);
        aps[i].infrastructure = e.dot11BssType == dot11_BSS_type_independent ? 0 : 1;
    }
    *list = aps;
    *count = n;
    return true;
}

bool LoadXmlSynchronously(IXMLDOMDocument2* doc, const wchar_t* path, std::wstring* xml) {
    // MSXML 6.0 loads asynchronously unless told otherwise.
    if (FAILED(doc->put_async(VARIANT_FALSE))) return false;
    VARIANT file;
    VariantInit(&file);
    file.vt = VT_BSTR;
    file.bstrVal = SysAllocString(path);
    VARIANT_BOOL loaded = VARIANT_FALSE;
    BSTR text = nullptr;
    bool ok = false;
    // A file that does not parse makes load return S_FALSE, which passes SUCCEEDED, so the loaded
    // flag has to be tested as well.
    if (file.bstrVal && SUCCEEDED(doc->load(file, &loaded)) && loaded == VARIANT_TRUE &&
        SUCCEEDED(doc->get_xml(&text)) && text) {
        xml->assign(text, SysStringLen(text));
        ok = true;
    }
    SysFreeString(text);
    VariantClear(&file);
    return ok;
}

bool LoadProfileXml(const wchar_t* path, std::wstring* xml) {
    HRESULT init = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    bool ok = false;
    IXMLDOMDocument2* doc = nullptr;
    if (SUCCEEDED(CoCreateInstance(kDomDocument60, nullptr, CLSCTX_INPROC_SERVER, kXmlDocument2, (void**)&doc))) {
        ok = LoadXmlSynchronously(doc, path, xml);
        doc->Release();
    }
    // Only a successful CoInitializeEx may be balanced. It fails when the thread already uses
    // another threading model, and that setup must be left alone.
    if (SUCCEEDED(init)) CoUninitialize();
    return ok;
}

}  // namespace wlan2
