// Demo: the sequencer. It owns the scenes and their timeline, loads everything
// behind the progress bar, and draws one frame per idle turn of the loop.
#pragma once
#include <cstdint>

#include "app/timer.h"
#include "demo/effect.h"
#include "demo/timeline.h"

// The camera every scene reads for its projection.
struct SharedCamera {
  float eyePosition[3] = {0.0f, 2.0f, 9.0f};
  float fieldOfView = 70.0f;  // vertical, degrees
  float nearPlane = 0.05f;
  float farPlane = 150.0f;
  float aspectRatio = 0.0f;   // viewport width / height, set by the render set-up
};

class Demo {
 public:
  static const uint32_t maxEntries = 64;
  static constexpr float showLength = 246.0f;  // the loop ends once the clock passes this

  int32_t beatBand = 2;  // 1-based spectrum band of the beat flash; 0 switches it off
  uint32_t entryCount = 0;
  TimelineEntry entries[maxEntries];
  float* spectrum = nullptr;  // the Sound's averaged spectrum (512 values)
  Timer clock;
  uint32_t frameCount = 0;
  float time = 0.0f;  // show time of the current frame
  SharedCamera camera;

  ~Demo();
  void addEffect(Effect* scene, float start, float end, int32_t inKind, float inDuration, int32_t outKind,
                 float outDuration);
  // 0 = everything loaded, clock restarted and music started; 1 = failure.
  int init();
  void frame();
  // Draws every active entry at show time t (no clear, no swap).
  void renderEntries(float t);
};

extern Demo demo;
