// Drawing the compositing's pictures: a transparent canvas, typeset text with
// letter spacing, a soft glow under what was drawn, and encoding to PNG or
// JPEG bytes for the archive.
//
// Pictures are drawn on a "layer" canvas and then laid onto the final canvas
// with a blurred, tinted copy of the layer beneath (the glow). Everything is
// deterministic: the same fonts give the same bytes on every build.
#pragma once
#include <cairo.h>

#include <string>
#include <vector>

struct Colour {
  double r, g, b, a;
};

static const Colour white = {1.0, 1.0, 1.0, 1.0};
static const Colour amber = {1.0, 199.0 / 255.0, 38.0 / 255.0, 1.0};

class Canvas {
 public:
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  int width = 0;
  int height = 0;

  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  bool ok() const;
};

enum TextAlign { AlignLeft, AlignCentre, AlignRight };

struct TextStyle {
  const char* family = "DejaVu Sans";
  const char* weight = "";  // "Bold", "ExtraLight", "Bold Italic", ... as a Pango style word
  double pixelSize = 32;
  double letterSpacing = 0;  // extra pixels between letters
  Colour colour = white;
};

TextStyle textStyle(const char* family, const char* weight, double pixelSize, double letterSpacing, Colour colour);

// Draws one line of text with its baseline at y; x is the left edge, the
// centre or the right edge by `align`. Returns the text's width in pixels.
double drawText(Canvas& canvas, const std::string& text, const TextStyle& style, double x, double baselineY,
                TextAlign align);
// The width drawText would give.
double measureText(Canvas& canvas, const std::string& text, const TextStyle& style);

// Lays `layer` onto `target`: first a blurred copy tinted `glow` (its alpha is
// the glow's strength; radius in pixels), then the layer itself.
void composeWithGlow(Canvas& target, Canvas& layer, double radius, Colour glow);

// Encoders; false when the encoder failed (the caller reports it).
bool encodePng(Canvas& canvas, std::vector<unsigned char>* bytes);
bool encodeJpeg(Canvas& canvas, int quality, std::vector<unsigned char>* bytes);
