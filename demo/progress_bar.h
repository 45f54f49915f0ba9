// ProgressBar: the thin amber bar in the middle of the black window while the
// show loads. It fades in, grows one step per loaded scene and fades out; it
// draws straight into the back buffer and swaps at once.
#pragma once
#include <cstdint>

class Timer;

class ProgressBar {
 public:
  int32_t width = 480;   // outer size in pixels
  int32_t height = 14;
  int32_t steps = 0;     // loading steps completed
  int32_t fill = 2;      // right edge of the filled part, in bar pixels
  float alpha = 1.0f;    // opacity of the whole bar

  // Restarts the clock and draws until `duration` seconds have passed:
  // direction 1 fades in, 2 fades out.
  void fade(Timer& clock, int32_t direction, float duration);
  // One step more of `count` and a drawing.
  void advance(uint32_t count);
  // drawBar, then the swap.
  void draw();
  // The bar into the back buffer, centred in the whole window.
  void drawBar();
};

// The fill edge after `steps` of `count` steps in a bar `width` pixels wide.
int32_t progressFillFor(int32_t width, uint32_t count, int32_t steps);
