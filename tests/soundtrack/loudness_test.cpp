// The loudness meter that sets the master level, against oracles that owe
// nothing to its code: the test signals of EBU Tech 3341 (1 kHz sines in
// level steps whose integrated loudness only reads right with both gates),
// tones at other frequencies against the response of the K-weighting
// filters as ITU-R BS.1770 publishes their coefficients at 48 kHz, a sine at
// a quarter of the sample rate whose peaks fall halfway between samples, and
// FFmpeg's ebur128 meter on the finished soundtrack.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/soundtrack/decoded_track.h"
#include "tests/support/temp_dir.h"
#include "tools/assetgen/music/loudness.h"

namespace {

const double pi = 3.141592653589793;
const double silent = -1000.0;  // a channel level that means no signal

// A stretch of a stereo sine; levels are the sine's peak in dBFS.
struct Segment {
  double leftDb, rightDb, seconds;
};

std::vector<float> sines(const std::vector<Segment>& segments, double frequency, int rate) {
  std::vector<float> pcm;
  int64_t n = 0;
  for (const Segment& s : segments) {
    double left = std::pow(10.0, s.leftDb / 20.0), right = std::pow(10.0, s.rightDb / 20.0);
    for (int64_t end = n + (int64_t)std::llround(s.seconds * rate); n < end; ++n) {
      double v = std::sin(2.0 * pi * frequency * (double)n / rate);
      pcm.push_back((float)(left * v));
      pcm.push_back((float)(right * v));
    }
  }
  return pcm;
}

double measure(const std::vector<float>& pcm, int rate) {
  return music::integratedLoudness(pcm.data(), (int64_t)pcm.size() / 2, rate);
}

struct GateCase {
  const char* name;
  std::vector<Segment> segments;
  double expected;  // LUFS
};

class Loudness : public ::testing::TestWithParam<GateCase> {};

}  // namespace

// Tech 3341's cases 1 to 5 (1 kHz, stereo, within 0.1 LU), at 48 kHz as
// published and at the show's 44.1 kHz. Case 3 reads 1.2 LU low without the
// relative gate, case 4 4 LU low without either gate.
TEST_P(Loudness, ReadsTheEbuTestSignals) {
  const GateCase& c = GetParam();
  for (int rate : {48000, 44100}) {
    EXPECT_NEAR(measure(sines(c.segments, 1000.0, rate), rate), c.expected, 0.1) << rate << " Hz";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tech3341, Loudness,
    ::testing::Values(GateCase{"case1_minus_23", {{-23, -23, 20}}, -23.0},
                      GateCase{"case2_minus_33", {{-33, -33, 20}}, -33.0},
                      GateCase{"case3_relative_gate", {{-36, -36, 10}, {-23, -23, 60}, {-36, -36, 10}}, -23.0},
                      GateCase{"case4_both_gates",
                               {{-72, -72, 10}, {-36, -36, 10}, {-23, -23, 60}, {-36, -36, 10}, {-72, -72, 10}},
                               -23.0},
                      GateCase{"case5_level_steps", {{-26, -26, 20}, {-20, -20, 20.1}, {-26, -26, 20}}, -23.0},
                      // BS.1770 sums the channels' energies: one channel alone is 3.01 LU down.
                      GateCase{"left_only", {{-23, silent, 20}}, -26.01},
                      GateCase{"tone_then_digital_silence", {{-23, -23, 10}, {silent, silent, 10}}, -23.0}),
    [](const ::testing::TestParamInfo<GateCase>& info) { return info.param.name; });

TEST(Loudness, SilenceReadsAtTheAbsoluteGate) {
  std::vector<float> pcm(44100 * 2 * 5, 0.0f);
  EXPECT_LE(music::integratedLoudness(pcm.data(), 44100 * 5, 44100), -70.0);
}

// A stereo sine of peak A reads -0.691 + 20 log10(A) + the K-weighting's gain
// in dB. The gain comes from the two biquads whose coefficients BS.1770
// tables for 48 kHz (the pre-filter shelf and the RLB high-pass), evaluated
// on the unit circle here.
TEST(Loudness, TonesReadTheKWeightingGains) {
  const int rate = 48000;
  auto gainDb = [&](double frequency) {
    std::complex<double> z = std::polar(1.0, -2.0 * pi * frequency / rate);  // z^-1
    std::complex<double> shelf = (1.53512485958697 - 2.69169618940638 * z + 1.19839281085285 * z * z) /
                                 (1.0 - 1.69065929318241 * z + 0.73248077421585 * z * z);
    std::complex<double> highPass = (1.0 - 2.0 * z + z * z) / (1.0 - 1.99004745483398 * z + 0.99007225036621 * z * z);
    return 20.0 * std::log10(std::abs(shelf * highPass));
  };
  // From -13 dB at 20 Hz through about 0.7 dB at 1 kHz to the shelf's +4.7 dB.
  EXPECT_LT(gainDb(20.0), -10.0);
  EXPECT_NEAR(gainDb(997.0), 0.691, 0.01);
  EXPECT_GT(gainDb(10000.0), 4.0);
  for (double frequency : {20.0, 40.0, 100.0, 500.0, 2000.0, 5000.0, 10000.0, 16000.0}) {
    double expected = -0.691 - 20.0 + gainDb(frequency);
    EXPECT_NEAR(measure(sines({{-20, -20, 10}}, frequency, rate), rate), expected, 0.05) << frequency << " Hz";
  }
}

// Tech 3341's true-peak signal: a sine at a quarter of the sample rate,
// phased so that every sample sits 45 degrees off a peak. The samples read
// sin(45) = -3.01 dB of the sine's true peak; a meter that does not look
// between samples reads the samples.
TEST(TruePeak, FindsThePeakHalfwayBetweenSamples) {
  const int rate = 48000;
  const double amplitude = std::pow(10.0, -6.0 / 20.0);
  std::vector<float> pcm;
  for (int n = 0; n < rate; ++n) {
    float v = (float)(amplitude * std::sin(pi / 2.0 * n + pi / 4.0));
    pcm.push_back(v);
    pcm.push_back(v);
  }
  const int64_t frames = (int64_t)pcm.size() / 2;
  double sampleDb = 20.0 * std::log10(music::samplePeak(pcm.data(), frames));
  double trueDb = 20.0 * std::log10(music::truePeak(pcm.data(), frames));
  EXPECT_NEAR(sampleDb, -9.01, 0.01);
  EXPECT_NEAR(trueDb - sampleDb, 3.01, 0.1);
  EXPECT_NEAR(trueDb, -6.0, 0.1);
}

// The master's loudness is set with our own meter, so read it once with an
// independent one as well: FFmpeg's ebur128 filter on the file as the
// archive holds it.
TEST(Loudness, AgreesWithFfmpegOnTheSoundtrack) {
  const DecodedTrack& track = decodedTrack();
  ASSERT_EQ(track.result, 0);
  TempDir dir;
  std::string file = dir.file("soundtrack.ogg");
  ASSERT_TRUE(writeBinaryFile(file, track.ogg));
  std::string command = "ffmpeg -nostdin -hide_banner -nostats -i '" + file + "' -af ebur128 -f null - 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  ASSERT_EQ(pclose(pipe), 0) << output;
  // The summary at the end: "Integrated loudness:\n    I:         -14.0 LUFS".
  size_t summary = output.rfind("Integrated loudness:");
  ASSERT_NE(summary, std::string::npos) << output;
  double ffmpeg = 0.0;
  ASSERT_EQ(std::sscanf(output.c_str() + output.find("I:", summary), "I: %lf LUFS", &ffmpeg), 1) << output;
  double ours = music::integratedLoudness(track.pcm.data(), (int64_t)track.pcm.size() / 2, track.rate);
  EXPECT_NEAR(ours, ffmpeg, 0.5);
  EXPECT_NEAR(ffmpeg, -14.0, 1.0);
}
