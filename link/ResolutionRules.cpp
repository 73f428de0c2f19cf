#include "ResolutionRules.h"

namespace {
enum Shape { kNone, k4x3, k16x10, k16x9 };

// Width and height of 0 pass every test; -1 or 0xFFFF fail every test.
bool HasShape(int w, int h, Shape shape) {
    if (w == 0 && h == 0) return true;
    if (w == -1 || h == -1 || w == 0xFFFF || h == 0xFFFF) return false;
    long long W = w, H = h;
    switch (shape) {
    case k4x3: return 3 * W == 4 * H;
    case k16x10: return 10 * W == 16 * H;
    case k16x9: return 9 * W == 16 * H;
    default: return false;
    }
}

// The tested target's class: A 4:3, B 16:10, C 16:9, S switcher, O other.
enum Class { kA, kB, kC, kS, kO };
Class ClassOf(int code) {
    if (code == 0 || code == 1 || code == 3) return kA;
    if (code == 2 || code == 4) return kB;
    if (code == 5) return kC;
    if (code == 31) return kS;
    return kO;
}

// One row of the rule table: results for A, B, C, the shape a switcher must
// have, and the result for O.
struct Row {
    int a, b, c;
    Shape s;
    int o;
};

int Apply(const Row& row, int code, int width, int height) {
    switch (ClassOf(code)) {
    case kA: return row.a;
    case kB: return row.b;
    case kC: return row.c;
    case kS: return row.s != kNone && HasShape(width, height, row.s) ? 1 : 0;
    default: return row.o;
    }
}
}  // namespace

int ResolutionCompatible(int refSwitcherResolution, int refWidth, int refHeight, int refCode, int code, int width,
                         int height) {
    const Row none = {0, 0, 0, kNone, 0};
    Row row = none;
    if (refCode == 0 || refCode == 1 || refCode == 3) {
        row = {1, 0, 0, k4x3, 1};
    } else if (refCode == 2 || refCode == 4) {
        row = {0, 1, 0, k16x10, 1};
    } else if (refCode == 31) {
        switch (refSwitcherResolution) {
        case 0x8060: row = {1, 0, 0, k4x3, 1}; break;
        case 0x503C: row = {1, 0, 0, k4x3, 0}; break;
        case 0xA064: row = {0, 1, 0, k16x10, 1}; break;
        case 0xA05A:
        case 0xF087: row = {0, 0, 1, k16x9, 1}; break;
        case 0:
            // The reference's own output shape, tried in this order.
            if (HasShape(refWidth, refHeight, k4x3)) row = {1, 0, 0, k4x3, 0};
            else if (HasShape(refWidth, refHeight, k16x10)) row = {0, code == 2 ? 1 : 0, 0, k16x10, 0};
            else if (HasShape(refWidth, refHeight, k16x9)) row = {0, 0, 1, k16x9, 0};
            break;
        default: break;
        }
    }
    return Apply(row, code, width, height);
}
