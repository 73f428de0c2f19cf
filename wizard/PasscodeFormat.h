#pragma once
// The passcode format: 12 characters in three groups of 4 carrying a
// projector's address, mask class, wireless settings and a 16-bit check.
// Plain code, shared by the program's decoder and the stand-in projector.
#include <string>

typedef unsigned short PasscodeWord;

// A decoded passcode.
struct stPasscodeInfo {
    PasscodeWord wFlagA;        // group 1 bit 19
    PasscodeWord wFlagB;        // group 1 bit 18
    PasscodeWord wFlagC;        // group 1 bit 17
    PasscodeWord wSSIDCode;     // group 1 bits 16-14; 6 is refused
    PasscodeWord wSubnetClass;  // group 1 bits 13-12
    unsigned char byAddress[4];  // first octet first
    PasscodeWord wThirdFlag;    // group 3 bit 19
    PasscodeWord wThirdCode;    // group 3 bits 18-16
};

// The format's character table (a character's value is its position) and
// the start value of the check's register.
extern const char kPasscodeTable[33];
const unsigned short kPasscodeCheckStart = 0xFFFF;

// Group 1 or 2: four characters to 20 bits, reordered. False on a character
// outside the table.
bool ReadPasscodeGroup(const char* four, unsigned long* value);
// Group 3: four characters to 20 bits as they stand.
bool ReadPasscodeCheckGroup(const char* four, unsigned long* value);
// The check value of the 44 data bits (g1, g2, and g3 bits 19-16 as the low
// four bits of third).
unsigned short VerifyPasscodeCheck(unsigned long g1, unsigned long g2, unsigned int third);
// Decodes a passcode (upper-cased here); 1 accepted and info filled, 0
// refused and info untouched.
int DecodePasscode(const std::string& text, stPasscodeInfo* info);
// The passcode of these fields, 12 characters, as a projector shows it.
std::string EncodePasscode(const stPasscodeInfo& info);
