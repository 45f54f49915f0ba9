/*
 * Picks a random point in a box centred on the origin, then pushes any axis that lies within the
 * threshold of zero outward.
 */
#include "effects/random_scatter.h"

#include <cmath>

#include "effects/random.h"

float pushFromCentre(float value, float threshold, float push) {
  if (!(std::fabs(value) < threshold)) return value;
  // For example, value 1 with push 9 and a draw of 0.5 gives 1 × 6.5 = 6.5, while a value of zero
  // stays zero.
  float factor = (float)(2.0 + push * randomUnit());
  return value * factor;
}

ScatterPoint randomScatter(float spreadX, float spreadY, float spreadZ, float threshold, float pushX, float pushY,
                           float pushZ) {
  ScatterPoint p;
  p.x = (float)((randomUnit() - 0.5) * spreadX);
  p.y = (float)((randomUnit() - 0.5) * spreadY);
  p.z = (float)((randomUnit() - 0.5) * spreadZ);
  p.x = pushFromCentre(p.x, threshold, pushX);
  p.y = pushFromCentre(p.y, threshold, pushY);
  p.z = pushFromCentre(p.z, threshold, pushZ);
  return p;
}
