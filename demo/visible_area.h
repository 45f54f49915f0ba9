// The part of a picture that is not fully transparent.
#pragma once
#include <GL/glew.h>

// Reads level 0 of the 2D texture back and writes the box of its texels with
// alpha above 0, widened by one texel on every side for the bilinear filter,
// as texture coordinates u0, v0, u1, v1 (clamped to 0..1). A picture with no
// visible texel gets an empty box (u1 <= u0); a texture that cannot be read
// back gets the whole picture. Runs at load time: it allocates and stalls.
void findVisibleArea(GLuint texture, float* area);

// True when the box is the whole picture.
inline bool isWholePicture(const float* area) {
  return area[0] <= 0.0f && area[1] <= 0.0f && area[2] >= 1.0f && area[3] >= 1.0f;
}
