// The cameras of the greetings and end logo scenes, run on the decoded track
// at 24, 60 and 144 frames per second: the scenes' own cut decisions
// (effects/beat_cuts.h) with the thresholds and intervals of fresh scenes and
// their spans in the show's schedule, each frame reading the spectrum of the
// frame before. One cut per composed hit (as the scene's minimum interval
// lets through), each within 50 ms of its hit plus two frames (the frame that
// sees the rise, and the scene reading the previous frame's spectrum). A hit
// too short is missed at a slow frame rate; one held too long cuts twice. The
// scenes themselves, rendered, are checked at 30 and 60 fps by
// tests/scenes/beat_cut_render_test.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/soundtrack/decoded_track.h"
#include "tools/track-report/track_analysis.h"

namespace {

struct CutCase {
  CameraRule (*rule)();
  double frameRate;
  size_t cuts;  // what the composition asks: docs/soundtrack.md
};

class CameraCuts : public ::testing::TestWithParam<CutCase> {};

}  // namespace

TEST_P(CameraCuts, OneCutPerComposedHit) {
  const DecodedTrack& track = decodedTrack();
  ASSERT_EQ(track.result, 0);
  const CutCase& c = GetParam();
  const CameraRule rule = c.rule();
  BandTrace trace = traceBands(track.pcm, 44100, c.frameRate);
  std::vector<double> cuts = simulateCuts(trace, rule);
  std::vector<double> expected = expectedCuts(rule, composedHitTimes());
  ASSERT_EQ(expected.size(), c.cuts) << rule.scene;
  ASSERT_EQ(cuts.size(), expected.size()) << rule.scene << " at " << c.frameRate << " fps";
  for (size_t i = 0; i < cuts.size(); ++i) {
    EXPECT_GE(cuts[i], expected[i]) << "cut " << i;
    EXPECT_LE(cuts[i] - expected[i], 0.05 + 2.0 / c.frameRate) << "cut " << i << " at " << cuts[i] << " s";
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, CameraCuts,
                         ::testing::Values(CutCase{greetingsCamera, 24.0, 12}, CutCase{greetingsCamera, 60.0, 12},
                                           CutCase{greetingsCamera, 144.0, 12}, CutCase{endLogoCamera, 24.0, 44},
                                           CutCase{endLogoCamera, 60.0, 44}, CutCase{endLogoCamera, 144.0, 44}),
                         [](const ::testing::TestParamInfo<CutCase>& info) {
                           std::string name = info.param.rule().scene;
                           for (char& ch : name) ch = ch == ' ' ? '_' : ch;
                           return name + "_at_" + std::to_string((int)info.param.frameRate) + "_fps";
                         });
