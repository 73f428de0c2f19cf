/*
 * Checks the texts used for joining a wireless network: the profile XML, the WEP key form for the
 * older library, and the helper's network block and command line. Most tests run a table of inputs
 * against expected results, and the full profile is compared byte by byte, tabs and line ends
 * included. ProfileXml refuses input by returning an empty string, while IsBracedGuid and
 * FitsNetworkBlock answer whether a text may go into the command line or the block. The last test
 * works on real temp files and their access lists.
 */
#include "TestSupport.h"
#include "link/PrivateTempFile.h"
#include "link/WirelessText.h"
#include <gtest/gtest.h>
#include <aclapi.h>
#include <sddl.h>

using namespace wireless;

TEST(WirelessText, AdHocWpa2AesProfileIsExactWithTheSsidAndKeyEscaped) {
    // The profile's own name is fixed, and the network's name appears only inside SSIDConfig. The
    // first argument 0 gives IBSS; the tests further down pass 1 and get ESS.
    const char* expected =
        "<?xml version=\"1.0\"?>\r\n"
        "<WLANProfile xmlns=\"http://www.microsoft.com/networking/WLAN/profile/v1\">\r\n"
        "\t<name>Orbicast</name>\r\n"
        "\t<SSIDConfig>\r\n"
        "\t\t<SSID>\r\n"
        "\t\t\t<name>A&amp;B &lt;room&gt;</name>\r\n"
        "\t\t</SSID>\r\n"
        "\t</SSIDConfig>\r\n"
        "\t<connectionType>IBSS</connectionType>\r\n"
        "\t<MSM>\r\n"
        "\t\t<security>\r\n"
        "\t\t\t<authEncryption>\r\n"
        "\t\t\t\t<authentication>WPA2PSK</authentication>\r\n"
        "\t\t\t\t<encryption>AES</encryption>\r\n"
        "\t\t\t\t<useOneX>false</useOneX>\r\n"
        "\t\t\t</authEncryption>\r\n"
        "\t\t\t<sharedKey>\r\n"
        "\t\t\t\t<keyType>passPhrase</keyType>\r\n"
        "\t\t\t\t<protected>false</protected>\r\n"
        "\t\t\t\t<keyMaterial>pa&quot;ss&apos;&lt;/keyMaterial&gt;</keyMaterial>\r\n"
        "\t\t\t</sharedKey>\r\n"
        "\t\t\t<keyIndex>0</keyIndex>\r\n"
        "\t\t</security>\r\n"
        "\t</MSM>\r\n"
        "</WLANProfile>\r\n";
    // Name and key together hold all five characters that XML escapes. The key even contains its
    // own closing tag, which would end keyMaterial early if it went in unescaped.
    EXPECT_EQ(expected, ProfileXml(0, 5, "A&B <room>", "pa\"ss'</keyMaterial>"));
}

namespace {
// The profile's lines from <SSID> to </SSID>, and its key.
std::string SsidLines(const std::string& xml) {
    // The opening line is 10 characters long: two tabs, six for the tag, two for the line end. The
    // result keeps the inner lines with their line ends, and is empty if either tag is missing.
    size_t a = xml.find("\t\t<SSID>\r\n"), b = xml.find("\t\t</SSID>");
    return a == std::string::npos || b == std::string::npos ? "" : xml.substr(a + 10, b - a - 10);
}
std::string KeyMaterial(const std::string& xml) {
    // The opening tag has 13 characters. The text between the tags comes back still escaped.
    size_t a = xml.find("<keyMaterial>"), b = xml.find("</keyMaterial>");
    return a == std::string::npos || b == std::string::npos ? "" : xml.substr(a + 13, b - a - 13);
}
}  // namespace

TEST(WirelessText, ANonAsciiNetworkIsNamedByItsBytesAndItsTextsAreUtf8) {
    // The hex form carries the original bytes, while the name is converted to UTF-8 and then
    // escaped. In the 936 case the final '&' is therefore 26 in the hex line but &amp; in the
    // name. Plain ASCII names get no hex line unless they contain a line break.
    struct Case {
        unsigned codePage;
        const char* ssid;
        const char* key;
        const char* ssidLines;
        const char* keyText;
    } cases[] = {
        {932, "\x93\xfa\x96\x7b", "\x83\x4c\x81\x5b",
         "\t\t\t<hex>93FA967B</hex>\r\n\t\t\t<name>\xe6\x97\xa5\xe6\x9c\xac</name>\r\n", "\xe3\x82\xad\xe3\x83\xbc"},
        {936, "\xd6\xd0\xce\xc4&", "key",
         "\t\t\t<hex>D6D0CEC426</hex>\r\n\t\t\t<name>\xe4\xb8\xad\xe6\x96\x87&amp;</name>\r\n", "key"},
        {65001, "\xe4\xb8\xad", "\xe4\xb8\xad",
         "\t\t\t<hex>E4B8AD</hex>\r\n\t\t\t<name>\xe4\xb8\xad</name>\r\n", "\xe4\xb8\xad"},
        // Bytes that are no text of the code page, or a line break: the hex form alone.
        {65001, "\xff\xfe", "key", "\t\t\t<hex>FFFE</hex>\r\n", "key"},
        {932, "hall\r\nnet", "key", "\t\t\t<hex>68616C6C0D0A6E6574</hex>\r\n", "key"},
        {932, "hall", "key", "\t\t\t<name>hall</name>\r\n", "key"},
    };
    for (const Case& c : cases) {
        std::string xml = ProfileXml(1, 5, c.ssid, c.key, c.codePage);
        EXPECT_EQ(c.ssidLines, SsidLines(xml)) << c.codePage << " " << c.ssid;
        EXPECT_EQ(c.keyText, KeyMaterial(xml)) << c.codePage << " " << c.ssid;
        EXPECT_EQ(0u, xml.find("<?xml version=\"1.0\"?>\r\n")) << "no declared encoding: UTF-8";
    }
    // In code page 932 the byte 81 starts a two-byte character, and here the second byte is
    // absent. A name in that state can fall back to hex, but a key cannot, so the whole profile is
    // refused.
    EXPECT_EQ("", ProfileXml(1, 5, "net", "\x81", 932)) << "a key that is no text of the code page";
}

TEST(WirelessText, EachSecurityKindGetsItsPairAndOnlyKeyedKindsAShareKey) {
    // Kinds 1 and 2 give the same pair, since the two WEP sizes differ only in the key. Note the
    // order of the WPA kinds: 3 is TKIP and 4 is AES, but 5 is AES and 6 is TKIP. A null keyType
    // marks the open network.
    struct Case { int kind; const char *auth, *enc, *keyType; } cases[] = {
        {0, "open", "none", nullptr},      {1, "open", "WEP", "networkKey"},   {2, "open", "WEP", "networkKey"},
        {3, "WPAPSK", "TKIP", "passPhrase"}, {4, "WPAPSK", "AES", "passPhrase"}, {5, "WPA2PSK", "AES", "passPhrase"},
        {6, "WPA2PSK", "TKIP", "passPhrase"},
    };
    for (const Case& c : cases) {
        std::string xml = ProfileXml(1, c.kind, "net", "k");
        EXPECT_NE(std::string::npos, xml.find("<connectionType>ESS</connectionType>")) << c.kind;
        EXPECT_NE(std::string::npos, xml.find(std::string("<authentication>") + c.auth + "</authentication>")) << c.kind;
        EXPECT_NE(std::string::npos, xml.find(std::string("<encryption>") + c.enc + "</encryption>")) << c.kind;
        if (c.keyType) {
            EXPECT_NE(std::string::npos, xml.find(std::string("<keyType>") + c.keyType + "</keyType>")) << c.kind;
            EXPECT_NE(std::string::npos, xml.find("<keyIndex>0</keyIndex>")) << c.kind;
        } else {
            EXPECT_EQ(std::string::npos, xml.find("sharedKey")) << "an open network has no key";
            EXPECT_EQ(std::string::npos, xml.find("keyIndex"));
        }
    }
    // The kinds run from 0 to 6; a value on either side gives no profile at all.
    EXPECT_EQ("", ProfileXml(1, 7, "net", "k"));
    EXPECT_EQ("", ProfileXml(1, -1, "net", "k"));
}

TEST(WirelessText, OnlyCharacterWepKeysBecomeHexForTheOlderLibrary) {
    // A key is converted only if its length matches its kind: 5 characters for kind 1, 13 for kind
    // 2. "abcde" becomes 6162636465, two digits for each byte. Any other combination passes
    // through unchanged.
    struct Case { int kind; const char *key, *passed; } cases[] = {
        {1, "abcde", "6162636465"},
        {2, "ABCDEFGHIJKLM", "4142434445464748494A4B4C4D"},
        {1, "0123456789", "0123456789"},  // already hex
        {2, "abcde", "abcde"},            // not a 13-character key
        {1, "abcdefghijklm", "abcdefghijklm"},
        {0, "abcde", "abcde"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.passed, LibraryWepKey(c.kind, c.key)) << c.kind << " " << c.key;
}

TEST(WirelessText, HelperGetsItsBlockAndAQuotedCommandLineForAGuidKeyOnly) {
    EXPECT_EQ("network={\r\n\tssid=\"proj net\"\r\n\tpsk=\"secret12\"\r\n}\r\n", NetworkBlock("proj net", "secret12"));
    EXPECT_EQ("Vellmark.exe -i \"{6B29FC40-CA47-1067-B31D-00DD010662DA}\" -c \"C:\\users\\a b\\Temp\\ocn1.conf\"",
              HelperCommandLine("{6B29FC40-CA47-1067-B31D-00DD010662DA}", "C:\\users\\a b\\Temp\\ocn1.conf"));
    // The text lands between quotes on a command line, so form and digits are both checked. One
    // entry closes the quote and adds a second -c, which would change the helper's arguments.
    struct Case { const char* key; bool accepted; } cases[] = {
        {"{6B29FC40-CA47-1067-B31D-00DD010662DA}", true},
        {"{6b29fc40-ca47-1067-b31d-00dd010662da}", true},
        {"6B29FC40-CA47-1067-B31D-00DD010662DA", false},
        {"{6B29FC40-CA47-1067-B31D-00DD010662D}", false},
        {"{6B29FC40-CA47-1067-B31D-00DD010662DG}", false},
        {"{6B29FC40\" -c \"x-1067-B31D-00DD01}", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.accepted, IsBracedGuid(c.key)) << c.key;
    // A quote would end the value inside the block and a line break would start a new setting, so
    // both are refused, as are the other control characters and DEL. Bytes from 80 upward and the
    // empty text are accepted, unlike in IsBracedGuid.
    Case texts[] = {
        {"proj net", true}, {"caf\xC3\xA9 #1", true}, {"", true},
        {"a\"\r\n\tpsk=\"x", false}, {"line\nbreak", false}, {"tab\there", false}, {"del\x7F", false},
    };
    for (const Case& c : texts) EXPECT_EQ(c.accepted, FitsNetworkBlock(c.key)) << c.key;
}

TEST(PrivateTempFile, EachWriteIsANewFileInTheTempFolderThatOnlyTheUserMayOpen) {
    std::string first, second;
    // Both calls pass the same arguments, so only the function itself can make the two names
    // differ.
    ASSERT_TRUE(WritePrivateTempFile("oct", ".txt", "secret", &first));
    ASSERT_TRUE(WritePrivateTempFile("oct", ".txt", "secret", &second));
    EXPECT_NE(first, second);
    char temp[MAX_PATH] = {0};
    ::GetTempPathA(MAX_PATH, temp);
    // Position 0 means that the path begins with the temp folder.
    EXPECT_EQ(0u, first.find(temp)) << first;
    EXPECT_EQ("secret", ReadFileText(first));

    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR sd = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::GetNamedSecurityInfoA(first.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                                     nullptr, &dacl, nullptr, &sd));
    // A null DACL would grant access to everyone, which is not the same as an empty one.
    ASSERT_NE(nullptr, dacl);
    char* text = nullptr;
    ASSERT_TRUE(::ConvertSecurityDescriptorToStringSecurityDescriptorA(sd, SDDL_REVISION_1, DACL_SECURITY_INFORMATION,
                                                                       &text, nullptr));
    std::string sddl = text;
    ::LocalFree(text);
    ::LocalFree(sd);
    // Only the user (Wine adds the system account to what it maps to file modes).
    HANDLE token = nullptr;
    ASSERT_TRUE(::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token));
    // The SID is stored behind the TOKEN_USER structure in this buffer, and self points into it.
    BYTE user[256];
    DWORD size = 0;
    ASSERT_TRUE(::GetTokenInformation(token, TokenUser, user, sizeof(user), &size));
    ::CloseHandle(token);
    PSID self = reinterpret_cast<TOKEN_USER*>(user)->User.Sid;
    BYTE systemSid[SECURITY_MAX_SID_SIZE];
    DWORD systemSize = sizeof(systemSid);
    ASSERT_TRUE(::CreateWellKnownSid(WinLocalSystemSid, nullptr, systemSid, &systemSize));
    bool userAllowed = false;
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        ACCESS_ALLOWED_ACE* ace = nullptr;
        ASSERT_TRUE(::GetAce(dacl, i, reinterpret_cast<void**>(&ace)));
        ASSERT_EQ(ACCESS_ALLOWED_ACE_TYPE, ace->Header.AceType) << sddl;
        PSID sid = &ace->SidStart;
        EXPECT_TRUE(::EqualSid(sid, self) || ::EqualSid(sid, systemSid)) << sddl;
        if (::EqualSid(sid, self)) userAllowed = true;
    }
    EXPECT_TRUE(userAllowed) << sddl;
    // Deleting also shows that the writer left no handle open that would block it.
    EXPECT_TRUE(::DeleteFileA(first.c_str()));
    EXPECT_TRUE(::DeleteFileA(second.c_str()));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(second.c_str()));
}
