/*
 * Reads the process CPU clock and joins its seconds and nanoseconds into one double.
 */
#include "tests/support/process_cpu_time.h"

#include <time.h>

double processCpuSeconds() {
  timespec t = {};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}
