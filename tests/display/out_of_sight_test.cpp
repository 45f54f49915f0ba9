// The show with its window out of sight, played as the show plays (settings,
// window, sound, loading, the message loop's turns) on the real clock:
// minimised or hidden, it draws no frame and leaves the cores alone while the
// clock and the music go on; back in sight, it draws the frame of the show's
// time. The same test runs on Linux and, cross-built, under Wine.
//
// The window is minimised where the system can do it: on Windows, and under
// Wine, whose own window code minimises without help. Under Xvfb no window
// manager answers the request, so there the window is hidden instead; the
// loop treats both alike.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>

#include "app/message_loop.h"
#include "app/screen.h"
#include "app/settings_dialog.h"
#include "audio/output_methods.h"
#include "audio/sound.h"
#include "demo/demo.h"
#include "resources/loader.h"
#include "tests/support/message_capture.h"
#include "tests/support/process_cpu_time.h"
#include "tests/support/small_show_settings.h"

namespace {

int provideSmallWindow(Screen& s) {
  acceptSmallShowSettings(s, OutputNoSound);
  return 0;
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

// Minimises the window, or hides it when nothing minimises it within a
// second; true when it was minimised.
bool putOutOfSight(SDL_Window* window) {
  SDL_MinimizeWindow(window);
  for (int turn = 0; turn < 100; ++turn) {
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) return true;
    if (!turnsFor(0.01)) return false;
  }
  SDL_HideWindow(window);
  return false;
}

TEST(ShowOutOfSight, DrawsNothingOutOfSightAndComesBackAtTheShowsTime) {
  ASSERT_EQ(loader.open(VV_BIN_DIR "/data.zip"), 0);
  settingsProvider = provideSmallWindow;
  ASSERT_EQ(screen.init(), 0);
  ASSERT_EQ(sound.init(), 0);
  ASSERT_EQ(demo.init(), 0);
  ASSERT_TRUE(turnsFor(0.5));
  ASSERT_GT(demo.frameCount, 0u) << "no frame while the window was in sight";

  const bool minimised = putOutOfSight(screen.window);
  std::printf("The window was %s.\n", minimised ? "minimised" : "hidden");
  ASSERT_NE(SDL_GetWindowFlags(screen.window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN), 0u);
  const uint32_t framesBefore = demo.frameCount;
  const double cpuBefore = processCpuSeconds();
  ASSERT_TRUE(turnsFor(2.0));
  const double cpu = processCpuSeconds() - cpuBefore;
  const float hiddenUntil = demo.clock.read();
  EXPECT_EQ(demo.frameCount, framesBefore) << "frames drawn into a window out of sight";
  // Waiting costs next to nothing; drawing on the software rasterizer costs
  // the better part of a core, whatever else the machine runs.
  EXPECT_LT(cpu, 0.4) << "CPU seconds over two seconds out of sight";
  // The music was decoded on the clock meanwhile, not left to run dry.
  const MusicStream& music = *sound.sound;
  EXPECT_GE((double)music.endFrame.load() / music.rate, hiddenUntil - 0.3);
  EXPECT_TRUE(capturedMessages().empty());

  if (minimised) {
    SDL_RestoreWindow(screen.window);
  } else {
    SDL_ShowWindow(screen.window);
  }
  for (int turn = 0; turn < 1000 && demo.frameCount == framesBefore; ++turn) ASSERT_TRUE(turnsFor(0.01));
  ASSERT_GT(demo.frameCount, framesBefore) << "no frame after the window came back";
  EXPECT_GE(demo.time, hiddenUntil) << "the show went on from where it went out of sight";
  EXPECT_NEAR(demo.time, demo.clock.read(), 0.5);

  sound.stop();
  demo.releaseGlObjects();
  screen.shutdown();
}

}  // namespace
