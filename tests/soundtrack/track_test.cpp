// The encoded track: its format and length, a clean master (no clipping, true
// peak at or below -1 dBFS, loudness near -14 LUFS, no DC), and a beat band
// that rises only on the composed hits where the cameras listen.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/soundtrack/decoded_track.h"
#include "tools/assetgen/music/loudness.h"
#include "tools/track-report/track_analysis.h"

namespace {

int64_t frameCount() { return (int64_t)decodedTrack().pcm.size() / 2; }

}  // namespace

TEST(SoundtrackTrack, DecodesToFourMinutesOfStereoAt44k) {
  const DecodedTrack& track = decodedTrack();
  ASSERT_EQ(track.result, 0);
  EXPECT_EQ(track.channels, 2);
  EXPECT_EQ(track.rate, 44100);
  double seconds = (double)frameCount() / 44100.0;
  EXPECT_GE(seconds, 244.0);
  EXPECT_LE(seconds, 246.0);
}

TEST(SoundtrackTrack, MasterIsCleanAndAtStreamingLoudness) {
  const DecodedTrack& track = decodedTrack();
  ASSERT_EQ(track.result, 0);
  const float minusOneDb = 0.8912509f;
  EXPECT_LE(music::samplePeak(track.pcm.data(), frameCount()), minusOneDb);
  EXPECT_LE(music::truePeak(track.pcm.data(), frameCount()), minusOneDb);
  EXPECT_NEAR(music::integratedLoudness(track.pcm.data(), frameCount(), 44100), -14.0, 1.0);
  for (int channel = 0; channel < 2; ++channel) {
    double sum = 0.0;
    for (int64_t i = 0; i < frameCount(); ++i) sum += track.pcm[(size_t)(i * 2 + channel)];
    EXPECT_LT(std::fabs(sum / (double)frameCount()), 1e-3) << "DC offset on channel " << channel;
  }
}

TEST(SoundtrackTrack, OpensAndEndsInSilence) {
  // The show fades in from black and the file must not end on a click.
  const DecodedTrack& track = decodedTrack();
  ASSERT_EQ(track.result, 0);
  EXPECT_LT(std::fabs(track.pcm[0]), 1e-3f);
  EXPECT_LT(music::samplePeak(track.pcm.data() + (frameCount() - 44100) * 2, 44100), 1e-3f);
}

// Where the greetings (from 3.6 s into its scene) and the end logo (until its
// random cuts stop) listen, the beat band rises above 0.28 only on a composed
// hit, and every composed hit there rises above 0.3, both within 50 ms.
TEST(SoundtrackTrack, BeatBandRisesOnlyOnComposedHits) {
  const DecodedTrack& track = decodedTrack();
  ASSERT_EQ(track.result, 0);
  BandTrace trace = traceBands(track.pcm, 44100, 200.0);  // 5 ms resolution
  const CameraRule greetings = greetingsCamera(), endLogo = endLogoCamera();
  const double from = greetings.sceneStart + greetings.minInterval;
  const double to = endLogo.cutsUntil;
  std::vector<double> hits;
  for (double hit : composedHitTimes()) {
    if (hit >= from && hit < to) hits.push_back(hit);
  }
  ASSERT_GE(hits.size(), 20u);

  for (float threshold : {0.28f, 0.3f}) {
    std::vector<Crossing> crossings = crossingsAbove(trace, threshold, from, to);
    EXPECT_EQ(crossings.size(), hits.size()) << "threshold " << threshold;
    for (const Crossing& crossing : crossings) {
      double nearest = 1e9;
      for (double hit : hits) nearest = std::fabs(crossing.time - hit) < std::fabs(nearest) ? crossing.time - hit : nearest;
      EXPECT_LE(std::fabs(nearest), 0.05) << "rise above " << threshold << " at " << crossing.time << " s";
    }
  }
}
