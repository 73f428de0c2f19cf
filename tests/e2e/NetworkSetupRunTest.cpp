// The program's adapter table, firewall exceptions and network-location prompt,
// seen through the test doubles of the helper libraries and the registry.
#include "RunFolder.h"
#include "../common/PromptKey.h"

namespace {
using prompt_key::SetShow;
using prompt_key::Show;

class NetworkSetupRun : public OrbicastRun {
protected:
    prompt_key::Guard promptKey;
    // The default text tells a missing key from an empty one: an empty result means the key is
    // there with no value, which is what the tests expect after exit.
    std::string Stored() {
        char buf[64];
        ::GetPrivateProfileStringA("Vista", "NwCategoryWizardShow", "<none>", buf, sizeof(buf),
                                   (folder + "\\Orbicast.ini").c_str());
        return buf;
    }
    std::string Program() { return folder + "\\Orbicast.exe"; }
    std::string Engine() { return folder + "\\Vudorevid.exe"; }
};
}  // namespace

TEST_F(NetworkSetupRun, StartBuildsTheTableAddsExceptionsAndExitPutsEverythingBack) {
    CopyDoubles({"OC_NwAdapter.dll", "OC_Firewall.dll", "OC_WLANdll.dll"});
    // The first card exists and is asked about in full. The second has Exist=0, so the program
    // asks nothing more about it and moves on to index 2, where the double has no further card.
    WriteFile("OC_NwAdapter.ini",
              "[Cards]\r\nCount=2\r\n"
              "[Card0]\r\nDescription=Wired\r\nServiceName={AAAA}\r\nExist=1\r\nEnable=1\r\nConnectionName=LAN\r\n"
              "[Card1]\r\nDescription=Gone\r\nServiceName={BBBB}\r\nExist=0\r\n");
    WriteFile("OC_Firewall.ini", "[Firewall]\r\nOn=1\r\nEnabled=0\r\nAddAppResult=1\r\n");
    SetShow(1);

    PROCESS_INFORMATION p = Start();
    HWND w = WaitForWindow(p.dwProcessId);
    ASSERT_NE(nullptr, w);
    EXPECT_EQ("OC_GetFirstAdapterRegistryInfo\r\nOC_GetNextAdapterRegistryInfo(0)\r\n"
              "OC_IsAdapterExist({AAAA})\r\nOC_IsAdapterEnable({AAAA})\r\nOC_IsAdapterWireless({AAAA})\r\n"
              "OC_GetAdapterConnectionName({AAAA},260)\r\n"
              "OC_GetNextAdapterRegistryInfo(1)\r\nOC_IsAdapterExist({BBBB})\r\n"
              "OC_GetNextAdapterRegistryInfo(2)\r\n",
              ReadFile("OC_NwAdapter.calls"));
    // Kept in a variable because the calls file goes on growing: after exit the same text must
    // still stand at its start, followed by the two removals.
    const std::string added = "OC_WindowsFirewallIsOn\r\nOC_WindowsFirewallAppIsEnabled(" + Program() +
                              ")\r\nOC_WindowsFirewallAddApp(" + Program() + ",Orbicast)\r\nOC_WindowsFirewallAddApp(" +
                              Engine() + ",Vudorevid)\r\n";
    EXPECT_EQ(added, ReadFile("OC_Firewall.calls"));
    EXPECT_EQ("0", Show()) << "the network-location prompt is suppressed for the run";
    // The stored text depends on what the start found: 1,1 here, where SetShow had put the value 1
    // in place, and 3,0 in the next test, where the program had to create the key.
    EXPECT_EQ("1,1", Stored());
    EXPECT_EQ("attach\r\n", ReadFile("OC_WLANdll.calls")) << "OC_WLANdll stays loaded for the run";

    ASSERT_TRUE(CloseAndWait(p, w));
    // The exceptions are removed in the order they were added, the program first and then the
    // engine.
    EXPECT_EQ(added + "OC_WindowsFirewallDeleteApp(" + Program() + ")\r\nOC_WindowsFirewallDeleteApp(" + Engine() +
                  ")\r\n",
              ReadFile("OC_Firewall.calls"));
    EXPECT_EQ("1", Show());
    EXPECT_EQ("", Stored());
    EXPECT_EQ("attach\r\nfreed\r\n", ReadFile("OC_WLANdll.calls")) << "freed by the exit sequence";
}

TEST_F(NetworkSetupRun, FirewallOffAddsNothingAndACreatedPromptKeyIsRemoved) {
    CopyDoubles({"OC_Firewall.dll"});  // and no adapter or wireless library at all
    // With the firewall off, the program stops after its first question. As it added no exception,
    // it has none to remove at exit, so the calls file holds that one line after the whole run.
    WriteFile("OC_Firewall.ini", "[Firewall]\r\nOn=0\r\n");

    PROCESS_INFORMATION p = Start();
    HWND w = WaitForWindow(p.dwProcessId);
    ASSERT_NE(nullptr, w) << "missing helper libraries do not stop the start";
    EXPECT_EQ("0", Show());
    EXPECT_EQ("3,0", Stored());
    ASSERT_TRUE(CloseAndWait(p, w));
    EXPECT_EQ("OC_WindowsFirewallIsOn\r\n", ReadFile("OC_Firewall.calls")) << "nothing added, nothing removed";
    EXPECT_EQ("none", Show()) << "the key the program made is gone";
    EXPECT_EQ("", Stored());
}

// The real libraries under Wine: no "Net" devices and a firewall that reports
// itself off, so the table holds only registry texts and nothing is added.
TEST_F(NetworkSetupRun, TheRealLibrariesLetTheProgramStartAndEnd) {
    for (const char* f : {"OC_NwAdapter.dll", "OC_Firewall.dll"})
        ASSERT_TRUE(::CopyFileA((ProgramFolder() + f).c_str(), (folder + "\\" + f).c_str(), FALSE)) << f;
    SetShow(1);
    PROCESS_INFORMATION p = Start();
    HWND w = WaitForWindow(p.dwProcessId);
    ASSERT_NE(nullptr, w);
    EXPECT_EQ("0", Show());
    ASSERT_TRUE(CloseAndWait(p, w));
    // Starts at 1 so that a failed query cannot pass for a clean exit code of 0.
    DWORD code = 1;
    ::GetExitCodeProcess(p.hProcess, &code);
    EXPECT_EQ(0u, code);
    EXPECT_EQ("1", Show());
}
