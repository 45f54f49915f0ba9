// The wipe's mask, "textures/gradient.png": grey levels that say when each
// pixel of the incoming scene appears (dark first). It runs diagonally from the
// lower left to the upper right, its front bent by two slow waves, so the wipe
// sweeps across like a light, not a ruler.
#include <cmath>
#include <cstdio>

#include "tools/assetgen/asset_registry.h"
#include "tools/assetgen/compositing/picture_canvas.h"

namespace {
int makeWipeGradient(AssetContext& context) {
  const int width = 512, height = 288;
  Canvas canvas(width, height);
  cairo_surface_flush(canvas.surface);
  unsigned char* data = cairo_image_surface_get_data(canvas.surface);
  const int stride = cairo_image_surface_get_stride(canvas.surface);
  const double pi = 3.14159265358979;
  for (int y = 0; y < height; ++y) {
    // Picture rows run top down; the show's textures are read bottom row first.
    double v = 1.0 - (y + 0.5) / height;
    for (int x = 0; x < width; ++x) {
      double u = (x + 0.5) / width;
      double g = 0.72 * u + 0.28 * v;
      g += 0.045 * std::sin(v * 2 * pi * 1.5 + 0.8) + 0.02 * std::sin(v * 2 * pi * 7.0);
      g = (g + 0.065) / 1.13;  // keep the extremes inside 0..1
      if (g < 0) g = 0;
      if (g > 1) g = 1;
      uint32_t level = (uint32_t)std::lround(g * 255.0);
      ((uint32_t*)(data + (size_t)y * stride))[x] = 0xff000000u | (level << 16) | (level << 8) | level;
    }
  }
  cairo_surface_mark_dirty(canvas.surface);
  std::vector<unsigned char> png;
  if (!canvas.ok() || !encodePng(canvas, &png)) {
    std::fprintf(stderr, "compositing: cannot draw textures/gradient.png\n");
    return 1;
  }
  context.add("textures/gradient.png", std::move(png), false);
  return 0;
}
}  // namespace

static AssetRegistrar registrar("compositing wipe mask", makeWipeGradient);
