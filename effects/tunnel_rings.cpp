// The loops accumulate in single precision on purpose: in double the copy
// loop would reach exactly 2π and draw a seventeenth copy over the first.
#include "effects/tunnel_rings.h"

float tunnelArcEnd(float showTime, float currentEnd, float fullTurn) {
  float end = currentEnd;
  if (showTime > 100.0f) end = fullTurn - 1.6f;
  if (showTime > 109.0f) end = 0.0f;
  return end < currentEnd ? end : currentEnd;
}

int tunnelRingCount(float arcStart, float arcEnd, float arcStep) {
  int rings = 0;
  for (float m = arcStart; arcEnd > m; m += arcStep) ++rings;
  return rings;
}

int tunnelCopyCount(float fullTurn) {
  int copies = 0;
  const float step = fullTurn * 0.0625f;
  for (float s = 0.0f; s <= fullTurn; s += step) ++copies;
  return copies;
}
