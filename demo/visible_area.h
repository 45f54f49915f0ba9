// The part of a picture that is not fully transparent.
#pragma once

struct TexturePixels;

// From the picture's pixels as they went to GL (the copy its texture kept),
// the box of its texels with alpha above 0, widened by one texel on every side
// for the bilinear filter, as texture coordinates u0, v0, u1, v1 (clamped to
// 0..1). A picture with no visible texel gets an empty box (u1 <= u0); no
// pixels (null, or no size) give the whole picture.
void findVisibleArea(const TexturePixels* picture, float* area);

// True when the box is the whole picture.
inline bool isWholePicture(const float* area) {
  return area[0] <= 0.0f && area[1] <= 0.0f && area[2] >= 1.0f && area[3] >= 1.0f;
}
