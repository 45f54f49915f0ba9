// Integrated loudness (ITU-R BS.1770 K-weighting and EBU R128 gating) and
// true peak.
//
// The K-weighting filters are built for any sample rate by the bilinear
// transform of their analog prototypes (a +4 dB shelf near 1.7 kHz and a
// 38 Hz high-pass), which gives the standard's published coefficients at
// 48 kHz. The high-pass keeps the standard's unnormalised numerator (1, -2, 1):
// the reference levels (-0.691 dB) are defined with it. Everything runs in double
// precision; the block energies of a four-minute track fit easily in memory.
#include "tools/assetgen/music/loudness.h"

#include <cmath>
#include <vector>

namespace music {

namespace {

struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double z1 = 0, z2 = 0;
  double process(double x) {
    double y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

void kWeighting(int rate, Biquad* shelf, Biquad* highPass) {
  const double pi = 3.141592653589793;
  {
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    double k = std::tan(pi * f0 / rate);
    double vh = std::pow(10.0, gainDb / 20.0);
    double vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1.0 + k / q + k * k;
    shelf->b0 = (vh + vb * k / q + k * k) / a0;
    shelf->b1 = 2.0 * (k * k - vh) / a0;
    shelf->b2 = (vh - vb * k / q + k * k) / a0;
    shelf->a1 = 2.0 * (k * k - 1.0) / a0;
    shelf->a2 = (1.0 - k / q + k * k) / a0;
  }
  {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    double k = std::tan(pi * f0 / rate);
    double a0 = 1.0 + k / q + k * k;
    highPass->b0 = 1.0;
    highPass->b1 = -2.0;
    highPass->b2 = 1.0;
    highPass->a1 = 2.0 * (k * k - 1.0) / a0;
    highPass->a2 = (1.0 - k / q + k * k) / a0;
  }
}

// Mean square of the K-weighted signal (summed over both channels) per
// 100 ms quarter block.
std::vector<double> quarterBlockEnergies(const float* interleaved, int64_t frames, int rate) {
  Biquad shelf[2], highPass[2];
  for (int c = 0; c < 2; ++c) kWeighting(rate, &shelf[c], &highPass[c]);
  const int64_t quarter = rate / 10;
  std::vector<double> energies;
  double sum = 0.0;
  int64_t count = 0;
  for (int64_t i = 0; i < frames; ++i) {
    for (int c = 0; c < 2; ++c) {
      double y = highPass[c].process(shelf[c].process(interleaved[i * 2 + c]));
      sum += y * y;
    }
    if (++count == quarter) {
      energies.push_back(sum / (double)quarter);
      sum = 0.0;
      count = 0;
    }
  }
  return energies;
}

double toLufs(double energy) { return energy > 0.0 ? -0.691 + 10.0 * std::log10(energy) : -200.0; }

}  // namespace

double integratedLoudness(const float* interleaved, int64_t frames, int rate) {
  std::vector<double> quarters = quarterBlockEnergies(interleaved, frames, rate);
  std::vector<double> blocks;
  for (size_t i = 3; i < quarters.size(); ++i) {
    blocks.push_back((quarters[i - 3] + quarters[i - 2] + quarters[i - 1] + quarters[i]) / 4.0);
  }
  double sum = 0.0;
  size_t count = 0;
  for (double energy : blocks) {
    if (toLufs(energy) > -70.0) {
      sum += energy;
      ++count;
    }
  }
  if (count == 0) return -70.0;
  const double relativeGate = toLufs(sum / (double)count) - 10.0;
  sum = 0.0;
  count = 0;
  for (double energy : blocks) {
    double loudness = toLufs(energy);
    if (loudness > -70.0 && loudness > relativeGate) {
      sum += energy;
      ++count;
    }
  }
  return count ? toLufs(sum / (double)count) : -70.0;
}

double shortTermLoudness(const float* interleaved, int64_t frames, int rate, int64_t endFrame) {
  int64_t length = (int64_t)rate * 3;
  int64_t start = endFrame - length;
  if (start < 0) start = 0;
  if (endFrame > frames) endFrame = frames;
  if (endFrame <= start) return -200.0;
  std::vector<double> quarters = quarterBlockEnergies(interleaved + start * 2, endFrame - start, rate);
  if (quarters.empty()) return -200.0;
  double sum = 0.0;
  for (double energy : quarters) sum += energy;
  return toLufs(sum / (double)quarters.size());
}

float samplePeak(const float* interleaved, int64_t frames) {
  float peak = 0.0f;
  for (int64_t i = 0; i < frames * 2; ++i) peak = std::fmax(peak, std::fabs(interleaved[i]));
  return peak;
}

float truePeak(const float* interleaved, int64_t frames) {
  // Windowed-sinc interpolation at three points between samples, 16 taps each
  // side (a Hann-windowed ideal low-pass): plenty to catch the overs a codec
  // or converter would make.
  const int taps = 16;
  double kernel[3][2 * taps];
  for (int phase = 1; phase <= 3; ++phase) {
    double offset = phase / 4.0;
    for (int k = 0; k < 2 * taps; ++k) {
      double x = (double)(k - taps + 1) - offset;  // distance to sample i - taps + 1 + k
      double sinc = std::sin(3.141592653589793 * x) / (3.141592653589793 * x);
      double window = 0.5 + 0.5 * std::cos(3.141592653589793 * x / (taps + 1));
      kernel[phase - 1][k] = sinc * window;
    }
  }
  float peak = samplePeak(interleaved, frames);
  for (int c = 0; c < 2; ++c) {
    for (int64_t i = taps; i + taps < frames; ++i) {
      for (int phase = 0; phase < 3; ++phase) {
        double value = 0.0;
        for (int k = 0; k < 2 * taps; ++k) value += kernel[phase][k] * interleaved[(i - taps + 1 + k) * 2 + c];
        peak = std::fmax(peak, (float)std::fabs(value));
      }
    }
  }
  return peak;
}

}  // namespace music
