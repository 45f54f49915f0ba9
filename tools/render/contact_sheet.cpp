// See contact_sheet.h. The frames are rendered at the renderer's size and
// shrunk with cairo's good filter, so the thumbnails keep the bloom and the
// glyphs as the show draws them at full size; the labels are set with pango.
#include "tools/render/contact_sheet.h"

#include <GL/glew.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "demo/demo.h"
#include "tools/render/cairo_picture.h"
#include "tools/render/capture_progress.h"
#include "tools/render/offline_renderer.h"
#include "demo/show_schedule.h"

namespace {
// Layout sizes in pixels, shared by the size sums in makeContactSheet and the drawing positions.
const int margin = 16;
const int labelHeight = 26;
const int titleHeight = 48;

// A new pango layout is made and freed on each call, and the text's top left sits at (x, y).
void drawText(cairo_t* cr, const char* font, const std::string& text, double x, double y, double r, double g,
              double b) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* description = pango_font_description_from_string(font);
  pango_layout_set_font_description(layout, description);
  pango_layout_set_text(layout, text.c_str(), -1);
  cairo_set_source_rgb(cr, r, g, b);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout);
  pango_font_description_free(description);
  g_object_unref(layout);
}

// 83.4 s as "1:23.4".
std::string showClock(double t) {
  char text[32];
  // Rounding to tenths comes first, so 59.96 s becomes 600 tenths and shows as "1:00.0", not
  // "0:60.0".
  int tenths = (int)std::lround(t * 10.0);
  std::snprintf(text, sizeof text, "%d:%02d.%d", tenths / 600, tenths / 10 % 60, tenths % 10);
  return text;
}
}  // namespace

// With count 30, thumbnail 0 sits at 1/60 of the show and thumbnail 29 at 59/60, so no thumbnail
// falls on the show's very start or end.
double contactSheetTime(int i, int count) { return Demo::showLength * (i + 0.5) / count; }

std::string sectionLabel(double t) {
  for (const ShowSection& section : showSections(Demo::showLength)) {
    if (t >= section.start && t < section.end) {
      std::string name = section.name;
      // Everything from " (" on is dropped. A time inside no section gives an empty label.
      size_t detail = name.find(" (");
      return detail == std::string::npos ? name : name.substr(0, detail);
    }
  }
  return "";
}

int makeContactSheet(OfflineRenderer& renderer, const ContactSheetRequest& request) {
  const int count = request.frames;
  // Fewer frames than columns narrows the grid, so there is no empty column on the right.
  const int columns = request.columns < count ? request.columns : count;
  // Rounds up: 30 frames in 6 columns make 5 rows, and 31 make 6.
  const int rows = (count + columns - 1) / columns;
  const int thumbWidth = request.thumbnailWidth;
  // The height follows the renderer's aspect: 1920 by 1080 at width 320 gives 180.
  const int thumbHeight = (int)std::lround((double)thumbWidth * renderer.height / renderer.width);
  const int cellHeight = thumbHeight + labelHeight;
  const int width = margin + columns * (thumbWidth + margin);
  // With the defaults and a 180 px thumbnail, the sheet is 16 + 6 × 336 = 2032 wide and 48 + 5 ×
  // 222 + 8 = 1166 high.
  const int height = titleHeight + rows * (cellHeight + margin) + margin / 2;

  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(sheet);
  cairo_set_source_rgb(cr, 0.06, 0.06, 0.07);
  cairo_paint(cr);
  char title[160];
  std::snprintf(title, sizeof title, "Quib#35 Verivurid   %d frames, one every %.1f s of the %g s show", count,
                Demo::showLength / count, Demo::showLength);
  drawText(cr, "Liberation Sans Bold 17", title, margin, 13, 1.0, 199 / 255.0, 38 / 255.0);

  CaptureProgress progress(count);
  std::vector<unsigned char> rgba;
  for (int i = 0; i < count; ++i) {
    double t = contactSheetTime(i, count);
    // replayTo first brings the scenes to a run's state at t, so each thumbnail matches the frame
    // a full run draws there.
    renderer.replayTo((float)t);
    renderer.render((float)t, &rgba);
    renderer.swap();
    double x = margin + (i % columns) * (thumbWidth + margin);
    double y = titleHeight + (i / columns) * (cellHeight + margin);
    cairo_surface_t* frame = rgbaSurface(renderer.width, renderer.height, rgba);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, (double)thumbWidth / renderer.width, (double)thumbHeight / renderer.height);
    cairo_set_source_surface(cr, frame, 0, 0);
    // Cairo's good filter averages over the source pixels when shrinking, where nearest sampling
    // would drop the thin glyph strokes.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(frame);
    drawText(cr, "Liberation Sans Bold 11", showClock(t), x, y + thumbHeight + 5, 1.0, 199 / 255.0, 38 / 255.0);
    // The section name starts 58 px right of the clock text so the two labels do not overlap.
    drawText(cr, "Liberation Sans 11", sectionLabel(t), x + 58, y + thumbHeight + 5, 0.78, 0.78, 0.8);
    progress.update(i + 1);
  }
  progress.end();
  cairo_destroy(cr);
  // Flushing first makes sure all of cairo's drawing is in the surface's pixels before they are
  // written out.
  cairo_surface_flush(sheet);
  cairo_status_t status = cairo_surface_write_to_png(sheet, request.path.c_str());
  cairo_surface_destroy(sheet);
  if (status != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "verivurid-render: cannot write %s: %s\n", request.path.c_str(),
                 cairo_status_to_string(status));
    return 1;
  }
  // On success the file's path goes to stdout; failure instead leaves its one line on stderr.
  std::printf("%s\n", request.path.c_str());
  return 0;
}
