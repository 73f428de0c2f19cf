// A typed passcode: every accepted one encodes back to its first 12
// characters upper-cased; every field set encodes to a passcode that decodes
// back to it.
#include "wizard/PasscodeFormat.h"
#include "../FuzzCheck.h"
#include <cstdint>
#include <cstring>

// Runs the input through the codec in both directions. The raw bytes go to DecodePasscode as typed
// text, and a refusal must leave the pre-filled struct untouched. From 8 bytes on, they are also
// unpacked into fields for EncodePasscode, which must give 12 characters even for wSSIDCode 6, the
// one code that decoding then refuses.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text((const char*)data, size);
    stPasscodeInfo info;
    std::memset(&info, 0xA5, sizeof(info));
    stPasscodeInfo before = info;
    int accepted = DecodePasscode(text, &info);
    FUZZ_CHECK(accepted == 0 || accepted == 1);
    if (accepted) {
        std::string upper = text.substr(0, 12);
        for (char& c : upper)
            if (c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
        FUZZ_CHECK(info.wSSIDCode != 6);
        FUZZ_CHECK(EncodePasscode(info) == upper);
    } else {
        FUZZ_CHECK(std::memcmp(&info, &before, sizeof(info)) == 0);
    }
    FUZZ_CHECK(DecodePasscode(text, nullptr) == accepted);

    if (size >= 8) {
        stPasscodeInfo f{};
        f.wFlagA = data[0] & 1;
        f.wFlagB = (data[0] >> 1) & 1;
        f.wFlagC = (data[0] >> 2) & 1;
        // Bits 3 to 5: a first byte of 0x30 gives 6, the refused code.
        f.wSSIDCode = (data[0] >> 3) & 7;
        f.wSubnetClass = (data[0] >> 6) & 3;
        std::memcpy(f.byAddress, data + 1, 4);
        f.wThirdFlag = data[5] & 1;
        f.wThirdCode = (data[5] >> 1) & 7;
        std::string code = EncodePasscode(f);
        FUZZ_CHECK(code.size() == 12);
        // Zeroed like f, since the memcmp below also covers bytes that no assignment here sets.
        stPasscodeInfo back{};
        FUZZ_CHECK(DecodePasscode(code, &back) == (f.wSSIDCode != 6));
        if (f.wSSIDCode != 6) FUZZ_CHECK(std::memcmp(&back, &f, sizeof(f)) == 0);
    }
    return 0;
}
