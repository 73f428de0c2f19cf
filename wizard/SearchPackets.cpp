#include "SearchPackets.h"
#include <cstring>

void BuildSearchRequest(uint32_t localAddress, unsigned char request[kSearchRequestSize]) {
    request[0] = 0x01;
    request[1] = 0x00;
    std::memcpy(request + 2, "DeviceSearch", 12);
    std::memcpy(request + 14, &localAddress, 4);
}

void CopyReplyText(char* dest, const unsigned char* src, int width, bool dropControl) {
    int n = 0;
    // The bytes stay unsigned for the test, so those from 0x80 up are kept and not taken for
    // negative control codes.
    for (int i = 0; i < width && src[i]; ++i) {
        if (dropControl && (src[i] < 0x20 || src[i] == 0x7F)) continue;
        dest[n++] = (char)src[i];
    }
    dest[n] = '\0';
}

bool ParseSearchReply(const unsigned char* data, int length, int adapterIndex, stDiscData* out) {
    if (!data || length < kSearchReplyMinimum || data[0] != 0x01) return false;
    if (data[88] != 'R' || (data[89] != 'N' && data[89] != 'W')) return false;
    // Fields past the datagram read as zero.
    unsigned char reply[186] = {0};
    // A 100-byte reply fills szExtra1 from bytes 90 to 99 and leaves szExtra2 empty, since the
    // rest of the buffer stays zero.
    std::memcpy(reply, data, length < (int)sizeof(reply) ? (size_t)length : sizeof(reply));
    stDiscData d{};
    std::memcpy(&d.dwAddress, reply + 14, 4);
    std::memcpy(d.byMac, reply + 18, 6);
    CopyReplyText(d.szName, reply + 24, 64, true);
    CopyReplyText(d.szType, reply + 88, 2, false);
    CopyReplyText(d.szExtra1, reply + 90, 32, false);
    CopyReplyText(d.szExtra2, reply + 122, 64, false);
    d.nAdapterIndex = adapterIndex;
    d.nState = 0;
    *out = d;
    return true;
}

SearchMerge MergeSearchReply(std::vector<stDiscData>& records, const stDiscData& reply, size_t* index) {
    for (size_t i = 0; i < records.size(); ++i) {
        stDiscData& r = records[i];
        if (r.nState == 1 && r.dwAddress == reply.dwAddress) {
            r = reply;
            if (index) *index = i;
            return kMergeReplaced;
        }
        if (r.nState == 0 && r.dwAddress == reply.dwAddress && std::memcmp(r.byMac, reply.byMac, 6) == 0 &&
            std::strcmp(r.szType, reply.szType) == 0) {
            if (index) *index = i;
            return kMergeDuplicate;
        }
    }
    if (records.size() >= kMaxSearchRecords) return kMergeDropped;
    records.push_back(reply);
    if (index) *index = records.size() - 1;
    return kMergeAppended;
}
