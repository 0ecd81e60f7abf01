// What the POSIX implementation has beyond the common header, for its tests.
#pragma once

#include <time.h>

#include <cstdint>

// The clock in microseconds; where the system refuses it, fallback answers.
int64_t Clock_Microseconds(clockid_t clock, int64_t (*fallback)());
