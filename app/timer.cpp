// The show clock. Unlike the design's Windows clock it pins no thread: the
// monotonic counter needs no pinning, and threads started later (the software
// rasterizer's, the audio thread) would inherit the mask.
//
// A machine without the counter reads 0 for ever; the show then never reaches
// its end by itself, but Esc still works.
#include "app/timer.h"

#include "platform/counter.h"

Timer::Timer(const CounterSource* counter) : source(counter) {
  int64_t frequency = 0;
  if (queryCounterFrequencyOf(source, &frequency) && frequency > 0) {
    queryCounterOf(source, &start);
    current = start;
    secondsPerTick = 1.0 / (double)frequency;
  }
}

void Timer::restart() {
  queryCounterOf(source, &start);
  current = start;
}

float Timer::read() {
  queryCounterOf(source, &current);
  elapsed = current - start;
  return (float)((double)elapsed * secondsPerTick);
}
