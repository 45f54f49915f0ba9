// The loudness meter that sets the master level, against oracles that owe
// nothing to its code: the test signals of EBU Tech 3341 (1 kHz sines in
// level steps whose integrated loudness only reads right with both gates),
// tones at other frequencies against the response of the K-weighting
// filters as ITU-R BS.1770 publishes their coefficients at 48 kHz, sines
// whose peaks fall halfway, a quarter or three quarters of the way between
// samples, and FFmpeg's ebur128 meter (loudness on the finished soundtrack,
// true peak on test signals).
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <cstring>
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

// What FFmpeg's ebur128 meter prints for a file, with `options` added to the
// filter (e.g. ":peak=true"); empty when FFmpeg did not run to its end.
std::string ffmpegMeter(const std::string& input, const std::string& options) {
  std::string command =
      "ffmpeg -nostdin -hide_banner -nostats " + input + " -af ebur128" + options + " -f null - 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "";
  std::string output;
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  return pclose(pipe) == 0 ? output : "";
}

// The value after `label` in the summary at the end of FFmpeg's output
// ("True peak:\n    Peak:       -6.0 dBFS"); NAN when it is not there.
double ffmpegSummaryValue(const std::string& output, const char* heading, const char* label) {
  size_t at = output.rfind(heading);
  if (at == std::string::npos) return NAN;
  at = output.find(label, at);
  double value = NAN;
  if (at == std::string::npos || std::sscanf(output.c_str() + at + std::strlen(label), " %lf", &value) != 1)
    return NAN;
  return value;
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

// Sines whose peaks fall a quarter or three quarters of a sample past a
// sample, where BS.1770's four-times oversampling lands on them exactly: a
// meter that looks only halfway between samples, or oversamples by two,
// reads what the samples read, cos(2 pi f / rate x 1/4) of the peak (-0.69 dB
// at a quarter of the rate, -0.30 dB at a sixth).
struct PeakSignal {
  const char* name;
  double frequency, peakAfter;  // Hz; where each peak lies, in samples past a sample
  double sampleDb;              // what the samples read, by hand
};
const PeakSignal peakSignals[] = {
    {"a quarter of the rate, a quarter past", 12000.0, 0.25, -6.0 - 0.688},
    {"a sixth of the rate, a quarter past", 8000.0, 0.25, -6.0 - 0.301},
    {"a sixth of the rate, three quarters past", 8000.0, 0.75, -6.0 - 0.301},
};

// Stereo, two seconds at 48 kHz, the sine's peak at -6 dBFS.
std::vector<float> peakSignal(double frequency, double peakAfter) {
  const int rate = 48000;
  const double amplitude = std::pow(10.0, -6.0 / 20.0);
  std::vector<float> pcm;
  for (int n = 0; n < 2 * rate; ++n) {
    float v = (float)(amplitude * std::cos(2.0 * pi * frequency / rate * (n - peakAfter)));
    pcm.push_back(v);
    pcm.push_back(v);
  }
  return pcm;
}

TEST(TruePeak, FindsPeaksAQuarterAndThreeQuartersBetweenSamples) {
  for (const PeakSignal& s : peakSignals) {
    std::vector<float> pcm = peakSignal(s.frequency, s.peakAfter);
    const int64_t frames = (int64_t)pcm.size() / 2;
    EXPECT_NEAR(20.0 * std::log10(music::samplePeak(pcm.data(), frames)), s.sampleDb, 0.01) << s.name;
    EXPECT_NEAR(20.0 * std::log10(music::truePeak(pcm.data(), frames)), -6.0, 0.1) << s.name;
  }
}

// FFmpeg's true-peak meter on the same signals at a sixth of the rate, and on
// two tones whose sum peaks at no fixed place between samples. (Its
// resampler overshoots near a quarter of the rate, so that signal is left
// to the hand-worked value above.) FFmpeg prints tenths of a dB.
TEST(TruePeak, AgreesWithFfmpeg) {
  struct Case {
    const char* name;
    std::vector<float> pcm;
  };
  std::vector<Case> cases = {{peakSignals[1].name, peakSignal(8000.0, 0.25)},
                             {peakSignals[2].name, peakSignal(8000.0, 0.75)}};
  std::vector<float> tones;
  for (int n = 0; n < 2 * 48000; ++n) {
    float v = (float)(0.3 * std::sin(2.0 * pi * 1000.0 * n / 48000 + 0.3) +
                      0.2 * std::sin(2.0 * pi * 7100.0 * n / 48000 + 1.1));
    tones.push_back(v);
    tones.push_back(v);
  }
  cases.push_back({"1 kHz and 7.1 kHz", tones});
  TempDir dir;
  for (const Case& c : cases) {
    std::string file = dir.file("signal.f32");
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(c.pcm.data());
    ASSERT_TRUE(writeBinaryFile(file, std::vector<unsigned char>(bytes, bytes + c.pcm.size() * sizeof(float))));
    std::string output = ffmpegMeter("-f f32le -ar 48000 -ac 2 -i '" + file + "'", "=peak=true");
    double ffmpeg = ffmpegSummaryValue(output, "True peak:", "Peak:");
    ASSERT_FALSE(std::isnan(ffmpeg)) << c.name << "\n" << output;
    double ours = 20.0 * std::log10(music::truePeak(c.pcm.data(), (int64_t)c.pcm.size() / 2));
    EXPECT_NEAR(ours, ffmpeg, 0.15) << c.name;
  }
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
  std::string output = ffmpegMeter("-i '" + file + "'", "");
  ASSERT_FALSE(output.empty()) << "ffmpeg failed on " << file;
  // The summary at the end: "Integrated loudness:\n    I:         -14.0 LUFS".
  double ffmpeg = ffmpegSummaryValue(output, "Integrated loudness:", "I:");
  ASSERT_FALSE(std::isnan(ffmpeg)) << output;
  double ours = music::integratedLoudness(track.pcm.data(), (int64_t)track.pcm.size() / 2, track.rate);
  EXPECT_NEAR(ours, ffmpeg, 0.5);
  EXPECT_NEAR(ffmpeg, -14.0, 1.0);
}
