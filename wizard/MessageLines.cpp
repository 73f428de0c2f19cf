/*
 * Works out a message's lines, buttons and check box from a kind and a detail. BuildMessageLayout
 * finds the kind's rule in a fixed table, takes the first variant that fits the detail and fetches
 * its numbered texts through CMessageTexts. Kind 9 takes only its buttons from the table and
 * builds its lines from the address lists. The context is input except for playFromPanel, which
 * kind 8 may clear, so building the same message twice can give different lines.
 */
#include "MessageLines.h"
#include "../app/DottedAddress.h"

namespace {
// Details are compared as 0 to 255, so -1 cannot equal one, not even 0xFF.
const int kOther = -1;
// count tells how many of the four numbers are in use. A zero cannot mark the end, because 0 is
// itself a text number.
struct Variant {
    int detail;  // kOther for any detail not listed before it
    unsigned lines[4];
    int count;
};
// Variants are tried in order, so a kOther entry must stand last or it hides those after it. An
// empty list gives a message with buttons but no texts from the table.
struct KindRule {
    int kind;
    MessageButtons buttons;
    std::vector<Variant> variants;
};

// Kinds 5, 8, 9, 10 and 22 add inserts or lines of their own below.
const std::vector<KindRule>& Rules() {
    // Built on the first call and kept until the program ends, so the pointers RuleOf and
    // VariantOf return stay valid.
    static const std::vector<KindRule> rules = {
        {0, kMessageButtonsYesNo, {{kOther, {1, 2, 3}, 3}}},
        {1, kMessageButtonsYesNo, {{kOther, {11, 12}, 2}}},
        {2, kMessageButtonsOK, {{kOther, {13, 14}, 2}}},
        {3, kMessageButtonsOK, {{kOther, {16, 17, 18, 19}, 4}}},
        {4, kMessageButtonsYesNo, {{0, {22, 23}, 2}, {1, {24, 25}, 2}, {kOther, {20, 21}, 2}}},
        {5, kMessageButtonsOK, {{kOther, {40}, 1}}},
        {6, kMessageButtonsOK, {{kOther, {42, 43, 44}, 3}}},
        {7, kMessageButtonsOK, {{0, {55, 56, 57, 58}, 4}, {1, {59, 60, 61, 62}, 4}, {kOther, {51, 52, 53, 54}, 4}}},
        {8, kMessageButtonsOK, {{0, {131, 132, 133}, 3}, {1, {134, 135, 136}, 3}, {kOther, {128, 129, 130}, 3}}},
        {9, kMessageButtonsOK, {}},
        {10, kMessageButtonsOK, {{0, {158, 159}, 2}, {1, {160, 161}, 2}, {kOther, {156, 157}, 2}}},
        {11, kMessageButtonsOK, {}},
        {12, kMessageButtonsOK, {}},
        {13, kMessageButtonsOK, {{kOther, {165, 166, 167}, 3}}},
        {14, kMessageButtonsThree,
         {{0, {273, 274, 275}, 3}, {1, {360, 361, 362}, 3}, {2, {363, 364, 365}, 3}, {3, {366, 367, 368}, 3},
          {4, {276, 277, 278}, 3}, {5, {369, 370, 371}, 3}, {6, {372, 373, 374}, 3}, {7, {375, 376, 377}, 3},
          {kOther, {270, 271, 272}, 3}}},
        {15, kMessageButtonsYesNo,
         {{0, {282, 283, 284}, 3}, {1, {348, 349, 350}, 3}, {2, {354, 355, 356}, 3}, {3, {342, 343, 344}, 3},
          {4, {285, 286, 287}, 3}, {5, {357, 358, 359}, 3}, {6, {345, 346, 347}, 3}, {7, {351, 352, 353}, 3},
          {kOther, {279, 280, 281}, 3}}},
        {16, kMessageButtonsYesNo, {{0, {140, 141, 142}, 3}, {1, {143, 144, 145}, 3}, {kOther, {137, 138, 139}, 3}}},
        {17, kMessageButtonsYesNo, {{0, {152, 153}, 2}, {1, {154, 155}, 2}, {kOther, {150, 151}, 2}}},
        {18, kMessageButtonsOK, {}},
        {19, kMessageButtonsOK, {}},
        {20, kMessageButtonsOK, {{0, {316, 317}, 2}, {1, {318, 319}, 2}, {kOther, {314, 315}, 2}}},
        {21, kMessageButtonsOK, {{kOther, {324}, 1}}},
        {22, kMessageButtonsOK,
         {{0, {328, 329, 330}, 3}, {1, {381, 382, 383}, 3}, {2, {381, 382, 383}, 3}, {3, {}, 0}, {6, {}, 0},
          {4, {331, 332, 333}, 3}, {5, {331, 332, 333}, 3}, {kOther, {378, 379, 380}, 3}}},
        {23, kMessageButtonsOK, {{kOther, {405}, 1}}},
    };
    return rules;
}

const KindRule* RuleOf(int kind) {
    for (const KindRule& r : Rules())
        if (r.kind == kind) return &r;
    return nullptr;
}

// The first match wins. For kind 4, detail 1 gives texts 24 and 25, while detail 7 falls through
// to 20 and 21. For kind 22, details 3 and 6 match variants without lines and so do not reach the
// fallback. The result is null for a rule without variants.
const Variant* VariantOf(const KindRule& rule, unsigned char detail) {
    for (const Variant& v : rule.variants)
        if (v.detail == kOther || v.detail == detail) return &v;
    return nullptr;
}

bool Listed(const std::vector<std::string>& list, const std::string& text) {
    for (const std::string& s : list)
        if (s == text) return true;
    return false;
}

// Kind 9: plain when every unreached or failed target is no switcher, switcher
// when every one is, 0xFF otherwise.
unsigned char FailureDetail(const MessageContext& c) {
    bool plain = false, switcher = false;
    // Looks up one address among the targets and notes which sort it is. Text that does not parse,
    // or an address no target has, leaves both flags alone.
    auto mark = [&](const std::string& address) {
        DWORD value = 0;
        if (!ParseDottedAddress(address, &value)) return;
        for (const stConnectIpData& t : c.targets) {
            if (t.dwProjectorAddress != value) continue;
            // A bSwitcher value other than 0 or 1 sets both flags, which forces the mixed result
            // 0xFF.
            if (t.bSwitcher == 0) plain = true;
            else if (t.bSwitcher == 1) switcher = true;
            else plain = switcher = true;
            // Only the first target with the address counts.
            return;
        }
    };
    for (const std::string& a : c.timeoutAddress) mark(a);
    for (const std::string& a : c.failedAddress) mark(a);
    if (plain && !switcher) return 0;
    if (switcher && !plain) return 1;
    // Reached for a mixture and also when nothing was marked, as with two empty lists.
    return 0xFF;
}

void FailureLines(MessageLayout& out, MessageContext& c, CMessageTexts& texts) {
    out.detail = FailureDetail(c);
    out.lines[0] = texts.Text(out.detail == 0 ? 268 : out.detail == 1 ? 269 : 267);
    std::vector<std::string> all = c.timeoutAddress;
    all.insert(all.end(), c.failedAddress.begin(), c.failedAddress.end());
    for (size_t i = 0; i < all.size() && i < 12; ++i) {
        std::string line = "    " + all[i];
        if (Listed(c.passwordInvalidAddress, all[i])) line += " " + texts.Text(kPasswordRefusedText);
        out.lines[2 + i] = line;
    }
}

void AddressLine(MessageLayout& out, MessageContext& c, CMessageTexts& texts) {
    // Returns before the flag is looked at, so playFromPanel stays set for a later message with
    // more than one session.
    if (c.messageAddress.empty() || c.sessionCount <= 1) return;
    // The flag suppresses the address line once and is used up by doing so.
    if (c.playFromPanel) {
        c.playFromPanel = 0;
        return;
    }
    std::string line = "   " + texts.Text(37) + " : " + c.messageAddress;
    if (out.lines[1].empty() && out.lines[2].empty()) out.lines[2] = line;
    else if (out.lines[2].empty()) out.lines[3] = line;
    else out.lines[4] = line;
}
}  // namespace

MessageLayout BuildMessageLayout(int kind, unsigned char detail, MessageContext& c, CMessageTexts& texts) {
    MessageLayout out;
    out.detail = detail;
    const KindRule* rule = RuleOf(kind);
    if (!rule) return out;  // unknown kind: empty lines, OK
    out.buttons = rule->buttons;
    // Has to come before the variant lookup, since kind 9 has no variants and replaces the
    // caller's detail with its own.
    if (kind == 9) {
        FailureLines(out, c, texts);
        return out;
    }
    if (const Variant* v = VariantOf(*rule, detail))
        for (int i = 0; i < v->count; ++i) {
            unsigned n = v->lines[i];
            // Kind 10 puts the connection limit into its first line only, and kind 22 the
            // moderator's projector into its first two; their other lines are plain texts.
            if (kind == 10 && i == 0) out.lines[i] = texts.TextWithNumber(n, c.maxConnection);
            else if (kind == 22 && i < 2) out.lines[i] = texts.TextWith(n, c.moderatorProjector);
            else out.lines[i] = texts.Text(n);
        }
    if (kind == 0) out.showCheckBox = true;
    if (kind == 5) {
        const std::string& p = c.passcode;
        // Cuts the passcode into groups of four: ABCDEFGHIJKL shows as ABCD - EFGH - IJKL. The
        // bound check is needed because substr throws when the start lies past the end; a short
        // passcode leaves its later groups empty, and characters after the twelfth are not shown.
        auto part = [&](size_t at) { return at < p.size() ? p.substr(at, 4) : std::string(); };
        out.lines[2] = texts.Text(341) + part(0) + " - " + part(4) + " - " + part(8);
    }
    // Must follow the loop, since AddressLine chooses its place by which lines are still empty.
    if (kind == 8) AddressLine(out, c, texts);
    return out;
}
