#include "app/message_loop.h"

#include "app/screen.h"
#include "demo/demo.h"
#include "platform/events.h"
#include "resources/load_failure.h"

int playShow() {
  if (demo.init() != 0) {
    // The loaders only log; the user learns here what ended the loading.
    reportLoadFailure("Demo::init");
    return 1;
  }
  return runMessageLoop();
}

int runMessageLoop() {
  for (;;) {
    int exitCode = 0;
    if (messageLoopTurn(&exitCode)) return exitCode;
  }
}

// A full-screen window that lost the focus is minimised; many drivers do not
// wait for the vertical blank there, so drawing on would spin a core.
static bool showWindowOutOfSight() {
  return screen.window && (SDL_GetWindowFlags(screen.window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

bool messageLoopTurn(int* exitCode) {
  SDL_Event event;
  bool outOfSight = showWindowOutOfSight();
  bool got = outOfSight ? waitEvent(&event, messageLoopHiddenWait) : pollEvent(&event);
  if (got) {
    if (isQuitEvent(event, exitCode)) return true;
    screen.windowProc(event);
  } else if (outOfSight) {
    demo.frameOutOfSight();
  } else {
    demo.frame();
  }
  return false;
}
