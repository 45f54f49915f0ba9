// The cameras of the greetings and end logo scenes, run on the decoded track
// at several frame rates: one cut per composed hit (as the scene's minimum
// interval lets through), each within 50 ms of its hit plus two frames (the
// frame that sees the rise, and the scene reading the previous frame's
// spectrum). A hit too short is missed at a slow frame rate; one held too
// long cuts twice.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/soundtrack/decoded_track.h"
#include "tools/track-report/track_analysis.h"

namespace {

struct CutCase {
  const CameraRule* rule;
  double frameRate;
};

// The cuts the composition asks for: the hits in the scene's span that its
// minimum interval lets through, and after `cutsUntil` the first one only.
std::vector<double> expectedCuts(const CameraRule& rule, const std::vector<double>& hits) {
  std::vector<double> cuts;
  double lastCut = rule.sceneStart;
  for (double hit : hits) {
    if (hit < rule.sceneStart || hit >= rule.sceneEnd || hit - lastCut <= rule.minInterval) continue;
    cuts.push_back(hit);
    if (hit >= rule.cutsUntil) break;
    lastCut = hit;
  }
  return cuts;
}

class CameraCuts : public ::testing::TestWithParam<CutCase> {};

}  // namespace

TEST_P(CameraCuts, OneCutPerComposedHit) {
  const DecodedTrack& track = decodedTrack();
  ASSERT_EQ(track.result, 0);
  const CutCase& c = GetParam();
  BandTrace trace = traceBands(track.pcm, 44100, c.frameRate);
  std::vector<double> cuts = simulateCuts(trace, *c.rule);
  std::vector<double> expected = expectedCuts(*c.rule, composedHitTimes());
  ASSERT_GE(expected.size(), 10u);
  ASSERT_EQ(cuts.size(), expected.size()) << c.rule->scene << " at " << c.frameRate << " fps";
  for (size_t i = 0; i < cuts.size(); ++i) {
    EXPECT_GE(cuts[i], expected[i]) << "cut " << i;
    EXPECT_LE(cuts[i] - expected[i], 0.05 + 2.0 / c.frameRate) << "cut " << i << " at " << cuts[i] << " s";
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, CameraCuts,
                         ::testing::Values(CutCase{&greetingsCamera, 60.0}, CutCase{&endLogoCamera, 60.0},
                                           CutCase{&endLogoCamera, 144.0}, CutCase{&endLogoCamera, 24.0},
                                           CutCase{&greetingsCamera, 24.0}));
