// Stand-in until the effect runtime lands: no context, always succeeds.
#include "app/cg_setup.h"

int createCgContext(FxContext** context) {
  *context = nullptr;
  return 0;
}

void destroyCgContext(FxContext** context) { *context = nullptr; }
