// The projector search panel against the stand-in projector. It multicasts
// from every local address, so this suite runs only inside a network
// namespace of its own whose two adapters, the ends of one veth pair, hold
// 10.211.0.1 (the PC) and 10.211.0.2 (the stand-in), made by
// tests/netns/search_network.sh; elsewhere it skips itself.
#include "StartPageHost.h"
#include "app/ListControls.h"
#include "app/MessageCatalog.h"
#include "app/Orbicast5Dlg.h"
#include "res/resource.h"
#include "wizard/ProjectorConnection501List.h"
#include "../support/LoopbackPeer.h"
#include "../support/ProjectorSimProcess.h"
#include <iphlpapi.h>
#include <atomic>
#include <cstring>
#include <map>
#include <set>
#include <thread>

namespace {
const char kPC[] = "10.211.0.1";
const char kProjector[] = "10.211.0.2";

// The addresses IP Helper lists, each with its adapter's name.
std::map<std::string, std::string> LocalAddresses() {
    std::map<std::string, std::string> out;
    // The first call, without a buffer, only reports the size needed; the second fills the list.
    // The buffer has at least one byte, so its pointer is usable even when the size stays 0.
    ULONG size = 0;
    ::GetAdaptersInfo(nullptr, &size);
    std::vector<unsigned char> buf(size ? size : 1);
    IP_ADAPTER_INFO* info = reinterpret_cast<IP_ADAPTER_INFO*>(buf.data());
    // A failure gives an empty map, which the address check in SetUp then refuses.
    if (::GetAdaptersInfo(info, &size) != NO_ERROR) return out;
    for (IP_ADAPTER_INFO* a = info; a; a = a->Next)
        for (IP_ADDR_STRING* ip = &a->IpAddressList; ip; ip = ip->Next) {
            if (std::strcmp(ip->IpAddress.String, "0.0.0.0") == 0) continue;
            out[ip->IpAddress.String] = a->AdapterName;
        }
    return out;
}

std::string Reply(const char* address, const char* name, const char* type = "RN", unsigned macLast = 1,
                  size_t length = 186, unsigned char first = 0x01) {
    // The buffer is never shorter than 186 bytes while the fields are written, whatever length was
    // asked for; the cut to that length comes last. A reply of 89 bytes thus loses the second
    // letter of its type, and one of 90 ends right after it.
    std::string r(std::max<size_t>(length, 186), '\0');
    r[0] = (char)first;
    IN_ADDR a{};
    inet_pton(AF_INET, address, &a);
    // The four address bytes go in as inet_pton gives them, in network order.
    std::memcpy(&r[14], &a, 4);
    // macLast fills the last two bytes, high byte first: 0x105 ends the address in 01 05. Flood
    // counts on this for more than 256 different addresses.
    const unsigned char mac[6] = {0x02, 0x11, 0x22, 0x33, (unsigned char)(macLast >> 8), (unsigned char)macLast};
    std::memcpy(&r[18], mac, 6);
    // The name field holds 64 bytes. A longer name is cut there and leaves no terminator, a case
    // that the test with 80 letters uses.
    std::memcpy(&r[24], name, std::min<size_t>(64, std::strlen(name)));
    std::memcpy(&r[88], type, 2);
    std::memcpy(&r[90], "first", 5);
    r.resize(length);
    return r;
}

// Closes the message boxes of this process and keeps their texts.
class MessageBoxCloser {
public:
    // The thread starts at once. A closer must exist before the call that opens a message box,
    // because that call does not return until the box is closed.
    MessageBoxCloser() : m_thread([this] { Run(); }) {}
    // Joining waits for the current sweep and its pause to end, so Visit cannot run on a destroyed
    // object. Callers copy the texts or owners out before this.
    ~MessageBoxCloser() {
        m_stop = true;
        m_thread.join();
    }
    std::vector<std::string> Texts() {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_texts;
    }
    // Each box's owner, and whether the owner took input while the box was up.
    std::vector<std::pair<HWND, bool>> Owners() {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_owners;
    }

private:
    void Run() {
        while (!m_stop) {
            ::EnumWindows(&MessageBoxCloser::Visit, (LPARAM)this);
            ::Sleep(20);
        }
    }
    static BOOL CALLBACK Visit(HWND h, LPARAM param) {
        MessageBoxCloser* self = (MessageBoxCloser*)param;
        DWORD pid = 0;
        ::GetWindowThreadProcessId(h, &pid);
        char cls[32] = {0};
        ::GetClassNameA(h, cls, sizeof(cls));
        // Message boxes have the dialog class #32770. Windows of other processes, other classes
        // and hidden windows are passed over, and TRUE keeps the enumeration going.
        if (pid != ::GetCurrentProcessId() || std::strcmp(cls, "#32770") != 0 || !::IsWindowVisible(h)) return TRUE;
        // The closing command is only posted, so a later sweep can meet the same box again. The
        // set of handles keeps it from being recorded and answered twice.
        if (!self->m_closed.insert(h).second) return TRUE;
        // 0xFFFF is the control id of a message box's text.
        char text[512] = {0};
        ::GetDlgItemTextA(h, 0xFFFF, text, sizeof(text));
        {
            std::lock_guard<std::mutex> lock(self->m_lock);
            self->m_texts.push_back(text);
            // The owner's state has to be read before the box is told to close, since closing it
            // enables the owner again.
            HWND owner = ::GetWindow(h, GW_OWNER);
            self->m_owners.emplace_back(owner, owner && ::IsWindowEnabled(owner));
        }
        ::PostMessageA(h, WM_COMMAND, IDOK, 0);
        return TRUE;
    }
    std::atomic<bool> m_stop{false};
    std::mutex m_lock;
    std::vector<std::string> m_texts;
    std::vector<std::pair<HWND, bool>> m_owners;
    // Used by the closing thread alone, so it needs no lock.
    std::set<HWND> m_closed;
    // Declared last so that the flag, the lock and the containers exist before the thread first
    // uses them.
    std::thread m_thread;
};

class SearchNs : public ::testing::Test {
protected:
    void SetUp() override {
        std::map<std::string, std::string> local = LocalAddresses();
        // A failed assertion here keeps the test body from running, but TearDown still runs; that
        // is why the socket and the Winsock flag start with values that say there is nothing to
        // release.
        ASSERT_TRUE(local.size() == 2 && local.count(kPC) && local.count(kProjector))
            << "runs only inside its own network namespace (tests/netns/search_network.sh)";
        WSADATA data;
        ASSERT_EQ(0, ::WSAStartup(MAKEWORD(2, 2), &data));
        m_bWinsock = true;
        LoadMessageCatalog();
        // The PC's adapter first, then the one the stand-in's address is on.
        const char* order[] = {kPC, kProjector};
        for (int i = 0; i < 2; ++i) {
            std::snprintf(dlg.m_AdapterInfo[i].szKey, sizeof(dlg.m_AdapterInfo[i].szKey), "%s", local[order[i]].c_str());
            dlg.m_AdapterInfo[i].bExist = 1;
        }
        dlg.m_nAdapterCount = 2;
        sock = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    }
    void TearDown() override {
        // The panel goes first, while Winsock and the message texts it may need are still there.
        panel.DestroyWindow();
        if (sock != INVALID_SOCKET) ::closesocket(sock);
        if (m_bWinsock) ::WSACleanup();
        FreeMessageCatalog();
    }
    void Open(const std::vector<std::string>& script = {"search|silent"}) {
        ASSERT_TRUE(sim.Start(kProjector, script));
        ASSERT_TRUE(host.Host(panel, IDD_PAGE501_LIST, &dlg));
    }
    // A datagram to the panel's reply port on one of the local addresses (the PC's by default).
    void Send(const std::string& bytes, const char* at = kPC) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(4001);
        inet_pton(AF_INET, at, &to.sin_addr);
        // The count must match exactly. It also covers the empty datagram, where sending 0 bytes
        // is a success.
        ASSERT_EQ((int)bytes.size(), ::sendto(sock, bytes.data(), (int)bytes.size(), 0, (sockaddr*)&to, sizeof(to)))
            << "error " << ::WSAGetLastError();
    }
    // Sends a reply that makes a row and waits for it: what was sent before to the same address has been handled.
    void SendMarker(const char* address, const char* at = kPC) {
        // The order holds for one local address only, since the panel has a receive socket for
        // each. A test that sends to both needs a marker on both.
        Send(Reply(address, "Marker"), at);
        ASSERT_TRUE(PumpUntil([&] { return RowOf(address) >= 0; }));
    }
    // Column 1 is the address. When several rows share one, the first is returned; -1 means there
    // is none.
    int RowOf(const std::string& address) const {
        for (int row = 0; row < g_ListDiscovery.GetItemCount(); ++row)
            if (g_ListDiscovery.GetItemText(row, 1) == address) return row;
        return -1;
    }
    std::vector<std::string> Column(int col) const {
        std::vector<std::string> out;
        for (int row = 0; row < g_ListDiscovery.GetItemCount(); ++row) out.push_back(g_ListDiscovery.GetItemText(row, col));
        return out;
    }
    void ClickColumn(int col) {
        // Builds the notification that a click on a column header produces, where no item is
        // involved and iItem is -1.
        NMLISTVIEW n{};
        n.hdr = {g_ListDiscovery.m_hWnd, IDC_SEARCH_LIST, (UINT)LVN_COLUMNCLICK};
        n.iItem = -1;
        n.iSubItem = col;
        ::SendMessageA(panel.m_hWnd, WM_NOTIFY, IDC_SEARCH_LIST, (LPARAM)&n);
    }
    // Connected to "10.0.0.20" (an engine session) and "10.0.0.21"; replies for
    // the first come with a new MAC address each, and one for the second shows
    // that all before it were handled.
    void OpenConnected() {
        const char* addresses[] = {"10.0.0.20", "10.0.0.21"};
        for (const char* a : addresses) {
            stConnectIpData t{};
            inet_pton(AF_INET, a, &t.dwProjectorAddress);
            std::strcpy(t.szName, "Hall");
            dlg.m_arrConnectedTarget.Add(t);
        }
        dlg.m_arrSessionInfo.push_back(stSessionInfo{"Hall", 1, "10.0.0.20", 3, 1});
        ::SendMessageA(host.listRadio, BM_SETCHECK, BST_CHECKED, 0);
        Open();
    }
    void Flood(int replies) {
        // In runs the panel takes in before the next, so that none is lost on the way.
        for (int i = 0; i < replies; ++i) {
            // The MAC address changes with i, so each reply counts as another projector although
            // the IP address stays the same.
            Send(Reply("10.0.0.20", "Flood", "RN", 0x100 + i));
            // There are two records to begin with and the first reply replaces one of them, so
            // after reply i there are 2 + i, up to the limit. After i = 15 that is 17.
            size_t kept = std::min<size_t>(kMaxSearchRecords, 2 + i);
            if (i % 16 == 15 || i + 1 == replies)
                ASSERT_TRUE(PumpUntil([&] { return panel.m_arrDiscData.size() >= kept; })) << i;
        }
        // This projector already has record 1, so its reply renames that record in place. That
        // works as a signal even when the list is full and no new record could show the end of the
        // flood.
        Send(Reply("10.0.0.21", "Marker"));
        ASSERT_TRUE(PumpUntil([&] { return !std::strcmp(panel.m_arrDiscData[1].szName, "Marker"); }, 20000));
    }
    int Checked() const {
        int n = 0;
        for (int row = 0; row < g_ListDiscovery.GetItemCount(); ++row) n += g_ListDiscovery.GetCheck(row) ? 1 : 0;
        return n;
    }
    COrbicast5Dlg dlg;
    StartPageHost host;
    CProjectorConnection501List panel;
    ProjectorSimProcess sim;
    SOCKET sock = INVALID_SOCKET;
    bool m_bWinsock = false;
};

std::string RequestHex(const char* address) {
    IN_ADDR a{};
    inet_pton(AF_INET, address, &a);
    const unsigned char* b = (const unsigned char*)&a;
    char tail[9];
    std::snprintf(tail, sizeof(tail), "%02X%02X%02X%02X", b[0], b[1], b[2], b[3]);
    return "search 0100446576696365536561726368" + std::string(tail);
}
}  // namespace

TEST_F(SearchNs, EachLocalAddressSendsTheRequestAndTheStandInsRepliesMakeOneRow) {
    Open({});
    // Both requests and the row are awaited, since the requests reach the transcript and the
    // replies reach the panel independently.
    ASSERT_TRUE(PumpUntil([&] { return sim.Transcript().size() >= 2 && RowOf(kProjector) >= 0; }));
    PumpUntil([] { return false; }, 300);  // a second reply, or a stray request, would show by now
    std::vector<std::string> lines = sim.Transcript();
    // A multiset, because the order of the two addresses does not matter while a request sent
    // twice must still be noticed.
    EXPECT_EQ((std::multiset<std::string>{RequestHex(kPC), RequestHex(kProjector)}),
              std::multiset<std::string>(lines.begin(), lines.end()))
        << "one 18-byte request from each local address, to the group the stand-in joined";
    ASSERT_EQ(1, g_ListDiscovery.GetItemCount()) << "the same projector answering on both addresses";
    EXPECT_EQ("PJ-10.211.0.2", g_ListDiscovery.GetItemText(0, 0));
    EXPECT_EQ(0, g_ListDiscovery.GetItemImage(0, 0));
    EXPECT_FALSE(g_ListDiscovery.GetCheck(0));
    ASSERT_EQ(1u, panel.m_arrDiscData.size());
    const stDiscData& d = panel.m_arrDiscData[0];
    EXPECT_EQ(0, d.nState);
    EXPECT_STREQ("RN", d.szType);
    EXPECT_STREQ("ProjectorSim", d.szExtra1);
    const unsigned char mac[6] = {0x02, 0x00, 10, 211, 0, 2};
    EXPECT_EQ(0, std::memcmp(mac, d.byMac, 6));

    // Search again: the rows and records are those of the new search.
    ::SendMessageA(panel.m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_SEARCH_BUTTON, BN_CLICKED),
                   (LPARAM)panel.GetDlgItem(IDC_SEARCH_BUTTON));
    // The search message was sent, not posted, and nothing has been pumped since, so no new reply
    // can have filled the list yet.
    EXPECT_EQ(0, g_ListDiscovery.GetItemCount());
    // Four lines are two searches from two addresses each.
    ASSERT_TRUE(PumpUntil([&] { return sim.Transcript().size() >= 4 && RowOf(kProjector) >= 0; }));
    EXPECT_EQ(1u, panel.m_arrDiscData.size());
}

TEST_F(SearchNs, RepliesWithAWrongFirstByteOrTypeOrTooShortAreDropped) {
    Open();
    // Every reply has its own address, so one that was wrongly accepted would be named by the
    // column compared below. The marker comes last and shows that the others were handled, not
    // merely late.
    Send(Reply("10.0.0.1", "First byte", "RN", 1, 186, 0x02));
    Send(Reply("10.0.0.2", "Type", "RX"));
    Send(Reply("10.0.0.3", "Type", "XN"));
    Send(Reply("10.0.0.4", "Length 89", "RN", 1, 89));
    Send(Reply("10.0.0.5", "Length 88", "RN", 1, 88));
    Send(std::string());
    // The shortest reply accepted here: 90 bytes end exactly after the two type letters at 88 and
    // 89. It also shows that RW is a valid type beside RN.
    Send(Reply("10.0.0.6", "Length 90", "RW", 1, 90));
    SendMarker("10.0.0.7");
    EXPECT_EQ((std::vector<std::string>{"10.0.0.6", "10.0.0.7"}), Column(1));
    ASSERT_EQ(2u, panel.m_arrDiscData.size());
    EXPECT_STREQ("RW", panel.m_arrDiscData[0].szType);
    EXPECT_STREQ("", panel.m_arrDiscData[0].szExtra1) << "fields past the datagram read as zero";
}

TEST_F(SearchNs, TheSameProjectorTwiceIsOneRowAndANewMacOrTypeIsAnother) {
    // Two sessions that no connection backs. The fields 3, 0 are expected to give image 2 and the
    // fields 0, 1 image 1, both with a checked row.
    dlg.m_arrSessionInfo.push_back(stSessionInfo{"Hall", 1, "10.0.0.8", 3, 0});
    dlg.m_arrSessionInfo.push_back(stSessionInfo{"Lab", 2, "10.0.0.9", 0, 1});
    Open();
    // Address, MAC address and type together identify a projector. The second reply changes
    // nothing but the name and is dropped; the third and fourth change the MAC address or the type
    // and get rows of their own.
    Send(Reply("10.0.0.1", "Same"));
    Send(Reply("10.0.0.1", "Same again"));
    Send(Reply("10.0.0.1", "New MAC", "RN", 2));
    Send(Reply("10.0.0.1", "New type", "RW"));
    // From here on records and rows no longer share an index: this reply is record 3, while row 3
    // belongs to the reply after it.
    Send(Reply("0.0.0.0", "No address"));
    // Control characters are taken out and the printable ones around them stay, so of an escape
    // sequence [2J is left.
    Send(Reply("10.0.0.2", "Bad\r\nname\x07\x1b[2J\x7f!"));
    Send(Reply("10.0.0.3", std::string(80, 'N').c_str()));
    Send(Reply("10.0.0.8", "Session showing"));
    SendMarker("10.0.0.9");
    EXPECT_EQ((std::vector<std::string>{"Same", "New MAC", "New type", "Badname[2J!",
                                        std::string(64, 'N'), "Session showing", "Marker"}),
              Column(0));
    // Seven rows and the one record without a row.
    EXPECT_EQ(8u, panel.m_arrDiscData.size()) << "the 0.0.0.0 reply is kept without a row";
    EXPECT_STREQ("No address", panel.m_arrDiscData[3].szName);
    int showing = RowOf("10.0.0.8"), session = RowOf("10.0.0.9");
    EXPECT_EQ(2, g_ListDiscovery.GetItemImage(showing, 0));
    EXPECT_TRUE(g_ListDiscovery.GetCheck(showing));
    EXPECT_EQ(1, g_ListDiscovery.GetItemImage(session, 0));
    EXPECT_TRUE(g_ListDiscovery.GetCheck(session));
    EXPECT_EQ(0, g_ListDiscovery.GetItemImage(RowOf("10.0.0.1"), 0));
}

TEST_F(SearchNs, AConnectedProjectorIsListedAtOnceAndItsReplyReplacesItsRecordInPlace) {
    stConnectIpData t{};
    inet_pton(AF_INET, kProjector, &t.dwProjectorAddress);
    std::strcpy(t.szName, "Hall");
    // No adapter has index 5 here, so the later change to 1 can only come from the reply.
    t.nAdapterIndex = 5;
    t.nSessionState = 1;
    dlg.m_arrConnectedTarget.Add(t);
    ::SendMessageA(host.listRadio, BM_SETCHECK, BST_CHECKED, 0);  // Connect follows the rows while List is shown
    Open();
    ASSERT_EQ(1, g_ListDiscovery.GetItemCount());
    EXPECT_EQ("Hall", g_ListDiscovery.GetItemText(0, 0));
    EXPECT_EQ(2, g_ListDiscovery.GetItemImage(0, 0));
    EXPECT_TRUE(g_ListDiscovery.GetCheck(0));
    // State 1 marks the record made from the connection; a record made from a reply has 0. The
    // wait below uses that change, as the number of rows stays the same.
    EXPECT_EQ(1, panel.m_arrDiscData[0].nState);
    EXPECT_EQ(5, panel.m_arrDiscData[0].nAdapterIndex);
    Send(Reply(kProjector, "PJ-10.211.0.2"), kProjector);
    ASSERT_TRUE(PumpUntil([&] { return panel.m_arrDiscData[0].nState == 0; }));
    // Sent to the same local address as the reply, so a second row for the projector would have
    // appeared by now.
    SendMarker("10.0.0.1", kProjector);
    EXPECT_EQ((std::vector<std::string>{"Hall", "Marker"}), Column(0)) << "no second row, the row unchanged";
    ASSERT_EQ(2u, panel.m_arrDiscData.size());
    // The record takes the name from the reply while the row keeps the one from the connection.
    EXPECT_STREQ("PJ-10.211.0.2", panel.m_arrDiscData[0].szName);
    EXPECT_EQ(1, panel.m_arrDiscData[0].nAdapterIndex) << "the adapter of the address the reply came in on";
    EXPECT_TRUE(host.ConnectEnabled()) << "connected projectors: Connect follows the rows";
}

TEST_F(SearchNs, AProjectorAnsweringOnBothAddressesKeepsTheAdapterOfTheFirstAnswer) {
    Open();
    // The two cases answer in opposite orders. A rule such as the lower index or the latest answer
    // would pass one of them and fail the other.
    const struct {
        const char* projector;
        const char* first;
        const char* second;
        int adapter;
    } cases[] = {{"10.0.0.1", kProjector, kPC, 1}, {"10.0.0.2", kPC, kProjector, 0}};
    for (const auto& c : cases) {
        Send(Reply(c.projector, "Twice"), c.first);
        // The two answers arrive on different sockets, so the first has to be seen before the
        // second is sent.
        ASSERT_TRUE(PumpUntil([&] { return RowOf(c.projector) >= 0; }));
        Send(Reply(c.projector, "Twice"), c.second);
    }
    // One marker for each local address, so that both second answers have been handled before the
    // records are counted.
    SendMarker("10.0.0.3", kPC);
    SendMarker("10.0.0.4", kProjector);
    // Two projectors and two markers.
    ASSERT_EQ(4u, panel.m_arrDiscData.size()) << "the second answer is the same projector";
    for (size_t i = 0; i < 2; ++i) EXPECT_EQ(cases[i].adapter, panel.m_arrDiscData[i].nAdapterIndex) << cases[i].projector;
}

TEST_F(SearchNs, TheThirteenthCheckIsRefusedWithTheMessage) {
    Open();
    ::SendMessageA(host.listRadio, BM_SETCHECK, BST_CHECKED, 0);
    // All 13 share a MAC address and a type; the IP address alone makes them different projectors.
    for (int i = 1; i <= 13; ++i) Send(Reply(("10.0.0." + std::to_string(i)).c_str(), "P"));
    ASSERT_TRUE(PumpUntil([&] { return g_ListDiscovery.GetItemCount() == 13; }));
    EXPECT_FALSE(host.ConnectEnabled());
    // The first check enables Connect and the loop after it brings the number to twelve, the most
    // that may be checked.
    g_ListDiscovery.SetCheck(0, TRUE);
    EXPECT_TRUE(host.ConnectEnabled());
    for (int row = 1; row < 12; ++row) g_ListDiscovery.SetCheck(row, TRUE);
    std::vector<std::string> texts;
    {
        // The closer is already running when the 13th check opens the message, because SetCheck
        // returns only after the message is closed.
        MessageBoxCloser closer;
        g_ListDiscovery.SetCheck(12, TRUE);
        texts = closer.Texts();
    }
    EXPECT_FALSE(g_ListDiscovery.GetCheck(12));
    ASSERT_EQ(1u, texts.size());
    EXPECT_EQ(MessageText(1, 334) + "\n" + MessageText(1, 335), texts[0]);
    for (int row = 0; row < 12; ++row) EXPECT_TRUE(g_ListDiscovery.GetCheck(row));
    // Once the last check is gone Connect must be disabled again, also after a refusal.
    for (int row = 0; row < 12; ++row) g_ListDiscovery.SetCheck(row, FALSE);
    EXPECT_FALSE(host.ConnectEnabled());
}

TEST_F(SearchNs, ColumnClicksSortNumbersByValueAndReverseOnEachClick) {
    Open();
    Send(Reply("10.0.0.10", "Alpha"));
    Send(Reply("10.0.0.9", "Bravo"));
    Send(Reply("10.0.0.100", "Charlie"));
    SendMarker("10.0.0.1");
    ClickColumn(1);
    EXPECT_EQ((std::vector<std::string>{"10.0.0.1", "10.0.0.9", "10.0.0.10", "10.0.0.100"}), Column(1));
    ClickColumn(1);
    EXPECT_EQ((std::vector<std::string>{"10.0.0.100", "10.0.0.10", "10.0.0.9", "10.0.0.1"}), Column(1));
    ClickColumn(0);
    EXPECT_EQ((std::vector<std::string>{"Marker", "Charlie", "Bravo", "Alpha"}), Column(0))
        << "the name column's first click sorts it descending";
}

// Winsock counts startups and cleanups for the process, and the fixture holds one startup of its
// own. If closing the panel released more than it took, three rounds would use up that one too and
// the socket call at the end would fail.
TEST_F(SearchNs, ClosingThePanelEndsOnlyItsOwnUseOfWindowsSockets) {
    for (int i = 0; i < 3; ++i) {
        Open();
        panel.DestroyWindow();
    }
    SOCKET s = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    EXPECT_NE(INVALID_SOCKET, s) << "error " << ::WSAGetLastError();
    if (s != INVALID_SOCKET) ::closesocket(s);
}

TEST_F(SearchNs, TheThirteenthCheckMessageIsOwnedByThePage) {
    Open();
    ::SendMessageA(host.listRadio, BM_SETCHECK, BST_CHECKED, 0);
    for (int i = 1; i <= 13; ++i) Send(Reply(("10.0.0." + std::to_string(i)).c_str(), "P"));
    ASSERT_TRUE(PumpUntil([&] { return g_ListDiscovery.GetItemCount() == 13; }));
    for (int row = 0; row < 12; ++row) g_ListDiscovery.SetCheck(row, TRUE);
    std::vector<std::pair<HWND, bool>> owners;
    {
        MessageBoxCloser closer;
        g_ListDiscovery.SetCheck(12, TRUE);
        // Each entry pairs the owner with whether it was enabled while the message was up.
        owners = closer.Owners();
    }
    ASSERT_EQ(1u, owners.size());
    EXPECT_EQ(host.page.m_hWnd, owners[0].first);
    EXPECT_FALSE(owners[0].second) << "the page takes no clicks under the message";
    EXPECT_TRUE(::IsWindowEnabled(host.page.m_hWnd)) << "and takes them again afterwards";
}

TEST_F(SearchNs, WithConnectedProjectorsARepliesEnableConnectOnlyWhileListIsShown) {
    // A connected projector is needed here, because this is about how replies affect Connect when
    // a connection exists.
    stConnectIpData t{};
    inet_pton(AF_INET, "10.0.0.50", &t.dwProjectorAddress);
    std::strcpy(t.szName, "Hall");
    dlg.m_arrConnectedTarget.Add(t);
    Open({});
    // Another method is shown: its panel disabled Connect.
    ::SendMessageA(host.listRadio, BM_SETCHECK, BST_UNCHECKED, 0);
    ::EnableWindow(host.connect, FALSE);
    // The row arrives although List is not chosen, so the reply itself is handled and only its
    // effect on Connect is held back.
    SendMarker("10.0.0.1");
    EXPECT_FALSE(host.ConnectEnabled());
    ::SendMessageA(host.listRadio, BM_SETCHECK, BST_CHECKED, 0);
    SendMarker("10.0.0.2");
    EXPECT_TRUE(host.ConnectEnabled());
}

TEST_F(SearchNs, EachRequestGoesOutOfItsOwnAddressWithTimeToLive10) {
    Open();
    ASSERT_EQ(2u, panel.m_arrLocalIP.size());
    // The addresses and the send sockets are parallel arrays: socket k must belong to address k.
    for (size_t k = 0; k < panel.m_arrLocalIP.size(); ++k) {
        SOCKET s = panel.m_hSendSocket[k];
        ASSERT_NE(INVALID_SOCKET, s);
        DWORD ttl = 0;
        int size = sizeof(ttl);
        ASSERT_EQ(0, ::getsockopt(s, IPPROTO_IP, IP_MULTICAST_TTL, (char*)&ttl, &size)) << ::WSAGetLastError();
        // A time to live is one byte, so only the low byte is compared.
        EXPECT_EQ(10u, ttl & 0xFF);
        IN_ADDR itf{};
        size = sizeof(itf);
        ASSERT_EQ(0, ::getsockopt(s, IPPROTO_IP, IP_MULTICAST_IF, (char*)&itf, &size)) << ::WSAGetLastError();
        // Both values are addresses in network order, so they are compared without conversion.
        EXPECT_EQ(panel.m_arrLocalIP[k].dwAddress, itf.S_un.S_addr);
    }
}

TEST_F(SearchNs, RepliesNamingASessionCheckTheirRowsOnlyUpToTheLimitAndOpenNoMessage) {
    OpenConnected();
    std::vector<std::string> texts;
    {
        MessageBoxCloser closer;
        Flood(14);
        texts = closer.Texts();
    }
    EXPECT_TRUE(texts.empty()) << texts.size() << " messages, the first: " << (texts.empty() ? "" : texts[0]);
    EXPECT_EQ(15, g_ListDiscovery.GetItemCount()) << "the two connected rows and 13 new ones";
    // The two connected rows and the first ten new ones reach the limit of twelve. The three after
    // that stay unchecked, and no message opens because the user checked nothing.
    EXPECT_EQ(12, Checked());
    for (int row = 12; row < 15; ++row) EXPECT_FALSE(g_ListDiscovery.GetCheck(row)) << row;
}

TEST_F(SearchNs, AFloodOfNewProjectorsKeepsABoundedListAndThePanelGoesOn) {
    OpenConnected();
    {
        MessageBoxCloser closer;
        // Enough replies to pass the limit: without one there would be 2 + 299 = 301 records.
        Flood(300);
        EXPECT_TRUE(closer.Texts().empty());
    }
    EXPECT_EQ(kMaxSearchRecords, panel.m_arrDiscData.size());
    EXPECT_EQ((int)kMaxSearchRecords, g_ListDiscovery.GetItemCount());
    EXPECT_EQ(12, Checked());
    // The user's own 13th check still gets its message.
    std::vector<std::string> texts;
    {
        MessageBoxCloser closer;
        // Row 100 lies beyond the twelve checked ones. The limit on records must stay above 100
        // for this row to exist.
        g_ListDiscovery.SetCheck(100, TRUE);
        texts = closer.Texts();
    }
    EXPECT_EQ(1u, texts.size());
    EXPECT_FALSE(g_ListDiscovery.GetCheck(100));
}

namespace {
// The top-level dialog windows of this process.
BOOL CALLBACK AddOwnDialog(HWND h, LPARAM p) {
    DWORD pid = 0;
    ::GetWindowThreadProcessId(h, &pid);
    char cls[32] = {0};
    ::GetClassNameA(h, cls, sizeof(cls));
    // The same three conditions as in MessageBoxCloser, but here the windows are only collected
    // and none is closed.
    if (pid == ::GetCurrentProcessId() && !std::strcmp(cls, "#32770") && ::IsWindowVisible(h))
        ((std::set<HWND>*)p)->insert(h);
    return TRUE;
}
std::set<HWND> OwnDialogs() {
    std::set<HWND> out;
    ::EnumWindows(&AddOwnDialog, (LPARAM)&out);
    return out;
}
}  // namespace

// While the 13th-check message is up, another check opens no second message
// and a reply waits until it is closed.
TEST_F(SearchNs, UnderTheMessageNoSecondOpensAndRepliesWaitForIt) {
    Open();
    ::SendMessageA(host.listRadio, BM_SETCHECK, BST_CHECKED, 0);
    for (int i = 1; i <= 14; ++i) Send(Reply(("10.0.0." + std::to_string(i)).c_str(), "P"));
    ASSERT_TRUE(PumpUntil([&] { return g_ListDiscovery.GetItemCount() == 14; }));
    for (int row = 0; row < 12; ++row) g_ListDiscovery.SetCheck(row, TRUE);
    // Dialogs that were open before are taken out of later snapshots, so what remains was opened
    // by the check.
    const std::set<HWND> before = OwnDialogs();
    int boxes = 0;
    // The starting values are the failing ones: if the watcher stops early, the expectations at
    // the end do not pass by accident.
    bool arrived = false, rowUnderMessage = true;
    HWND list = g_ListDiscovery.m_hWnd, window = panel.m_hWnd;
    // The socket of the PC's address, which the replies are sent to.
    IN_ADDR pc{};
    inet_pton(AF_INET, kPC, &pc);
    // The index serves for the address, the receive socket and the socket's message number alike.
    int at = 0;
    while (at + 1 < (int)panel.m_arrLocalIP.size() && panel.m_arrLocalIP[at].dwAddress != pc.S_un.S_addr) ++at;
    SOCKET socket = panel.m_hRecvSocket[at];
    // The main thread is held inside the message's own loop, so a second thread has to act
    // meanwhile. It writes the results without a lock; they are read after join.
    std::thread watcher([&] {
        auto opened = [&] {
            std::set<HWND> now = OwnDialogs();
            for (HWND h : before) now.erase(h);
            return now;
        };
        // Waits up to 500 times 10 ms, about five seconds, for the message to open.
        for (int i = 0; i < 500 && opened().empty(); ++i) ::Sleep(10);
        if (opened().empty()) return;
        // A check of the 14th row from inside the message's loop.
        LVITEMA item{};
        item.stateMask = LVIS_STATEIMAGEMASK;
        // State image 2 is the checked box. The change is sent with a time limit because a second
        // message opened by it would keep the call from returning.
        item.state = INDEXTOSTATEIMAGEMASK(2);
        DWORD_PTR result = 0;
        ::SendMessageTimeoutA(list, LVM_SETITEMSTATE, 13, (LPARAM)&item, SMTO_NORMAL, 5000, &result);
        // Stops here because a reply tested under two messages would say nothing about one. All
        // boxes must be closed, or the main thread would stay in SetCheck.
        if (opened().size() > 1) {  // a second message: close them all and stop here
            boxes = (int)opened().size();
            for (int i = 0; i < 500 && !opened().empty(); ++i) {
                for (HWND h : opened()) ::PostMessageA(h, WM_COMMAND, IDOK, 0);
                ::Sleep(10);
            }
            return;
        }
        // A reply, and its notice given while the message is up.
        Send(Reply("10.0.0.40", "Waits"));
        // A count above zero means that the datagram has arrived and nobody has read it, which
        // rules out a reply that was merely slow.
        u_long pending = 0;
        for (int i = 0; i < 500 && !pending; ++i) {
            ::ioctlsocket(socket, FIONREAD, &pending);
            if (!pending) ::Sleep(10);
        }
        arrived = pending > 0;
        ::SendMessageA(window, CProjectorConnection501List::kFirstSocketMessage + at, (WPARAM)socket,
                       WSAMAKESELECTREPLY(FD_READ, 0));
        // The notice was sent and not posted, so the panel has already dealt with it when the row
        // is looked for.
        rowUnderMessage = RowOf("10.0.0.40") >= 0;
        std::set<HWND> boxesOpen = opened();
        boxes = (int)boxesOpen.size();
        for (HWND h : boxesOpen) ::PostMessageA(h, WM_COMMAND, IDOK, 0);
    });
    // Blocks until the watcher closes the message.
    g_ListDiscovery.SetCheck(12, TRUE);
    watcher.join();
    EXPECT_EQ(1, boxes) << "one message, none inside it";
    EXPECT_FALSE(g_ListDiscovery.GetCheck(13));
    ASSERT_TRUE(arrived);
    EXPECT_FALSE(rowUnderMessage) << "the reply was handled under the message";
    // Nothing more is sent, so the reply handled now is the one that was left waiting.
    EXPECT_TRUE(PumpUntil([&] { return RowOf("10.0.0.40") >= 0; })) << "and is handled after it";
}
