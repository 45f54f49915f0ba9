// A picture drawn over the viewport with straight alpha blending leaves every
// pixel where its alpha is 0 exactly as it was, so the overlay layer only
// needs to draw the box around the rest. The section captions cover a
// twentieth of the frame; drawing the whole frame for them cost a
// full-viewport pass on every frame of the middle of the show.
#include "demo/visible_area.h"

#include "resources/texture.h"

void findVisibleArea(const TexturePixels* picture, float* area) {
  area[0] = area[1] = 0.0f;
  area[2] = area[3] = 1.0f;
  if (!picture) return;
  const int width = picture->width, height = picture->height;
  if (width <= 0 || height <= 0 || picture->rgba.size() < (size_t)width * height * 4) return;
  int left = width, right = -1, bottom = height, top = -1;
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = &picture->rgba[(size_t)y * width * 4];
    for (int x = 0; x < width; ++x) {
      if (!row[x * 4 + 3]) continue;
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
