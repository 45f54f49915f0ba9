// See plain_check.h.
#include "tests/windows/plain_check.h"

#include <atomic>
#include <cstdio>

// Atomic because the settings dialog test calls fail from its driver thread while the main thread
// also reports.
static std::atomic<int> failures{0};

void fail(const std::string& what) {
  std::printf("FAIL: %s\n", what.c_str());
  std::fflush(stdout);
  ++failures;
}

int finishChecks(const char* name) {
  if (failures == 0) std::printf("%s: all checks passed\n", name);
  std::fflush(stdout);
  // Any nonzero count gives 1, and nothing resets the count.
  return failures == 0 ? 0 : 1;
}
