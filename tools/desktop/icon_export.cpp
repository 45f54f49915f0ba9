// verivurid-icon: writes the show's window icon as a PNG for the desktop
// entry, or as the .ico the Windows build carries as its icon resource, from
// the same drawing code the window uses, so they never differ.
//
//   verivurid-icon OUT.png [SIZE]
//   verivurid-icon OUT.ico
#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/window_icon.h"
#include "platform/standard_options.h"
#include "tools/desktop/ico_file.h"

static const ProgramDescription iconTool = {
    "verivurid-icon", "OUT.png [SIZE]\nOUT.ico",
    "Writes the show's window icon as a SIZE x SIZE PNG (16 to 1024, default\n"
    "128), drawn by the same code as the window's icon. The build uses it for the\n"
    "desktop entry and the installed theme icons. A name ending in .ico gets a\n"
    "Windows icon file with the sizes Windows asks for (16 to 64 pixels), the\n"
    "Windows build's icon resource.\n"
    "\n"
    "Options:\n"};

static bool endsWith(const std::string& text, const char* end) {
  size_t length = std::strlen(end);
  return text.size() >= length && text.compare(text.size() - length, length, end) == 0;
}

// The small and large icon sizes at 100 % to 200 % scaling.
static const int icoSizes[] = {16, 20, 24, 32, 40, 48, 64};

static int writeIco(const char* path) {
  std::vector<IcoImage> images;
  for (int size : icoSizes) images.push_back({size, windowIconPixels(size)});
  std::vector<uint8_t> bytes = icoFileBytes(images);
  FILE* file = std::fopen(path, "wb");
  bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // A failed close can mean buffered bytes never reached the file, so it counts as a write failure
  // too.
  if (file && std::fclose(file) != 0) written = false;
  if (!written) {
    std::fprintf(stderr, "verivurid-icon: %s: cannot write\n", path);
    return 1;
  }
  return 0;
}

int main(int argc, char** argv) {
  // A negative value means neither help nor version was asked for; otherwise it is the exit
  // status.
  int answered = answerHelpOrVersion(argc, argv, iconTool);
  if (answered >= 0) return answered;
  // One or two arguments; a leading dash or a third argument is named as the wrong one.
  if (argc < 2 || argc > 3 || argv[1][0] == '-') return reportWrongUsage(iconTool, argc > 3 ? argv[3] : argv[1]);
  if (endsWith(argv[1], ".ico")) {
    // An .ico always holds the fixed icoSizes set, so a SIZE after it is rejected.
    if (argc > 2) return reportWrongUsage(iconTool, argv[2]);
    return writeIco(argv[1]);
  }
  // A SIZE that is not a number gives 0 from atoi and, like any value outside 16 to 1024, falls
  // back to 128 instead of failing.
  int size = argc > 2 ? std::atoi(argv[2]) : 128;
  if (size < 16 || size > 1024) size = 128;
  std::vector<uint32_t> pixels = windowIconPixels(size);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  // Cairo requires a flush before its pixel data is written directly and mark_dirty afterwards.
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < size; ++y) {
    // Rows lie stride bytes apart, which may be more than size * 4.
    uint32_t* row = (uint32_t*)(data + y * stride);
    for (int x = 0; x < size; ++x) {
      // Cairo wants premultiplied alpha.
      uint32_t p = pixels[(size_t)y * size + x];
      uint32_t a = p >> 24;
      // Each channel is scaled by alpha with integer division: the half-transparent white
      // 0x80FFFFFF becomes 0x80808080, since 255 * 128 / 255 = 128.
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
