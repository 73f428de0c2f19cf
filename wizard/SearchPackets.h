#pragma once
// The projector search on the wire, and the rules that merge a reply into
// the list of found projectors. Plain code over plain records.
#include "DiscData.h"
#include <cstddef>
#include <vector>

const char kSearchGroupAddress[] = "224.0.5.128";
const unsigned short kSearchPort = 2363;
const unsigned short kSearchReplyPort = 4001;
const int kSearchRequestSize = 18;
const int kSearchReplyMinimum = 90;  // bytes 0 to 89 must be there

// The 18-byte request sent from a local address (network byte order).
void BuildSearchRequest(uint32_t localAddress, unsigned char request[kSearchRequestSize]);

// Fills a record from a reply, with the given adapter index and state 0;
// false when the reply is refused (too short, wrong first byte or type).
// The name loses its control characters; every text is bounded.
bool ParseSearchReply(const unsigned char* data, int length, int adapterIndex, stDiscData* out);

// The most records one search keeps; later new projectors are dropped.
const size_t kMaxSearchRecords = 256;

enum SearchMerge { kMergeReplaced, kMergeDuplicate, kMergeAppended, kMergeDropped };
// Merges a parsed reply into the records: a connected record (state 1) of
// the same address is replaced in place; a found record of the same
// address, MAC and type makes it a duplicate; otherwise it is appended,
// or dropped once kMaxSearchRecords are kept (index untouched).
SearchMerge MergeSearchReply(std::vector<stDiscData>& records, const stDiscData& reply, size_t* index);

// Copies a reply field of width bytes into a text of width + 1 bytes; with
// dropControl, bytes below 0x20 and 0x7F are left out.
void CopyReplyText(char* dest, const unsigned char* src, int width, bool dropControl);
