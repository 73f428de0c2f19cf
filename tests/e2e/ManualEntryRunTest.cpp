// Manual entry through the running program: the start page's Manual method,
// the stand-in projector's address typed on the address list page, the
// stand-in engine connecting it, and the display selection page at the end.
// ManualEntryNs runs inside a network namespace whose adapter and projector
// addresses are those of tests/netns/manual_network.sh; ProjectorRoadNs in the
// PC's namespace of the stand-in projector's network, below.
#include "RunFolder.h"
#include "../support/ProjectorSimProcess.h"
#include <commctrl.h>
#include <iphlpapi.h>
#include <fstream>

namespace {
const char* kPCAddress = "10.210.0.1";
const char* kProjector = "10.210.0.2";

// Matches the address as text against the first IPv4 address of each adapter and returns that
// adapter's AdapterName, which the tests then write as ServiceName for the adapter double. A
// failed query and an address no adapter holds both give an empty string, so callers must assert
// that the key is not empty.
std::string AdapterKeyOf(const char* address) {
    ULONG size = 0;
    ::GetAdaptersInfo(nullptr, &size);
    // The call with a null buffer only fills in the size needed. If it leaves zero, one byte is
    // still allocated, so the second call gets a real pointer and fails by its return code.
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
            // GetDlgItem looks at direct children only, so the match is the immediate parent of
            // the control. IsWindowVisible also needs every ancestor to be visible, which keeps a
            // hidden panel with the same control id from matching.
            if (owner == l->pid && ::IsWindowVisible(h) && ::GetDlgItem(h, l->id)) l->found = h;
            // FALSE ends the enumeration, so the first match is kept.
            return l->found == nullptr;
        }
    };
    // The search comes before the time check, so it runs at least once even with ms 0. A null
    // result means the time ran out.
    for (DWORD start = ::GetTickCount();; ::Sleep(100)) {
        Look l{pid, id, nullptr};
        // EnumChildWindows walks all descendants, so a panel nested deeper in the parent is found
        // too.
        if (parent) ::EnumChildWindows(parent, Look::Each, reinterpret_cast<LPARAM>(&l));
        else ::EnumWindows(Look::Each, reinterpret_cast<LPARAM>(&l));
        if (l.found || ::GetTickCount() - start >= ms) return l.found;
    }
}

// Looks the control up afresh each round, so one that is created late still counts. While it does
// not exist, IsWindowEnabled gets a null handle and answers false.
bool WaitEnabled(HWND window, int id, DWORD ms = 5000) {
    for (DWORD start = ::GetTickCount(); ::GetTickCount() - start < ms; ::Sleep(50))
        if (::IsWindowEnabled(::GetDlgItem(window, id))) return true;
    return false;
}

// Posts the command a button sends its parent when clicked, and returns without waiting for the
// handler, so a handler that stays in a dialog cannot hold up the test. It does not look at
// whether the button is enabled, which is why callers use WaitEnabled first.
void Press(HWND window, int id) {
    ::PostMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)::GetDlgItem(window, id));
}

// Checks a row of another process's list view: the item lives in that process.
bool CheckRow(DWORD pid, HWND list, int row) {
    // VirtualAllocEx and VirtualFreeEx need the VM_OPERATION right, and WriteProcessMemory needs
    // VM_WRITE as well.
    HANDLE process = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, pid);
    if (!process) return false;
    LVITEMA item{};
    // The mask limits the change to the state image, so selection and focus of the row stay as
    // they are.
    item.stateMask = LVIS_STATEIMAGEMASK;
    // In a list view with check boxes, state image 1 is the empty box and 2 the checked one; the
    // macro shifts 2 to 0x2000.
    item.state = INDEXTOSTATEIMAGEMASK(2);
    void* remote = ::VirtualAllocEx(process, nullptr, sizeof(item), MEM_COMMIT, PAGE_READWRITE);
    // The list view message carries a bare pointer that Windows does not translate between
    // processes, so it must point to the copy in the target. SendMessage returns only after the
    // list has handled it, so the copy can be freed straight afterwards.
    bool ok = remote && ::WriteProcessMemory(process, remote, &item, sizeof(item), nullptr) &&
              ::SendMessageA(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(remote)) != 0;
    if (remote) ::VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    ::CloseHandle(process);
    return ok;
}

// On the address list page: the projector's address, Add, the mask, Connect.
void EnterOnPage505(HWND page505, DWORD address) {
    ::SendMessageA(::GetDlgItem(page505, 1039), IPM_SETADDRESS, 0, address);
    ASSERT_TRUE(WaitEnabled(page505, 1052));
    Press(page505, 1052);
    ::SendMessageA(::GetDlgItem(page505, 1040), IPM_SETADDRESS, 0, MAKEIPADDRESS(255, 255, 255, 0));
    ASSERT_TRUE(WaitEnabled(page505, 1031));
    Press(page505, 1031);
}


class ManualEntryNs : public OrbicastRun {
protected:
    // The variable is set in the test process itself, before a test starts anything, so that the
    // program and the engine it launches can inherit it. The path is built from folder, after the
    // base set-up has run.
    void SetUp() override {
        OrbicastRun::SetUp();
        ::SetEnvironmentVariableA("VUDOREVID_TRANSCRIPT", (folder + "\\transcript.txt").c_str());
    }
    void TearDown() override {
        ::SetEnvironmentVariableA("VUDOREVID_TRANSCRIPT", nullptr);
        // The variable is already cleared here, so a later test in the same process does not pass
        // on a path into this run folder.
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
    // The double reports one wired card under the key of the adapter that really holds the PC's
    // address, so checking row 0 picks the network on which the projector can be reached.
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
    EnterOnPage505(page505, MAKEIPADDRESS(10, 210, 0, 2));

    HWND page509 = WaitForWindowWith(p.dwProcessId, 1041, 60000);  // its save check box
    ASSERT_NE(nullptr, page509) << "the display selection page\n" << ReadFile(TodaysLogName().c_str());
    // The count comes back as a plain number, so this works across processes without the remote
    // memory that CheckRow needs.
    EXPECT_EQ(1, ListView_GetItemCount(::GetDlgItem(page509, 1072))) << "the one projector";
    std::string engine = ReadFile("transcript.txt");
    // The doubled backslash makes the expected separator two characters, a backslash and a t, as
    // the transcript spells a tab.
    EXPECT_NE(std::string::npos, engine.find(std::string("recv Connect\\t") + kProjector + "\\tFFFF")) << engine;
    bool asked = false;
    for (const std::string& line : projector.Transcript()) asked = asked || line.find("9720") != std::string::npos;
    EXPECT_TRUE(asked) << "the model check asked the projector";
    Press(page509, 1028);
    ASSERT_TRUE(CloseAndWait(p, w, 30000));
}

namespace {
// Returns an empty string when the variable is unset, empty or too long. For a value that does not
// fit, the call returns the size needed, which is at least the buffer size, so up to 259
// characters pass.
std::string Env(const char* name) {
    char value[MAX_PATH] = {0};
    DWORD n = ::GetEnvironmentVariableA(name, value, sizeof(value));
    return n > 0 && n < sizeof(value) ? value : "";
}

// Binary mode keeps the bytes as they are, so the size of the text can serve as an offset into the
// same file later. A file that cannot be opened gives an empty string.
std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The whole road against the stand-in projector of the projector's network
// (tools/projector_network.sh), which lives in a namespace of its own beside
// the PC's: run_in_namespace.sh --projector gives its address, passcode and
// transcript. Each method connects, and Display has the engine play.
class ProjectorRoadNs : public ManualEntryNs {
protected:
    // Takes the program as far as its start page, so each test only has to pick a method. A fatal
    // failure here makes googletest skip the test body.
    void SetUp() override {
        ManualEntryNs::SetUp();
        projector = Env("OC_PROJECTOR_ADDRESS");
        passcode = Env("OC_PROJECTOR_PASSCODE");
        transcript = Env("OC_PROJECTOR_TRANSCRIPT");
        ASSERT_FALSE(projector.empty()) << "run by run_in_namespace.sh --projector";
        // Three groups of four characters with one separator between them: 4 + 1 + 4 + 1 + 4 = 14.
        // The passcode test cuts the groups out by position.
        ASSERT_EQ(14u, passcode.size()) << passcode;
        std::string key = AdapterKeyOf(Env("OC_PC_ADDRESS").c_str());
        ASSERT_FALSE(key.empty()) << "no adapter with the PC's address";
        CopyBeside("Vudorevid.exe");
        CopyDoubles({"OC_NwAdapter.dll"});
        WriteFile("OC_NwAdapter.ini", "[Cards]\r\nCount=1\r\n[Card0]\r\nDescription=Wired\r\nServiceName=" + key +
                                          "\r\nExist=1\r\nEnable=1\r\nWireless=0\r\nStatus=1\r\nConnectionName=LAN\r\n");
        WriteFile("Orbicast.ini", "[DEBUG]\r\nLog=255\r\n");
        // The projector outlives a single test and its transcript keeps growing, so its length
        // before the start marks where this run's requests begin.
        asked = FileText(transcript).size();
        p = Start();
        main = WaitForWindow(p.dwProcessId);
        ASSERT_NE(nullptr, main);
        start = WaitForStartPage(p.dwProcessId);
        ASSERT_NE(nullptr, start);
    }
    // Picks the method's radio and returns its panel, found by a control of it.
    HWND Method(int radio, int control) {
        Press(start, radio);
        return WaitForWindowWith(p.dwProcessId, control, 5000, start);
    }
    void Connect() {
        ASSERT_TRUE(WaitEnabled(start, 1031));
        Press(start, 1031);
    }
    // Page 509 lists the projector; Display has the engine play on it once the
    // projector was asked for its input (and switched to LAN, the first time).
    void DisplaysOnTheProjector() {
        HWND page509 = WaitForWindowWith(p.dwProcessId, 1041, 60000);
        ASSERT_NE(nullptr, page509) << ReadFile(TodaysLogName().c_str());
        HWND list = ::GetDlgItem(page509, 1072);
        EXPECT_EQ(1, ListView_GetItemCount(list));
        ASSERT_TRUE(WaitEnabled(page509, 1029));
        Press(page509, 1029);
        std::string play = "recv Play\\t" + projector + "\\t1";
        std::string engine;
        // Reads the whole transcript again each round, since the engine is still writing it. The
        // last text read stays in engine for the checks and their failure messages.
        for (DWORD t = ::GetTickCount(); ::GetTickCount() - t < 20000; ::Sleep(100))
            if ((engine = ReadFile("transcript.txt")).find(play) != std::string::npos) break;
        EXPECT_NE(std::string::npos, engine.find(std::string("recv Connect\\t") + projector)) << engine;
        EXPECT_NE(std::string::npos, engine.find(play)) << engine;
        std::string seen = FileText(transcript);
        // Searched from the mark only, because every run has to ask for the input. The switch to
        // LAN below is searched in the whole transcript: it happens the first time only, so an
        // earlier test may have caused it.
        EXPECT_NE(std::string::npos, seen.find("BEEF030600CDD2020000200000", asked)) << "input asked\n" << seen;
        EXPECT_NE(std::string::npos, seen.find("BEEF030600CED5010000200B00")) << "input set to LAN\n" << seen;
        EXPECT_TRUE(CloseAndWait(p, main, 30000));
    }
    std::string projector, passcode, transcript;
    size_t asked = 0;
    PROCESS_INFORMATION p{};
    HWND main = nullptr, start = nullptr;
};
}  // namespace

TEST_F(ProjectorRoadNs, SearchListsTheProjectorAndItsRowConnects) {
    HWND panel = Method(1001, 1042);
    ASSERT_NE(nullptr, panel);
    HWND list = ::GetDlgItem(panel, 1042);
    // Rows appear only as the search gets answers, so this polls for up to 10 seconds and stops at
    // the first row.
    for (DWORD t = ::GetTickCount(); ::GetTickCount() - t < 10000 && ListView_GetItemCount(list) < 1;) ::Sleep(100);
    ASSERT_EQ(1, ListView_GetItemCount(list)) << "the search found the stand-in projector";
    ASSERT_TRUE(CheckRow(p.dwProcessId, list, 0));
    Connect();
    DisplaysOnTheProjector();
}

TEST_F(ProjectorRoadNs, ItsPasscodeConnects) {
    HWND panel = Method(1106, 1114);
    ASSERT_NE(nullptr, panel);
    ASSERT_TRUE(CheckRow(p.dwProcessId, ::GetDlgItem(panel, 1025), 0));
    // The fields have consecutive ids from 1114. With a passcode such as 1234-5678-9012, offsets
    // 0, 5 and 10 give 1234, 5678 and 9012.
    for (int i = 0; i < 3; ++i) ::SetWindowTextA(::GetDlgItem(panel, 1114 + i), passcode.substr(i * 5, 4).c_str());
    Connect();
    DisplaysOnTheProjector();
}

TEST_F(ProjectorRoadNs, ItsAddressOnPage505Connects) {
    HWND panel = Method(1062, 1025);
    ASSERT_NE(nullptr, panel);
    ASSERT_TRUE(CheckRow(p.dwProcessId, ::GetDlgItem(panel, 1025), 0));
    Connect();
    HWND page505 = WaitForWindowWith(p.dwProcessId, 1067, 10000);
    ASSERT_NE(nullptr, page505) << "the address list page";
    EnterOnPage505(page505, ::ntohl(::inet_addr(projector.c_str())));
    DisplaysOnTheProjector();
}
