// What the show's scenes will see in a decoded track: the beat band (43-86 Hz,
// spectrum element 1) and the next band (86-129 Hz, element 2) sampled at the
// show's frame rate through the show's own spectrum code, the moments the
// beat band rises over a threshold, and the camera cuts a scene with a given
// threshold and minimum interval would make.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct BandTrace {
  double frameRate = 60.0;    // samples of the trace per second
  std::vector<float> band1;   // spectrum element 1 at each trace time
  std::vector<float> band2;   // spectrum element 2
  double timeOf(size_t index) const { return (double)index / frameRate; }
};

// Samples the averaged stereo spectrum at every 1/frameRate s of the track.
BandTrace traceBands(const std::vector<float>& interleavedStereo, int rate, double frameRate);

// One rise of the beat band above a threshold: when it first read above,
// how long it stayed above, and its highest reading meanwhile.
struct Crossing {
  double time;
  double duration;
  float peak;
};
std::vector<Crossing> crossingsAbove(const BandTrace& trace, float threshold, double from, double to);

// The beat camera of a scene: from `sceneStart` (show time) to `sceneEnd`, a
// cut when the band reads above `threshold` and more than `minInterval` has
// passed since the last cut (the first cut counts from the scene's start).
// `cutsUntil` (show time) ends the random cuts, as the end logo's 72 s does;
// one more beat after it is still reported as the final camera move.
struct CameraRule {
  const char* scene;
  double sceneStart, sceneEnd;
  float threshold;
  double minInterval;
  double cutsUntil;
};
std::vector<double> simulateCuts(const BandTrace& trace, const CameraRule& rule);

// The two scenes that cut on the music.
extern const CameraRule greetingsCamera;
extern const CameraRule endLogoCamera;
