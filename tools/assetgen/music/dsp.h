// Building blocks of the soundtrack's synthesiser: a seeded noise source,
// band-limited oscillators, a state-variable filter, one-pole filters and
// envelope shapes. Everything is a small value type with inline per-sample
// calls, so instruments compose them without virtual calls in the inner loops.
//
// Determinism: nothing here reads a clock or global state; a voice that needs
// randomness owns a Noise seeded from the score.
#pragma once
#include <cmath>
#include <cstdint>

namespace music {

static const int sampleRate = 44100;
static const double twoPi = 6.283185307179586;

inline float midiToHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }
inline float dbToGain(float db) { return std::pow(10.0f, db / 20.0f); }

// xorshift32: cheap, seedable white noise in [-1, 1).
struct Noise {
  uint32_t state = 0x9E3779B9u;
  explicit Noise(uint32_t seed = 1) : state(seed ? seed * 2654435761u + 1u : 0x9E3779B9u) {}
  uint32_t next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  float white() { return (float)((int32_t)next()) * (1.0f / 2147483648.0f); }
  float unit() { return (float)(next() >> 8) * (1.0f / 16777216.0f); }  // [0, 1)
};

// PolyBLEP residual: removes most of the aliasing of a naive step at the
// wrap of the phase, which a plain saw at 44.1 kHz would fold into audible
// whistles above a few hundred hertz.
inline float polyBlep(float t, float dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

struct SawOsc {
  float phase = 0.0f;  // [0, 1)
  float next(float increment) {
    float value = 2.0f * phase - 1.0f - polyBlep(phase, increment);
    phase += increment;
    if (phase >= 1.0f) phase -= 1.0f;
    return value;
  }
};

struct PulseOsc {
  float phase = 0.0f;
  float width = 0.5f;
  float next(float increment) {
    float value = phase < width ? 1.0f : -1.0f;
    value += polyBlep(phase, increment);
    float shifted = phase + (1.0f - width);
    if (shifted >= 1.0f) shifted -= 1.0f;
    value -= polyBlep(shifted, increment);
    phase += increment;
    if (phase >= 1.0f) phase -= 1.0f;
    return value;
  }
};

struct SineOsc {
  double phase = 0.0;  // radians; double keeps long notes in tune
  float next(double radiansPerSample) {
    float value = (float)std::sin(phase);
    phase += radiansPerSample;
    if (phase > twoPi) phase -= twoPi;
    return value;
  }
};

// Trapezoidal state-variable filter (zero-delay feedback): stays stable and
// in tune while its cutoff sweeps, which the filter envelopes rely on.
// setCutoff costs a tan(), so callers update it every few samples.
struct Svf {
  float a1 = 0, a2 = 0, a3 = 0, k = 1.4f;
  float ic1 = 0, ic2 = 0;
  float low = 0, band = 0, high = 0;

  void setCutoff(float hz, float resonance) {  // resonance 0 (none) .. ~0.95
    if (hz < 10.0f) hz = 10.0f;
    if (hz > sampleRate * 0.45f) hz = sampleRate * 0.45f;
    float g = (float)std::tan(3.141592653589793 * hz / sampleRate);
    k = 2.0f - 2.0f * resonance;
    a1 = 1.0f / (1.0f + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
  }
  void process(float input) {
    float v3 = input - ic2;
    float v1 = a1 * ic1 + a2 * v3;
    float v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.0f * v1 - ic1;
    ic2 = 2.0f * v2 - ic2;
    low = v2;
    band = v1;
    high = input - k * v1 - v2;
  }
};

// One-pole low-pass; the high-pass is the input minus it.
struct OnePole {
  float coefficient = 0.0f;
  float state = 0.0f;
  void setCutoff(float hz) { coefficient = 1.0f - (float)std::exp(-twoPi * hz / sampleRate); }
  float lowPass(float input) {
    state += coefficient * (input - state);
    return state;
  }
  float highPass(float input) { return input - lowPass(input); }
};

// Per-sample multiplier that takes a value down by 60 dB in `seconds`.
inline float decayFactor(float seconds) {
  if (seconds <= 0.0f) return 0.0f;
  return (float)std::exp(-6.907755 / (seconds * sampleRate));
}

// Attack / decay / sustain / release, with a linear attack and exponential
// decay and release, run sample by sample (no exp() per sample). The note's
// gate length decides when the release starts.
struct Adsr {
  float attack = 0.005f, decay = 0.2f, sustain = 0.7f, release = 0.3f;  // seconds, level, seconds
  int64_t tailSamples() const { return (int64_t)(release * sampleRate); }
};

struct AdsrRun {
  float level = 0.0f;
  float attackStep = 1.0f, decayFactor_ = 0.0f, sustain = 0.0f, releaseFactor = 0.0f;
  int64_t position = 0, attackEnd = 0, gate = 0;

  AdsrRun(const Adsr& shape, int64_t gateSamples) {
    attackEnd = (int64_t)(shape.attack * sampleRate);
    attackStep = attackEnd > 0 ? 1.0f / (float)attackEnd : 1.0f;
    decayFactor_ = decayFactor(shape.decay);
    sustain = shape.sustain;
    releaseFactor = decayFactor(shape.release);
    gate = gateSamples;
  }
  float next() {
    if (position < gate) {
      if (position < attackEnd) {
        level = (float)position * attackStep;
      } else {
        level = sustain + (level - sustain) * decayFactor_;
      }
    } else {
      level *= releaseFactor;
    }
    ++position;
    return level;
  }
};

// Smooth soft clip for a little warmth on drums and bass.
inline float softClip(float x) { return x / (1.0f + std::fabs(x)); }

}  // namespace music
