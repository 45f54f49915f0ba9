/*
 * Serves a tick count held in a static at 1e9 ticks a second; setFixedClockSeconds rounds seconds
 * to the nearest nanosecond tick, so 2.5 s reads 2500000000.
 */
#include "tests/support/fixed_clock.h"

#include <cstdint>

#include "platform/counter.h"

static int64_t fixedTicks = 0;

static bool fixedFrequency(int64_t* ticksPerSecond) {
  *ticksPerSecond = 1000000000;
  return true;
}

static bool fixedRead(int64_t* ticks) {
  *ticks = fixedTicks;
  return true;
}

static const CounterSource fixedSource = {fixedFrequency, fixedRead};

void installFixedClock() { setCounterSource(&fixedSource); }
void setFixedClockSeconds(double seconds) { fixedTicks = (int64_t)(seconds * 1e9 + 0.5); }
void uninstallFixedClock() { setCounterSource(nullptr); }
