/*
 * Splits in double through std::modf, then narrows both parts back to float.
 */
#include "effects/split_float.h"

#include <cmath>

float splitFloat(float value, float& integerPart) {
  double whole = 0.0;
  double fraction = std::modf((double)value, &whole);
  integerPart = (float)whole;
  return (float)fraction;
}
