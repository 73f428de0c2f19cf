// Manual entry through the running program: the start page's Manual method,
// the stand-in projector's address typed on the address list page, the
// stand-in engine connecting it, and the display selection page at the end.
// Runs inside a network namespace whose adapter and projector addresses are
// those of tests/netns/manual_network.sh.
#include "RunFolder.h"
#include "../support/ProjectorSimProcess.h"
#include <commctrl.h>
#include <iphlpapi.h>
#include <fstream>

namespace {
const char* kPCAddress = "10.210.0.1";
const char* kProjector = "10.210.0.2";

std::string AdapterKeyOf(const char* address) {
    ULONG size = 0;
    ::GetAdaptersInfo(nullptr, &size);
    std::vector<unsigned char> buf(size ? size : 1);
    if (::GetAdaptersInfo(reinterpret_cast<IP_ADAPTER_INFO*>(buf.data()), &size) != NO_ERROR) return "";
    for (IP_ADAPTER_INFO* a = reinterpret_cast<IP_ADAPTER_INFO*>(buf.data()); a; a = a->Next)
        if (std::string(a->IpAddressList.IpAddress.String) == address) return a->AdapterName;
    return "";
}

// A visible window of the process (top-level, or a child of parent) holding control id.
HWND WaitForWindowWith(DWORD pid, int id, DWORD ms, HWND parent = nullptr) {
    struct Look {
        DWORD pid;
        int id;
        HWND found;
        static BOOL CALLBACK Each(HWND h, LPARAM lp) {
            Look* l = reinterpret_cast<Look*>(lp);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(h, &owner);
            if (owner == l->pid && ::IsWindowVisible(h) && ::GetDlgItem(h, l->id)) l->found = h;
            return l->found == nullptr;
        }
    };
    for (DWORD start = ::GetTickCount();; ::Sleep(100)) {
        Look l{pid, id, nullptr};
        if (parent) ::EnumChildWindows(parent, Look::Each, reinterpret_cast<LPARAM>(&l));
        else ::EnumWindows(Look::Each, reinterpret_cast<LPARAM>(&l));
        if (l.found || ::GetTickCount() - start >= ms) return l.found;
    }
}

bool WaitEnabled(HWND window, int id, DWORD ms = 5000) {
    for (DWORD start = ::GetTickCount(); ::GetTickCount() - start < ms; ::Sleep(50))
        if (::IsWindowEnabled(::GetDlgItem(window, id))) return true;
    return false;
}

void Press(HWND window, int id) {
    ::PostMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)::GetDlgItem(window, id));
}

// Checks a row of another process's list view: the item lives in that process.
bool CheckRow(DWORD pid, HWND list, int row) {
    HANDLE process = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, pid);
    if (!process) return false;
    LVITEMA item{};
    item.stateMask = LVIS_STATEIMAGEMASK;
    item.state = INDEXTOSTATEIMAGEMASK(2);
    void* remote = ::VirtualAllocEx(process, nullptr, sizeof(item), MEM_COMMIT, PAGE_READWRITE);
    bool ok = remote && ::WriteProcessMemory(process, remote, &item, sizeof(item), nullptr) &&
              ::SendMessageA(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(remote)) != 0;
    if (remote) ::VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    ::CloseHandle(process);
    return ok;
}


class ManualEntryNs : public OrbicastRun {
protected:
    void SetUp() override {
        OrbicastRun::SetUp();
        ::SetEnvironmentVariableA("VUDOREVID_TRANSCRIPT", (folder + "\\transcript.txt").c_str());
    }
    void TearDown() override {
        ::SetEnvironmentVariableA("VUDOREVID_TRANSCRIPT", nullptr);
        OrbicastRun::TearDown();
    }
};
}  // namespace

TEST_F(ManualEntryNs, TheStandInProjectorsAddressOnPage505ConnectsAndReachesPage509) {
    std::string key = AdapterKeyOf(kPCAddress);
    ASSERT_FALSE(key.empty()) << "no adapter with " << kPCAddress;
    ProjectorSimProcess projector;
    ASSERT_TRUE(projector.Start(kProjector));
    CopyBeside("Vudorevid.exe");
    CopyDoubles({"OC_NwAdapter.dll"});
    WriteFile("OC_NwAdapter.ini", "[Cards]\r\nCount=1\r\n[Card0]\r\nDescription=Wired\r\nServiceName=" + key +
                                      "\r\nExist=1\r\nEnable=1\r\nWireless=0\r\nStatus=1\r\nConnectionName=LAN\r\n");
    WriteFile("Orbicast.ini", "[DEBUG]\r\nLog=255\r\n");

    PROCESS_INFORMATION p = Start();
    HWND w = WaitForWindow(p.dwProcessId);
    ASSERT_NE(nullptr, w);
    HWND start = WaitForStartPage(p.dwProcessId);
    ASSERT_NE(nullptr, start);
    Press(start, 1062);  // Manual
    HWND panel = WaitForWindowWith(p.dwProcessId, 1025, 5000, start);
    ASSERT_NE(nullptr, panel) << "the Manual panel with its adapter list";
    ASSERT_TRUE(CheckRow(p.dwProcessId, ::GetDlgItem(panel, 1025), 0));
    ASSERT_TRUE(WaitEnabled(start, 1031)) << "an adapter is checked";
    Press(start, 1031);

    HWND page505 = WaitForWindowWith(p.dwProcessId, 1067, 10000);
    ASSERT_NE(nullptr, page505) << "the address list page";
    ::SendMessageA(::GetDlgItem(page505, 1039), IPM_SETADDRESS, 0, MAKEIPADDRESS(10, 210, 0, 2));
    ASSERT_TRUE(WaitEnabled(page505, 1052));
    Press(page505, 1052);
    ::SendMessageA(::GetDlgItem(page505, 1040), IPM_SETADDRESS, 0, MAKEIPADDRESS(255, 255, 255, 0));
    ASSERT_TRUE(WaitEnabled(page505, 1031));
    Press(page505, 1031);

    HWND page509 = WaitForWindowWith(p.dwProcessId, 1041, 60000);  // its save check box
    ASSERT_NE(nullptr, page509) << "the display selection page\n" << ReadFile(TodaysLogName().c_str());
    EXPECT_EQ(1, ListView_GetItemCount(::GetDlgItem(page509, 1072))) << "the one projector";
    std::string engine = ReadFile("transcript.txt");
    EXPECT_NE(std::string::npos, engine.find(std::string("recv Connect\\t") + kProjector + "\\tFFFF")) << engine;
    bool asked = false;
    for (const std::string& line : projector.Transcript()) asked = asked || line.find("9720") != std::string::npos;
    EXPECT_TRUE(asked) << "the model check asked the projector";
    Press(page509, 1028);
    ASSERT_TRUE(CloseAndWait(p, w, 30000));
}
