// The master limiter: nothing leaves above the ceiling, whatever the signal,
// and a signal that never reaches the ceiling passes untouched.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "tools/assetgen/music/effects.h"

namespace {

struct LimiterCase {
  const char* name;
  float amplitude;  // of a 220 Hz sine in both channels
  float spike;      // one extra sample at frame 20000 (0 = none)
};

class Limiter : public ::testing::TestWithParam<LimiterCase> {};

std::vector<float> signal(const LimiterCase& c, int64_t frames) {
  std::vector<float> s((size_t)frames * 2);
  for (int64_t i = 0; i < frames; ++i) {
    float v = c.amplitude * (float)std::sin(2.0 * 3.141592653589793 * 220.0 * (double)i / 44100.0);
    s[(size_t)i * 2] = v;
    s[(size_t)i * 2 + 1] = -v;
  }
  if (c.spike != 0.0f) s[20000 * 2 + 1] = c.spike;
  return s;
}

}  // namespace

TEST_P(Limiter, KeepsEverySampleAtOrBelowTheCeiling) {
  const LimiterCase& c = GetParam();
  const int64_t frames = 2 * 44100;
  const float ceiling = 0.75f;
  std::vector<float> input = signal(c, frames);
  std::vector<float> output = input;
  music::applyLimiter(output.data(), frames, ceiling, 220, 0.12f);
  float peak = 0.0f;
  for (float v : output) peak = std::fmax(peak, std::fabs(v));
  EXPECT_LE(peak, ceiling);
  if (c.amplitude <= ceiling && std::fabs(c.spike) <= ceiling) {
    EXPECT_TRUE(output == input) << "a quiet signal was changed";
  }
  // A lone spike is caught by a short dip, not by turning the rest down: a
  // second later the sine is back at its level, and it was untouched before
  // the look-ahead reached the spike.
  if (c.spike != 0.0f && c.amplitude <= ceiling) {
    const size_t before = (size_t)(20000 - 400) * 2, after = (size_t)(20000 + 44100) * 2;
    EXPECT_EQ(output[before], input[before]);
    EXPECT_NEAR(output[after], input[after], 1e-3f);
  }
}

INSTANTIATE_TEST_SUITE_P(Signals, Limiter,
                         ::testing::Values(LimiterCase{"quiet sine", 0.5f, 0.0f}, LimiterCase{"hot sine", 2.0f, 0.0f},
                                           LimiterCase{"spike in a quiet sine", 0.5f, 4.0f},
                                           LimiterCase{"negative spike", 0.5f, -3.0f},
                                           LimiterCase{"spike on a hot sine", 1.5f, 9.0f}),
                         [](const ::testing::TestParamInfo<LimiterCase>& info) {
                           std::string name = info.param.name;
                           for (char& ch : name) ch = std::isalnum((unsigned char)ch) ? ch : '_';
                           return name;
                         });
