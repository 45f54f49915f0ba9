// PNG output of rendered frames, through libpng, which the show's picture
// decoding links on both systems: the render tool and the frame programs of
// the Windows tests write frames the same way.
#include <png.h>

#include <vector>

#include "tools/render/offline_renderer.h"

int writePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba) {
  if (width <= 0 || height <= 0 || rgba.size() < (size_t)width * height * 4) return 1;
  // GL rows run bottom-up, picture rows top-down; the frame's alpha is not
  // part of the picture.
  std::vector<unsigned char> rgb((size_t)width * height * 3);
  for (int y = 0; y < height; ++y) {
    const unsigned char* src = &rgba[(size_t)(height - 1 - y) * width * 4];
    unsigned char* dst = &rgb[(size_t)y * width * 3];
    for (int x = 0; x < width; ++x) {
      dst[x * 3] = src[x * 4];
      dst[x * 3 + 1] = src[x * 4 + 1];
      dst[x * 3 + 2] = src[x * 4 + 2];
    }
  }
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  image.width = (png_uint_32)width;
  image.height = (png_uint_32)height;
  image.format = PNG_FORMAT_RGB;
  int written = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), width * 3, nullptr);
  png_image_free(&image);
  return written ? 0 : 1;
}
