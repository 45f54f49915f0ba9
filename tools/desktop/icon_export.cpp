// verivurid-icon: writes the show's window icon as a PNG for the desktop
// entry, from the same drawing code the window uses, so the two never differ.
//
//   verivurid-icon OUT.png [SIZE]
#include <cairo.h>

#include <cstdio>
#include <cstdlib>

#include "app/window_icon.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUT.png [SIZE]\n", argv[0]);
    return 2;
  }
  int size = argc > 2 ? std::atoi(argv[2]) : 128;
  if (size < 16 || size > 1024) size = 128;
  std::vector<uint32_t> pixels = windowIconPixels(size);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < size; ++y) {
    uint32_t* row = (uint32_t*)(data + y * stride);
    for (int x = 0; x < size; ++x) {
      // Cairo wants premultiplied alpha.
      uint32_t p = pixels[(size_t)y * size + x];
      uint32_t a = p >> 24;
      uint32_t r = ((p >> 16) & 0xFF) * a / 255, g = ((p >> 8) & 0xFF) * a / 255, b = (p & 0xFF) * a / 255;
      row[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  cairo_surface_mark_dirty(surface);
  cairo_status_t status = cairo_surface_write_to_png(surface, argv[1]);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "verivurid-icon: %s: %s\n", argv[1], cairo_status_to_string(status));
    return 1;
  }
  return 0;
}
