// The contact sheet: frames evenly spread over the whole show, each labelled
// with its show time and part of the show, and the sheet as the tool writes it.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "demo/demo.h"
#include "tests/release/tool_run.h"
#include "tests/support/temp_dir.h"
#include "tools/render/contact_sheet.h"

TEST(ContactSheet, FramesSpreadEvenlyOverTheWholeShow) {
  const int count = 24;
  const double slice = Demo::showLength / count;
  EXPECT_NEAR(contactSheetTime(0, count), slice / 2, 1e-9);
  EXPECT_NEAR(contactSheetTime(count - 1, count), Demo::showLength - slice / 2, 1e-9);
  for (int i = 1; i < count; ++i) EXPECT_NEAR(contactSheetTime(i, count) - contactSheetTime(i - 1, count), slice, 1e-9);
}

TEST(ContactSheet, LabelsNameThePartOfTheShow) {
  const struct {
    double time;
    const char* label;
  } cases[] = {{5, "intro"}, {90, "tunnel"}, {108, "cross-fade"}, {155, "wipe"}, {200, "end logo"},
               {245, "black, flash only"}, {300, ""}};
  for (const auto& c : cases) EXPECT_EQ(sectionLabel(c.time), c.label) << c.time;
}

// The tool's sheet: 24 thumbnails in six columns, amber time labels under
// them, and the picture of the show inside them (the title shows in
// the fourth frame, at 35.9 s).
TEST(ContactSheet, ToolWritesTheSheet) {
  TempDir dir;
  const std::string path = dir.file("sheet.png");
  ToolRun run = runInBinDir("./verivurid-render --contact-sheet '" + path + "' --size 320x180 --frames 24");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  cairo_surface_t* sheet = cairo_image_surface_create_from_png(path.c_str());
  ASSERT_EQ(cairo_surface_status(sheet), CAIRO_STATUS_SUCCESS);
  const int width = cairo_image_surface_get_width(sheet), height = cairo_image_surface_get_height(sheet);
  const unsigned char* data = cairo_image_surface_get_data(sheet);
  const int stride = cairo_image_surface_get_stride(sheet);
  auto pixel = [&](int x, int y) { return ((const uint32_t*)(data + (size_t)y * stride))[x] & 0xffffff; };
  // Layout: a 16-pixel margin, 320x180 thumbnails with a 26-pixel label band,
  // a 48-pixel title band.
  EXPECT_EQ(width, 16 + 6 * (320 + 16));
  EXPECT_EQ(height, 48 + 4 * (180 + 26 + 16) + 8);
  int amberLabelPixels = 0, brightTitlePixels = 0;
  const int labelTop = 48 + 180, fourthLeft = 16 + 3 * (320 + 16);
  for (int y = labelTop; y < labelTop + 26; ++y)
    for (int x = 16; x < 16 + 60; ++x) {
      uint32_t p = pixel(x, y);
      if ((p >> 16) > 200 && ((p >> 8) & 0xff) > 120 && (p & 0xff) < 110) ++amberLabelPixels;
    }
  for (int y = 48; y < 48 + 180; ++y)
    for (int x = fourthLeft; x < fourthLeft + 320; ++x)
      if (((pixel(x, y) >> 8) & 0xff) > 200) ++brightTitlePixels;
  EXPECT_GT(amberLabelPixels, 20) << "no time label under the first frame";
  EXPECT_GT(brightTitlePixels, 200) << "the title is missing from the frame at 35.9 s";
  cairo_surface_destroy(sheet);
}
