/*
 * Decides when the cameras cut: a cut needs a beat and more than minInterval since the last one,
 * and the end logo then picks a random cut or the final eye by t.
 */
#include "effects/beat_cuts.h"

#include "effects/is_beat.h"

bool beatCutDue(float t, float lastCutTime, float minInterval, const float* spectrum, int bin, float threshold) {
  return t - lastCutTime > minInterval && isBeat(spectrum, bin, threshold);
}

LogoCameraMove logoCameraMove(float t, float lastCutTime, float minInterval, const float* spectrum, int bin,
                              float threshold) {
  if (!beatCutDue(t, lastCutTime, minInterval, spectrum, bin, threshold)) return LogoCameraStays;
  if (t < logoRandomCutsUntil) return LogoCameraRandomCut;
  if (t > logoRandomCutsUntil) return LogoCameraFinalEye;
  // Only a beat at exactly logoRandomCutsUntil reaches here, and it moves nothing.
  return LogoCameraStays;
}
