// Rendered frames as cairo pictures, for the contact sheet.
#include "tools/render/cairo_picture.h"

#include <cstddef>
#include <cstdint>

cairo_surface_t* rgbaSurface(int width, int height, const std::vector<unsigned char>& rgba) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y) {
    // GL rows run bottom-up, picture rows top-down.
    const unsigned char* src = &rgba[(size_t)(height - 1 - y) * width * 4];
    uint32_t* dst = (uint32_t*)(data + (size_t)y * stride);
    for (int x = 0; x < width; ++x)
      dst[x] = (uint32_t)src[x * 4] << 16 | (uint32_t)src[x * 4 + 1] << 8 | (uint32_t)src[x * 4 + 2];
  }
  cairo_surface_mark_dirty(surface);
  return surface;
}
