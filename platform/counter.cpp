#include "platform/counter.h"

#include <SDL.h>

#include <atomic>

// Atomic so that a test's swap is never a torn read; the show, the render
// tool and the preview never set it.
static std::atomic<const CounterSource*> counterSource{nullptr};

void setCounterSource(const CounterSource* source) { counterSource.store(source, std::memory_order_release); }

bool queryCounterFrequency(int64_t* ticksPerSecond) {
  const CounterSource* source = counterSource.load(std::memory_order_acquire);
  if (source) return source->frequency(ticksPerSecond);
  Uint64 frequency = SDL_GetPerformanceFrequency();
  *ticksPerSecond = (int64_t)frequency;
  return frequency != 0;
}

bool queryCounter(int64_t* ticks) {
  const CounterSource* source = counterSource.load(std::memory_order_acquire);
  if (source) return source->read(ticks);
  *ticks = (int64_t)SDL_GetPerformanceCounter();
  return true;
}

bool queryCounterFrequencyOf(const CounterSource* source, int64_t* ticksPerSecond) {
  return source ? source->frequency(ticksPerSecond) : queryCounterFrequency(ticksPerSecond);
}

bool queryCounterOf(const CounterSource* source, int64_t* ticks) {
  return source ? source->read(ticks) : queryCounter(ticks);
}
