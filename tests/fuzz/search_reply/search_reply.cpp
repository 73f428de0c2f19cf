// Search replies as they arrive, merged into the found list. The input is a
// run of datagrams, each a 2-byte length (low byte first, up to 400), a byte
// whose bit 0 makes it a connected record instead of a reply, and its bytes.
#include "wizard/SearchPackets.h"
#include "../FuzzCheck.h"
#include <cstring>

namespace {
void CheckText(const char* text, size_t width, bool noControl) {
    size_t n = strnlen(text, width + 1);
    FUZZ_CHECK(n <= width);
    if (noControl)
        for (size_t i = 0; i < n; ++i) FUZZ_CHECK((unsigned char)text[i] >= 0x20 && text[i] != 0x7F);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<stDiscData> records;
    size_t at = 0;
    while (at + 3 <= size) {
        size_t length = (size_t)(data[at] | data[at + 1] << 8) % 401;
        bool connected = data[at + 2] & 1;
        at += 3;
        length = std::min(length, size - at);
        // A copy of exactly the datagram's length, so a read past it is caught.
        std::vector<unsigned char> datagram(data + at, data + at + length);
        at += length;
        stDiscData reply;
        std::memset(&reply, 0x5A, sizeof(reply));
        if (!ParseSearchReply(datagram.empty() ? nullptr : datagram.data(), (int)length, 3, &reply)) {
            FUZZ_CHECK(length < 90 || datagram[0] != 0x01 || datagram[88] != 'R' ||
                       (datagram[89] != 'N' && datagram[89] != 'W'));
            continue;
        }
        FUZZ_CHECK(length >= 90 && reply.nAdapterIndex == 3 && reply.nState == 0);
        CheckText(reply.szName, 64, true);
        CheckText(reply.szType, 2, false);
        FUZZ_CHECK(!std::strcmp(reply.szType, "RN") || !std::strcmp(reply.szType, "RW"));
        CheckText(reply.szExtra1, 32, false);
        CheckText(reply.szExtra2, 64, false);
        if (connected) {
            reply.nState = 1;
            if (records.size() < kMaxSearchRecords) records.push_back(reply);
            continue;
        }
        size_t before = records.size(), index = (size_t)-1;
        SearchMerge m = MergeSearchReply(records, reply, &index);
        FUZZ_CHECK(records.size() <= kMaxSearchRecords);
        if (m == kMergeDropped) {
            FUZZ_CHECK(before == kMaxSearchRecords && records.size() == before);
            continue;
        }
        FUZZ_CHECK(index < records.size());
        FUZZ_CHECK(records.size() == before + (m == kMergeAppended ? 1 : 0));
        if (m != kMergeDuplicate) FUZZ_CHECK(std::memcmp(&records[index], &reply, sizeof(reply)) == 0);
    }
    return 0;
}
