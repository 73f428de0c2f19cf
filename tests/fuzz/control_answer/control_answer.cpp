// A control-port answer as it arrives, of any length, read as a get, a set
// and each model-check reading; then a request built from its first bytes.
#include "link/ControlPortFrames.h"
#include "../FuzzCheck.h"
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the answer's length, so a read past it is caught.
    std::vector<unsigned char> answer(data, data + size);
    const unsigned char* bytes = answer.empty() ? nullptr : answer.data();
    ControlAnswerKind kind = ClassifyControlAnswer(bytes, size);
    int got = GetAnswerResult(bytes, size);
    int set = SetAnswerResult(bytes, size);
    FUZZ_CHECK(set == 0 || set == 1);
    FUZZ_CHECK(set == (kind == kAnswerAck));
    if (kind == kAnswerData || kind == kAnswerError) {
        FUZZ_CHECK(size >= 3);
        int value = ControlAnswerValue(bytes);
        FUZZ_CHECK(value >= 0 && value <= 0xFFFF);
        FUZZ_CHECK(got == (kind == kAnswerData ? value : -1));
        int width, height;
        SwitcherSizeOf(bytes, &width, &height);
        FUZZ_CHECK(width == bytes[2] * 8 && height == bytes[1] * 8);
        uint16_t flags[7];
        FeatureFlagsOf(value, flags);
        for (uint16_t f : flags) FUZZ_CHECK(f <= 1);
        FUZZ_CHECK(ResolutionCodeFromItem(value) >= 0 && ResolutionCodeFromItem(value) <= 31);
        (void)IsSwitcherModel(value);
        (void)IsUnsupportedOem(value);
    } else {
        FUZZ_CHECK(got == -1);
    }
    if (size >= 6) {
        unsigned char request[kControlRequestSize];
        uint16_t item = (uint16_t)(data[0] | data[1] << 8), action = (uint16_t)(data[2] | data[3] << 8);
        uint16_t value = (uint16_t)(data[4] | data[5] << 8);
        if (BuildControlRequest(item, action, value, request)) {
            FUZZ_CHECK(request[0] == 0xBE && request[1] == 0xEF);
            FUZZ_CHECK((request[9] | request[10] << 8) == item && (request[11] | request[12] << 8) == value);
        }
    }
    return 0;
}
