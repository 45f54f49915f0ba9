// Inside the synthesiser: one render function per instrument and the small
// helpers they share. Each function adds its note into a bus buffer
// (interleaved stereo); frames outside the buffer are dropped, so a note near
// the end cannot write past it.
#pragma once
#include <cmath>

#include "tools/assetgen/music/dsp.h"
#include "tools/assetgen/music/score.h"

namespace music {

struct PanGains {
  float left, right;
};
// Constant-power pan: the same loudness anywhere between the speakers.
inline PanGains panGains(float pan) {
  float angle = (pan + 1.0f) * 0.25f * 3.14159265f;
  return {std::cos(angle), std::sin(angle)};
}

inline void addFrame(const Target& bus, int64_t frame, float left, float right) {
  if (frame < 0 || frame >= bus.frames) return;
  bus.data[frame * 2] += left;
  bus.data[frame * 2 + 1] += right;
}

void renderKick(const Note& note, uint32_t seed, const Target& bus);
void renderTightKick(const Note& note, uint32_t seed, const Target& bus);
void renderBoom(const Note& note, uint32_t seed, const Target& bus);
void renderSnare(const Note& note, uint32_t seed, const Target& bus);
void renderClap(const Note& note, uint32_t seed, const Target& bus);
void renderHat(const Note& note, uint32_t seed, float decaySeconds, const Target& bus);
void renderCrash(const Note& note, uint32_t seed, const Target& bus);
void renderRim(const Note& note, uint32_t seed, const Target& bus);

void renderRiser(const Note& note, uint32_t seed, const Target& bus);
void renderDownlifter(const Note& note, uint32_t seed, const Target& bus);
void renderWind(const Note& note, uint32_t seed, const Target& bus);

void renderBass(const Note& note, uint32_t seed, const Target& bus);
void renderPad(const Note& note, const Score& score, uint32_t seed, const Target& bus);
void renderPluck(const Note& note, const Score& score, uint32_t seed, const Target& bus);
void renderLead(const Note& note, uint32_t seed, const Target& bus);
void renderBell(const Note& note, uint32_t seed, const Target& bus);

}  // namespace music
