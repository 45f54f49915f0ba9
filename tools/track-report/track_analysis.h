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

// The beat camera of a scene, as the scene itself holds it: its span in the
// show's schedule (show time), its beat bin, threshold and minimum interval
// between cuts. The end logo ends its random cuts at `cutsUntil` (show time)
// and moves to its final eye on the next beat; the greetings never stop.
struct CameraRule {
  const char* scene;
  double sceneStart, sceneEnd;
  int beatBin;
  float threshold;
  float minInterval;
  bool endsOnFinalEye;
  double cutsUntil;
};
CameraRule greetingsCamera();
CameraRule endLogoCamera();

// The cuts a scene makes on the trace, through the scenes' own cut decisions
// (effects/beat_cuts.h), each frame reading the spectrum of the frame before;
// the end logo's final eye is listed once, at the first beat that brings it.
std::vector<double> simulateCuts(const BandTrace& trace, const CameraRule& rule);

// The cuts the composition asks of a scene: its hits (show time) inside the
// scene's span that come more than the minimum interval after the cut before
// (the first counting from the scene's start), and for the end logo, the
// first hit at or after the end of its random cuts as the last (the scene
// sees a hit a frame or more late, so one at the very end brings the final
// eye too).
std::vector<double> expectedCuts(const CameraRule& rule, const std::vector<double>& hits);
