// The compositing pictures' drawing kit: canvases, Pango text, glow and the
// encoders. Used only by the asset tool, at build time.
#include "tools/assetgen/compositing/picture_canvas.h"

#include <jpeglib.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <cstdio>
#include <cstring>

// cairo does not return null here. A failed creation gives an error surface and context instead,
// which ok() detects through their status.
Canvas::Canvas(int w, int h) : width(w), height(h) {
  surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cr = cairo_create(surface);
}

Canvas::~Canvas() {
  if (cr) cairo_destroy(cr);
  if (surface) cairo_surface_destroy(surface);
}

bool Canvas::ok() const {
  // Status latches: any cairo failure on this canvas since it was made turns this false, so
  // callers check once after all their drawing.
  return surface && cr && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS && cairo_status(cr) == CAIRO_STATUS_SUCCESS;
}

TextStyle textStyle(const char* family, const char* weight, double pixelSize, double letterSpacing, Colour colour) {
  TextStyle style;
  style.family = family;
  style.weight = weight;
  style.pixelSize = pixelSize;
  style.letterSpacing = letterSpacing;
  style.colour = colour;
  return style;
}

static PangoLayout* makeLayout(Canvas& canvas, const std::string& text, const TextStyle& style) {
  PangoLayout* layout = pango_cairo_create_layout(canvas.cr);
  // Family and weight are joined into one Pango description string, such as "DejaVu Sans Condensed
  // Bold".
  std::string description = std::string(style.family) + " " + style.weight;
  PangoFontDescription* font = pango_font_description_from_string(description.c_str());
  // An absolute size is in device units, so pixelSize means pixels on the canvas, not points.
  pango_font_description_set_absolute_size(font, style.pixelSize * PANGO_SCALE);
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  if (style.letterSpacing != 0) {
    PangoAttrList* attributes = pango_attr_list_new();
    // The attribute covers the whole text. The layout holds its own reference to the list, so this
    // reference is dropped right after.
    pango_attr_list_insert(attributes, pango_attr_letter_spacing_new((int)(style.letterSpacing * PANGO_SCALE)));
    pango_layout_set_attributes(layout, attributes);
    pango_attr_list_unref(attributes);
  }
  pango_layout_set_text(layout, text.c_str(), -1);
  return layout;
}

// Pango puts the letter spacing after every letter, the last one included;
// that trailing gap must not count when a line is centred or right-aligned.
static double inkWidth(PangoLayout* layout, const TextStyle& style) {
  PangoRectangle logical;
  pango_layout_get_pixel_extents(layout, nullptr, &logical);
  // For example, "QUIB" with spacing 6 carries four gaps of 6 in its logical width; subtracting 6
  // leaves only the three gaps between letters. Logical extents are used rather than ink extents,
  // so side bearings count toward the width.
  return logical.width - style.letterSpacing;
}

double measureText(Canvas& canvas, const std::string& text, const TextStyle& style) {
  PangoLayout* layout = makeLayout(canvas, text, style);
  double width = inkWidth(layout, style);
  g_object_unref(layout);
  return width;
}

double drawText(Canvas& canvas, const std::string& text, const TextStyle& style, double x, double baselineY,
                TextAlign align) {
  PangoLayout* layout = makeLayout(canvas, text, style);
  double width = inkWidth(layout, style);
  // Centring subtracts half the width and right alignment the whole width. A width of 300 centred
  // at 640 starts at 490.
  double left = align == AlignLeft ? x : align == AlignCentre ? x - width / 2 : x - width;
  // Pango's baseline is the distance from the layout's top to its first baseline, in Pango units.
  // Moving to baselineY minus that distance puts the baseline exactly at baselineY.
  double baseline = pango_layout_get_baseline(layout) / (double)PANGO_SCALE;
  // Save and restore keep this text colour and current point from carrying over into later drawing
  // on the canvas.
  cairo_save(canvas.cr);
  cairo_set_source_rgba(canvas.cr, style.colour.r, style.colour.g, style.colour.b, style.colour.a);
  cairo_move_to(canvas.cr, left, baselineY - baseline);
  pango_cairo_show_layout(canvas.cr, layout);
  cairo_restore(canvas.cr);
  g_object_unref(layout);
  return width;
}

// Three box blurs of one channel approximate a Gaussian.
static void boxBlur(std::vector<float>& plane, int width, int height, int radius) {
  // One scratch line serves both the row and the column passes, so it is sized for the longer
  // side.
  std::vector<float> line(std::max(width, height));
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < height; ++y) {
      float* row = &plane[(size_t)y * width];
      double sum = 0;
      // The first window sums 2r+1 samples, with positions clamped at the edge. The border pixel
      // is repeated rather than counted as zero; at r = 2, x = 0 sums row[0] three times plus
      // row[1] and row[2].
      for (int x = -radius; x <= radius; ++x) sum += row[std::min(std::max(x, 0), width - 1)];
      for (int x = 0; x < width; ++x) {
        line[x] = (float)(sum / (2 * radius + 1));
        // The running sum slides by adding the sample that enters at x+r+1 and removing the one
        // that leaves at x-r, both clamped. The row stays unchanged until line is copied back.
        sum += row[std::min(x + radius + 1, width - 1)] - row[std::max(x - radius, 0)];
      }
      std::memcpy(row, line.data(), sizeof(float) * width);
    }
    for (int x = 0; x < width; ++x) {
      double sum = 0;
      // The columns repeat the same sliding sum over the result of the rows, so each pass is a
      // separable box of (2r+1) by (2r+1).
      for (int y = -radius; y <= radius; ++y) sum += plane[(size_t)std::min(std::max(y, 0), height - 1) * width + x];
      for (int y = 0; y < height; ++y) {
        line[y] = (float)(sum / (2 * radius + 1));
        sum += plane[(size_t)std::min(y + radius + 1, height - 1) * width + x] -
               plane[(size_t)std::max(y - radius, 0) * width + x];
      }
      for (int y = 0; y < height; ++y) plane[(size_t)y * width + x] = line[y];
    }
  }
}

void composeWithGlow(Canvas& target, Canvas& layer, double radius, Colour glow) {
  cairo_surface_flush(layer.surface);
  const int w = layer.width, h = layer.height;
  const unsigned char* src = cairo_image_surface_get_data(layer.surface);
  const int stride = cairo_image_surface_get_stride(layer.surface);
  std::vector<float> alpha((size_t)w * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) alpha[(size_t)y * w + x] = ((const uint32_t*)(src + (size_t)y * stride))[x] >> 24;
  // Three box passes of radius r give a Gaussian of sigma about r.
  boxBlur(alpha, w, h, std::max(1, (int)std::lround(radius)));

  // An A8 row may be padded beyond its width, so rows are addressed by maskStride, not by w.
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
  cairo_surface_flush(mask);
  unsigned char* m = cairo_image_surface_get_data(mask);
  const int maskStride = cairo_image_surface_get_stride(mask);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double a = alpha[(size_t)y * w + x] * glow.a;
      // A glow alpha above 1 strengthens the mask, and the clamp caps it: a blurred 200 times 1.4
      // is 280, which is stored as 255.
      m[(size_t)y * maskStride + x] = (unsigned char)std::lround(std::min(255.0, a));
    }
  // This tells cairo that the mask's data was written directly, before the mask is used.
  cairo_surface_mark_dirty(mask);

  cairo_save(target.cr);
  cairo_set_source_rgb(target.cr, glow.r, glow.g, glow.b);
  // The glow colour is painted through the mask first and the layer over it, so the sharp type
  // stays on top of its halo.
  cairo_mask_surface(target.cr, mask, 0, 0);
  cairo_set_source_surface(target.cr, layer.surface, 0, 0);
  cairo_paint(target.cr);
  cairo_restore(target.cr);
  cairo_surface_destroy(mask);
}

static cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  std::vector<unsigned char>* bytes = (std::vector<unsigned char>*)closure;
  bytes->insert(bytes->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

bool encodePng(Canvas& canvas, std::vector<unsigned char>* bytes) {
  // appendBytes only appends, so the vector is emptied first.
  bytes->clear();
  cairo_surface_flush(canvas.surface);
  return cairo_surface_write_to_png_stream(canvas.surface, appendBytes, bytes) == CAIRO_STATUS_SUCCESS;
}

bool encodeJpeg(Canvas& canvas, int quality, std::vector<unsigned char>* bytes) {
  cairo_surface_flush(canvas.surface);
  const unsigned char* data = cairo_image_surface_get_data(canvas.surface);
  const int stride = cairo_image_surface_get_stride(canvas.surface);
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = canvas.width;
  info.image_height = canvas.height;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row((size_t)canvas.width * 3);
  while (info.next_scanline < info.image_height) {
    // An opaque picture: premultiplied ARGB is plain RGB here.
    const uint32_t* pixels = (const uint32_t*)(data + (size_t)info.next_scanline * stride);
    for (int x = 0; x < canvas.width; ++x) {
      row[x * 3 + 0] = (pixels[x] >> 16) & 0xff;
      row[x * 3 + 1] = (pixels[x] >> 8) & 0xff;
      row[x * 3 + 2] = pixels[x] & 0xff;
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  // The memory destination allocated this buffer. Its bytes are copied into the vector, then it is
  // freed.
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  bytes->assign(buffer, buffer + size);
  free(buffer);
  return size > 0;
}
