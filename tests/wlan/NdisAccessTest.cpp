// The driver operations against a scripted driver.
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <vector>
#include "WLANCmd.h"
#include "WlanText.h"

namespace {

// One control call as Control saw it. For a query or set, the first four input bytes become oid
// and the rest data, so setting OID_INFRASTRUCTURE to 1 is kept as that OID with data {1, 0, 0,
// 0}. Other control codes leave oid at 0.
struct Request {
    DWORD code;
    DWORD oid;
    std::vector<BYTE> data;   // what follows the OID, or the whole input without one
};

// The protocol driver as the library sees it: records each request.
class FakeDriver : public CNdisAccess {
public:
    // Disconnect has to run here, while the object is still a FakeDriver. Once the base destructor
    // runs, virtual calls no longer reach the overrides below, and tests that leave a connected
    // channel open would not be closed through the fake.
    ~FakeDriver() override { Disconnect(); }
    bool openFails = false;
    std::set<DWORD> failing;                       // OIDs or control codes refused
    std::map<DWORD, std::vector<BYTE>> answers;    // query answers by OID
    std::vector<Request> requests;
    int opens = 0, closes = 0;

    // Keeps the order of sending, duplicates and refused sets included, because Control records a
    // request before it decides whether to refuse it.
    std::vector<DWORD> SetOids() const {
        std::vector<DWORD> out;
        for (const Request& r : requests)
            if (r.code == IOCTL_NDISPROT_SET_OID) out.push_back(r.oid);
        return out;
    }
    // Gives the first match, or null when there is none. The pointer goes into requests, so a
    // later request or a clear() can invalidate it; use it before driving the library further.
    const Request* Find(DWORD code, DWORD oid) const {
        for (const Request& r : requests)
            if (r.code == code && r.oid == oid) return &r;
        return nullptr;
    }

protected:
    HANDLE OpenDevice() override {
        // A refused open is not counted, so opens and closes still balance at zero.
        if (openFails) return INVALID_HANDLE_VALUE;
        ++opens;
        return (HANDLE)0x4242;
    }
    void CloseDevice(HANDLE) override { ++closes; }
    BOOL Control(HANDLE h, DWORD code, void* in, DWORD inSize, void* out, DWORD outSize) override {
        EXPECT_EQ(h, (HANDLE)0x4242);
        Request r{code, 0, {}};
        const BYTE* p = (const BYTE*)in;
        if (code == IOCTL_NDISPROT_QUERY_OID || code == IOCTL_NDISPROT_SET_OID) {
            // Queries and sets must bring at least the four OID bytes; the length of data is
            // inSize less those four.
            memcpy(&r.oid, p, 4);
            r.data.assign(p + 4, p + inSize);
        } else if (p) {
            r.data.assign(p, p + inSize);
        }
        requests.push_back(r);
        // The request is already recorded at this point, so tests can see what was tried as well
        // as what worked. An OID of 0 means the call had none and is not looked up in failing.
        if (failing.count(code) || (r.oid && failing.count(r.oid))) return FALSE;
        if (code == IOCTL_NDISPROT_QUERY_OID) {
            // The answer goes behind the four OID bytes of the output and is cut to the room left
            // there. outSize must be at least 4, as the subtraction is unsigned. An OID without a
            // scripted answer leaves the buffer as it was and still succeeds.
            auto it = answers.find(r.oid);
            if (it != answers.end())
                memcpy((BYTE*)out + 4, it->second.data(), std::min<size_t>(it->second.size(), outSize - 4));
        }
        return TRUE;
    }
};

const char* kAdapter = "{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}";

// The four bytes in memory order, low byte first on Windows: 40 becomes {0x28, 0, 0, 0}.
std::vector<BYTE> U32(DWORD v) { return std::vector<BYTE>((BYTE*)&v, (BYTE*)&v + 4); }

}  // namespace

TEST(NdisAccess, OpenSendsBindWaitThenTheWidenedDeviceName) {
    FakeDriver d;
    int mode = -1;
    d.answers[OID_INFRASTRUCTURE] = U32(1);
    // One getter call goes through open, query and close, so the whole life of a channel shows up
    // in the records.
    d.GetInfrastructureMode(kAdapter, &mode);
    EXPECT_EQ(mode, 1);
    ASSERT_GE(d.requests.size(), 3u);
    EXPECT_EQ(d.requests[0].code, IOCTL_NDISPROT_BIND_WAIT);
    EXPECT_EQ(d.requests[1].code, IOCTL_NDISPROT_OPEN_DEVICE);
    EXPECT_EQ(d.requests[1].data, wlan::WidenBytes((std::string("\\DEVICE\\") + kAdapter).c_str()));
    EXPECT_EQ(d.requests[2].code, IOCTL_NDISPROT_QUERY_OID);
    // Four bytes behind the OID are the room for the DWORD answer, eight bytes of input in total.
    EXPECT_EQ(d.requests[2].data.size(), 4u);
    EXPECT_EQ(d.opens, 1);
    EXPECT_EQ(d.closes, 1);
}

TEST(NdisAccess, GettersLeaveOutputsWhenOpenOrQueryFails) {
    // The first pass opens the device but has the queries refused; the second cannot open it at
    // all.
    for (int failOpen = 0; failOpen < 2; ++failOpen) {
        FakeDriver d;
        d.openFails = failOpen;
        if (!failOpen) d.failing = {OID_SSID, OID_INFRASTRUCTURE, OID_AUTHENTICATION, OID_ENCRYPTION, OID_BSSID_LIST};
        char ssid[33] = {};
        int length = 0, mode = 7, auth = 7, enc = 7, count = 9;
        // An address that is neither null nor a real list, so an untouched pointer can be told
        // from one that was reset.
        stAPInfo* list = (stAPInfo*)&d;
        d.GetSSID(kAdapter, ssid, &length);
        d.GetInfrastructureMode(kAdapter, &mode);
        d.GetAuthenticationMode(kAdapter, &auth);
        d.GetEncryptionStatus(kAdapter, &enc);
        EXPECT_EQ(length, 0);
        EXPECT_EQ(mode, 7);
        EXPECT_EQ(auth, 7);
        EXPECT_EQ(enc, 7);
        d.GetAPList(kAdapter, &list, &count);
        // The two failures differ for the list: without a channel both outputs keep their values,
        // while a refused query still sets the count to 0.
        if (failOpen) {
            EXPECT_EQ(list, (stAPInfo*)&d);
            EXPECT_EQ(count, 9);
        } else {   // a failed list query gives no entries
            EXPECT_EQ(count, 0);
        }
        EXPECT_EQ(d.opens, d.closes);
    }
}

TEST(NdisAccess, GettersCopyTheirValues) {
    FakeDriver d;
    std::vector<BYTE> ssid = U32(40);   // a longer length than the field is cut to 32
    // The letters run a to z and then a to f, so a copy from a wrong offset would not compare
    // equal.
    for (int i = 0; i < 32; ++i) ssid.push_back('a' + i % 26);
    d.answers[OID_SSID] = ssid;
    d.answers[OID_INFRASTRUCTURE] = U32(0);
    d.answers[OID_AUTHENTICATION] = U32(2);
    d.answers[OID_ENCRYPTION] = U32(1);
    char out[33] = {};
    // The starting values differ from the scripted answers 0, 2 and 1, so an output that was not
    // written shows up.
    int length = 0, mode = 9, auth = 9, enc = 9;
    d.GetSSID(kAdapter, out, &length);
    d.GetInfrastructureMode(kAdapter, &mode);
    d.GetAuthenticationMode(kAdapter, &auth);
    d.GetEncryptionStatus(kAdapter, &enc);
    EXPECT_EQ(length, 32);
    // The text ends properly because out has 33 zeroed bytes for at most 32 characters.
    EXPECT_EQ(std::string(out), std::string(ssid.begin() + 4, ssid.end()));
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(auth, 2);
    EXPECT_EQ(enc, 1);
}

TEST(NdisAccess, ListScansThenReadsTheFullAnswer) {
    FakeDriver d;
    std::vector<BYTE> answer = U32(1);
    // The answer is a four-byte count followed by one 104-byte entry. The entry holds its own size
    // first, the address at 4, the network name at 16 and the mode at 92. Bytes 12 to 15 stay
    // zero, yet the name is expected to come out whole.
    std::vector<BYTE> entry(104, 0);
    entry[0] = 104;
    memcpy(&entry[4], "\x01\x02\x03\x04\x05\x06", 6);
    memcpy(&entry[16], "proj", 4);
    entry[92] = 1;
    answer.insert(answer.end(), entry.begin(), entry.end());
    d.answers[OID_BSSID_LIST] = answer;
    stAPInfo* list = nullptr;
    int count = 0;
    d.GetAPList(kAdapter, &list, &count);
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(list[0].SSID, "proj");
    EXPECT_EQ(list[0].infrastructure, 1);
    EXPECT_TRUE(::HeapFree(::GetProcessHeap(), 0, list));  // the process-heap contract
    EXPECT_EQ(d.SetOids(), std::vector<DWORD>{OID_LIST_SCAN});
    const Request* q = d.Find(IOCTL_NDISPROT_QUERY_OID, OID_BSSID_LIST);
    ASSERT_NE(q, nullptr);
    // The size is counted without the OID, so the buffer handed to the driver is 10512 bytes. A
    // smaller one would have the fake cut long answers.
    EXPECT_EQ(q->data.size(), 10508u);
    EXPECT_EQ(d.closes, 1);
}

TEST(NdisAccess, WepConnectSetsKeyBytesInOrder) {
    FakeDriver d;
    // The key text mixes upper and lower case on purpose: both must give the same hex digits, ten
    // characters making five key bytes.
    ASSERT_EQ(d.Connect(kAdapter, "proj", 1, 1, "0a1B2c3D4e", "00A0B1C2D3E4"), 1);
    EXPECT_EQ(d.SetOids(), (std::vector<DWORD>{OID_LIST_SCAN, OID_INFRASTRUCTURE, OID_AUTHENTICATION, OID_ENCRYPTION,
                                                OID_ADD_KEY, OID_SSID, OID_BSSID}));
    EXPECT_EQ(d.Find(IOCTL_NDISPROT_SET_OID, OID_INFRASTRUCTURE)->data, U32(1));
    EXPECT_EQ(d.Find(IOCTL_NDISPROT_SET_OID, OID_ENCRYPTION)->data, U32(0));
    const std::vector<BYTE>& key = d.Find(IOCTL_NDISPROT_SET_OID, OID_ADD_KEY)->data;
    // The key bytes start at offset 32. The structure is sent at its full 45 bytes even for a
    // five-byte key, which leaves eight bytes behind it.
    ASSERT_EQ(key.size(), 45u);
    EXPECT_EQ(std::vector<BYTE>(key.begin() + 32, key.begin() + 37), (std::vector<BYTE>{0x0A, 0x1B, 0x2C, 0x3D, 0x4E}));
    const std::vector<BYTE>& ssid = d.Find(IOCTL_NDISPROT_SET_OID, OID_SSID)->data;
    // A four-byte length and the whole 32-byte name field are sent, however short the name is.
    ASSERT_EQ(ssid.size(), 36u);
    EXPECT_EQ(std::vector<BYTE>(ssid.begin(), ssid.begin() + 8), (std::vector<BYTE>{4, 0, 0, 0, 'p', 'r', 'o', 'j'}));
    EXPECT_EQ(d.Find(IOCTL_NDISPROT_SET_OID, OID_BSSID)->data,
              (std::vector<BYTE>{0x00, 0xA0, 0xB1, 0xC2, 0xD3, 0xE4}));
    EXPECT_EQ(d.closes, 0);   // the channel stays open for the later disconnect
    d.Disconnect();
    EXPECT_EQ(d.SetOids().back(), OID_DISASSOCIATE);
    EXPECT_EQ(d.closes, 1);
}

TEST(NdisAccess, ConnectVariants) {
    static const std::string longKey(64, 'k');
    // sets shows how far Connect gets before it gives up. An unknown network type stops after the
    // scan, and a bad key or unknown security stops after the infrastructure mode, before the SSID
    // is set. A WPA key of 8 characters is accepted, while 7 and 64 are refused. The ten-character
    // BSSID in the second case is skipped without failing the connection.
    struct Case {
        const char* what; int type, security; const char* key; const char* bssid; int result;
        std::vector<DWORD> sets;
    } cases[] = {
        {"open ad hoc", 0, 0, "", "", 1, {OID_LIST_SCAN, OID_INFRASTRUCTURE, OID_AUTHENTICATION, OID_ENCRYPTION, OID_SSID}},
        {"WPA key of 8", 2, 5, "12345678", "00A0B1C2D3", 1, {OID_LIST_SCAN, OID_INFRASTRUCTURE, OID_SSID}},
        {"WPA key of 7", 1, 3, "1234567", "", 0, {OID_LIST_SCAN, OID_INFRASTRUCTURE}},
        {"WPA key of 64", 1, 6, longKey.c_str(), "", 0, {OID_LIST_SCAN, OID_INFRASTRUCTURE}},
        {"short WEP-128 key", 1, 2, "0011223344", "", 0, {OID_LIST_SCAN, OID_INFRASTRUCTURE}},
        {"unknown security", 1, 7, "", "", 0, {OID_LIST_SCAN, OID_INFRASTRUCTURE}},
        {"unknown network type", 3, 0, "", "", 0, {OID_LIST_SCAN}},
    };
    for (const Case& c : cases) {
        // A new driver for each case starts with empty records, and its destructor closes the
        // channel a successful case leaves open.
        FakeDriver d;
        EXPECT_EQ(d.Connect(kAdapter, "proj", c.type, c.security, c.key, c.bssid), c.result) << c.what;
        EXPECT_EQ(d.SetOids(), c.sets) << c.what;
        // Success keeps the channel for a later Disconnect; failure must close it before
        // returning.
        EXPECT_EQ(d.closes, c.result ? 0 : 1) << c.what;
    }
}

TEST(NdisAccess, LowerCaseBssidSetsZeroWhereItsLettersStand) {
    FakeDriver d;
    ASSERT_EQ(d.Connect(kAdapter, "proj", 1, 0, "", "00a0b1c2d3e4"), 1);
    // The BSSID text is read differently from key text: a lower-case letter counts as 0, so "a0"
    // gives 0x00 and "b1" gives 0x01, while "A0" would give 0xA0. The connection still succeeds.
    EXPECT_EQ(d.Find(IOCTL_NDISPROT_SET_OID, OID_BSSID)->data, (std::vector<BYTE>{0x00, 0x00, 0x01, 0x02, 0x03, 0x04}));
}

TEST(NdisAccess, RefusedSsidOrOpenFailsTheAssociation) {
    FakeDriver refused;
    refused.failing = {OID_SSID};
    EXPECT_EQ(refused.Connect(kAdapter, "proj", 1, 0, "", ""), 0);
    EXPECT_EQ(refused.closes, 1);
    FakeDriver unbound;
    // The handle opens but the driver refuses the adapter. The handle must still be closed, and no
    // OID may be set on the unbound channel.
    unbound.failing = {IOCTL_NDISPROT_OPEN_DEVICE};
    EXPECT_EQ(unbound.Connect(kAdapter, "proj", 1, 0, "", ""), 0);
    EXPECT_EQ(unbound.closes, 1);
    EXPECT_TRUE(unbound.SetOids().empty());
}

TEST(WLANCmd, ConnectTriesThreeTimesWithAWaitBetween) {
    FakeDriver d;
    d.failing = {OID_SSID};
    CWLANCmd cmd(d);
    cmd.m_nRetryWaitMs = 200;
    DWORD start = GetTickCount();
    EXPECT_EQ(cmd.Connect(kAdapter, "proj", 1, 0, "", ""), 0);
    DWORD took = GetTickCount() - start;
    EXPECT_EQ(d.opens, 3);
    // The fake takes next to no time, so 550 ms needs three waits of 200 ms, one after each failed
    // try; two would give about 400. The 50 ms below 600 allow for the coarse tick count.
    EXPECT_GE(took, 550u);
    EXPECT_LT(took, 2000u);

    // Both are cleared so that the next connect can succeed and the search for OID_DISASSOCIATE
    // below sees nothing from the failed tries.
    d.failing.clear();
    d.requests.clear();
    EXPECT_EQ(cmd.Connect(kAdapter, "proj", 1, 0, "", ""), 1);
    // Three failed tries and one success: a connection that works at once opens the device a
    // single time.
    EXPECT_EQ(d.opens, 4);
    // a second connect first closes the open channel, disassociating
    EXPECT_EQ(cmd.Connect(kAdapter, "proj", 1, 0, "", ""), 1);
    EXPECT_EQ(d.Find(IOCTL_NDISPROT_SET_OID, OID_DISASSOCIATE) != nullptr, true);
}

TEST(WLANCmd, RetryWaitLeavesOtherMessagesQueued) {
    MSG msg;
    // A thread gets its message queue with its first call of this kind, and PostThreadMessageA
    // fails for a thread that has none.
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);   // this thread's queue
    ASSERT_TRUE(PostThreadMessageA(GetCurrentThreadId(), WM_APP + 7, 1, 2));
    DWORD start = GetTickCount();
    WaitPaintingOnly(300);
    DWORD took = GetTickCount() - start;
    // Ten milliseconds of slack, because GetTickCount moves in coarse steps.
    EXPECT_GE(took, 290u);
    EXPECT_LT(took, 1000u);
    // A thread message belongs to no window, so a wait that removed or dispatched it would lose
    // it. Finding it here shows that it stayed queued.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_APP + 7, WM_APP + 7, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 1u);
}
