// The greetings scene's layout, fade and rings.
#include "effects/greetings.h"

#include <cstring>

#include "effects/random.h"
#include "effects/random_scatter.h"

const char* const greetingTexts[greetingCount] = {
    "Pixelgrams",   "Ghost Sector",  "Tinfoil Tape",   "Vectorvoid",  "Kobaltline",
    "Rastermouth",  "Copperbleed",   "Sub Sine",       "Hexagram Post", "Blitterfly",
    "Amberlog",     "Delta Dispatch", "Moire Times",   "Scanline Post", "Low Orbit",
    "Chiptide",     "Palette Rag",   "Dither Digest",  "Quiet Bus",
};

Greeting layOutGreeting(const char* text, const GLFont& font) {
  Greeting g;
  g.text = text;
  g.length = (int32_t)std::strlen(text);
  g.halfWidth = halfTextWidth(font, g.text);
  // The six draws come in a fixed order (offset x, y, z, then spin x, y, z) from the shared
  // generator, so reordering them changes every later layout; offsets span ±10, ±4 and ±5.
  g.offset[0] = (float)((randomUnit() - 0.5) * 20.0);
  g.offset[1] = (float)((randomUnit() - 0.5) * 8.0);
  g.offset[2] = (float)((randomUnit() - 0.5) * 10.0);
  g.spin[0] = (float)((randomUnit() - 0.5) * 300.0);
  g.spin[1] = (float)((randomUnit() - 0.5) * 45.0);
  g.spin[2] = (float)((randomUnit() - 0.5) * 640.0);
  g.offset[0] = pushFromCentre(g.offset[0], 2.0f, 8.0f);
  g.offset[1] = pushFromCentre(g.offset[1], 2.0f, 2.0f);
  g.offset[2] = pushFromCentre(g.offset[2], 2.0f, 8.0f);
  return g;
}

bool greetingsVisible(float t) { return t > 32.7f; }

float greetingsAlpha(float t) {
  if (!greetingsVisible(t)) return 0.0f;
  // Scaling by a third gives the three-second fade, e.g. t = 34.2 gives (34.2 - 32.7) / 3 = 0.5,
  // reaching 1 at 35.7 s.
  float alpha = (t - 32.7f) * 0.33333334f;
  return alpha > 1.0f ? 1.0f : alpha;
}

void updateRings(PulseRings& rings, float& lastRingSpawn, float t) {
  for (PulseRing& ring : rings) {
    // A slot never used has a zero duration: dead, not a division by zero.
    float life = ring.duration > 0 ? (ring.duration + ring.start - t) / ring.duration : 0.0f;
    if (life > 0) {
      ring.life = life;
      // At that t, inner = 2 × 0.7 = 1.4 and outer = 1.5.
      ring.inner = (t - ring.start) * ring.speed;
      ring.outer = ring.width + ring.inner;
      continue;
    }
    ring.life = 0;
    if (t - lastRingSpawn >= 1.0f) {
      // Setting lastRingSpawn to t here makes t - lastRingSpawn 0 for later dead slots, so each
      // call spawns at most one ring.
      lastRingSpawn = t;
      ring.speed = 0.7f;
      ring.duration = 8.0f;
      ring.start = t;
      ring.width = 0.1f;
      ring.inner = 0;
      ring.outer = 0.1f;
      ring.life = 1.0f;
    }
  }
}
