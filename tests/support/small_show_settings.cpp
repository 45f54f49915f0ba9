/*
 * Fills a Screen with fixed small-window settings and the caller's output type, marked accepted,
 * for tests.
 */
#include "tests/support/small_show_settings.h"

#include "app/screen.h"

void acceptSmallShowSettings(Screen& s, int outputType) {
  s.accepted = true;
  s.fullscreen = false;
  s.width = 256;
  s.height = 144;
  s.vsync = false;
  s.samples = 0;
  s.anisotropy = 1.0f;
  s.outputType = outputType;
  s.soundDriver = -1;
}
