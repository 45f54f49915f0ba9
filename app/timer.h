// Timer: the show clock over the platform's high-resolution counter.
#pragma once
#include <cstdint>

struct CounterSource;

class Timer {
 public:
  // The counter read: null for the platform's, or a clock handed in (the
  // render tool's loading steps its own).
  const CounterSource* source = nullptr;
  int64_t start = 0;            // counter value at the last restart
  int64_t elapsed = 0;          // current - start at the last reading
  int64_t current = 0;          // counter value at the last reading
  double secondsPerTick = 0.0;  // 1 / counter frequency; 0 when the counter is unavailable

  explicit Timer(const CounterSource* counter = nullptr);
  void restart();
  // Seconds since the last restart, narrowed to a 32-bit float.
  float read();
};
