// frame-compare MAX_SHARE MAX_MEAN A.png B.png ...: compares frames of the same
// size pairwise (A1 B1 A2 B2 ...), one line each: how many pixels differ at
// all, how many by more than 16 levels in some channel (a visible
// difference), the largest channel difference and the mean one. Exit code 0
// when for every pair the visible share stays within MAX_SHARE (a fraction of
// the frame) and the mean within MAX_MEAN levels; 1 otherwise; 2 when a
// picture cannot be read or the sizes differ.
#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <cstdint>

namespace {
const int visibleLevels = 16;

struct Picture {
  cairo_surface_t* surface = nullptr;
  int width = 0, height = 0, stride = 0;
  const unsigned char* data = nullptr;
  explicit Picture(const char* path) {
    surface = cairo_image_surface_create_from_png(path);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return;
    cairo_surface_flush(surface);
    width = cairo_image_surface_get_width(surface);
    height = cairo_image_surface_get_height(surface);
    stride = cairo_image_surface_get_stride(surface);
    data = cairo_image_surface_get_data(surface);
  }
  ~Picture() { cairo_surface_destroy(surface); }
  bool ok() const { return data && width > 0 && height > 0; }
  uint32_t at(int x, int y) const { return *(const uint32_t*)(data + (size_t)y * stride + (size_t)x * 4); }
};
}  // namespace

int main(int argc, char** argv) {
  if (argc < 5 || (argc - 3) % 2 != 0) {
    std::fprintf(stderr, "usage: frame-compare MAX_SHARE MAX_MEAN A.png B.png [A.png B.png ...]\n");
    return 2;
  }
  const double maxShare = std::atof(argv[1]), maxMean = std::atof(argv[2]);
  int result = 0;
  for (int i = 3; i + 1 < argc; i += 2) {
    Picture a(argv[i]), b(argv[i + 1]);
    if (!a.ok() || !b.ok() || a.width != b.width || a.height != b.height) {
      std::printf("%s %s: cannot be read, or the sizes differ\n", argv[i], argv[i + 1]);
      result = 2;
      continue;
    }
    long long differing = 0, visible = 0, sum = 0;
    int largest = 0;
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x) {
        uint32_t p = a.at(x, y), q = b.at(x, y);
        int most = 0;
        for (int shift = 0; shift < 24; shift += 8) {
          int d = std::abs((int)(p >> shift & 0xff) - (int)(q >> shift & 0xff));
          sum += d;
          if (d > most) most = d;
        }
        if (most > 0) ++differing;
        if (most > visibleLevels) ++visible;
        if (most > largest) largest = most;
      }
    const double pixels = (double)a.width * a.height;
    const double share = visible / pixels, mean = sum / (pixels * 3);
    const bool within = share <= maxShare && mean <= maxMean;
    std::printf("%s: %lld pixels differ, %lld (%.4f %%) by more than %d levels, largest %d, mean %.4f%s\n", argv[i],
                differing, visible, share * 100.0, visibleLevels, largest, mean, within ? "" : "  OUTSIDE");
    if (!within && result == 0) result = 1;
  }
  return result;
}
