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
  SDL_Event event;
  for (;;) {
    if (pollEvent(&event)) {
      int exitCode = 0;
      if (isQuitEvent(event, &exitCode)) return exitCode;
      screen.windowProc(event);
    } else {
      demo.frame();
    }
  }
}
