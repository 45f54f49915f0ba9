// The preview's transport. See transport.h.
#include "tools/preview/transport.h"

#include <algorithm>

// Boundaries outside [0, length] are dropped, then sorted and exact repeats removed. Time, play
// state and loop are reset.
void Transport::start(double showLength, const std::vector<double>& boundaryTimes) {
  length = showLength;
  boundaries.clear();
  for (double b : boundaryTimes)
    if (b >= 0 && b <= length) boundaries.push_back(b);
  std::sort(boundaries.begin(), boundaries.end());
  boundaries.erase(std::unique(boundaries.begin(), boundaries.end()), boundaries.end());
  time = 0;
  paused = false;
  loopA = loopB = -1;
}

void Transport::seek(double t) { time = std::max(0.0, std::min(length, t)); }

bool Transport::press(TransportKey key, bool shift) {
  const double jump = shift ? 10.0 : 1.0;
  switch (key) {
    case KeyPlayPause:
      paused = !paused;
      return false;
    case KeyBack:
      seek(time - jump);
      return true;
    case KeyForward:
      seek(time + jump);
      return true;
    case KeyHome:
      seek(0);
      return true;
    case KeyPrevBoundary: {
      // The first boundary at or above time - tolerance; the one before it is strictly earlier.
      // With {0, 5, 10} at 10.00005 this lands on 5. With none earlier it goes to 0.
      auto it = std::lower_bound(boundaries.begin(), boundaries.end(), time - boundaryTolerance);
      seek(it == boundaries.begin() ? 0.0 : *(it - 1));
      return true;
    }
    case KeyNextBoundary: {
      // The first boundary beyond time + tolerance, or the end when there is none.
      auto it = std::upper_bound(boundaries.begin(), boundaries.end(), time + boundaryTolerance);
      seek(it == boundaries.end() ? length : *it);
      return true;
    }
    case KeyStepBack:
    case KeyStepForward:
      // While playing the steps do nothing and report no jump.
      if (!paused) return false;
      seek(time + (key == KeyStepBack ? -frameStep : frameStep));
      return true;
    case KeyLoop:
      if (loopSet()) {
        loopA = loopB = -1;
      } else if (loopA < 0) {
        loopA = time;
      } else if (time != loopA) {
        // Marked backwards, the two ends still make the same loop.
        loopB = std::max(loopA, time);
        loopA = std::min(loopA, time);
      }
      return false;
  }
  return false;
}

bool Transport::advance(double seconds) {
  if (paused || seconds <= 0) return false;
  double before = time;
  double after = before + seconds;
  // The loop is checked before the end, so a loop ending at length returns to A instead of
  // pausing. Playing from at or past B does not loop.
  if (loopSet() && before < loopB && after >= loopB) {
    time = loopA;
    return true;
  }
  // The end clamps and pauses, and is not a jump.
  if (after >= length) {
    time = length;
    paused = true;
    return false;
  }
  time = after;
  return false;
}
