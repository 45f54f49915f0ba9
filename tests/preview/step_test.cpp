// The preview's turn (`step`) and its keys, driven by a scripted wall clock
// and scripted presses, with the music decoded on the clock ("No Sound"): a
// redraw while paused shows the frame of the run, resuming plays the music
// from the show time, and the show's end pauses and stops the music.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/screen.h"
#include "audio/output_methods.h"
#include "audio/sound.h"
#include "demo/demo.h"
#include "resources/loader.h"
#include "tests/preview/data_zip_copy.h"
#include "tests/support/temp_dir.h"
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

// The show's data.zip copied to `archive`, with `item` replaced by `bytes`.
bool copyWithItem(const std::string& archive, const char* item, const std::string& bytes) {
  return copyDataZipWithItem(archive, item, bytes.data(), bytes.size());
}

struct PreviewStep : ::testing::Test {
  inline static TempDir* folder = nullptr;
  inline static PreviewSession* session = nullptr;
  inline static bool opened = false;
  std::vector<unsigned char> rgba;

  static void SetUpTestSuite() {
    folder = new TempDir;
    session = new PreviewSession;
    session->archivePath = folder->file("data.zip");
    if (std::system(("cp '" VV_BIN_DIR "/data.zip' '" + session->archivePath + "'").c_str()) != 0) return;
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
    delete folder;
    session = nullptr;
    folder = nullptr;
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

// A whole reload that fails halfway (a scene's effect does not compile)
// leaves scenes in loading's state: the next turn replays them to the show
// time before it draws, as after any jump.
TEST_F(PreviewStep, AFailedWholeReloadReplaysToTheShowTime) {
  session->seek(125.0);
  if (!session->transport.paused) session->press(KeyPlayPause, false);
  play(1);
  ASSERT_TRUE(copyWithItem(session->archivePath, "shaders/the_red_thing.cgfx", "technique { pass"));
  EXPECT_NE(session->reloadShow(true), 0);
  EXPECT_FALSE(session->problem.empty());
  EXPECT_TRUE(session->jumped);
  session->catchUp();
  // The state is the run's at the show time: its next frame of the clock is
  // the first at or after it.
  const OfflineRenderer& r = session->renderer;
  EXPECT_TRUE(r.onClock);
  EXPECT_GE(r.clockFrameTime(r.nextClockFrame), (float)session->transport.time);
  EXPECT_LT(r.clockFrameTime(r.nextClockFrame - 1), (float)session->transport.time);

  ASSERT_EQ(std::system(("cp '" VV_BIN_DIR "/data.zip' '" + session->archivePath + "'").c_str()), 0);
  ASSERT_EQ(session->reloadShow(true), 0) << session->problem;
}

// A whole reload that fails keeps nothing of the show before it: the old
// show's snapshots are gone at once, the half-loaded show rewinds to where
// its loading stopped, and a seek then draws the frame that a run from that
// fresh load draws. (Replayed from the old show's snapshots, the frame would
// be the old show's state poured into the half-loaded one.)
TEST_F(PreviewStep, AFailedWholeReloadThenASeekDrawsAFreshLoadsFrame) {
  if (!session->transport.paused) session->press(KeyPlayPause, false);
  session->seek(60.0);
  session->drawShowFrame();
  ASSERT_FALSE(session->renderer.snapshots.empty()) << "the good show's run left snapshots";
  ASSERT_TRUE(copyWithItem(session->archivePath, "shaders/the_red_thing.cgfx", "technique { pass"));
  EXPECT_NE(session->reloadShow(true), 0);
  EXPECT_TRUE(session->renderer.snapshots.empty()) << "the old show's snapshots outlived its reload";
  EXPECT_EQ(demo.rewindScenes(), 0) << "a half-loaded show has a start to rewind to";

  for (double t : {125.0, 70.0}) {  // forward from the reload, then back
    session->seek(t);
    session->drawShowFrame();
    std::vector<unsigned char> seeked;
    session->renderer.read(GL_RGBA, &seeked);
    EXPECT_TRUE(seeked == runFrame(t)) << "at " << t << " s";
  }

  ASSERT_EQ(std::system(("cp '" VV_BIN_DIR "/data.zip' '" + session->archivePath + "'").c_str()), 0);
  ASSERT_EQ(session->reloadShow(true), 0) << session->problem;
}

}  // namespace
