#pragma once
// Timing of the service start and stop waits.
#include <windows.h>

namespace svc {

const DWORD kStopLimitMs = 10000;   // a stop, dependents included
const DWORD kMinPauseMs = 100;      // least pause between two status polls

// Pause while a service is start-pending: a tenth of its wait hint,
// at least 1000 ms and at most 10000 ms.
DWORD StartPollInterval(DWORD waitHint);

// A pause of `wanted` ms (at least kMinPauseMs), cut to what is left of
// `limit` after `elapsed` ms; 0 when the limit has passed.
DWORD BoundedPause(DWORD wanted, DWORD elapsed, DWORD limit);

}  // namespace svc
