#pragma once
// The projector control port's frames and answer rules, apart from sockets.
#include <cstddef>
#include <cstdint>

constexpr unsigned kControlPort = 9720;
constexpr unsigned kControlPortAlt = 23;
constexpr size_t kControlRequestSize = 13;
constexpr size_t kControlAnswerSize = 64;

enum ControlItem : uint16_t {
    kItemModel = 0x1005,
    kItemResolution = 0x1006,
    kItemOemId = 0x1007,
    kItemInputSource = 0x2000,
    kItemSwitcherResolution = 0x2114,
    kItemSwitcherSize = 0x211A,
    kItemSlideshow = 0x285A,
    kItemPresenterMode = 0x2884,
    kItemFeatures = 0x2892,
    kItemAuthentication = 0x2893,
};
enum ControlAction : uint16_t { kActionSet = 0x0001, kActionGet = 0x0002 };

constexpr uint16_t kInputLan = 0x000B;

// The 13-byte request of an item and action with its fixed check code; false
// for a pair the projector protocol does not list.
bool BuildControlRequest(uint16_t item, uint16_t action, uint16_t value, unsigned char out[kControlRequestSize]);

// What an answer of count bytes is.
enum ControlAnswerKind { kAnswerNone, kAnswerData, kAnswerAck, kAnswerRefused, kAnswerError };
// Data and error need 3 bytes; acknowledge and refusal 1.
ControlAnswerKind ClassifyControlAnswer(const unsigned char* bytes, size_t count);
// Byte 1 + 256 x byte 2 of an answer (its value field).
int ControlAnswerValue(const unsigned char* bytes);

// A get: the value of a data answer, else -1.
int GetAnswerResult(const unsigned char* bytes, size_t count);
// A set: 1 on acknowledge, else 0.
int SetAnswerResult(const unsigned char* bytes, size_t count);

// Model-check readings.
inline int ResolutionCodeFromItem(int value) { return (value >> 11) & 0x1F; }
inline bool IsSwitcherModel(int modelType) { return (modelType & 0xF000) == 0x7000; }
// Switcher output size from a data answer: width byte 2 x 8, height byte 1 x 8.
void SwitcherSizeOf(const unsigned char* bytes, int* width, int* height);
// Seven feature flags from bits 0, 1, 8, 9, 10, 11, 12.
void FeatureFlagsOf(int value, uint16_t flags[7]);

// OEM codes (low byte of the OEM identifier) this program does not work with:
// the model check ends at once for them, without a report.
constexpr unsigned char kUnsupportedOemCodes[] = {0xE0, 0xE1};
bool IsUnsupportedOem(int oemId);
