// Which bus each instrument plays into and which render function draws it:
// the one table that ties the score's instrument codes to the synthesiser.
#include "tools/assetgen/music/instruments.h"

namespace music {

// Maps an instrument code to its mix bus. The nine drum codes share the drum bus, and Pluck, Lead
// and Bell share the synth bus. Any code not listed, including Riser, Downlifter and Wind, falls
// to the effect bus.
int busOf(int instrument) {
  switch (instrument) {
    case Kick:
    case TightKick:
    case Boom:
    case Snare:
    case Clap:
    case ClosedHat:
    case OpenHat:
    case Crash:
    case Rim:
      return DrumBus;
    case Bass:
      return BassBus;
    case Pad:
      return PadBus;
    case Pluck:
    case Lead:
    case Bell:
      return SynthBus;
    default:
      return EffectBus;
  }
}

// Only Pad and Pluck also receive the score. Both hats use one renderer with different decays: a
// closed hat lasts 0.035 × 5 + 0.01 = 0.185 s, an open hat 1.11 s. Unknown codes render nothing.
void renderNote(const Note& note, const Score& score, uint32_t seed, const Target& bus) {
  switch (note.instrument) {
    case Kick: renderKick(note, seed, bus); break;
    case TightKick: renderTightKick(note, seed, bus); break;
    case Boom: renderBoom(note, seed, bus); break;
    case Snare: renderSnare(note, seed, bus); break;
    case Clap: renderClap(note, seed, bus); break;
    case ClosedHat: renderHat(note, seed, 0.035f, bus); break;
    case OpenHat: renderHat(note, seed, 0.22f, bus); break;
    case Crash: renderCrash(note, seed, bus); break;
    case Rim: renderRim(note, seed, bus); break;
    case Riser: renderRiser(note, seed, bus); break;
    case Downlifter: renderDownlifter(note, seed, bus); break;
    case Wind: renderWind(note, seed, bus); break;
    case Bass: renderBass(note, seed, bus); break;
    case Pad: renderPad(note, score, seed, bus); break;
    case Pluck: renderPluck(note, score, seed, bus); break;
    case Lead: renderLead(note, seed, bus); break;
    case Bell: renderBell(note, seed, bus); break;
    default: break;
  }
}

float Curve::at(int64_t frame) const {
  // An empty curve reads as zero. Frames outside the points hold the nearest end value.
  if (points.empty()) return 0.0f;
  if (frame <= points.front().frame) return points.front().value;
  if (frame >= points.back().frame) return points.back().value;
  // Few points per curve: a linear search is fine and keeps this obvious.
  for (size_t i = 1; i < points.size(); ++i) {
    // Since earlier points were passed, a.frame <= frame < b.frame here. For example, points (0,
    // 0) and (100, 1) at frame 25 give f = 0.25 and a value of 0.25.
    if (frame < points[i].frame) {
      const Point& a = points[i - 1];
      const Point& b = points[i];
      float f = (float)(frame - a.frame) / (float)(b.frame - a.frame);
      return a.value + (b.value - a.value) * f;
    }
  }
  return points.back().value;
}

}  // namespace music
