// The loudness meter that sets the master level, against the reference
// values of the broadcast standard: a full-scale 997 Hz sine in both channels
// reads 0 LUFS, in one channel -3.01 LUFS; level follows amplitude in dB; the
// gates ignore silence and near-silence.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tools/assetgen/music/loudness.h"

namespace {

struct LoudnessCase {
  const char* name;
  float left, right;     // sine amplitudes for the first 10 s
  double silentSeconds;  // silence after the tone
  double expected;       // LUFS
};

class Loudness : public ::testing::TestWithParam<LoudnessCase> {};

}  // namespace

TEST_P(Loudness, MatchesTheStandardsReferenceLevels) {
  const LoudnessCase& c = GetParam();
  const int rate = 44100;
  const int64_t toneFrames = 10 * rate, frames = toneFrames + (int64_t)(c.silentSeconds * rate);
  std::vector<float> pcm((size_t)frames * 2, 0.0f);
  for (int64_t i = 0; i < toneFrames; ++i) {
    float s = (float)std::sin(2.0 * 3.141592653589793 * 997.0 * (double)i / rate);
    pcm[(size_t)i * 2] = c.left * s;
    pcm[(size_t)i * 2 + 1] = c.right * s;
  }
  EXPECT_NEAR(music::integratedLoudness(pcm.data(), frames, rate), c.expected, 0.1);
}

INSTANTIATE_TEST_SUITE_P(Tones, Loudness,
                         ::testing::Values(LoudnessCase{"full_scale_stereo", 1.0f, 1.0f, 0.0, 0.0},
                                           LoudnessCase{"full_scale_left_only", 1.0f, 0.0f, 0.0, -3.01},
                                           LoudnessCase{"minus_20_db", 0.1f, 0.1f, 0.0, -20.0},
                                           LoudnessCase{"silence_is_gated_out", 0.1f, 0.1f, 10.0, -20.0}),
                         [](const ::testing::TestParamInfo<LoudnessCase>& info) { return info.param.name; });

TEST(Loudness, SilenceReadsAtTheAbsoluteGate) {
  std::vector<float> pcm(44100 * 2 * 5, 0.0f);
  EXPECT_LE(music::integratedLoudness(pcm.data(), 44100 * 5, 44100), -70.0);
}
