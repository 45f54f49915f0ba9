// Transport: where the preview is in the show and what a key does to it.
//
// Pure logic, no GL, SDL or sound: the program turns key presses and wall
// time into calls here, and reads back the show time to draw and whether it
// jumped. A jump (a seek, a frame step, the loop's return to A) is what the
// program answers with a replay of the scenes' state and a move of the music;
// playing on is not a jump.
//
// Times are show seconds in double: a boundary taken from a single-precision
// schedule row stays exactly that float when it is drawn.
#pragma once
#include <vector>

enum TransportKey {
  KeyPlayPause,     // Space
  KeyBack,          // Left: 1 s back; with Shift 10 s
  KeyForward,       // Right: 1 s on; with Shift 10 s
  KeyHome,          // Home: to 0
  KeyPrevBoundary,  // Page Up: the latest boundary before now
  KeyNextBoundary,  // Page Down: the first boundary after now
  KeyStepBack,      // comma, paused only: one frame back
  KeyStepForward,   // period, paused only: one frame on
  KeyLoop,          // L: marks A, then B, then clears
};

class Transport {
 public:
  static constexpr double frameStep = 1.0 / 60.0;  // a step of comma or period
  // Page Up and Down skip boundaries nearer than this, so a press at a
  // boundary (or a float's width off it) moves to the next one.
  static constexpr double boundaryTolerance = 1e-4;

  double length = 0;               // the show's end; times stay in [0, length]
  double time = 0;                 // the show time to draw
  bool paused = false;
  double loopA = -1, loopB = -1;   // the loop's ends, -1 while unmarked; A < B once both are set
  std::vector<double> boundaries;  // ascending, within [0, length]

  // The show's length and the boundaries to jump between (any order, any
  // duplicates; the show's are showBoundaries() of demo/show_schedule.h);
  // starts at 0, playing.
  void start(double showLength, const std::vector<double>& boundaryTimes);
  // Applies a key; true when the show time jumped.
  bool press(TransportKey key, bool shift = false);
  // Moves to t, clamped to [0, length]. Always a jump.
  void seek(double t);
  // Plays on by `seconds` of wall time while playing. Reaching the end pauses
  // there; crossing B with a loop set returns to A (and returns true, a jump).
  bool advance(double seconds);
  bool loopSet() const { return loopA >= 0 && loopB >= 0; }
};
