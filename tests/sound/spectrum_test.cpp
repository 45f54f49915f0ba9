// The spectrum's contract: scale, band placement, silence outside the track,
// and the average of the two channels.
#include "audio/spectrum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

const double kPi = 3.14159265358979323846;

// Interleaved stereo: a sine of `amplitude` at the centre of `band` on each channel.
std::vector<float> stereoSines(int64_t frames, double leftBand, double leftAmplitude, double rightBand,
                               double rightAmplitude) {
  std::vector<float> pcm((size_t)frames * 2);
  for (int64_t i = 0; i < frames; ++i) {
    pcm[(size_t)i * 2] = (float)(leftAmplitude * std::sin(2 * kPi * leftBand * (double)i / spectrumFftSize));
    pcm[(size_t)i * 2 + 1] = (float)(rightAmplitude * std::sin(2 * kPi * rightBand * (double)i / spectrumFftSize));
  }
  return pcm;
}

float largestOutside(const float* bands, int except) {
  float largest = 0;
  for (int k = 0; k < spectrumBands; ++k)
    if (k != except && bands[k] > largest) largest = bands[k];
  return largest;
}

TEST(Spectrum, FullScaleSineReadsOneInItsBandAndLittleElsewhere) {
  // A sine "at the centre of band k" has exactly k cycles per 1024 frames.
  for (int band : {1, 2, 37, 300, 511}) {
    std::vector<float> pcm = stereoSines(4096, band, 1.0, band, 1.0);
    float out[512];
    stereoSpectrumAt(pcm.data(), 4096, 3000, out);
    EXPECT_NEAR(out[band], 1.0f, 0.01f) << "band " << band;
    EXPECT_LT(largestOutside(out, band), 0.01f) << "band " << band;
  }
}

TEST(Spectrum, SilenceReadsZeros) {
  std::vector<float> pcm(2048 * 2, 0.0f);
  float out[512];
  stereoSpectrumAt(pcm.data(), 2048, 1500, out);
  for (int k = 0; k < spectrumBands; ++k) ASSERT_EQ(out[k], 0.0f) << k;
}

TEST(Spectrum, ChannelsAreAveraged) {
  // Left: full-scale band 1; right: half-scale band 2. Each band holds half of its channel's value.
  std::vector<float> pcm = stereoSines(2048, 1, 1.0, 2, 0.5);
  float out[512];
  stereoSpectrumAt(pcm.data(), 2048, 2048, out);
  EXPECT_NEAR(out[1], 0.5f, 0.01f);
  EXPECT_NEAR(out[2], 0.25f, 0.01f);
}

TEST(Spectrum, FramesOutsideTheTrackAreSilence) {
  // A track of DC 1.0 on both channels: band 0 reads 2 x (the share of the window inside the track).
  std::vector<float> pcm(1000 * 2, 1.0f);
  struct Case {
    int64_t frameHeard;
    float band0;
  } cases[] = {
      {0, 0.0f},                   // nothing heard yet
      {512, 2.0f * 512 / 1024},    // half the window before the start
      {1000, 2.0f * 1000 / 1024},  // the whole track inside the window
      {1524, 2.0f * 500 / 1024},   // half the window past the end
      {2024, 0.0f},                // long after the end
      {-50, 0.0f},
  };
  for (const Case& c : cases) {
    float out[512];
    stereoSpectrumAt(pcm.data(), 1000, c.frameHeard, out);
    EXPECT_NEAR(out[0], c.band0, 1e-4f) << "frameHeard " << c.frameHeard;
  }
}

TEST(Spectrum, WindowEndsJustBeforeTheFrameHeard) {
  // One impulse at frame 5000: the window of frameHeard sees it only for frameHeard in 5001..6024.
  std::vector<float> pcm(8000 * 2, 0.0f);
  pcm[5000 * 2] = pcm[5000 * 2 + 1] = 1.0f;
  struct Case {
    int64_t frameHeard;
    bool sees;
  } cases[] = {{5000, false}, {5001, true}, {6024, true}, {6025, false}};
  for (const Case& c : cases) {
    float out[512];
    stereoSpectrumAt(pcm.data(), 8000, c.frameHeard, out);
    EXPECT_EQ(out[100] > 0.0f, c.sees) << "frameHeard " << c.frameHeard;
  }
}

}  // namespace
