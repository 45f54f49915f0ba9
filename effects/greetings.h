// The greetings scene's pure parts: the greeting texts and their layout, the
// fade-in of the letters and the pulse rings. No GL here, so tests run them
// without a display.
#pragma once
#include <cstdint>
#include <array>
#include <string>
#include <vector>

#include "effects/gl_font.h"

static const int greetingCount = 19;
// Other magazines of the scene, all invented, in the order they are laid out.
extern const char* const greetingTexts[greetingCount];

struct Greeting {
  std::string text;
  int32_t length = 0;
  float halfWidth = 0;  // half the text's width in em
  float offset[3] = {};
  float spin[3] = {};   // phase angles in degrees about x, y and z
};

// Lays one greeting out with six draws of the show's generator, then pushes
// the offset away from the centre on each axis closer than 2 (one more draw
// per push, x, y, z in that order).
Greeting layOutGreeting(const char* text, const GLFont& font);

// The letters' opacity at local time t: hidden up to 32.7 s, then a three-
// second fade to opaque.
bool greetingsVisible(float t);
float greetingsAlpha(float t);

struct PulseRing {
  float speed = 0, inner = 0, outer = 0, start = 0, duration = 0, life = 0, width = 0;
};

static const int pulseRingSlots = 10;
typedef std::array<PulseRing, pulseRingSlots> PulseRings;

// Ages every ring to time t; a dead slot takes the next birth, at most one
// per second in all (`lastRingSpawn` is the time of the last). A ring lives 8
// seconds, widening at 0.7 units a second, its life falling from 1 to 0.
void updateRings(PulseRings& rings, float& lastRingSpawn, float t);
