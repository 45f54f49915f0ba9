// The entry point: the start-up sequence, the loop and the shut-down.
#include <SDL.h>  // on Windows SDL2main's WinMain calls this main as SDL_main

#include "app/message_loop.h"
#include "app/screen.h"
#include "audio/sound.h"
#include "demo/demo.h"
#include "resources/loader.h"

int main(int, char**) {
  // The Loader has already told the user when the archive is missing.
  if (!loader.opened) return 1;
  if (screen.init() != 0) return 1;
  sound.init();  // a failure only silences the show
  int exitCode = playShow();
  if (sound.ready) sound.stop();
  demo.releaseGlObjects();  // the framebuffers go while the GL context still exists
  screen.shutdown();
  return exitCode;
}
