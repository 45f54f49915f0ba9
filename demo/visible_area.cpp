// A picture drawn over the viewport with straight alpha blending leaves every
// pixel where its alpha is 0 exactly as it was, so the overlay layer only
// needs to draw the box around the rest. The section captions cover a
// twentieth of the frame; drawing the whole frame for them cost a
// full-viewport pass on every frame of the middle of the show.
#include "demo/visible_area.h"

#include <vector>

void findVisibleArea(GLuint texture, float* area) {
  area[0] = area[1] = 0.0f;
  area[2] = area[3] = 1.0f;
  // An error left by an earlier call must not pass for one of the read-back.
  while (glGetError() != GL_NO_ERROR) {
  }
  GLint width = 0, height = 0;
  glBindTexture(GL_TEXTURE_2D, texture);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return;
  std::vector<unsigned char> alpha((size_t)width * height);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_ALPHA, GL_UNSIGNED_BYTE, alpha.data());
  if (glGetError() != GL_NO_ERROR) return;
  int left = width, right = -1, bottom = height, top = -1;
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = &alpha[(size_t)y * width];
    for (int x = 0; x < width; ++x) {
      if (!row[x]) continue;
      if (x < left) left = x;
      if (x > right) right = x;
      if (y < bottom) bottom = y;
      if (y > top) top = y;
    }
  }
  if (right < 0) {
    area[0] = area[1] = area[2] = area[3] = 0.0f;
    return;
  }
  // One texel more on each side: a pixel whose filter footprint touches a
  // visible texel is drawn.
  left = left > 0 ? left - 1 : 0;
  bottom = bottom > 0 ? bottom - 1 : 0;
  right = right < width - 1 ? right + 2 : width;
  top = top < height - 1 ? top + 2 : height;
  area[0] = (float)left / width;
  area[1] = (float)bottom / height;
  area[2] = (float)right / width;
  area[3] = (float)top / height;
}
