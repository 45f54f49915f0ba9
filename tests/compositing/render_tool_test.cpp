// verivurid-render as a user runs it: from the folder holding data.zip, PNG
// frames named in time order, and the 16:9 viewport letterboxed, filling, or
// pillarboxed as the window's shape asks. Frames at 77.4 s carry the intro's
// white flash-out over the whole viewport, so the bars show up against it.
#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/support/temp_dir.h"

namespace {
struct Picture {
  cairo_surface_t* surface = nullptr;
  explicit Picture(const std::string& path) { surface = cairo_image_surface_create_from_png(path.c_str()); }
  ~Picture() { cairo_surface_destroy(surface); }
  bool ok() const { return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS; }
  int width() const { return cairo_image_surface_get_width(surface); }
  int height() const { return cairo_image_surface_get_height(surface); }
  // Brightness (the red channel) at x, y with y counted from the top.
  int level(int x, int y) const {
    const unsigned char* data = cairo_image_surface_get_data(surface);
    uint32_t pixel = ((const uint32_t*)(data + (size_t)y * cairo_image_surface_get_stride(surface)))[x];
    return (pixel >> 16) & 0xff;
  }
};

// The tool's exit code, or -1 when it did not exit (a crash, a signal).
int renderAt(const TempDir& out, const char* size, const char* times) {
  std::string command = std::string("cd '" VV_BIN_DIR "' && ./verivurid-render --size ") + size + " --out '" +
                        out.path + "' " + times + " > /dev/null";
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

TEST(RenderTool, WritesFramesThatSortInTimeOrder) {
  TempDir out;
  ASSERT_EQ(renderAt(out, "320x180", "--from 9.9 --to 10.1 --fps 10"), 0);
  for (const char* name : {"frame_0009900.png", "frame_0010000.png", "frame_0010100.png"}) {
    Picture picture(out.file(name));
    ASSERT_TRUE(picture.ok()) << name;
    EXPECT_EQ(picture.width(), 320);
    EXPECT_EQ(picture.height(), 180);
  }
  EXPECT_EQ(renderAt(out, "320x180", "--time"), 2) << "a missing value is refused as wrong usage";
}

TEST(RenderTool, ViewportIsLetterboxedFilledOrPillarboxed) {
  struct Case {
    const char* size;
    int x0, y0, x1, y1;  // the viewport's first and last pixels, y from the top
  } cases[] = {
      {"1024x768", 0, 96, 1023, 671},
      {"1920x1080", 0, 0, 1919, 1079},
      {"2520x1080", 300, 0, 2219, 1079},  // 21:9: pillarboxed
  };
  for (const Case& c : cases) {
    TempDir out;
    ASSERT_EQ(renderAt(out, c.size, "--time 77.4"), 0) << c.size;
    Picture frame(out.file("frame_0077400.png"));
    ASSERT_TRUE(frame.ok()) << c.size;
    int midX = (c.x0 + c.x1) / 2, midY = (c.y0 + c.y1) / 2;
    for (int x : {c.x0, midX, c.x1}) {
      EXPECT_GT(frame.level(x, c.y0), 140) << c.size << " top row at " << x;
      EXPECT_GT(frame.level(x, c.y1), 140) << c.size << " bottom row at " << x;
      if (c.y0 > 0) {
        EXPECT_EQ(frame.level(x, c.y0 - 1), 0) << c.size << " bar above at " << x;
      }
      if (c.y1 < frame.height() - 1) {
        EXPECT_EQ(frame.level(x, c.y1 + 1), 0) << c.size << " bar below at " << x;
      }
    }
    for (int y : {c.y0, midY, c.y1}) {
      EXPECT_GT(frame.level(c.x0, y), 140) << c.size << " left column at " << y;
      if (c.x0 > 0) {
        EXPECT_EQ(frame.level(c.x0 - 1, y), 0) << c.size << " bar left at " << y;
      }
      if (c.x1 < frame.width() - 1) {
        EXPECT_EQ(frame.level(c.x1 + 1, y), 0) << c.size << " bar right at " << y;
      }
    }
  }
}
