// The drum kit: three kicks, snare, clap, hats, crash and rim, all made from
// sines with falling pitch and shaped noise, like the classic drum machines.
//
// The three kicks differ in one thing that matters to the show: how much of
// their body sits in 43-86 Hz, the band the scenes cut their cameras on.
// Kick is the full club kick of the early sections; TightKick keeps its body
// small there and puts its punch an octave higher, so the greetings and end
// logo grooves can keep a steady pulse without cutting; Boom is the deep
// accent that should cut: tuned to 44 Hz, where the show's 1024-point
// transform hears it best, held for a tenth of a second and then dropped
// fast, so it reads above the threshold for about 0.14 s (long enough for a
// slow frame rate to see, short of the 0.2 s after which the logo would cut
// again), with a quiet tail that sounds like a real 808 decay.
// Nothing here can fail; notes past the end of the track are cut off.
#include <cmath>

#include "tools/assetgen/music/instruments.h"

namespace music {

namespace {

struct DrumBody {
  float startHz, endHz, pitchSeconds;  // exponential pitch fall
  float gain, decaySeconds;            // main amplitude decay (time constant)
  float tailGain, tailSeconds;         // optional slower tail, 0 = none
  float holdSeconds, releaseSeconds;   // optional: after the hold the main part falls fast, 0 = no hold
  float drive;                         // tanh saturation, 0 = clean
  float clickGain;                     // noise click at the onset
  float lengthSeconds;
};

void renderDrumBody(const Note& note, uint32_t seed, const DrumBody& body, const Target& bus) {
  Noise noise(seed);
  OnePole clickFilter;
  clickFilter.setCutoff(2500.0f);
  PanGains pan = panGains(note.pan);
  int64_t length = (int64_t)(body.lengthSeconds * sampleRate);
  double phase = 0.0;
  const float driveNorm = body.drive > 0.0f ? 1.0f / std::tanh(body.drive) : 1.0f;
  for (int64_t i = 0; i < length; ++i) {
    float t = (float)i / sampleRate;
    float hz = body.endHz + (body.startHz - body.endHz) * std::exp(-t / body.pitchSeconds);
    phase += twoPi * hz / sampleRate;
    float amplitude = body.gain * std::exp(-t / body.decaySeconds);
    if (body.holdSeconds > 0.0f && t > body.holdSeconds) {
      amplitude = body.gain * std::exp(-body.holdSeconds / body.decaySeconds) *
                  std::exp(-(t - body.holdSeconds) / body.releaseSeconds);
    }
    if (body.tailGain > 0.0f) amplitude += body.tailGain * std::exp(-t / body.tailSeconds);
    // A 1 ms fade-in keeps the onset from clicking on its own.
    if (i < 44) amplitude *= (float)i / 44.0f;
    // The tail fades out over the last 10 ms so the note ends at zero.
    int64_t left = length - i;
    if (left < 441) amplitude *= (float)left / 441.0f;
    float value = (float)std::sin(phase) * amplitude;
    if (body.drive > 0.0f) value = std::tanh(value * body.drive) * driveNorm;
    if (body.clickGain > 0.0f && t < 0.006f) {
      value += clickFilter.highPass(noise.white()) * body.clickGain * std::exp(-t / 0.0015f);
    }
    value *= note.velocity;
    addFrame(bus, note.start + i, value * pan.left, value * pan.right);
  }
}

}  // namespace

void renderKick(const Note& note, uint32_t seed, const Target& bus) {
  DrumBody body = {230.0f, 48.0f, 0.032f, 1.0f, 0.16f, 0.0f, 1.0f, 0.0f, 0.0f, 1.4f, 0.35f, 0.55f};
  renderDrumBody(note, seed, body, bus);
}

void renderTightKick(const Note& note, uint32_t seed, const Target& bus) {
  // Body: a short 60 Hz thump, small in the cut band.
  DrumBody body = {300.0f, 68.0f, 0.016f, 0.6f, 0.055f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.45f, 0.3f};
  renderDrumBody(note, seed, body, bus);
  // Punch an octave up, where the ear hears a kick's weight on small speakers.
  DrumBody knock = {190.0f, 118.0f, 0.02f, 0.55f, 0.045f, 0.0f, 1.0f, 0.0f, 0.0f, 1.2f, 0.0f, 0.25f};
  renderDrumBody(note, seed + 1, knock, bus);
}

void renderBoom(const Note& note, uint32_t seed, const Target& bus) {
  DrumBody body = {70.0f, 44.0f, 0.02f, 1.0f, 0.5f, 0.2f, 0.35f, 0.105f, 0.03f, 0.0f, 0.5f, 1.6f};
  renderDrumBody(note, seed, body, bus);
  DrumBody knock = {210.0f, 120.0f, 0.02f, 0.25f, 0.05f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.25f};
  renderDrumBody(note, seed + 1, knock, bus);
}

void renderSnare(const Note& note, uint32_t seed, const Target& bus) {
  Noise noise(seed);
  Svf band;
  band.setCutoff(3800.0f, 0.2f);
  OnePole highPass;
  highPass.setCutoff(900.0f);
  PanGains pan = panGains(note.pan);
  const int64_t length = (int64_t)(0.35f * sampleRate);
  double phaseA = 0.0, phaseB = 0.0;
  for (int64_t i = 0; i < length; ++i) {
    float t = (float)i / sampleRate;
    float bend = std::exp(-t / 0.02f);
    phaseA += twoPi * (185.0f + 60.0f * bend) / sampleRate;
    phaseB += twoPi * (330.0f + 80.0f * bend) / sampleRate;
    float tone = (float)std::sin(phaseA) * 0.55f + (float)std::sin(phaseB) * 0.25f;
    tone *= std::exp(-t / 0.055f);
    float white = noise.white();
    band.process(white);
    float hiss = (band.band * 0.9f + highPass.highPass(white) * 0.5f) * std::exp(-t / 0.11f);
    float fade = i < 22 ? (float)i / 22.0f : 1.0f;
    if (length - i < 441) fade *= (float)(length - i) / 441.0f;
    float value = (tone + hiss * 0.8f) * note.velocity * fade;
    addFrame(bus, note.start + i, value * pan.left, value * pan.right);
  }
}

void renderClap(const Note& note, uint32_t seed, const Target& bus) {
  Noise noise(seed);
  Svf band;
  band.setCutoff(1250.0f, 0.45f);
  PanGains pan = panGains(note.pan);
  const int64_t length = (int64_t)(0.4f * sampleRate);
  // Several hands a few milliseconds apart, then the room.
  const float burstStarts[4] = {0.0f, 0.0105f, 0.0195f, 0.029f};
  for (int64_t i = 0; i < length; ++i) {
    float t = (float)i / sampleRate;
    float envelope = 0.0f;
    for (float burst : burstStarts) {
      if (t >= burst) envelope = std::fmax(envelope, std::exp(-(t - burst) / 0.0045f));
    }
    if (t >= 0.029f) envelope = std::fmax(envelope, 0.75f * std::exp(-(t - 0.029f) / 0.13f));
    band.process(noise.white());
    float fade = length - i < 441 ? (float)(length - i) / 441.0f : 1.0f;
    float value = band.band * envelope * 2.2f * note.velocity * fade;
    addFrame(bus, note.start + i, value * pan.left, value * pan.right);
  }
}

void renderHat(const Note& note, uint32_t seed, float decaySeconds, const Target& bus) {
  Noise noise(seed);
  // Six detuned squares, the metallic source of the classic machines.
  static const float partials[6] = {205.3f, 304.4f, 369.6f, 522.7f, 540.0f, 800.0f};
  PulseOsc oscillators[6];
  for (int k = 0; k < 6; ++k) oscillators[k].phase = noise.unit();
  Svf band;
  band.setCutoff(9500.0f, 0.3f);
  OnePole highPass;
  highPass.setCutoff(7000.0f);
  PanGains pan = panGains(note.pan);
  const int64_t length = (int64_t)((decaySeconds * 5.0f + 0.01f) * sampleRate);
  for (int64_t i = 0; i < length; ++i) {
    float t = (float)i / sampleRate;
    float metal = 0.0f;
    for (int k = 0; k < 6; ++k) metal += oscillators[k].next(partials[k] * 1.7f / sampleRate);
    float source = metal * 0.12f + noise.white() * 0.6f;
    band.process(source);
    float value = highPass.highPass(band.band + band.high * 0.3f);
    float envelope = std::exp(-t / decaySeconds);
    if (i < 22) envelope *= (float)i / 22.0f;
    if (length - i < 220) envelope *= (float)(length - i) / 220.0f;
    value *= envelope * note.velocity;
    addFrame(bus, note.start + i, value * pan.left, value * pan.right);
  }
}

void renderCrash(const Note& note, uint32_t seed, const Target& bus) {
  Noise left(seed), right(seed + 7);
  OnePole highLeft, highRight, lowLeft, lowRight;
  highLeft.setCutoff(4200.0f);
  highRight.setCutoff(4200.0f);
  lowLeft.setCutoff(12000.0f);
  lowRight.setCutoff(12000.0f);
  static const float partials[6] = {263.0f, 400.0f, 421.0f, 474.0f, 587.0f, 845.0f};
  PulseOsc oscillators[6];
  for (int k = 0; k < 6; ++k) oscillators[k].phase = left.unit();
  const int64_t length = (int64_t)(2.6f * sampleRate);
  for (int64_t i = 0; i < length; ++i) {
    float t = (float)i / sampleRate;
    float metal = 0.0f;
    for (int k = 0; k < 6; ++k) metal += oscillators[k].next(partials[k] * 2.3f / sampleRate);
    float envelope = 0.6f * std::exp(-t / 0.9f) + 0.4f * std::exp(-t / 0.12f);
    if (i < 30) envelope *= (float)i / 30.0f;
    if (length - i < 2205) envelope *= (float)(length - i) / 2205.0f;
    float l = lowLeft.lowPass(highLeft.highPass(left.white() * 0.7f + metal * 0.08f));
    float r = lowRight.lowPass(highRight.highPass(right.white() * 0.7f + metal * 0.08f));
    addFrame(bus, note.start + i, l * envelope * note.velocity, r * envelope * note.velocity);
  }
}

void renderRim(const Note& note, uint32_t seed, const Target& bus) {
  Noise noise(seed);
  OnePole highPass;
  highPass.setCutoff(1500.0f);
  PanGains pan = panGains(note.pan);
  const int64_t length = (int64_t)(0.08f * sampleRate);
  double phase = 0.0;
  for (int64_t i = 0; i < length; ++i) {
    float t = (float)i / sampleRate;
    phase += twoPi * 1650.0 / sampleRate;
    float value = ((float)std::sin(phase) * 0.6f + highPass.highPass(noise.white()) * 0.5f) * std::exp(-t / 0.012f);
    if (i < 10) value *= (float)i / 10.0f;
    value *= note.velocity;
    addFrame(bus, note.start + i, value * pan.left, value * pan.right);
  }
}

}  // namespace music
