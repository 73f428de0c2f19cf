#pragma once
// The engine notifications' rules, apart from windows and sockets: field
// reads, session-list comparison, play state, sound rules, result codes,
// resolution and moderator take-over codes.
#include "ConnectIpData.h"
#include "SessionInfo.h"
#include <windows.h>
#include <string>
#include <vector>

// Copies at most size-1 characters and always terminates; a longer text is cut.
void CopyField(char* dst, size_t size, const std::string& src);
template <size_t N>
void CopyField(char (&dst)[N], const std::string& src) {
    CopyField(dst, N, src);
}

// Field i of a line, empty when missing.
std::string TextField(const std::vector<std::string>& fields, size_t i);
// Decimal integer of field i: leading blanks skipped, optional sign, digits
// up to the first other character; missing gives fallback, no digits 0.
int IntField(const std::vector<std::string>& fields, size_t i, int fallback = 0);
// Field i as the decimal text of an address in network byte order (a value
// above 2147483647 and its negative form give the same 32 bits), as dotted text.
std::string AddressNumberField(const std::vector<std::string>& fields, size_t i);
// Dotted text to network byte order, INADDR_NONE when it does not parse.
DWORD AddressValue(const std::string& dotted);

// Addresses of previous sessions that no current session has, in order.
std::vector<std::string> VanishedSessions(const std::vector<stSessionInfo>& previous,
                                          const std::vector<stSessionInfo>& current);

// 1, 4-7 and those plus 128.
bool IsShowingState(int state);
// 0 when no session shows this PC; else 2 when paused, 1 otherwise.
int PlayStateOf(const std::vector<stSessionInfo>& sessions, int paused);

bool IsNoSoundModel(int modelType);
enum SoundGroupLook { kSoundGroupUnchanged, kSoundGroupEnabled, kSoundGroupDisabled, kSoundGroupHidden };
enum SoundStep { kSoundStepNone, kSoundStepOn, kSoundStepOff };
struct SoundDecision {
    SoundGroupLook look;
    SoundStep step;
};
// What the end of a session-list update does to the sound group and the
// sound sent, from the sessions and the connected targets.
SoundDecision DecideSound(const std::vector<stSessionInfo>& sessions, const std::vector<stConnectIpData>& connected);

// One engine result code: its log line and the message it posts.
struct EngineResultCode {
    const char* code;
    const char* log;
    UINT message;
};
// nullptr when the keyword is no result code of the table.
const EngineResultCode* FindResultCode(const std::string& keyword);

// The number between the first "(" and the first ")" of an "Err0122:" field;
// false when there are no parentheses (the number is then kept).
bool ParseMaxConnection(const std::string& keyword, WORD* number);

// Switcher resolution code of an output size, 0 for any other.
int ResolutionCodeOf(int width, int height);
// Aspect ratio a:b a target's picture needs; false when it has no test.
bool TargetAspect(const stConnectIpData& target, int* a, int* b);

// Message page detail of a moderator take-over by another PC on the projector.
BYTE TakeoverDetail(const std::vector<stConnectIpData>& connected, DWORD projectorAddress);

// Slot labels of the moderator panel.
std::string PresenterSlotLabel(const std::string& name, const std::string& address);
std::string PositionSlotLabel(const std::string& name, const std::string& address);
