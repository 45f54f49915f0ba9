// The mixer: renders every note of the score into its bus, ducks the bass and
// the pads under the kicks, adds chorus, delay and reverb, sums the buses and
// masters the result (DC removal, fade curve, loudness to -14 LUFS, limiter).
//
// The render is offline over whole-track buffers (about 87 MB per stereo
// bus); that keeps every stage a plain loop and makes the result depend on
// nothing but the score. Notes are rendered in score order with a seed taken
// from their index, so the same score always gives the same bits.
//
// Drums sound the same at every hit apart from level and place, like the
// samples of a drum machine: each (drum, pan, variant) is rendered once and
// then mixed in at every hit, with four variants of the noise per drum so
// fast hat patterns do not sound machine-gunned. A Boom chokes the one before
// it, as on a drum machine: its tail would otherwise ring into the next
// onset and, out of phase with it, dent the rise the cameras wait for.
//
// Reverb and delay sends are high-passed at 250 Hz: tails in 43-86 Hz would
// lift the band the show's cameras cut on between the hits.
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "tools/assetgen/music/effects.h"
#include "tools/assetgen/music/instruments.h"
#include "tools/assetgen/music/loudness.h"

namespace music {

namespace {

const float targetLoudness = -14.0f;  // LUFS
const float limiterCeiling = 0.75f;   // -2.5 dBFS: room for the codec's overshoot below -1 dBTP

// Gain of each bus into the master, and how deep the kicks duck it.
const float busGain[BusCount] = {1.0f, 0.42f, 0.26f, 0.28f, 0.3f};
const float busDuck[BusCount] = {0.0f, 0.85f, 0.5f, 0.3f, 0.15f};

// Side-chain shape shared by all buses: 0 = no duck, 1 = full duck.
std::vector<float> duckCurve(const Score& score) {
  std::vector<float> curve((size_t)trackFrames, 0.0f);
  const int64_t attack = 220, length = (int64_t)(0.3 * sampleRate);
  for (const Score::Duck& duck : score.ducks) {
    for (int64_t i = 0; i < length; ++i) {
      int64_t frame = duck.frame - attack + i;
      if (frame < 0 || frame >= trackFrames) continue;
      float t = (float)(i - attack) / sampleRate;
      float shape = i < attack ? (float)i / attack : std::exp(-t / 0.085f);
      curve[(size_t)frame] = std::fmax(curve[(size_t)frame], shape * duck.depth);
    }
  }
  return curve;
}

struct DrumSample {
  std::vector<float> samples;  // interleaved stereo, velocity 1
  int64_t frames = 0;
};

class DrumSamples {
 public:
  const DrumSample& get(const Note& note, const Score& score, int variant) {
    auto key = std::make_tuple(note.instrument, note.pan, variant);
    auto found = samples_.find(key);
    if (found != samples_.end()) return found->second;
    DrumSample& sample = samples_[key];
    const int64_t longest = 3 * sampleRate;  // no drum rings longer
    sample.samples.assign((size_t)longest * 2, 0.0f);
    Note one = note;
    one.start = 0;
    one.velocity = 1.0f;
    renderNote(one, score, 0xD0000000u + (uint32_t)note.instrument * 131u + (uint32_t)variant,
               Target{sample.samples.data(), longest});
    sample.frames = longest;
    while (sample.frames > 0 && sample.samples[(size_t)sample.frames * 2 - 1] == 0.0f &&
           sample.samples[(size_t)sample.frames * 2 - 2] == 0.0f) {
      --sample.frames;
    }
    return sample;
  }

 private:
  std::map<std::tuple<int, float, int>, DrumSample> samples_;
};

}  // namespace

void renderScore(const Score& score, std::vector<float>* pcm) {
  const size_t samples = (size_t)trackFrames * 2;
  std::vector<std::vector<float>> buses(BusCount, std::vector<float>(samples, 0.0f));
  std::vector<int64_t> boomStarts;
  for (const Note& note : score.notes) {
    if (note.instrument == Boom) boomStarts.push_back(note.start);
  }
  std::sort(boomStarts.begin(), boomStarts.end());
  DrumSamples drums;
  for (size_t i = 0; i < score.notes.size(); ++i) {
    const Note& note = score.notes[i];
    float* bus = buses[(size_t)busOf(note.instrument)].data();
    if (busOf(note.instrument) == DrumBus) {
      const DrumSample& sample = drums.get(note, score, (int)(i % 4));
      int64_t length = sample.frames;
      if (note.instrument == Boom) {
        auto next = std::upper_bound(boomStarts.begin(), boomStarts.end(), note.start);
        if (next != boomStarts.end() && *next - note.start < length) length = *next - note.start;
      }
      const int64_t chokeFade = 132;  // 3 ms
      for (int64_t f = 0; f < length && note.start + f < trackFrames; ++f) {
        if (note.start + f < 0) continue;
        float gain = note.velocity;
        if (length < sample.frames && length - f < chokeFade) gain *= (float)(length - f) / (float)chokeFade;
        bus[(note.start + f) * 2] += sample.samples[(size_t)f * 2] * gain;
        bus[(note.start + f) * 2 + 1] += sample.samples[(size_t)f * 2 + 1] * gain;
      }
    } else {
      renderNote(note, score, 0x5EED0000u + (uint32_t)i * 7919u, Target{bus, trackFrames});
    }
  }

  std::vector<float> duck = duckCurve(score);
  for (int b = 0; b < BusCount; ++b) {
    if (busDuck[b] <= 0.0f) continue;
    float* bus = buses[(size_t)b].data();
    for (int64_t i = 0; i < trackFrames; ++i) {
      float gain = 1.0f - busDuck[b] * duck[(size_t)i];
      bus[i * 2] *= gain;
      bus[i * 2 + 1] *= gain;
    }
  }
  // The bass keeps nothing below its lowest note; the pads nothing below
  // their voicings (their low saw harmonics would only muddy the kick).
  applyHighPass(buses[BassBus].data(), trackFrames, 70.0f);
  applyHighPass(buses[PadBus].data(), trackFrames, 160.0f);
  applyChorus(buses[PadBus].data(), trackFrames, 0.45f);

  std::vector<float>& master = *pcm;
  master.assign(samples, 0.0f);
  {
    std::vector<float> send(samples, 0.0f);
    // Delay: the arpeggio and lead, dotted eighths (three steps).
    for (size_t i = 0; i < samples; ++i) send[i] = buses[SynthBus][i] * (0.35f * busGain[SynthBus]);
    applyHighPass(send.data(), trackFrames, 250.0f);
    std::vector<float> echoes(samples, 0.0f);
    addPingPongDelay(send.data(), trackFrames, 3 * stepFrames, 0.42f, echoes.data());
    // Reverb: everything but the kicks and the bass, plus the echoes.
    for (size_t i = 0; i < samples; ++i) {
      send[i] = buses[PadBus][i] * (0.6f * busGain[PadBus]) + buses[SynthBus][i] * (0.45f * busGain[SynthBus]) +
                buses[DrumBus][i] * (0.1f * busGain[DrumBus]) + buses[EffectBus][i] * (0.5f * busGain[EffectBus]) +
                echoes[i] * 0.3f;
    }
    applyHighPass(send.data(), trackFrames, 250.0f);
    addReverb(send.data(), trackFrames, 0.86f, 0.45f, 2.5f, master.data());
    for (size_t i = 0; i < samples; ++i) master[i] += echoes[i] * 0.35f;
  }
  for (int b = 0; b < BusCount; ++b) {
    const float gain = busGain[b];
    const float* bus = buses[(size_t)b].data();
    for (size_t i = 0; i < samples; ++i) master[i] += bus[i] * gain;
  }
  buses.clear();

  applyHighPass(master.data(), trackFrames, 20.0f);  // no DC, no subsonic rumble
  for (int64_t i = 0; i < trackFrames; ++i) {
    float fade = score.masterFade.at(i);
    master[(size_t)i * 2] *= fade;
    master[(size_t)i * 2 + 1] *= fade;
  }

  // Loudness: set the level from the unlimited mix, then correct for what the
  // limiter takes back (a few tenths of a LU) and limit once more.
  float gain = (float)std::pow(10.0, (targetLoudness - integratedLoudness(master.data(), trackFrames, sampleRate)) / 20.0);
  std::vector<float> limited = master;
  for (float& s : limited) s *= gain;
  applyLimiter(limited.data(), trackFrames, limiterCeiling, 220, 0.12f);
  gain *= (float)std::pow(10.0, (targetLoudness - integratedLoudness(limited.data(), trackFrames, sampleRate)) / 20.0);
  limited.clear();
  limited.shrink_to_fit();
  for (float& s : master) s *= gain;
  applyLimiter(master.data(), trackFrames, limiterCeiling, 220, 0.12f);
}

}  // namespace music
