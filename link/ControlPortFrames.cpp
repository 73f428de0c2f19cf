/*
 * Builds the 13-byte requests for the projector's control port and turns the bytes that come back
 * into a kind, a number or flags. A request takes its check code from a fixed table, so only the
 * pairs listed there can be built. GetAnswerResult and SetAnswerResult classify an answer before
 * trusting it, while ControlAnswerValue and SwitcherSizeOf read raw bytes and leave the length
 * check to the caller.
 */
#include "ControlPortFrames.h"

namespace {
struct ItemCode {
    uint16_t item;
    uint16_t action;
    unsigned char check[2];
};
// Check codes as the projector protocol fixes them for each exact request.
const ItemCode kItemCodes[] = {
    {kItemInputSource, kActionGet, {0xCD, 0xD2}},
    {kItemInputSource, kActionSet, {0xCE, 0xD5}},
    {kItemSlideshow, kActionGet, {0xD7, 0x41}},
    {kItemSlideshow, kActionSet, {0xE4, 0x41}},
    {kItemPresenterMode, kActionGet, {0xFF, 0x7B}},
    {kItemModel, kActionGet, {0x0E, 0xD2}},
    {kItemResolution, kActionGet, {0x4A, 0xD2}},
    {kItemOemId, kActionGet, {0xB6, 0xD3}},
    {kItemSwitcherResolution, kActionGet, {0xFD, 0x86}},
    {kItemSwitcherSize, kActionGet, {0x15, 0x84}},
    {kItemFeatures, kActionGet, {0xB7, 0x7F}},
    {kItemAuthentication, kActionGet, {0x4B, 0x7E}},
};
}  // namespace

// Numbers go low byte first: a get of kItemInputSource is BE EF 03 06 00 CD D2 02 00 00 20 00 00.
// When it returns false, out is left untouched.
bool BuildControlRequest(uint16_t item, uint16_t action, uint16_t value, unsigned char out[kControlRequestSize]) {
    for (const ItemCode& c : kItemCodes) {
        if (c.item != item || c.action != action) continue;
        const unsigned char header[5] = {0xBE, 0xEF, 0x03, 0x06, 0x00};
        for (int i = 0; i < 5; ++i) out[i] = header[i];
        out[5] = c.check[0];
        out[6] = c.check[1];
        out[7] = (unsigned char)(action & 0xFF);
        out[8] = (unsigned char)(action >> 8);
        out[9] = (unsigned char)(item & 0xFF);
        out[10] = (unsigned char)(item >> 8);
        out[11] = (unsigned char)(value & 0xFF);
        out[12] = (unsigned char)(value >> 8);
        return true;
    }
    return false;
}

ControlAnswerKind ClassifyControlAnswer(const unsigned char* bytes, size_t count) {
    if (count < 1) return kAnswerNone;
    switch (bytes[0]) {
    case 0x1D: return count >= 3 ? kAnswerData : kAnswerNone;
    case 0x1C: return count >= 3 ? kAnswerError : kAnswerNone;
    case 0x06: return kAnswerAck;
    case 0x15: return kAnswerRefused;
    default: return kAnswerNone;
    }
}

// Needs at least 3 bytes. 1D 0B 00 gives 11, which is kInputLan.
int ControlAnswerValue(const unsigned char* bytes) { return bytes[1] + 256 * bytes[2]; }

// A value lies between 0 and 65535, so -1 cannot be mistaken for one.
int GetAnswerResult(const unsigned char* bytes, size_t count) {
    return ClassifyControlAnswer(bytes, count) == kAnswerData ? ControlAnswerValue(bytes) : -1;
}

int SetAnswerResult(const unsigned char* bytes, size_t count) {
    return ClassifyControlAnswer(bytes, count) == kAnswerAck ? 1 : 0;
}

// Bytes 00 87 F0 give 240 x 8 = 1920 wide and 135 x 8 = 1080 high.
void SwitcherSizeOf(const unsigned char* bytes, int* width, int* height) {
    *width = bytes[2] * 8;
    *height = bytes[1] * 8;
}

// 0x0301 has bits 0, 8 and 9 set, so flags 0, 2 and 3 become 1.
void FeatureFlagsOf(int value, uint16_t flags[7]) {
    const int bits[7] = {0, 1, 8, 9, 10, 11, 12};
    for (int k = 0; k < 7; ++k) flags[k] = (value >> bits[k]) & 1;
}

// A failed get (-1) has low byte 0xFF, which is not listed, so it counts as supported.
bool IsUnsupportedOem(int oemId) {
    unsigned char low = (unsigned char)(oemId & 0xFF);
    for (unsigned char code : kUnsupportedOemCodes)
        if (code == low) return true;
    return false;
}
