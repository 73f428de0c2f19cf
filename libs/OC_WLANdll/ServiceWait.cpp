/*
 * Plain arithmetic without a clock: a hint of 30000 ms gives a 3000 ms poll, and a hint of 0 gives
 * 1000 ms.
 */
#include "ServiceWait.h"

namespace svc {

DWORD StartPollInterval(DWORD waitHint) {
    DWORD wait = waitHint / 10;
    if (wait < 1000) wait = 1000;
    if (wait > 10000) wait = 10000;
    return wait;
}

DWORD BoundedPause(DWORD wanted, DWORD elapsed, DWORD limit) {
    if (elapsed >= limit) return 0;
    if (wanted < kMinPauseMs) wanted = kMinPauseMs;
    DWORD left = limit - elapsed;
    return wanted < left ? wanted : left;
}

}  // namespace svc
