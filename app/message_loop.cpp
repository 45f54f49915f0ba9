#include "app/message_loop.h"

#include "app/screen.h"
#include "demo/demo.h"
#include "platform/events.h"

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
