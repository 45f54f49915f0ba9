// OverlayItem: one scheduled picture of the overlay or headline layer, timed by
// absolute show time like a timeline entry.
#pragma once
#include <GL/glew.h>

#include <cstdint>

struct OverlayItem {
  GLuint texture = 0;
  float start = 0;        // active while start <= t < end
  float end = 0;
  float inDuration = 0;   // seconds of the in-transition, from start
  float outDuration = 0;  // seconds of the out-transition, back from end
  int32_t inKind = 0;     // codes: see OverlayLayer and HeadlineLayer
  int32_t outKind = 0;
  // Texture coordinates u0, v0, u1, v1 of the part of the picture that is
  // not fully transparent (demo/visible_area.h); the overlay layer draws only
  // that part of the viewport.
  float visibleArea[4] = {0.0f, 0.0f, 1.0f, 1.0f};
};

// Loads the picture and fills *item (note: kinds come before their durations
// here, unlike the fields). 1 when the picture did not load; *item untouched.
int loadOverlayItem(const char* path, float start, float end, int32_t inKind, float inDuration, int32_t outKind,
                    float outDuration, OverlayItem* item);
