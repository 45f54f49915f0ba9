// The pitched instruments: bass, supersaw pad, arpeggio pluck, lead and an FM
// bell. Each note runs its own oscillators, filter and envelopes from its
// start to the end of its release.
//
// Filters change their cutoff every 16 frames (a tan() per change), which is
// far below what the ear resolves and keeps a four-minute render fast.
// Oscillator start phases come from the note's seed, so the same score gives
// the same samples on every run, and stacked voices do not start in phase
// (which would make a thin, phasey attack).
#include <cmath>

#include "tools/assetgen/music/instruments.h"

namespace music {

namespace {

const int controlInterval = 16;

float fadeAtEnd(int64_t i, int64_t length) {
  int64_t left = length - i;
  return left < 441 ? (float)left / 441.0f : 1.0f;
}

}  // namespace

// Bass: a saw and a slightly detuned square through a resonant low-pass that
// snaps shut after the attack. The score keeps its fundamentals at or above 98 Hz, out of the cut
// band, so no sub-oscillator here.
void renderBass(const Note& note, uint32_t seed, const Target& bus) {
  Noise noise(seed);
  SawOsc saw;
  PulseOsc square;
  saw.phase = noise.unit();
  square.phase = noise.unit();
  square.width = 0.45f;
  Svf filter;
  Adsr shape = {0.003f, 0.25f, 0.55f, 0.06f};
  AdsrRun amp(shape, note.length);
  const int64_t length = note.length + shape.tailSamples();
  const float hz = midiToHz(note.pitch);
  const float increment = hz / sampleRate;
  const float detuned = increment * 1.004f;
  PanGains pan = panGains(note.pan);
  for (int64_t i = 0; i < length; ++i) {
    if (i % controlInterval == 0) {
      float t = (float)i / sampleRate;
      float cutoff = 180.0f + 1700.0f * note.velocity * std::exp(-t / 0.09f) + hz * 1.5f;
      filter.setCutoff(cutoff, 0.35f);
    }
    float source = saw.next(increment) * 0.6f + square.next(detuned) * 0.45f;
    filter.process(source);
    float value = softClip(filter.low * 1.6f) * amp.next() * note.velocity * fadeAtEnd(i, length);
    addFrame(bus, note.start + i, value * pan.left, value * pan.right);
  }
}

// Pad: seven detuned saws spread across the stereo field through one low-pass
// per side, whose cutoff follows the score's padCutoff curve.
void renderPad(const Note& note, const Score& score, uint32_t seed, const Target& bus) {
  static const float detuneCents[7] = {-17.0f, -11.0f, -5.5f, 0.0f, 5.5f, 11.0f, 17.0f};
  static const float voicePan[7] = {-0.9f, 0.6f, -0.35f, 0.0f, 0.35f, -0.6f, 0.9f};
  Noise noise(seed);
  SawOsc voices[7];
  float increments[7];
  float leftGain[7], rightGain[7];
  const float hz = midiToHz(note.pitch);
  for (int v = 0; v < 7; ++v) {
    voices[v].phase = noise.unit();
    increments[v] = hz * std::pow(2.0f, detuneCents[v] / 1200.0f) / sampleRate;
    PanGains gains = panGains(voicePan[v]);
    leftGain[v] = gains.left;
    rightGain[v] = gains.right;
  }
  Svf filterLeft, filterRight;
  Adsr shape = {1.2f, 1.5f, 0.8f, 2.2f};
  AdsrRun amp(shape, note.length);
  const int64_t length = note.length + shape.tailSamples();
  // A slow drift of the cutoff per note, so held chords breathe.
  const float driftRate = 0.11f + 0.05f * noise.unit();
  const float driftPhase = noise.unit() * 6.2831853f;
  for (int64_t i = 0; i < length; ++i) {
    if (i % controlInterval == 0) {
      float t = (float)i / sampleRate;
      float cutoff = score.padCutoff.at(note.start + i) * (1.0f + 0.18f * std::sin(driftPhase + 6.2831853f * driftRate * t));
      filterLeft.setCutoff(cutoff, 0.15f);
      filterRight.setCutoff(cutoff * 1.03f, 0.15f);
    }
    float left = 0.0f, right = 0.0f;
    for (int v = 0; v < 7; ++v) {
      float s = voices[v].next(increments[v]);
      left += s * leftGain[v];
      right += s * rightGain[v];
    }
    filterLeft.process(left);
    filterRight.process(right);
    float gain = amp.next() * note.velocity * 0.22f * fadeAtEnd(i, length);
    addFrame(bus, note.start + i, filterLeft.low * gain, filterRight.low * gain);
  }
}

// Pluck: two detuned saws and a narrow pulse with a fast filter envelope over
// the score's pluckCutoff curve; short and bright, made for 16th-note arpeggios
// that the delay repeats.
void renderPluck(const Note& note, const Score& score, uint32_t seed, const Target& bus) {
  Noise noise(seed);
  SawOsc sawA, sawB;
  PulseOsc pulse;
  sawA.phase = noise.unit();
  sawB.phase = noise.unit();
  pulse.phase = noise.unit();
  pulse.width = 0.3f;
  Svf filter;
  Adsr shape = {0.002f, 0.22f, 0.0f, 0.12f};
  AdsrRun amp(shape, note.length);
  const int64_t length = note.length + shape.tailSamples() + (int64_t)(0.25f * sampleRate);
  const float hz = midiToHz(note.pitch);
  PanGains pan = panGains(note.pan);
  const float base = score.pluckCutoff.at(note.start);
  for (int64_t i = 0; i < length; ++i) {
    if (i % controlInterval == 0) {
      float t = (float)i / sampleRate;
      filter.setCutoff(base * (1.0f + 5.0f * note.velocity * std::exp(-t / 0.07f)), 0.45f);
    }
    float source = sawA.next(hz * 1.003f / sampleRate) * 0.5f + sawB.next(hz * 0.997f / sampleRate) * 0.5f +
                   pulse.next(hz * 2.0f / sampleRate) * 0.2f;
    filter.process(source);
    float value = filter.low * amp.next() * note.velocity * 0.5f * fadeAtEnd(i, length);
    addFrame(bus, note.start + i, value * pan.left, value * pan.right);
  }
}

// Lead: three saws with a little detune, an optional glide from the previous
// note and a vibrato that fades in after the attack, like a played synth.
void renderLead(const Note& note, uint32_t seed, const Target& bus) {
  Noise noise(seed);
  SawOsc saws[3];
  for (SawOsc& s : saws) s.phase = noise.unit();
  PulseOsc octave;
  octave.phase = noise.unit();
  Svf filter;
  Adsr shape = {0.012f, 0.4f, 0.75f, 0.3f};
  AdsrRun amp(shape, note.length);
  const int64_t length = note.length + shape.tailSamples();
  const float detune[3] = {0.994f, 1.0f, 1.006f};
  const float pan[3] = {-0.5f, 0.0f, 0.5f};
  PanGains gains[3];
  for (int k = 0; k < 3; ++k) gains[k] = panGains(pan[k] + note.pan);
  float hz = midiToHz(note.pitch);
  for (int64_t i = 0; i < length; ++i) {
    float t = (float)i / sampleRate;
    if (i % controlInterval == 0) {
      float pitch = note.pitch;
      if (note.glideFrom > 0.0f) pitch += (note.glideFrom - note.pitch) * std::exp(-t / 0.035f);
      float vibratoDepth = t < 0.25f ? 0.0f : std::fmin((t - 0.25f) * 0.4f, 0.16f);
      pitch += vibratoDepth * std::sin(6.2831853f * 5.3f * t);
      hz = midiToHz(pitch);
      filter.setCutoff(1600.0f + 3200.0f * std::exp(-t / 0.25f) + hz * 2.0f, 0.25f);
    }
    float left = 0.0f, right = 0.0f, mono = 0.0f;
    for (int k = 0; k < 3; ++k) {
      float s = saws[k].next(hz * detune[k] / sampleRate);
      left += s * gains[k].left;
      right += s * gains[k].right;
      mono += s;
    }
    float under = octave.next(hz * 0.5f / sampleRate) * 0.25f;
    // One filter on the mid signal; the side signal passes a touch darker
    // through a fixed share, which keeps the width without a second filter.
    filter.process(mono * 0.33f + under);
    float side = (left - right) * 0.25f;
    float gain = amp.next() * note.velocity * 0.45f * fadeAtEnd(i, length);
    float mid = filter.low;
    addFrame(bus, note.start + i, (mid + side * 0.5f) * gain, (mid - side * 0.5f) * gain);
  }
}

// Bell: two-operator FM with a ratio of 3.5, whose index falls with the note,
// so the strike is bright and the ring is nearly a pure tone.
void renderBell(const Note& note, uint32_t seed, const Target& bus) {
  (void)seed;
  const float hz = midiToHz(note.pitch);
  const int64_t length = note.length + (int64_t)(2.8f * sampleRate);
  PanGains pan = panGains(note.pan);
  double carrier = 0.0, modulator = 0.0;
  const double carrierStep = twoPi * hz / sampleRate;
  const double modulatorStep = twoPi * hz * 3.5 / sampleRate;
  const float ring = decayFactor(2.6f), strike = decayFactor(0.6f);
  float ringLevel = 1.0f, strikeLevel = 1.0f;
  for (int64_t i = 0; i < length; ++i) {
    float index = 2.2f * strikeLevel + 0.15f;
    float value = (float)std::sin(carrier + index * std::sin(modulator));
    carrier += carrierStep;
    modulator += modulatorStep;
    if (carrier > twoPi) carrier -= twoPi;
    if (modulator > twoPi) modulator -= twoPi;
    float envelope = ringLevel * (i < 88 ? (float)i / 88.0f : 1.0f);
    ringLevel *= ring;
    strikeLevel *= strike;
    value *= envelope * note.velocity * 0.3f * fadeAtEnd(i, length);
    addFrame(bus, note.start + i, value * pan.left, value * pan.right);
  }
}

}  // namespace music
