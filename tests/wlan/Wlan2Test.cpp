// OC_WLANdll2: its conversions, and its exports over the stand-in Native Wi-Fi library.
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <msxml2.h>
#include "Wlan2Text.h"
#include "WlanStandIn.h"

namespace {
const char* kGuid = "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0";
// The same GUID with braces, the form that the conversions and exports here must refuse.
const char* kBraced = "{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}";

// Builds a path without creating the file; the caller writes and deletes it. The process id keeps
// parallel runs apart, and the name keeps the tests of one run apart.
std::string TempFile(const char* name) {
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    return std::string(dir) + name + std::to_string(GetCurrentProcessId()) + ".xml";
}

const char* kProfile =
    "<?xml version=\"1.0\"?>\r\n"
    "<WLANProfile xmlns=\"http://www.microsoft.com/networking/WLAN/profile/v1\">\r\n"
    "\t<name>Orbicast</name>\r\n"
    "\t<SSIDConfig><SSID><name>proj-01</name></SSID></SSIDConfig>\r\n"
    "\t<connectionType>ESS</connectionType>\r\n"
    "</WLANProfile>\r\n";

void WriteFile(const std::string& path, const char* text) {
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next line opens it. Binary mode keeps the \r\n as written, and an existing file is replaced.
    std::ofstream(path, std::ios::binary) << text;
}
}  // namespace

TEST(Wlan2Text, GuidTextConvertsOnlyWithoutBraces) {
    GUID g = {};
    ASSERT_TRUE(wlan2::GuidFromText(kGuid, &g));
    // The first group and the last byte are checked, one at either end of the text.
    EXPECT_EQ(g.Data1, 0x0F1E2D3Cu);
    EXPECT_EQ(g.Data4[7], 0xF0);
    EXPECT_FALSE(wlan2::GuidFromText(kBraced, &g));
    EXPECT_FALSE(wlan2::GuidFromText("not a guid", &g));
    EXPECT_FALSE(wlan2::GuidFromText(nullptr, &g));
}

TEST(Wlan2Text, SsidsUpTo32BytesConvertBothWays) {
    DOT11_SSID ssid;
    // 32 bytes is the longest SSID that 802.11 allows and the size of ucSSID. One more is refused,
    // while the empty name is valid with length 0.
    std::string s32(32, 'x');
    ASSERT_TRUE(wlan2::SsidFromText(s32.c_str(), &ssid));
    EXPECT_EQ(ssid.uSSIDLength, 32u);
    EXPECT_FALSE(wlan2::SsidFromText(std::string(33, 'x').c_str(), &ssid));
    ASSERT_TRUE(wlan2::SsidFromText("", &ssid));
    EXPECT_EQ(ssid.uSSIDLength, 0u);

    // Every byte is filled first, so reading past the name's field or forgetting the terminator
    // would show. The text buffer has 33 bytes: 32 for the name and one for the terminator.
    memset(&ssid, 'y', sizeof ssid);
    ssid.uSSIDLength = 200;   // a length beyond the field takes 32 bytes
    char text[33];
    wlan2::SsidToText(ssid, text);
    EXPECT_EQ(std::string(text), std::string(32, 'y'));
    // The bytes after "proj" are still 'y', so the match proves that the length ends the name and
    // not a zero byte in the field.
    ssid.uSSIDLength = 4;
    memcpy(ssid.ucSSID, "proj", 4);
    wlan2::SsidToText(ssid, text);
    EXPECT_STREQ(text, "proj");
}

TEST(Wlan2Text, SsidsTravelAsTheirBytesWhateverTheCodePage) {
    // Names in code pages 932 and 936 and in UTF-8.
    for (const char* name : {"\x93\xfa\x96\x7b\x8e\xba", "\xd6\xd0\xce\xc4\xb2\xe2", "\xe4\xb8\xad\xe6\x96\x87", "\x80\xff"}) {
        DOT11_SSID ssid;
        ASSERT_TRUE(wlan2::SsidFromText(name, &ssid)) << name;
        // The length is asserted first because the comparison below relies on it. The last name is
        // not valid UTF-8, so a conversion through that encoding would alter it.
        ASSERT_EQ(strlen(name), ssid.uSSIDLength);
        EXPECT_EQ(0, memcmp(name, ssid.ucSSID, ssid.uSSIDLength)) << name;
        char text[33];
        wlan2::SsidToText(ssid, text);
        EXPECT_STREQ(name, text);
    }
}

TEST(Wlan2Text, DesiredBssidListTakesTwelveCharactersOfEitherCase) {
    DOT11_BSSID_LIST list;
    ASSERT_TRUE(wlan2::DesiredBssidList("00a0B1c2D3eZ", &list));
    // The parts add up to 18 bytes: a header of 4, two counts of 4 each and one address of 6.
    // Alignment pads that to 20, and the header's Size must state the same number.
    EXPECT_EQ(sizeof list, 20u);
    EXPECT_EQ(list.Header.Type, 0x80);
    EXPECT_EQ(list.Header.Revision, 1);
    EXPECT_EQ(list.Header.Size, 20);
    EXPECT_EQ(list.uNumOfEntries, 1u);
    EXPECT_EQ(list.uTotalNumOfEntries, 1u);
    // Two characters make one byte, so "eZ" becomes E0. Bad digits do not fail the conversion;
    // only the length does, as the 11 and 13 characters below show.
    EXPECT_EQ(0, memcmp(list.BSSIDs[0], "\x00\xA0\xB1\xC2\xD3\xE0", 6));   // 'Z' counts as 0
    EXPECT_FALSE(wlan2::DesiredBssidList("00A0B1C2D3E", &list));
    EXPECT_FALSE(wlan2::DesiredBssidList("00A0B1C2D3E4F", &list));
}

TEST(Wlan2Text, ProfileXmlComesBackFromMsxml) {
    std::string path = TempFile("profile");
    WriteFile(path, kProfile);
    // Copies character by character, which keeps the path intact as long as it is plain ASCII.
    std::wstring wide(path.begin(), path.end()), xml;
    ASSERT_TRUE(wlan2::LoadProfileXml(wide.c_str(), &xml));
    // MSXML writes the document out in its own form, so the test looks for pieces instead of
    // comparing with the file's text.
    EXPECT_NE(xml.find(L"<name>Orbicast</name>"), std::wstring::npos);
    EXPECT_NE(xml.find(L"<name>proj-01</name>"), std::wstring::npos);
    EXPECT_NE(xml.find(L"<connectionType>ESS</connectionType>"), std::wstring::npos);
    EXPECT_NE(xml.find(L"http://www.microsoft.com/networking/WLAN/profile/v1"), std::wstring::npos);

    // The name tag is not closed, so the file exists but does not parse. The last check covers the
    // file that is gone.
    WriteFile(path, "<WLANProfile><name>broken</WLANProfile>");
    EXPECT_FALSE(wlan2::LoadProfileXml(wide.c_str(), &xml));
    DeleteFileA(path.c_str());
    EXPECT_FALSE(wlan2::LoadProfileXml(wide.c_str(), &xml));
}

TEST(Wlan2Text, TheProfileDocumentIsLoadedSynchronously) {
    std::string path = TempFile("profile_sync");
    WriteFile(path, kProfile);
    std::wstring wide(path.begin(), path.end()), xml;
    // Fails if the thread already uses another COM model. That does not stop the test, but
    // CoUninitialize may be called only if this call succeeded.
    HRESULT init = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    const CLSID domDocument60 = {0x88D96A05, 0xF192, 0x11D4, {0xA6, 0x5F, 0x00, 0x40, 0x96, 0x32, 0x51, 0xE5}};
    const IID xmlDocument2 = {0x2933BF95, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
    IXMLDOMDocument2* doc = nullptr;
    ASSERT_TRUE(SUCCEEDED(CoCreateInstance(domDocument60, nullptr, CLSCTX_INPROC_SERVER, xmlDocument2,
                                           (void**)&doc)));
    VARIANT_BOOL async = VARIANT_FALSE;
    doc->get_async(&async);
    // Confirms the starting state; otherwise the VARIANT_FALSE below would not prove that the
    // function changed it. With asynchronous loading, load can return before the document has been
    // read.
    EXPECT_EQ(VARIANT_TRUE, async) << "a new document loads asynchronously";
    EXPECT_TRUE(wlan2::LoadXmlSynchronously(doc, wide.c_str(), &xml));
    doc->get_async(&async);
    EXPECT_EQ(VARIANT_FALSE, async);
    EXPECT_NE(xml.find(L"<name>proj-01</name>"), std::wstring::npos);
    // The document must be released before COM is shut down for the thread.
    doc->Release();
    if (SUCCEEDED(init)) CoUninitialize();
    DeleteFileA(path.c_str());
}

namespace {

// These types have to match the exports exactly, as GetProcAddress checks neither arguments nor
// calling convention. In a 32-bit build a wrong WINAPI would upset the stack.
typedef int(WINAPI* ConnectFn)(const char*, const char*, int, const char*, const char*);
typedef int(WINAPI* DiscoverFn)(const char*, const char*, int, int);
typedef int(WINAPI* GuidFn)(const char*);
typedef int(WINAPI* GuidNameFn)(const char*, const char*);
typedef void(WINAPI* ProbeFn)(const char*);
typedef void(WINAPI* ProbeNameFn)(const char*, const char*);
typedef void(WINAPI* RadioFn)(const char*, int);
typedef void(WINAPI* EnumFn)();
typedef int(WINAPI* BssListFn)(const char*, stAPInfo**, DWORD*);
typedef int(WINAPI* GetSSIDFn)(const char*, char*, int*, int*, int*, int*, int*);

class Wlan2Dll : public ::testing::Test {
protected:
    void SetUp() override {
        h = LoadLibraryA("OC_WLANdll2.dll");
        ASSERT_NE(h, nullptr);
        // Loading the DLL must already have brought in wlanapi.dll, since GetModuleHandleA finds
        // loaded modules only. The system's own library has no StandIn_State, so picking that one
        // up ends the test here.
        auto state = (StandInStateFn)GetProcAddress(GetModuleHandleA("wlanapi.dll"), "StandIn_State");
        ASSERT_NE(state, nullptr) << "the stand-in wlanapi.dll was not loaded";
        s = state();
        s->log[0] = '\0';
        s->result = s->queryResult = ERROR_SUCCESS;
        s->bssCount = 0;
        s->phys = 0;
        // Higher than any phy index used here, so by default no radio request is refused.
        s->refuseRadioAt = 0xFFFFFFFF;
        s->radioStateSize = sizeof(WLAN_RADIO_STATE);
        s->profileXml[0] = L'\0';
    }
    void TearDown() override {
        // TearDown also runs after a failed SetUp, when s or h may still be null. The counts are
        // read before FreeLibrary because s points into a module that the DLL keeps loaded.
        if (s) {   // every export closes its handle and frees every answer
            EXPECT_EQ(s->openHandles, 0);
            EXPECT_EQ(s->outstanding, 0);
        }
        if (h) FreeLibrary(h);
    }
    // A misspelled name gives a null pointer, and a wrong F is not noticed by the compiler, so
    // name and type must be kept in step by hand.
    template <class F> F Get(const char* name) { return (F)GetProcAddress(h, name); }
    std::string Log() const { return s->log; }
    // Finds a piece anywhere in the log. It says nothing about the order of calls, and an absence
    // check needs the log emptied beforehand.
    bool Logged(const char* text) const { return Log().find(text) != std::string::npos; }

    HMODULE h = nullptr;
    WlanStandInState* s = nullptr;
};

}  // namespace

TEST_F(Wlan2Dll, ConnectRequestsTheProfileWithABssidListOfTwelveCharacters) {
    auto connect = Get<ConnectFn>("OC_WLAN_Connect");
    EXPECT_EQ(connect(kGuid, "proj-01", 1, "Orbicast", "00a0b1c2d3e4"), 1);
    EXPECT_TRUE(Logged("WlanOpenHandle version=1")) << Log();
    // 128 is the decimal form of the 0x80 checked in the conversion test.
    EXPECT_TRUE(Logged("BssidList type=128 rev=1 size=20 entries=1 total=1")) << Log();
    EXPECT_TRUE(Logged("WlanConnect guid=0F1E2D3C mode=0 profile=Orbicast ssid=proj-01 len=7 type=1 flags=0 "
                       "bssid=00A0B1C2D3E4")) << Log();

    // Emptied so that the BssidList line of the first connect cannot spoil the absence check
    // below.
    s->log[0] = '\0';
    // The BSSIDs of 11 and 13 characters do not fail the call: it connects without a list. Type 0
    // becomes BSS type 2 with the join-only flag, while type 2 is sent as infrastructure, just
    // like type 1.
    EXPECT_EQ(connect(kGuid, "adhoc", 0, "Orbicast", "00A0B1C2D3E"), 1);
    EXPECT_EQ(connect(kGuid, "adhoc", 2, "Orbicast", "00A0B1C2D3E45"), 1);
    EXPECT_FALSE(Logged("BssidList")) << Log();
    EXPECT_TRUE(Logged("ssid=adhoc len=5 type=2 flags=2 bssid=none")) << Log();   // ad hoc join only
    EXPECT_TRUE(Logged("ssid=adhoc len=5 type=1 flags=0 bssid=none")) << Log();

    // Whatever error the library returns, the export reports it as 0.
    s->result = ERROR_INVALID_PARAMETER;
    EXPECT_EQ(connect(kGuid, "proj-01", 1, "Orbicast", ""), 0);
}

TEST_F(Wlan2Dll, BadInputsRequestNothing) {
    auto connect = Get<ConnectFn>("OC_WLAN_Connect");
    auto discover = Get<DiscoverFn>("OC_WLAN_Discover");
    // The type may be 0 to 2 and the name at most 32 bytes. For discover the last argument must be
    // 0 or 1.
    EXPECT_EQ(connect(kGuid, "proj", 3, "Orbicast", ""), 0);
    EXPECT_EQ(connect(kGuid, std::string(33, 's').c_str(), 1, "Orbicast", ""), 0);
    EXPECT_EQ(discover(kGuid, "proj", 1, 2), 0);
    EXPECT_EQ(discover(kGuid, "proj", 3, 1), 0);
    // a GUID text with braces: every export fails or does nothing
    stAPInfo* list = (stAPInfo*)this;
    DWORD count = 5;
    char ssid[33] = {};
    int length = 0, a = 9, b = 9, c = 9, d = 9;
    EXPECT_EQ(connect(kBraced, "proj", 1, "Orbicast", ""), 0);
    EXPECT_EQ(discover(kBraced, "proj", 1, 1), 0);
    EXPECT_EQ(Get<GuidNameFn>("OC_WLAN_DeleteProfile")(kBraced, "Orbicast"), 0);
    // The export's name has a single n, and the lookup needs exactly that spelling.
    EXPECT_EQ(Get<GuidFn>("OC_WLAN_Disconect")(kBraced), 0);
    EXPECT_EQ(Get<BssListFn>("OC_WLAN_GetBssList")(kBraced, &list, &count), 0);
    EXPECT_EQ(Get<GetSSIDFn>("OC_WLAN_GetSSID")(kBraced, ssid, &length, &a, &b, &c, &d), 0);
    EXPECT_EQ(Get<GuidNameFn>("OC_WLAN_SaveTemporaryProfile")(kBraced, "Orbicast"), 0);
    EXPECT_EQ(Get<GuidFn>("OC_WLAN_Scan")(kBraced), 0);
    EXPECT_EQ(Get<GuidNameFn>("OC_WLAN_SetProfile")(kBraced, "C:\\nothing.xml"), 0);
    // These exports return nothing, so only the log can show that they made no request.
    for (const char* probe : {"OC_WLAN_GetDriverStatistics", "OC_WLAN_GetInterfaceCapability",
                              "OC_WLAN_GetProfileList", "OC_WLAN_GetVisibleNetworkList", "OC_WLAN_QueryInterface"})
        Get<ProbeFn>(probe)(kBraced);
    Get<ProbeNameFn>("OC_WLAN_GetProfile")(kBraced, "Orbicast");
    Get<RadioFn>("OC_WLAN_SetRadioState")(kBraced, 1);
    EXPECT_EQ(list, (stAPInfo*)this);
    EXPECT_EQ(count, 5u);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(a, 9);
    EXPECT_EQ(Log().find("WlanConnect"), std::string::npos) << Log();
    // Opening and closing a handle would still be allowed; what must not appear is a call made for
    // an interface.
    EXPECT_EQ(Log().find(" guid="), std::string::npos) << Log();
}

TEST_F(Wlan2Dll, DiscoverUsesTheDiscoveryModes) {
    auto discover = Get<DiscoverFn>("OC_WLAN_Discover");
    // The last argument picks the mode: 1 gives mode 2, secure discovery, and 0 gives mode 3,
    // unsecured discovery. No profile takes part in either.
    EXPECT_EQ(discover(kGuid, "proj", 0, 1), 1);
    EXPECT_EQ(discover(kGuid, "proj", 1, 0), 1);
    EXPECT_TRUE(Logged("mode=2 profile=(none) ssid=proj len=4 type=2 flags=0 bssid=none")) << Log();
    EXPECT_TRUE(Logged("mode=3 profile=(none) ssid=proj len=4 type=1 flags=0 bssid=none")) << Log();
}

TEST_F(Wlan2Dll, SimpleRequestsPassTheirNames) {
    EXPECT_EQ(Get<GuidNameFn>("OC_WLAN_DeleteProfile")(kGuid, "Orbicast"), 1);
    EXPECT_EQ(Get<GuidFn>("OC_WLAN_Disconect")(kGuid), 1);
    EXPECT_EQ(Get<GuidNameFn>("OC_WLAN_SaveTemporaryProfile")(kGuid, "Orbicast"), 1);
    EXPECT_EQ(Get<GuidFn>("OC_WLAN_Scan")(kGuid), 1);
    EXPECT_TRUE(Logged("WlanDeleteProfile guid=0F1E2D3C name=Orbicast")) << Log();
    EXPECT_TRUE(Logged("WlanDisconnect guid=0F1E2D3C")) << Log();
    EXPECT_TRUE(Logged("WlanSaveTemporaryProfile guid=0F1E2D3C name=Orbicast security=none flags=0 overwrite=1"));
    EXPECT_TRUE(Logged("WlanScan guid=0F1E2D3C ssid=none ie=none")) << Log();
    // From here on the library fails, and the exports must turn that into 0 instead of ignoring
    // it.
    s->result = ERROR_NOT_FOUND;
    EXPECT_EQ(Get<GuidNameFn>("OC_WLAN_DeleteProfile")(kGuid, "Orbicast"), 0);
    EXPECT_EQ(Get<GuidFn>("OC_WLAN_Disconect")(kGuid), 0);
    EXPECT_EQ(Get<GuidFn>("OC_WLAN_Scan")(kGuid), 0);
}

TEST_F(Wlan2Dll, SetProfileStoresTheDocumentText) {
    std::string path = TempFile("setprofile");
    WriteFile(path, kProfile);
    EXPECT_EQ(Get<GuidNameFn>("OC_WLAN_SetProfile")(kGuid, path.c_str()), 1);
    EXPECT_TRUE(Logged("WlanSetProfile guid=0F1E2D3C flags=0 security=none overwrite=1")) << Log();
    std::wstring wide(path.begin(), path.end()), xml;
    ASSERT_TRUE(wlan2::LoadProfileXml(wide.c_str(), &xml));
    EXPECT_EQ(std::wstring(s->profileXml), xml);   // the document's own text, as MSXML gives it
    EXPECT_NE(xml.find(L"<name>proj-01</name>"), std::wstring::npos);
    s->result = ERROR_BAD_PROFILE;
    EXPECT_EQ(Get<GuidNameFn>("OC_WLAN_SetProfile")(kGuid, path.c_str()), 0);
    DeleteFileA(path.c_str());
    // The library would now succeed, so the 0 below can come only from the missing file, and the
    // empty log shows that the failure came before the request.
    s->result = ERROR_SUCCESS;
    s->log[0] = '\0';
    EXPECT_EQ(Get<GuidNameFn>("OC_WLAN_SetProfile")(kGuid, path.c_str()), 0);   // no file
    EXPECT_FALSE(Logged("WlanSetProfile")) << Log();
}

TEST_F(Wlan2Dll, BssListBecomesAccessPointRecords) {
    s->bssCount = 2;
    memset(s->bss, 0, sizeof s->bss);
    // A name that fills its field has no terminator in the source, so the record must add one;
    // reading it as a string below depends on that.
    s->bss[0].dot11Ssid.uSSIDLength = 32;
    memset(s->bss[0].dot11Ssid.ucSSID, 'q', 32);
    memcpy(s->bss[0].dot11Bssid, "\x01\x02\x03\x04\x05\x06", 6);
    s->bss[0].dot11BssType = dot11_BSS_type_infrastructure;
    s->bss[1].dot11Ssid.uSSIDLength = 5;
    memcpy(s->bss[1].dot11Ssid.ucSSID, "adhoc", 5);
    s->bss[1].dot11BssType = dot11_BSS_type_independent;
    stAPInfo* list = nullptr;
    DWORD count = 0;
    ASSERT_EQ(Get<BssListFn>("OC_WLAN_GetBssList")(kGuid, &list, &count), 1);
    EXPECT_TRUE(Logged("WlanGetNetworkBssList guid=0F1E2D3C ssid=none type=3")) << Log();
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(std::string(list[0].SSID), std::string(32, 'q'));
    EXPECT_EQ(0, memcmp(list[0].BSSID, "\x01\x02\x03\x04\x05\x06", 6));
    EXPECT_EQ(list[0].infrastructure, 1);
    EXPECT_STREQ(list[1].SSID, "adhoc");
    EXPECT_EQ(list[1].infrastructure, 0);
    EXPECT_EQ(0, memcmp(list[1].reserved1, "\0\0\0\0\0\0", 6));
    // The caller owns the block and must free it on the process heap, so the DLL cannot switch to
    // another allocator without breaking its callers.
    EXPECT_TRUE(::HeapFree(::GetProcessHeap(), 0, list));  // the process-heap contract

    s->bssCount = 0;
    list = nullptr;
    count = 9;
    // No networks is still a success: count becomes 0 and the list is a real block that has to be
    // freed as well.
    ASSERT_EQ(Get<BssListFn>("OC_WLAN_GetBssList")(kGuid, &list, &count), 1);
    EXPECT_EQ(count, 0u);
    EXPECT_NE(list, nullptr);
    EXPECT_TRUE(::HeapFree(::GetProcessHeap(), 0, list));  // the process-heap contract

    s->result = ERROR_INVALID_STATE;
    // On failure neither output may change, so the caller gets nothing to free.
    list = (stAPInfo*)this;
    count = 9;
    EXPECT_EQ(Get<BssListFn>("OC_WLAN_GetBssList")(kGuid, &list, &count), 0);
    EXPECT_EQ(list, (stAPInfo*)this);
    EXPECT_EQ(count, 9u);
}

TEST_F(Wlan2Dll, GetSSIDReadsTheCurrentConnection) {
    WLAN_CONNECTION_ATTRIBUTES& c = s->current;
    memset(&c, 0, sizeof c);
    c.wlanAssociationAttributes.dot11Ssid.uSSIDLength = 32;
    memset(c.wlanAssociationAttributes.dot11Ssid.ucSSID, 'z', 32);
    c.wlanAssociationAttributes.dot11BssType = dot11_BSS_type_infrastructure;
    c.wlanSecurityAttributes.bSecurityEnabled = TRUE;
    c.wlanSecurityAttributes.dot11AuthAlgorithm = DOT11_AUTH_ALGO_RSNA_PSK;
    c.wlanSecurityAttributes.dot11CipherAlgorithm = DOT11_CIPHER_ALGO_CCMP;
    char ssid[40];
    // The marks reveal how far the export writes. A name of 32 bytes must leave byte 32 alone, so
    // a caller has to go by length and not look for a terminator.
    memset(ssid, '#', sizeof ssid);
    int length = 0, infra = 9, secure = 9, auth = 9, cipher = 9;
    auto get = Get<GetSSIDFn>("OC_WLAN_GetSSID");
    ASSERT_EQ(get(kGuid, ssid, &length, &infra, &secure, &auth, &cipher), 1);
    EXPECT_EQ(length, 32);
    EXPECT_EQ(std::string(ssid, 32), std::string(32, 'z'));
    EXPECT_EQ(ssid[32], '#');   // no terminator written
    EXPECT_EQ(infra, 1);
    EXPECT_EQ(secure, 1);
    EXPECT_EQ(auth, (int)DOT11_AUTH_ALGO_RSNA_PSK);
    EXPECT_EQ(cipher, (int)DOT11_CIPHER_ALGO_CCMP);

    // The BSS type maps to 1 for infrastructure, 0 for independent and -1 for anything undecided.
    c.wlanAssociationAttributes.dot11BssType = dot11_BSS_type_independent;
    get(kGuid, ssid, &length, &infra, &secure, &auth, &cipher);
    EXPECT_EQ(infra, 0);
    c.wlanAssociationAttributes.dot11BssType = dot11_BSS_type_any;
    get(kGuid, ssid, &length, &infra, &secure, &auth, &cipher);
    EXPECT_EQ(infra, -1);

    s->queryResult = ERROR_INVALID_STATE;
    length = 0;
    EXPECT_EQ(get(kGuid, ssid, &length, &infra, &secure, &auth, &cipher), 0);
    EXPECT_EQ(length, 0);
}

TEST_F(Wlan2Dll, RadioStateIsSetPerPhyUntilARefusal) {
    // Three phys have the indexes 0 to 2, so a line for phy=2 shows that the loop reached the last
    // one. Argument 0 is sent as soft=2, off, and argument 1 as soft=1, on.
    s->phys = 3;
    Get<RadioFn>("OC_WLAN_SetRadioState")(kGuid, 0);
    EXPECT_TRUE(Logged("phy=2 soft=2")) << Log();   // off
    s->log[0] = '\0';
    // The request for phy 1 is made and refused. It is therefore logged, but phy 2 is no longer
    // tried.
    s->refuseRadioAt = 1;
    Get<RadioFn>("OC_WLAN_SetRadioState")(kGuid, 1);
    EXPECT_TRUE(Logged("phy=0 soft=1")) << Log();
    EXPECT_TRUE(Logged("phy=1 soft=1")) << Log();
    EXPECT_FALSE(Logged("phy=2")) << Log();
    s->log[0] = '\0';
    // Values other than 0 and 1 are ignored without any request.
    Get<RadioFn>("OC_WLAN_SetRadioState")(kGuid, 2);
    EXPECT_FALSE(Logged("WlanSetInterface")) << Log();
}

TEST_F(Wlan2Dll, ProbesQueryAndReleaseTheirAnswers) {
    Get<ProbeFn>("OC_WLAN_QueryInterface")(kGuid);
    // The line end belongs to the search text; without it, opcode=4 would also match a longer
    // number that starts with 4.
    EXPECT_TRUE(Logged("opcode=4\n")) << Log();   // radio state
    EXPECT_TRUE(Logged("opcode=6\n")) << Log();    // interface state, then the current connection
    EXPECT_TRUE(Logged("opcode=7\n")) << Log();
    s->log[0] = '\0';
    // Four bytes hold just the phy count and none of the states. The short answer must still be
    // freed, which TearDown checks.
    s->radioStateSize = 4;   // a short radio-state answer ends the probe
    Get<ProbeFn>("OC_WLAN_QueryInterface")(kGuid);
    EXPECT_FALSE(Logged("opcode=6\n")) << Log();

    // These calls have no result to compare, so the log below and the counters in TearDown are the
    // evidence. The driver statistics call is missing from the list, which leaves the counters for
    // it.
    Get<ProbeFn>("OC_WLAN_GetDriverStatistics")(kGuid);
    Get<ProbeFn>("OC_WLAN_GetInterfaceCapability")(kGuid);
    Get<ProbeNameFn>("OC_WLAN_GetProfile")(kGuid, "Orbicast");
    Get<ProbeFn>("OC_WLAN_GetProfileList")(kGuid);
    Get<ProbeFn>("OC_WLAN_GetVisibleNetworkList")(kGuid);
    Get<EnumFn>("OC_WLAN_EnumInterface")();
    for (const char* call : {"WlanGetInterfaceCapability", "WlanGetProfile guid=0F1E2D3C name=Orbicast",
                             "WlanGetProfileList", "WlanGetAvailableNetworkList", "WlanEnumInterfaces"})
        EXPECT_TRUE(Logged(call)) << call;
}
