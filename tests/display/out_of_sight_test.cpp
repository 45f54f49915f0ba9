// The show with its window out of sight, played as the show plays (settings,
// window, sound, loading, the message loop's turns) on the real clock: hidden,
// it draws no frame and leaves the cores alone while the clock and the music
// go on; shown again, it draws the frame of the show's time. Under Xvfb there
// is no window manager to minimise the window, so it is hidden: the loop
// treats both alike.
#include <SDL.h>
#include <gtest/gtest.h>
#include <time.h>

#include "app/message_loop.h"
#include "app/screen.h"
#include "app/settings_dialog.h"
#include "audio/output_methods.h"
#include "audio/sound.h"
#include "demo/demo.h"
#include "resources/loader.h"
#include "tests/support/message_capture.h"
#include "tests/support/small_show_settings.h"

namespace {

int provideSmallWindow(Screen& s) {
  acceptSmallShowSettings(s, OutputNoSound);
  return 0;
}

// CPU time of the whole process (the driver's threads included), not wall time.
double processCpuSeconds() {
  timespec t = {};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

// Turns of the loop for `seconds` of real time; false when the show quit.
bool turnsFor(double seconds) {
  Uint64 end = SDL_GetPerformanceCounter() + (Uint64)(seconds * (double)SDL_GetPerformanceFrequency());
  while (SDL_GetPerformanceCounter() < end) {
    int exitCode = 0;
    if (messageLoopTurn(&exitCode)) return false;
  }
  return true;
}

TEST(ShowOutOfSight, DrawsNothingWhileHiddenAndComesBackAtTheShowsTime) {
  ASSERT_EQ(loader.open(VV_BIN_DIR "/data.zip"), 0);
  settingsProvider = provideSmallWindow;
  ASSERT_EQ(screen.init(), 0);
  ASSERT_EQ(sound.init(), 0);
  ASSERT_EQ(demo.init(), 0);
  ASSERT_TRUE(turnsFor(0.5));
  ASSERT_GT(demo.frameCount, 0u) << "no frame while the window was in sight";

  SDL_HideWindow(screen.window);
  const uint32_t framesBefore = demo.frameCount;
  const double cpuBefore = processCpuSeconds();
  ASSERT_TRUE(turnsFor(2.0));
  const double cpu = processCpuSeconds() - cpuBefore;
  const float hiddenUntil = demo.clock.read();
  EXPECT_EQ(demo.frameCount, framesBefore) << "frames drawn into a hidden window";
  // Waiting costs next to nothing; drawing on the software rasterizer costs
  // the better part of a core, whatever else the machine runs.
  EXPECT_LT(cpu, 0.4) << "CPU seconds over two seconds out of sight";
  // The music was decoded on the clock meanwhile, not left to run dry.
  const MusicStream& music = *sound.sound;
  EXPECT_GE((double)music.endFrame.load() / music.rate, hiddenUntil - 0.3);
  EXPECT_TRUE(capturedMessages().empty());

  SDL_ShowWindow(screen.window);
  for (int turn = 0; turn < 1000 && demo.frameCount == framesBefore; ++turn) ASSERT_TRUE(turnsFor(0.01));
  ASSERT_GT(demo.frameCount, framesBefore) << "no frame after the window came back";
  EXPECT_GE(demo.time, hiddenUntil) << "the show went on from where it was hidden";
  EXPECT_NEAR(demo.time, demo.clock.read(), 0.5);

  sound.stop();
  demo.releaseGlObjects();
  screen.shutdown();
}

}  // namespace
