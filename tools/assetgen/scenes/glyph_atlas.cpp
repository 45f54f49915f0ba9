// "textures/font.png": the glyph cloud's atlas, 10 x 10 cells of white glyphs
// on transparent, cell n at column n mod 10 and row n div 10 counted from the
// top.
//
// Cell 0 is a Q, the magazine's mark. The glyph cloud can pick the cell one
// past the last (100), whose square lies just below the atlas; its sampler
// wraps in v, so that square shows the top row's first cell: the Q again,
// on purpose.
//
// Each glyph is scaled to fit a box well inside its cell and centred on its
// ink, so every glyph spins about its middle and the mipmaps of one cell never
// reach the next. Every texel is white; only alpha carries the glyph, so
// filtering never darkens the edges.
#include "tools/assetgen/scenes/glyph_atlas.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "tools/assetgen/asset_registry.h"
#include "tools/assetgen/scenes/straight_png.h"

const char* const kAtlasGlyphs[kAtlasCells] = {
    // The mark, then the other capitals.
    "Q", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "R", "S", "T", "U", "V", "W",
    "X", "Y", "Z",
    // Digits.
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    // Small letters.
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t", "u", "v", "w",
    "x", "y", "z",
    // Signs with enough ink to read as a letter of the cloud.
    "!", "?", "#", "$", "%", "&", "*", "+", "=", "/", "\\", "@", "(", ")", "[", "]", "{", "}", "<", ">", ":", ";", "~",
    "^", "|", "\u00d7", "\u00f7", "\u00a7", "\u00a9", "\u00b0", "\u266a", "\u2605", "\u03c0", "\u03a9", "\u03a3",
    "\u221e", "\u00b6", "\u00b5"};

namespace {

// Draws one glyph, white, centred on its ink inside the box of `boxSize`
// pixels around (centreX, centreY), scaled down if its ink would not fit.
void drawGlyph(cairo_t* cr, const char* glyph, double centreX, double centreY, double boxSize) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans Bold");
  pango_font_description_set_absolute_size(font, kAtlasGlyphPixels * PANGO_SCALE);
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  pango_layout_set_text(layout, glyph, -1);
  PangoRectangle ink;
  pango_layout_get_pixel_extents(layout, &ink, nullptr);
  double scale = 1.0;
  double largest = std::max(ink.width, ink.height);
  if (largest > boxSize) scale = boxSize / largest;
  cairo_save(cr);
  cairo_translate(cr, centreX, centreY);
  cairo_scale(cr, scale, scale);
  cairo_translate(cr, -(ink.x + ink.width / 2.0), -(ink.y + ink.height / 2.0));
  cairo_set_source_rgba(cr, 1, 1, 1, 1);
  pango_cairo_show_layout(cr, layout);
  cairo_restore(cr);
  g_object_unref(layout);
}

int makeGlyphAtlas(AssetContext& context) {
  const int size = kAtlasSize;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, size, size);
  cairo_t* cr = cairo_create(surface);
  cairo_font_options_t* options = cairo_font_options_create();
  // Whole-pixel hinting would snap each glyph differently; the atlas is
  // minified anyway, so smooth outlines read better.
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
  const double cell = (double)size / kAtlasColumns;
  for (int n = 0; n < kAtlasCells; ++n) {
    double centreX = (n % kAtlasColumns + 0.5) * cell, centreY = (n / kAtlasColumns + 0.5) * cell;
    drawGlyph(cr, kAtlasGlyphs[n], centreX, centreY, cell - 2 * kAtlasPadding);
  }
  cairo_surface_flush(surface);
  bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  const unsigned char* alpha = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  std::vector<unsigned char> rgba((size_t)size * size * 4, 255);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) rgba[((size_t)y * size + x) * 4 + 3] = alpha[(size_t)y * stride + x];
  cairo_destroy(cr);
  cairo_surface_destroy(surface);

  std::vector<unsigned char> png;
  if (!drawn || !encodeStraightPng(size, size, rgba, &png)) {
    std::fprintf(stderr, "scene glyph atlas: cannot draw textures/font.png\n");
    return 1;
  }
  context.add("textures/font.png", std::move(png), false);
  return 0;
}
}  // namespace

static AssetRegistrar registrar("scene glyph atlas", makeGlyphAtlas);
