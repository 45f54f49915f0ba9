// The beat test some camera cuts wait for: the music's spectrum (the Demo's
// `spectrum`, null until the first frame has ended) above a threshold in one
// bin, counted from 0. A value equal to the threshold is no beat.
#pragma once

inline bool isBeat(const float* spectrum, int bin, float threshold) {
  return spectrum != nullptr && spectrum[bin] > threshold;
}
