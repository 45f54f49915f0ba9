// Timer: the show clock over the platform's high-resolution counter.
#pragma once
#include <cstdint>

class Timer {
 public:
  int64_t start = 0;            // counter value at the last restart
  int64_t elapsed = 0;          // current - start at the last reading
  int64_t current = 0;          // counter value at the last reading
  double secondsPerTick = 0.0;  // 1 / counter frequency; 0 when the counter is unavailable

  Timer();
  void restart();
  // Seconds since the last restart, narrowed to a 32-bit float.
  float read();
};
