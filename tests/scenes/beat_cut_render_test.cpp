// The greetings and the end logo rendered over their whole span as
// verivurid-render renders a --from/--to range (t = from + n / fps, each frame
// in order, the spectrum of the real soundtrack at that moment), at 30 and 60
// frames per second: every camera cut falls on a hit of the composition that
// the scene's rules let through, and the end logo's final eye comes with the
// first hit after local 72 s and stays.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "effects/beat_cuts.h"
#include "effects/logo.h"
#include "effects/the_red_thing.h"
#include "resources/loader.h"
#include "tools/assetgen/music/score.h"
#include "tools/render/offline_renderer.h"
#include "tools/track-report/track_analysis.h"

namespace {

OfflineRenderer renderer;
bool loaded = false;

std::vector<double> composedHits() {
  std::vector<double> times;
  for (int64_t frame : music::composeSoundtrack().cutHits) times.push_back((double)frame / 44100.0);
  return times;
}

class BeatCutRender : public ::testing::TestWithParam<double> {
 public:
  static void SetUpTestSuite() {
    // Small frames: the cuts do not depend on the size.
    loaded = loader.open(VV_BIN_DIR "/data.zip") == 0 && renderer.open(96, 54) == 0 && renderer.load() == 0 &&
             !renderer.music.empty();
  }
  static void TearDownTestSuite() { renderer.close(); }
};

}  // namespace

TEST_P(BeatCutRender, CutsFallOnTheComposedHits) {
  ASSERT_TRUE(loaded);
  TheRedThing* greetings = dynamic_cast<TheRedThing*>(demo.entries[2].scene);
  Logo* logo = dynamic_cast<Logo*>(demo.entries[3].scene);
  ASSERT_TRUE(greetings && logo);
  // As a fresh run of the tool finds them.
  greetings->state.lastCutTime = 0;
  logo->state.lastCutTime = 0;
  demo.state.camera.eyePosition[0] = 0, demo.state.camera.eyePosition[1] = 2, demo.state.camera.eyePosition[2] = 9;

  const CameraRule greetingsRule = greetingsCamera(), logoRule = endLogoCamera();
  const double greetingsStart = greetingsRule.sceneStart, logoEnd = logoRule.sceneEnd;
  const double fps = GetParam();
  std::vector<double> greetingsCuts, logoCuts;
  double finalEyeAt = -1;
  int framesAfterFinal = 0;
  for (long n = 0;; ++n) {
    double t = greetingsStart + n / fps;
    if (t > logoEnd) break;
    float greetingsLast = greetings->state.lastCutTime, logoLast = logo->state.lastCutTime;
    renderer.draw((float)t);
    const float* eye = demo.state.camera.eyePosition;
    if (greetings->state.lastCutTime != greetingsLast) greetingsCuts.push_back(t);
    if (logo->state.lastCutTime != logoLast) logoCuts.push_back(t);
    bool atFinal = eye[0] == logoFinalEye[0] && eye[1] == logoFinalEye[1] && eye[2] == logoFinalEye[2];
    if (finalEyeAt < 0 && atFinal) finalEyeAt = t;
    if (finalEyeAt >= 0) {
      ASSERT_TRUE(atFinal) << "the eye moved after the final eye, at " << t;
      ++framesAfterFinal;
    }
  }

  const double lag = 0.05 + 2.0 / fps;  // the window's rise plus a frame
  std::vector<double> hits = composedHits();
  std::vector<double> greetingsHits = expectedCuts(greetingsRule, hits);
  ASSERT_EQ(greetingsHits.size(), 12u);
  ASSERT_EQ(greetingsCuts.size(), greetingsHits.size()) << fps << " fps";
  for (size_t i = 0; i < greetingsCuts.size(); ++i) {
    EXPECT_GE(greetingsCuts[i], greetingsHits[i]) << "greetings cut " << i;
    EXPECT_LE(greetingsCuts[i] - greetingsHits[i], lag) << "greetings cut " << i << " at " << greetingsCuts[i];
  }

  std::vector<double> logoHits = expectedCuts(logoRule, hits);
  ASSERT_GE(logoHits.size(), 40u);
  double finalHit = logoHits.back();
  logoHits.pop_back();
  EXPECT_NEAR(finalHit, 226.762, 0.01);
  ASSERT_EQ(logoCuts.size(), logoHits.size()) << fps << " fps";
  for (size_t i = 0; i < logoCuts.size(); ++i) {
    EXPECT_GE(logoCuts[i], logoHits[i]) << "end logo cut " << i;
    EXPECT_LE(logoCuts[i] - logoHits[i], lag) << "end logo cut " << i << " at " << logoCuts[i];
  }
  EXPECT_GE(finalEyeAt, finalHit);
  EXPECT_LE(finalEyeAt - finalHit, lag);
  EXPECT_GT(framesAfterFinal, (int)(4.0 * fps));
}

INSTANTIATE_TEST_SUITE_P(FrameRates, BeatCutRender, ::testing::Values(30.0, 60.0));
