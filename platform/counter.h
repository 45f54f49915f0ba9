// The high-resolution counter behind the show clock.
//
// SDL's performance counter is monotonic on every thread, so it needs no
// pinning to one processor. A clock that must step on its own (the render
// tool's loading, a test's fixed clock) is a CounterSource handed to the one
// Timer that reads it: the music's output thread reads the platform counter
// all along, so nothing it reads is ever swapped under it.
#pragma once
#include <cstdint>

// Both return false when the counter is unavailable.
bool queryCounterFrequency(int64_t* ticksPerSecond);
bool queryCounter(int64_t* ticks);

struct CounterSource {
  bool (*frequency)(int64_t* ticksPerSecond);
  bool (*read)(int64_t* ticks);
};
// The source's counter, or the process's (queryCounter) when `source` is null.
bool queryCounterFrequencyOf(const CounterSource* source, int64_t* ticksPerSecond);
bool queryCounterOf(const CounterSource* source, int64_t* ticks);
// Tests only: every reading of the platform counter in the process, the
// music's thread included, comes from `source` until it is set back to null.
// Set it before any other thread starts and clear it after they end.
void setCounterSource(const CounterSource* source);
