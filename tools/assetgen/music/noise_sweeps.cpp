// Noise instruments that shape a section rather than a beat: the riser that
// builds into a drop, the downlifter that falls away after one, and the wind
// under the opening. Left and right use independent noise so they sound wide.
// Their filters stay above 250 Hz: a sweep must never reach the 43-86 Hz band
// the cameras listen to.
#include <cmath>

#include "tools/assetgen/music/instruments.h"

namespace music {

namespace {

// Band-passed stereo noise whose centre moves exponentially from `fromHz` to
// `toHz` over the note; `rising` swells in, otherwise it falls away.
void renderSweep(const Note& note, uint32_t seed, float fromHz, float toHz, float resonance, bool rising,
                 const Target& bus) {
  Noise left(seed), right(seed + 11);
  Svf filterLeft, filterRight;
  const int64_t length = note.length;
  for (int64_t i = 0; i < length; ++i) {
    float progress = (float)i / (float)length;
    if (i % 16 == 0) {
      float cutoff = fromHz * std::pow(toHz / fromHz, progress);
      filterLeft.setCutoff(cutoff, resonance);
      filterRight.setCutoff(cutoff * 1.05f, resonance);
    }
    filterLeft.process(left.white());
    filterRight.process(right.white());
    float shape = rising ? progress : 1.0f - progress;
    float envelope = shape * shape * note.velocity * 0.5f;
    if (rising && length - i < 220) envelope *= (float)(length - i) / 220.0f;
    if (!rising && i < 441) envelope *= (float)i / 441.0f;
    addFrame(bus, note.start + i, filterLeft.band * envelope, filterRight.band * envelope);
  }
}

}  // namespace

void renderRiser(const Note& note, uint32_t seed, const Target& bus) {
  renderSweep(note, seed, 300.0f, 9000.0f, 0.55f, true, bus);
}

void renderDownlifter(const Note& note, uint32_t seed, const Target& bus) {
  renderSweep(note, seed, 9000.0f, 300.0f, 0.4f, false, bus);
}

void renderWind(const Note& note, uint32_t seed, const Target& bus) {
  Noise left(seed), right(seed + 17);
  Svf filterLeft, filterRight;
  const int64_t length = note.length;
  const int64_t fade = (int64_t)(4.0f * sampleRate);
  for (int64_t i = 0; i < length; ++i) {
    float t = (float)i / sampleRate;
    if (i % 16 == 0) {
      // Two slow, unrelated motions so the gusts never repeat exactly.
      float sweep = 0.5f + 0.3f * std::sin(6.2831853f * 0.071f * t) + 0.2f * std::sin(6.2831853f * 0.17f * t + 1.3f);
      float cutoff = 450.0f + 1600.0f * sweep;
      filterLeft.setCutoff(cutoff, 0.7f);
      filterRight.setCutoff(cutoff * 1.12f, 0.7f);
    }
    filterLeft.process(left.white());
    filterRight.process(right.white());
    float envelope = note.velocity * 0.3f;
    if (i < fade) envelope *= (float)i / (float)fade;
    if (length - i < fade) envelope *= (float)(length - i) / (float)fade;
    addFrame(bus, note.start + i, filterLeft.band * envelope, filterRight.band * envelope);
  }
}

}  // namespace music
