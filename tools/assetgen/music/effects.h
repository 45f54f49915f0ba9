// Studio effects of the soundtrack's mixer, each working in place on a whole
// interleaved stereo buffer (the render is offline, so a pass over the track
// is the simplest correct shape, and the limiter can look ahead freely).
#pragma once
#include <cstdint>
#include <vector>

namespace music {

// Stereo chorus: two modulated delays in quadrature, mixed under the dry signal.
void applyChorus(float* stereo, int64_t frames, float mix);

// Ping-pong delay of the input into `out` (added): `delayFrames` per side,
// feedback filtered to 300 Hz .. 5 kHz so repeats get darker, not muddier.
void addPingPongDelay(const float* input, int64_t frames, int64_t delayFrames, float feedback, float* out);

// Stereo reverb (a Schroeder-Moorer network: eight damped combs and four
// all-passes per side) of the input into `out` (added).
void addReverb(const float* input, int64_t frames, float roomSize, float damping, float wet, float* out);

// Two-pole high-pass (Butterworth) in place, per channel.
void applyHighPass(float* stereo, int64_t frames, float hz);

// Brick-wall peak limiter: no sample leaves above `ceiling`; gain falls
// ahead of a peak over `lookaheadFrames` and recovers over `releaseSeconds`.
void applyLimiter(float* stereo, int64_t frames, float ceiling, int lookaheadFrames, float releaseSeconds);

}  // namespace music
