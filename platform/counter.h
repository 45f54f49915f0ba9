// The high-resolution counter behind the show clock.
//
// SDL's performance counter is monotonic on every thread, so, unlike the
// design's Windows counter, it needs no pinning to one processor. Tests and the
// offline renderer install a counter source of their own to get a fixed clock.
#pragma once
#include <cstdint>

// Both return false when the counter is unavailable.
bool queryCounterFrequency(int64_t* ticksPerSecond);
bool queryCounter(int64_t* ticks);

struct CounterSource {
  bool (*frequency)(int64_t* ticksPerSecond);
  bool (*read)(int64_t* ticks);
};
// Null restores SDL's counter.
void setCounterSource(const CounterSource* source);
