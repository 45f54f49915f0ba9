// A whole reload (data.zip rewritten) while the music's output thread runs:
// SDL's dummy driver gives a real output thread without a sound device. The
// loading's stepping clock belongs to the Demo being loaded, so the output
// thread reads nothing that the reload changes; the ThreadSanitizer build
// (scripts/test-thread-sanitized.sh) checks that the two threads never race.
// Here: the music goes on from the show time.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "app/screen.h"
#include "audio/output_methods.h"
#include "audio/sound.h"
#include "resources/loader.h"
#include "tests/support/temp_dir.h"
#include "tools/preview/preview_session.h"

namespace {

std::atomic<int> callbacks{0};
void countCallback(const float*, int, int64_t, void*) { callbacks.fetch_add(1, std::memory_order_relaxed); }

// data.zip written again as the build writes it: a new file renamed over the old.
bool rewriteArchive(const std::string& archive) {
  std::string command = "cp '" VV_BIN_DIR "/data.zip' '" + archive + ".new' && mv '" + archive + ".new' '" + archive + "'";
  return std::system(command.c_str()) == 0;
}

struct PreviewMusicReload : ::testing::Test {
  inline static TempDir* assets = nullptr;
  inline static PreviewSession* session = nullptr;
  inline static bool opened = false;

  static void SetUpTestSuite() {
    assets = new TempDir;
    std::string command = "mkdir -p '" + assets->file("data") + "' && cp '" VV_BIN_DIR "/data.zip' '" +
                          assets->file("data.zip") + "'";
    if (std::system(command.c_str()) != 0) return;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    screen.outputType = OutputAutodetect;
    screen.soundDriver = -1;
    session = new PreviewSession;
    session->archivePath = assets->file("data.zip");
    opened = loader.open(session->archivePath.c_str()) == 0 && session->open(160, 90, assets->path) == 0;
    if (!opened) return;
    sound.outputTap = countCallback;
    opened = sound.init() == 0 && !sound.silent;
    if (!opened) return;
    session->start();
  }
  static void TearDownTestSuite() {
    if (sound.ready) sound.stop();
    if (session) session->close();
    delete session;
    delete assets;
    session = nullptr;
    assets = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(opened) << "the preview did not open with the dummy sound output"; }

  // Steps the preview until the reload of the rewritten data.zip is done.
  void reloadWhole() {
    int shows = session->showReloads;
    ASSERT_TRUE(rewriteArchive(session->archivePath));
    for (int i = 0; i < 300 && session->showReloads == shows; ++i) {
      session->step();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(session->showReloads, shows + 1);
    EXPECT_TRUE(session->problem.empty()) << session->problem;
  }
  // Seconds of show time the music is heard at, by its own clock.
  static double heardSeconds() { return (double)sound.heardFrame() / sound.sound->rate; }
};

TEST_F(PreviewMusicReload, PlayingTheMusicGoesOnFromTheShowTime) {
  session->seek(30.0);
  for (int i = 0; i < 5; ++i) session->step();
  int before = callbacks.load();
  reloadWhole();
  for (int i = 0; i < 5; ++i) session->step();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_GT(callbacks.load(), before) << "the output thread did not run";
  ASSERT_TRUE(sound.channel->playing);
  EXPECT_FALSE(session->transport.paused);
  // The music's clock is the wall clock the transport follows: within a few frames.
  EXPECT_NEAR(heardSeconds(), session->transport.time, 0.5);
  EXPECT_GE(session->transport.time, 30.0);
}

}  // namespace
