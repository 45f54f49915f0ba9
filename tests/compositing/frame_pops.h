// Comparing neighbouring frames of the show: how much two frames differ, and
// whether a frame pops out of the run it stands in.
#pragma once
#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

typedef std::vector<unsigned char> Frame;

// Mean absolute difference of two frames over their colour channels, in
// 8-bit levels.
inline double meanDifference(const Frame& a, const Frame& b) {
  double sum = 0;
  for (size_t i = 0; i < a.size(); i += 4)
    for (size_t c = 0; c < 3; ++c) sum += std::abs((int)a[i + c] - (int)b[i + c]);
  return sum / (a.size() / 4 * 3);
}

inline size_t differingPixels(const Frame& a, const Frame& b) {
  size_t count = 0;
  for (size_t i = 0; i < a.size(); i += 4)
    if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) ++count;
  return count;
}

// A frame that differs strongly from both neighbours while they agree with
// each other: a one-frame pop. A cut changes the picture for good, so its
// frame agrees with the one after it and is not a pop.
constexpr double strongDifference = 6.0;  // levels of mean difference
inline bool popsOut(const Frame& before, const Frame& frame, const Frame& after, std::string* why) {
  const double toBefore = meanDifference(before, frame);
  const double toAfter = meanDifference(frame, after);
  const double across = meanDifference(before, after);
  std::ostringstream text;
  text << "differs by " << toBefore << " and " << toAfter << " from its neighbours, which differ by " << across;
  *why = text.str();
  return toBefore > strongDifference && toAfter > strongDifference && across < 0.5 * std::min(toBefore, toAfter);
}

