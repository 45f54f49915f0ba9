/*
 * Sums the process's kernel and user times from GetProcessTimes into seconds, giving 0.0 when the
 * call fails.
 */
#include "tests/support/process_cpu_time.h"

#include <windows.h>

// FILETIME counts 100 ns ticks.
static double fileTimeSeconds(const FILETIME& t) {
  ULARGE_INTEGER ticks;
  ticks.LowPart = t.dwLowDateTime;
  ticks.HighPart = t.dwHighDateTime;
  // The two 32-bit halves joined as one count: 25,000,000 ticks / 1e7 gives 2.5 seconds.
  return (double)ticks.QuadPart / 1e7;
}

double processCpuSeconds() {
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0.0;
  return fileTimeSeconds(kernel) + fileTimeSeconds(user);
}
