// Screen::showStatsBox: the average frame rate after the show, when the user
// ticked "Show Stats". It reads the sequencer's frame count and the show time
// of its last frame; a show that never ran reads 0. Shown by shutdown after
// the desktop mode is back and before the window goes.
#include "app/display_modes.h"
#include "app/screen.h"
#include "demo/demo.h"
#include "platform/message_box.h"

void Screen::showStatsBox() {
  std::string text = averageFramerateText(demo.frameCount, demo.time);
  showMessageBox(text.c_str(), "Stats", MessageIconInformation);
}
