// The preview's turn (`step`) and its keys, driven by a scripted wall clock
// and scripted presses, with the music decoded on the clock ("No Sound"): a
// redraw while paused shows the frame of the run, resuming plays the music
// from the show time, and the show's end pauses and stops the music.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/screen.h"
#include "audio/output_methods.h"
#include "audio/sound.h"
#include "demo/demo.h"
#include "resources/loader.h"
#include "tools/preview/preview_session.h"

namespace {

const int width = 160, height = 90;
int64_t scriptedTicks = 0;
bool scriptedFrequency(int64_t* ticksPerSecond) {
  *ticksPerSecond = 1000000;
  return true;
}
bool scriptedRead(int64_t* ticks) {
  *ticks = scriptedTicks;
  return true;
}
const CounterSource scriptedClock = {scriptedFrequency, scriptedRead};
void wallPasses(double seconds) { scriptedTicks += (int64_t)std::llround(seconds * 1e6); }

struct PreviewStep : ::testing::Test {
  inline static PreviewSession* session = nullptr;
  inline static bool opened = false;
  std::vector<unsigned char> rgba;

  static void SetUpTestSuite() {
    session = new PreviewSession;
    session->archivePath = VV_BIN_DIR "/data.zip";
    session->clock = &scriptedClock;
    screen.outputType = OutputNoSound;
    opened = loader.open(session->archivePath.c_str()) == 0 && session->open(width, height, "") == 0 &&
             sound.init() == 0;
    if (!opened) return;
    session->renderer.fps = 10;  // the run's clock; the show's 60 costs six times the run
    session->showReadout = false;
    session->start();
  }
  static void TearDownTestSuite() {
    if (sound.ready) sound.stop();
    if (session) session->close();
    delete session;
    session = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(opened) << "the preview did not open on " VV_BIN_DIR "/data.zip"; }

  // Plays `turns` turns of the loop, the wall clock moving between them by a
  // step off the fixed clock's.
  static void play(int turns) {
    for (int i = 0; i < turns; ++i) {
      wallPasses(0.0137);
      session->step();
    }
  }
  // The frame of a run from the start at show time t.
  std::vector<unsigned char> runFrame(double t) {
    session->renderer.forgetSnapshots();
    session->renderer.replayTo((float)t);
    session->renderer.draw((float)t);
    std::vector<unsigned char> pixels;
    session->renderer.read(GL_RGBA, &pixels);
    return pixels;
  }
  // The frame the last turn swapped to the window: llvmpipe keeps it in the
  // back buffer after the swap (its front buffer reads back as nothing here).
  void readShownFrame() { session->renderer.read(GL_RGBA, &rgba); }
  static double heardSeconds() { return (double)sound.heardFrame() / sound.sound->rate; }
};

TEST_F(PreviewStep, APausedRedrawShowsTheRunsFrameAndResumingPlaysTheMusicFromThere) {
  session->seek(125.0);  // the greetings: their rings move every frame
  play(7);
  session->press(KeyPlayPause, false);
  ASSERT_TRUE(session->transport.paused);
  EXPECT_FALSE(sound.channel->playing);
  const double t = session->transport.time;
  EXPECT_NEAR(t, 125.0 + 7 * 0.0137, 1e-6);
  // Drawn once by the press, then again as after an expose.
  play(1);
  session->redraw = true;
  play(1);
  readShownFrame();
  EXPECT_TRUE(rgba == runFrame(t)) << "the paused redraw at " << t << " s";

  session->press(KeyPlayPause, false);
  EXPECT_FALSE(session->transport.paused);
  ASSERT_TRUE(sound.channel->playing);
  EXPECT_NEAR(heardSeconds(), t, 0.1);
}

TEST_F(PreviewStep, TheShowsEndPausesAndStopsTheMusic) {
  session->seek(Demo::showLength - 0.05);
  if (session->transport.paused) session->press(KeyPlayPause, false);
  play(1);
  ASSERT_TRUE(sound.channel->playing);
  wallPasses(0.5);
  session->step();
  EXPECT_TRUE(session->transport.paused);
  EXPECT_EQ(session->transport.time, Demo::showLength);
  EXPECT_FALSE(sound.channel->playing);
}

}  // namespace
