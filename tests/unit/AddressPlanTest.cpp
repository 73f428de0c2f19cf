/*
 * Checks how candidate addresses are planned inside a projector's subnet and how netsh command
 * lines are built from adapter settings. The planner works on host-order numbers, so small helpers
 * turn dotted text into numbers and the results back into text that can be compared with written
 * lists. The command builders answer an unacceptable argument with an empty string, while the
 * restore builder returns an ordered list and reports through a counter what it refused.
 */
#include "link/AddressPlan.h"
#include "app/DottedAddress.h"
#include <gtest/gtest.h>

namespace {
// ParseDottedAddress stores network byte order; ntohl makes it host order, where adding one gives
// the next address.
DWORD Host(const char* dotted) {
    DWORD n = 0;
    EXPECT_TRUE(ParseDottedAddress(dotted, &n)) << dotted;
    return ntohl(n);
}
std::string Text(DWORD host) { return FormatDottedAddress(htonl(host)); }
// The list comes back even when planning is refused, so a caller passing ok can check both
// results.
std::vector<std::string> Plan(const char* projector, const char* mask, int minute, int second,
                              std::vector<DWORD> own = {}, bool* ok = nullptr) {
    std::vector<DWORD> c;
    bool planned = PlanCandidates(Host(projector), Host(mask), minute, second, own, &c);
    if (ok) *ok = planned;
    std::vector<std::string> out;
    for (DWORD a : c) out.push_back(Text(a));
    return out;
}
std::vector<std::string> Range(const char* prefix, int from, int to) {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i) out.push_back(prefix + std::to_string(i));
    return out;
}
}  // namespace

TEST(AddressPlan, CandidatesFollowTheClockAndWrapInsideTheSubnet) {
    // The first candidate is the projector's host number plus minute plus second plus one: 10 + 20
    // + 30 + 1 = 61.
    EXPECT_EQ(Range("192.168.1.", 61, 70), Plan("192.168.1.10", "255.255.255.0", 20, 30));
    // 192.168.2.112 lies past the broadcast address: back to .113.
    EXPECT_EQ(Range("192.168.1.", 114, 123), Plan("192.168.1.250", "255.255.255.0", 59, 59));
    // 200 + 30 + 20 + 1 = 251; after .254 the walk goes on at .1, leaving out .255 and .0.
    std::vector<std::string> wrapped = Range("192.168.1.", 251, 254);
    for (const std::string& a : Range("192.168.1.", 1, 6)) wrapped.push_back(a);
    EXPECT_EQ(wrapped, Plan("192.168.1.200", "255.255.255.0", 30, 20));
    // A projector on the network address itself at minute and second 0.
    EXPECT_EQ(Range("10.0.0.", 2, 11), Plan("10.0.0.0", "255.255.255.0", 0, 0));
}

// In the /29 case the walk starts from .2 with the clock at zero: .3, .4, past the PC's .5 to .6,
// round to .1, ending before .2 comes up again.
TEST(AddressPlan, SmallSubnetsSkipTheProjectorThePcAndNeverRepeat) {
    // /30: hosts .1 and .2; the projector is .1, so .2 is the only one.
    EXPECT_EQ((std::vector<std::string>{"192.168.1.2"}), Plan("192.168.1.1", "255.255.255.252", 10, 10));
    // /29 with the PC already on .5: five hosts left, each once.
    EXPECT_EQ((std::vector<std::string>{"192.168.1.3", "192.168.1.4", "192.168.1.6", "192.168.1.1"}),
              Plan("192.168.1.2", "255.255.255.248", 0, 0, {Host("192.168.1.5")}));
    for (const char* mask : {"255.255.255.254", "255.255.255.255"}) {
        bool ok = true;
        EXPECT_TRUE(Plan("192.168.1.1", mask, 30, 30, {}, &ok).empty()) << mask;
        EXPECT_FALSE(ok) << mask;
    }
}

TEST(AddressPlan, SubnetTest) {
    struct Case {
        const char *address, *mask, *projector, *projectorMask;
        bool inside;
    } cases[] = {
        {"192.168.1.5", "255.255.255.0", "192.168.1.10", "255.255.255.0", true},
        {"192.168.2.5", "255.255.255.0", "192.168.1.10", "255.255.255.0", false},
        // A wider adapter mask whose network is the projector's.
        {"192.168.1.5", "255.255.0.0", "192.168.1.10", "255.255.255.0", false},
        {"192.168.0.5", "255.255.0.0", "192.168.1.10", "255.255.0.0", true},
        // A narrower adapter mask inside the projector's network.
        {"192.168.1.5", "255.255.255.128", "192.168.1.10", "255.255.255.0", true},
        // Same network under the adapter's mask, another under the projector's.
        {"192.168.1.5", "255.255.255.0", "192.168.1.10", "255.255.255.128", true},
        {"192.168.1.200", "255.255.255.0", "192.168.1.10", "255.255.255.128", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.inside, AddressInProjectorSubnet(Host(c.address), Host(c.mask), Host(c.projector),
                                                     Host(c.projectorMask)))
            << c.address << "/" << c.mask;
}

TEST(AddressPlan, MultiStringsAreReadWithinTheirSize) {
    // The second of the two zero bytes is an empty string and ends the list, so x and y must not
    // turn up although the size covers them.
    const char data[] = {'1', '0', '.', '1', 0, '1', '0', '.', '2', 0, 0, 'x', 'y'};
    EXPECT_EQ((std::vector<std::string>{"10.1", "10.2"}), ParseMultiString(data, sizeof(data)));
    // No terminator within the size: the last string ends at the size.
    const char open[] = {'a', 'b', 0, 'c', 'd', 'e', 'f'};
    EXPECT_EQ((std::vector<std::string>{"ab", "cd"}), ParseMultiString(open, 5));
    EXPECT_TRUE(ParseMultiString(data, 0).empty());
}

TEST(AddressPlan, NetshLinesTakeOnlyWhatTheCommandsExpect) {
    EXPECT_EQ("netsh interface ip set address \"Local Area Connection\" dhcp", NetshDhcpCommand("Local Area Connection"));
    EXPECT_EQ("netsh interface ip set address \"LAN\" static 10.0.0.5 255.0.0.0",
              NetshStaticCommand("LAN", "10.0.0.5", "255.0.0.0"));
    EXPECT_EQ("netsh interface ip add address \"LAN\" gateway=10.0.0.1 gwmetric=1",
              NetshAddGatewayCommand("LAN", "10.0.0.1", "1"));
    // The name stands between double quotes in the line, so one holding a quote or a line break is
    // refused whole, not escaped.
    EXPECT_EQ("", NetshDhcpCommand("LAN\" & calc & \""));
    EXPECT_EQ("", NetshDhcpCommand("LAN\r\n"));
    EXPECT_EQ("", NetshDhcpCommand(""));
    EXPECT_EQ("", NetshStaticCommand("LAN", "10.0.0.5 & calc", "255.0.0.0"));
    EXPECT_EQ("", NetshAddAddressCommand("LAN", "10.0.0.5", "255.0.0"));
    EXPECT_EQ("", NetshAddGatewayCommand("LAN", "10.0.0.1", "1 & calc"));
    // Too long for the line: refused, not cut.
    EXPECT_EQ("", NetshStaticCommand(std::string(220, 'n'), "10.0.0.5", "255.255.255.0"));
    // With the 200-character name this line comes to 238 characters and is built; the refused one
    // above would come to 283.
    EXPECT_FALSE(NetshDhcpCommand(std::string(200, 'n')).empty());
}

TEST(AddressPlan, RestoreIsStaticThenAddressesThenGateways) {
    int rejected = -1;
    EXPECT_EQ((std::vector<std::string>{"netsh interface ip set address \"LAN\" static 10.0.0.5 255.0.0.0",
                                        "netsh interface ip add address \"LAN\" 172.16.0.5 255.255.0.0",
                                        "netsh interface ip add address \"LAN\" gateway=10.0.0.1 gwmetric=0"}),
              NetshRestoreCommands("LAN", {"10.0.0.5", "172.16.0.5", "172.17.0.5"}, {"255.0.0.0", "255.255.0.0"},
                                   {"10.0.0.1", "10.0.0.2"}, {"0"}, &rejected));
    EXPECT_EQ(0, rejected);
    // A refused "static" line stops the restore: nothing is added after it.
    EXPECT_TRUE(NetshRestoreCommands("LAN", {"bad"}, {"255.0.0.0"}, {"10.0.0.1"}, {"0"}, &rejected).empty());
    EXPECT_EQ(1, rejected);
    EXPECT_EQ((std::vector<std::string>{"netsh interface ip set address \"LAN\" static 10.0.0.5 255.0.0.0"}),
              NetshRestoreCommands("LAN", {"10.0.0.5", "bad"}, {"255.0.0.0", "255.255.0.0"}, {"10.0.0.1"}, {"0"},
                                   &rejected));
    EXPECT_EQ(1, rejected);
    EXPECT_TRUE(NetshRestoreCommands("LAN", {}, {"255.0.0.0"}, {}, {}, &rejected).empty());
}
