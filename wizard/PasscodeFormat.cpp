/*
 * Converts between a 12-character passcode and its fields. Each character carries 5 bits, so a
 * group of four gives 20; groups 1 and 2 also have their bits shuffled, while group 3 is read as
 * it stands. Decoding goes from text through RawGroup and Reorder to the fields, and encoding runs
 * the same steps backwards through Unorder and GroupText. Both directions compute the check over
 * the unshuffled groups, so a change to one side must be mirrored in the other.
 */
#include "PasscodeFormat.h"

// I, O, 0 and 1 are absent, which leaves exactly 32 characters, one for each 5-bit value. The
// order is part of the format.
const char kPasscodeTable[33] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";

namespace {
int CharValue(char c) {
    for (int i = 0; i < 32; ++i)
        if (kPasscodeTable[i] == c) return i;
    return -1;
}

bool RawGroup(const char* four, unsigned long* value) {
    unsigned long r = 0;
    for (int i = 0; i < 4; ++i) {
        int d = CharValue(four[i]);
        if (d < 0) return false;
        // The first character ends up in the highest bits: "AAAC" has digits 0, 0, 0, 2 and gives
        // 2.
        r = (r << 5) | (unsigned long)d;
    }
    *value = r;
    return true;
}

// Bits 19..10 of the group are the raw odd bits r1, r3, ..., r19; bits 9..0
// the raw even bits r18, r16, ..., r0.
unsigned long Reorder(unsigned long r) {
    // Raw value 2 has only r1 set, which i = 0 moves to bit 19, so the result is 0x80000.
    unsigned long g = 0;
    for (int i = 0; i < 10; ++i) {
        g |= ((r >> (2 * i + 1)) & 1UL) << (19 - i);
        g |= ((r >> (18 - 2 * i)) & 1UL) << (9 - i);
    }
    return g;
}

// Exact inverse of Reorder: the same bit pairs with source and target swapped.
unsigned long Unorder(unsigned long g) {
    unsigned long r = 0;
    for (int i = 0; i < 10; ++i) {
        r |= ((g >> (19 - i)) & 1UL) << (2 * i + 1);
        r |= ((g >> (9 - i)) & 1UL) << (18 - 2 * i);
    }
    return r;
}

std::string GroupText(unsigned long r) {
    std::string s(4, ' ');
    // The low 5 bits belong to the last character, so the text is filled from the end.
    for (int i = 3; i >= 0; --i, r >>= 5) s[i] = kPasscodeTable[r & 31];
    return s;
}
}  // namespace

bool ReadPasscodeGroup(const char* four, unsigned long* value) {
    unsigned long r;
    if (!RawGroup(four, &r)) return false;
    *value = Reorder(r);
    return true;
}

bool ReadPasscodeCheckGroup(const char* four, unsigned long* value) { return RawGroup(four, value); }

// A bitwise CRC with polynomial 0x1021, highest bit first, and the register inverted at the end.
// The 44 bits are packed without gaps: 20 of g1, 20 of g2, then 4 of third.
unsigned short VerifyPasscodeCheck(unsigned long g1, unsigned long g2, unsigned int third) {
    const unsigned char bytes[6] = {
        (unsigned char)(g1 >> 12), (unsigned char)(g1 >> 4),
        (unsigned char)(((g1 & 0xF) << 4) | ((g2 >> 16) & 0xF)), (unsigned char)(g2 >> 8),
        (unsigned char)g2, (unsigned char)((third & 0xF) << 4)};
    unsigned short reg = kPasscodeCheckStart;
    for (int b = 0; b < 6; ++b) {
        reg ^= (unsigned short)(bytes[b] << 8);
        // The sixth byte holds only the four bits of third, in its upper half, so just four steps
        // are run; eight would feed in padding and change the result.
        for (int bit = 0; bit < (b == 5 ? 4 : 8); ++bit)
            reg = (reg & 0x8000) ? (unsigned short)((reg << 1) ^ 0x1021) : (unsigned short)(reg << 1);
    }
    return (unsigned short)~reg;
}

int DecodePasscode(const std::string& text, stPasscodeInfo* info) {
    // Characters after the twelfth are ignored.
    if (text.size() < 12) return 0;
    char up[12];
    for (int i = 0; i < 12; ++i) {
        char c = text[i];
        up[i] = (c >= 'a' && c <= 'z') ? (char)(c - 'a' + 'A') : c;
    }
    unsigned long g1, g2, g3;
    if (!ReadPasscodeGroup(up, &g1) || !ReadPasscodeGroup(up + 4, &g2) || !ReadPasscodeCheckGroup(up + 8, &g3))
        return 0;
    stPasscodeInfo d{};
    d.wFlagA = (g1 >> 19) & 1;
    d.wFlagB = (g1 >> 18) & 1;
    d.wFlagC = (g1 >> 17) & 1;
    d.wSSIDCode = (g1 >> 14) & 7;
    d.wSubnetClass = (g1 >> 12) & 3;
    d.byAddress[0] = (unsigned char)(g1 >> 4);
    d.byAddress[1] = (unsigned char)(((g1 & 0xF) << 4) | ((g2 >> 16) & 0xF));
    d.byAddress[2] = (unsigned char)(g2 >> 8);
    d.byAddress[3] = (unsigned char)g2;
    d.wThirdFlag = (g3 >> 19) & 1;
    d.wThirdCode = (g3 >> 16) & 7;
    if (d.wSSIDCode == 6) return 0;
    // The top four bits of g3 are data and enter the check; its low 16 bits are the check value
    // itself.
    if (VerifyPasscodeCheck(g1, g2, (unsigned int)(g3 >> 16)) != (g3 & 0xFFFF)) return 0;
    if (info) *info = d;
    return 1;
}

std::string EncodePasscode(const stPasscodeInfo& info) {
    const unsigned char* a = info.byAddress;
    // Each field is masked to its width, so an oversized value cannot spill into its neighbours.
    unsigned long g1 = ((unsigned long)(info.wFlagA & 1) << 19) | ((unsigned long)(info.wFlagB & 1) << 18) |
                       ((unsigned long)(info.wFlagC & 1) << 17) | ((unsigned long)(info.wSSIDCode & 7) << 14) |
                       ((unsigned long)(info.wSubnetClass & 3) << 12) | ((unsigned long)a[0] << 4) | (a[1] >> 4);
    unsigned long g2 = ((unsigned long)(a[1] & 0xF) << 16) | ((unsigned long)a[2] << 8) | a[3];
    unsigned int third = ((info.wThirdFlag & 1) << 3) | (info.wThirdCode & 7);
    unsigned long g3 = ((unsigned long)third << 16) | VerifyPasscodeCheck(g1, g2, third);
    return GroupText(Unorder(g1)) + GroupText(Unorder(g2)) + GroupText(g3);
}
