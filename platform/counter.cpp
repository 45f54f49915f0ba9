#include "platform/counter.h"

#include <SDL.h>

static const CounterSource* counterSource = nullptr;

void setCounterSource(const CounterSource* source) { counterSource = source; }

bool queryCounterFrequency(int64_t* ticksPerSecond) {
  if (counterSource) return counterSource->frequency(ticksPerSecond);
  Uint64 frequency = SDL_GetPerformanceFrequency();
  *ticksPerSecond = (int64_t)frequency;
  return frequency != 0;
}

bool queryCounter(int64_t* ticks) {
  if (counterSource) return counterSource->read(ticks);
  *ticks = (int64_t)SDL_GetPerformanceCounter();
  return true;
}
