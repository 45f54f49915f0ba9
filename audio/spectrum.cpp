// Spectrum analysis: the 512 magnitudes per channel that the scenes read.
//
// One definition serves the show (Sound::readSpectrum), the soundtrack's own
// analysis tool and the tests, so what the tools measure on the track is
// exactly what the show will see when that moment is heard. The FFT state is
// kept per thread because kissfft's real transform writes into its own scratch
// buffer; it is made once and never freed (a few kilobytes per thread).
// Nothing here can fail: frames outside the track are silence.
#include "audio/spectrum.h"

#include <kiss_fftr.h>

#include <cmath>
#include <cstring>

namespace {

kiss_fftr_cfg fftForThisThread() {
  static thread_local kiss_fftr_cfg cfg = kiss_fftr_alloc(spectrumFftSize, 0, nullptr, nullptr);
  return cfg;
}

}  // namespace

void channelSpectrum(const float* samples, int stride, float out[512]) {
  float block[spectrumFftSize];
  for (int i = 0; i < spectrumFftSize; ++i) block[i] = samples[(int64_t)i * stride];
  kiss_fft_cpx bins[spectrumFftSize / 2 + 1];
  kiss_fftr(fftForThisThread(), block, bins);
  const float scale = 2.0f / spectrumFftSize;
  for (int k = 0; k < spectrumBands; ++k) out[k] = std::sqrt(bins[k].r * bins[k].r + bins[k].i * bins[k].i) * scale;
}

void stereoSpectrumAt(const float* interleavedStereo, int64_t frameCount, int64_t frameHeard, float out[512]) {
  // Copy the window into a zero-filled block so frames outside the track are
  // silence and nothing is read outside what the caller holds.
  float window[spectrumFftSize * 2];
  std::memset(window, 0, sizeof window);
  const int64_t first = frameHeard - spectrumFftSize;
  if (interleavedStereo && frameCount > 0) {
    int64_t from = first < 0 ? 0 : first;
    int64_t to = frameHeard > frameCount ? frameCount : frameHeard;
    if (to > from) {
      std::memcpy(window + (from - first) * 2, interleavedStereo + from * 2, (size_t)(to - from) * 2 * sizeof(float));
    }
  }
  float right[spectrumBands];
  channelSpectrum(window, 2, out);
  channelSpectrum(window + 1, 2, right);
  for (int k = 0; k < spectrumBands; ++k) out[k] = (out[k] + right[k]) * 0.5f;
}
