// Loudness and peak measurements of a stereo track, as broadcast meters make
// them: integrated loudness in LUFS (K-weighted, 400 ms blocks with 75 %
// overlap, absolute gate -70 LUFS, relative gate -10 LU) and true peak (the
// peak of the signal between samples, found by 4x oversampling).
// Used by the mixer to set the master level and by the track report.
#pragma once
#include <cstdint>

namespace music {

// Integrated loudness in LUFS of interleaved stereo; -70 or below for silence.
double integratedLoudness(const float* interleaved, int64_t frames, int rate);

// Short-term loudness (3 s window) ending at `endFrame`, in LUFS.
double shortTermLoudness(const float* interleaved, int64_t frames, int rate, int64_t endFrame);

// Largest absolute sample value over both channels.
float samplePeak(const float* interleaved, int64_t frames);

// Largest absolute value of the 4x oversampled signal over both channels.
float truePeak(const float* interleaved, int64_t frames);

}  // namespace music
