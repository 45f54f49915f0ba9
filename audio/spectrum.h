// The spectrum the scenes react to: 512 bands of a 1024-point FFT.
//
// Band k covers k x rate / 1024 Hz upwards: at 44.1 kHz band 1 is 43-86 Hz, the
// band the camera cuts and the beat flash both read (the flash's `beatBand` of
// 2 counts from 1, so it reads element 1 too); band 2 is 86-129 Hz. A
// full-scale sine in the middle of a band reads 1.0 there.
#pragma once
#include <cstdint>

static const int spectrumFftSize = 1024;
static const int spectrumBands = 512;

// The averaged spectrum the show reads at the moment `frameHeard` of the track is being heard: per channel the 512
// magnitudes |X_k|*2/N of a 1024-point real FFT (rectangular window) over the 1024 frames ending at frameHeard
// (frames before 0 or past the end count as silence), averaged over the two channels.
//
// "Ending at frameHeard" means frames frameHeard-1024 .. frameHeard-1. Safe to call from several threads at once.
void stereoSpectrumAt(const float* interleavedStereo, int64_t frameCount, int64_t frameHeard, float out[512]);

// One channel: the magnitudes |X_k|*2/N, k = 0..511, of 1024 samples taken `stride` floats apart
// (2 for one channel of interleaved stereo, 1 for a mono block).
void channelSpectrum(const float* samples, int stride, float out[512]);
