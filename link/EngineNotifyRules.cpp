/*
 * Turns engine fields, session lists and target lists into the values and decisions the
 * notification handlers act on. The functions keep no state: they work from their arguments and
 * constant tables. Numeric fields go through ParseDecimal, and addresses sent as numbers or as
 * dotted text both end up as the same DWORD. The codes from ResolutionCodeOf are stored in a
 * target and read back by TargetAspect, so the two tables have to agree.
 */
#include "EngineNotifyRules.h"
#include "../app/DottedAddress.h"
#include "../app/Messages.h"
#include <cstdlib>
#include <cstring>

void CopyField(char* dst, size_t size, const std::string& src) {
    // With size 0 not even the terminator is written; size - 1 would wrap round to the largest
    // size_t.
    if (size == 0) return;
    size_t n = src.size() < size - 1 ? src.size() : size - 1;
    std::memcpy(dst, src.data(), n);
    dst[n] = '\0';
}

std::string TextField(const std::vector<std::string>& fields, size_t i) {
    return i < fields.size() ? fields[i] : std::string();
}

namespace {
// Leading blanks, sign, digits; the value modulo 2^32.
unsigned long ParseDecimal(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    // Steps past either sign but remembers only the minus.
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    unsigned long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10u + (unsigned)(text[i] - '0');
    // Unsigned subtraction gives the two's complement bits, so "-1" becomes 4294967295.
    return negative ? 0u - value : value;
}
}  // namespace

int IntField(const std::vector<std::string>& fields, size_t i, int fallback) {
    if (i >= fields.size()) return fallback;
    // The cast keeps the 32 bits, so "4294967295" and "-1" both read as -1.
    return (int)(unsigned long)ParseDecimal(fields[i]);
}

// The number's lowest byte is the first part of the address: 16777343 is 0x0100007F and gives
// 127.0.0.1. A missing field counts as 0.
std::string AddressNumberField(const std::vector<std::string>& fields, size_t i) {
    return FormatDottedAddress((DWORD)ParseDecimal(TextField(fields, i)));
}

DWORD AddressValue(const std::string& dotted) {
    DWORD value = INADDR_NONE;
    return ParseDottedAddress(dotted, &value) ? value : INADDR_NONE;
}

// Only addresses are compared, so a session whose state changed still counts as present. With A,
// B, C before and C, A now, the result is B.
std::vector<std::string> VanishedSessions(const std::vector<stSessionInfo>& previous,
                                          const std::vector<stSessionInfo>& current) {
    std::vector<std::string> gone;
    for (const stSessionInfo& p : previous) {
        bool found = false;
        for (const stSessionInfo& c : current)
            if (std::strcmp(p.szAddress, c.szAddress) == 0) found = true;
        if (!found) gone.push_back(p.szAddress);
    }
    return gone;
}

bool IsShowingState(int state) {
    // 0x85 folds to 5 and counts as showing; 0x80 folds to 0 and does not.
    int plain = state >= 0x80 ? state - 0x80 : state;
    return plain == 1 || (plain >= 4 && plain <= 7);
}

// The paused flag matters only if some session is showing; without one the result is 0 even when
// paused is set.
int PlayStateOf(const std::vector<stSessionInfo>& sessions, int paused) {
    for (const stSessionInfo& s : sessions)
        if (IsShowingState(s.nState)) return paused ? 2 : 1;
    return 0;
}

bool IsNoSoundModel(int modelType) {
    static const int kNoSound[] = {0x3CA, 0x409, 0x40A, 0x40C9, 0x40CA, 0x40CB, 0x40CC};
    for (int m : kNoSound)
        if (m == modelType) return true;
    return false;
}

// The order of the tests matters. No session switches sound on. A single session is judged by its
// own target, and the model is tested before the state, so a model without sound hides the group
// whatever it shows. Several sessions switch sound off in either case, and the models only decide
// between disabled and hidden.
SoundDecision DecideSound(const std::vector<stSessionInfo>& sessions, const std::vector<stConnectIpData>& connected) {
    if (sessions.empty()) return {kSoundGroupEnabled, kSoundStepOn};
    if (sessions.size() == 1) {
        const stSessionInfo& s = sessions[0];
        const stConnectIpData* target = nullptr;
        for (const stConnectIpData& t : connected)
            if (FormatDottedAddress(t.dwProjectorAddress) == s.szAddress) {
                target = &t;
                break;
            }
        if (!target) return {kSoundGroupUnchanged, kSoundStepNone};
        if (IsNoSoundModel(target->nModelType)) return {kSoundGroupHidden, kSoundStepOff};
        // The state is compared unfolded here, so 0x81 does not match; it folds to 1 below, fails
        // the 4 to 7 test and leaves everything unchanged.
        if (s.nState == 0 || s.nState == 1) {
            if (target->wFeature[2] != 0) return {kSoundGroupEnabled, kSoundStepOn};
            return {kSoundGroupDisabled, kSoundStepOff};
        }
        int plain = s.nState >= 0x80 ? s.nState - 0x80 : s.nState;
        if (plain >= 4 && plain <= 7) return {kSoundGroupDisabled, kSoundStepOff};
        return {kSoundGroupUnchanged, kSoundStepNone};
    }
    // One connected model with sound is enough to keep the group visible but disabled. An empty
    // target list falls through to hidden.
    for (const stConnectIpData& t : connected)
        if (!IsNoSoundModel(t.nModelType)) return {kSoundGroupDisabled, kSoundStepOff};
    return {kSoundGroupHidden, kSoundStepOff};
}

namespace {
// The pause words go to the log in Shift-JIS whatever the PC's code page.
#define PAUSE_WORD "\x83\x7C\x81\x5B\x83\x59"
#define RELEASE_WORD "\x89\xF0\x8F\x9C"
// A code listed here works even if kEngineKeywords lacks it, because an unknown keyword also
// reaches the default branch of HandleEngineLine, which looks in this table.
const EngineResultCode kResultCodes[] = {
    {"10000", "Recv : 10000 (DisplayChange Success)", WM_NOTIFY_VOQDISPCHANGE_SUCCESS},
    {"10001", "Recv : 10001 (DisplayChange Fail)", WM_NOTIFY_VOQDISPCHANGE_FAIL},
    {"10002", "Recv : 10002 (DisplayChange Fail2)", WM_NOTIFY_VOQDISPCHANGE_FAIL2},
    {"10003", "Recv : 10003 (DisplayChange PasswordInvalid)", WM_NOTIFY_VOQDISPCHANGE_PSWDINVALID},
    {"11000", "Recv : 11000 (" PAUSE_WORD RELEASE_WORD " Success)", WM_NOTIFY_VOQPAUSEEXIT_SUCCESS},
    {"11001", "Recv : 11001 (" PAUSE_WORD RELEASE_WORD " Fail)", WM_NOTIFY_VOQPAUSEEXIT_FAIL},
    {"12000", "Recv : 12000 (" PAUSE_WORD " Success)", WM_NOTIFY_VOQPAUSE_SUCCESS},
    {"12001", "Recv : 12001 (" PAUSE_WORD " Fail)", WM_NOTIFY_VOQPAUSE_FAIL},
    {"20000", "Recv : 20000 (OptionService Success)", WM_NOTIFY_VOQOPTSERVICE_SUCCESS},
    {"20001", "Recv : 20001 (OptionService Fail)", WM_NOTIFY_VOQOPTSERVICE_FAIL},
    {"30000", "Recv : 30000 (QuitPresenterMode Notify)", WM_NOTIFY_VOQQUITPRESENTERMODE},
    {"40000", "Recv : 40000 (SetBackground Notify)", WM_NOTIFY_VOQSETBACKGROUND},
    {"50000", "Recv : 50000 (Get Audio OFF message)", WM_NOTIFY_SOUNDOFF},
    {"50001", "Recv : 50001 (Get Audio ON message)", WM_NOTIFY_SOUNDON},
    {"60000", "Recv : 60000 (Get Audio Stop message)", WM_NOTIFY_SOUNDSTOP},
    {"99999", "Recv : 99999 (Session error)", WM_NOTIFY_VOQSESSIONERROR},
};
#undef PAUSE_WORD
#undef RELEASE_WORD
}  // namespace

// The pointer leads into the constant table, so it stays valid and must not be freed.
const EngineResultCode* FindResultCode(const std::string& keyword) {
    for (const EngineResultCode& c : kResultCodes)
        if (keyword == c.code) return &c;
    return nullptr;
}

bool ParseMaxConnection(const std::string& keyword, WORD* number) {
    size_t open = keyword.find('('), close = keyword.find(')');
    if (open == std::string::npos || close == std::string::npos) return false;
    // For "Err0122:(16)" the parentheses are at 8 and 11, so two characters from 9 are taken. A
    // ")" before the "(" leaves nothing to read and stores 0. The result is narrowed to 16 bits,
    // so 65537 would become 1.
    std::string inside = close > open ? keyword.substr(open + 1, close - open - 1) : std::string();
    *number = (WORD)ParseDecimal(inside);
    return true;
}

int ResolutionCodeOf(int width, int height) {
    struct Size {
        int w, h, code;
    };
    static const Size kSizes[] = {
        {1024, 768, 0x8060}, {1280, 720, 0xA05A}, {1280, 800, 0xA064}, {1920, 1080, 0xF087}, {640, 480, 0x503C}};
    for (const Size& s : kSizes)
        if (s.w == width && s.h == height) return s.code;
    return 0;
}

// A switcher is judged by its output resolution and other targets by nResolutionCode. When the
// result is false, a and b are left untouched.
bool TargetAspect(const stConnectIpData& t, int* a, int* b) {
    auto set = [&](int x, int y) {
        *a = x;
        *b = y;
        return true;
    };
    if (t.bSwitcher == 1) {
        switch (t.nSwitcherResolution) {
        case 0x8060:
        case 0x503C: return set(4, 3);
        case 0xA05A:
        case 0xF087: return set(16, 9);
        case 0xA064: return set(16, 10);
        // Code 0 marks a size outside the table of ResolutionCodeOf, so the stored size itself
        // serves as the ratio. It needs no reducing, since the caller cross-multiplies.
        case 0: return set(t.nSwitcherWidth, t.nSwitcherHeight);
        default: return false;
        }
    }
    switch (t.nResolutionCode) {
    case 0:
    case 1:
    case 3: return set(4, 3);
    case 2:
    case 4: return set(16, 10);
    case 5: return set(16, 9);
    default: return false;
    }
}

// The flags a and b tell whether plain targets and switchers are connected at all; c and d tell
// the same for the given projector. Results 0 to 2 mean it is plain, 3 to 5 a switcher, and 6, 7
// or 0xFF that it was not found or fits both kinds. A plain projector with a switcher also
// connected gives 2; with plain targets only it gives 0.
BYTE TakeoverDetail(const std::vector<stConnectIpData>& connected, DWORD projectorAddress) {
    bool a = false, b = false, c = false, d = false;
    for (const stConnectIpData& t : connected) {
        if (t.bSwitcher != 1) a = true;
        if (t.bSwitcher != 0) b = true;
        if (t.dwProjectorAddress != projectorAddress) continue;
        if (t.bSwitcher != 1) c = true;
        if (t.bSwitcher != 0) d = true;
    }
    if (c && !d) return a && b ? 2 : a ? 0 : b ? 1 : 2;
    if (!c && d) return a && b ? 5 : a ? 3 : b ? 4 : 5;
    return a && b ? 0xFF : a ? 6 : b ? 7 : 0xFF;
}

std::string PresenterSlotLabel(const std::string& name, const std::string& address) {
    // An unused slot gets an empty label, not bare line feeds. If just one of the two texts is
    // present, the full layout is kept.
    if (name.empty() && address.empty()) return std::string();
    return "\n\n\n\n" + name + "\n\n" + address;
}

std::string PositionSlotLabel(const std::string& name, const std::string& address) {
    if (name.empty() && address.empty()) return std::string();
    // The name is cut to 10 bytes here, while PresenterSlotLabel keeps it whole.
    return "\n" + name.substr(0, 10) + "\n\n" + address;
}
