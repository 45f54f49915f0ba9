// "textures/text_01.png" to "text_05.png": the text ribbons of the intro's
// spirals and the wall of the tunnel.
//
// Every copy of the text plate ("objects/quib01.mmf", 4:1) shows a whole
// picture, and the copies are small on screen and seen at an angle, stacked
// along a spiral or around a tube. So each picture is one magazine line set
// big enough to read on a single plate: an amber kicker with the page number,
// the title in heavy type, and a byline, white on transparent with a soft
// dark shadow that keeps the letters apart from whatever is behind them.
//
// "text_02.png" is also the tunnel's wall. The tunnel sets 16 plates on a
// circle whose circumference holds only about ten and a half plate widths, so
// at the top and bottom of the tube neighbours overlap by a third of a plate.
// Its copy is set as a block in the middle 60 % of the plate, where no
// neighbour covers it. None is mirrored, although the tunnel's camera flies
// in the direction its plates face and so sees their backs: the ribbon effect
// (shaders/text_plane.cgfx) flips a picture seen from behind, which also keeps
// the copy readable on both sides of the intro's spirals.
#include <cstdio>
#include <string>

#include "tools/assetgen/asset_registry.h"
#include "tools/assetgen/compositing/picture_canvas.h"

namespace {
const int ribbonWidth = 1024;
const int ribbonHeight = 256;

struct RibbonCopy {
  const char* kicker;
  const char* page;
  const char* title;
  const char* titleSecondLine;  // null: one title line across the plate; else a block in its middle
  const char* byline;
};

const RibbonCopy ribbons[5] = {
    {"COVER STORY", "p. 04", "Verivurid, from scratch", nullptr, "words by Orvinde Kaal \u00b7 pictures by Drusko"},
    {"INTERVIEW", "p. 12", "A TUNNEL", "MADE OF TEXT", "Tinwe Maro on tori and patience"},
    {"PARTY REPORT", "p. 27", "Three nights at Kalvermoot", nullptr, "by Kestrum, with notes from the compo hall"},
    {"REVIEWS", "p. 38", "Sixty-four kilobytes of sky", nullptr, "reviewed by Ilse Varnhout and Pem Outrelo"},
    {"LAST PAGE", "p. 52", "Letters, rumours and rants", nullptr, "compiled by the Quib editors \u00b7 issue 35"},
};

// Shrinks `style` until `text` fits `width`, rather than cutting it.
void fitWidth(Canvas& canvas, const char* text, TextStyle& style, double width) {
  while (style.pixelSize > 24 && measureText(canvas, text, style) > width) style.pixelSize -= 2;
}

// Kicker and page number over an amber rule, from `left` to `right`.
void drawKickerLine(Canvas& layer, const RibbonCopy& copy, double left, double right, double size, double baseline) {
  TextStyle kicker = textStyle("DejaVu Sans", "Bold", size, size / 6, amber);
  drawText(layer, copy.kicker, kicker, left, baseline, AlignLeft);
  drawText(layer, copy.page, kicker, right, baseline, AlignRight);
  cairo_set_source_rgba(layer.cr, amber.r, amber.g, amber.b, 0.9);
  cairo_rectangle(layer.cr, left, baseline + 12, right - left, 4);
  cairo_fill(layer.cr);
}

void drawWideCopy(Canvas& layer, const RibbonCopy& copy) {
  const double margin = 28, centre = ribbonWidth / 2.0;
  drawKickerLine(layer, copy, margin, ribbonWidth - margin, 30, 50);
  TextStyle title = textStyle("Liberation Sans", "Bold", 100, 0, white);
  fitWidth(layer, copy.title, title, ribbonWidth - 2 * margin);
  drawText(layer, copy.title, title, centre, 162, AlignCentre);
  TextStyle byline = textStyle("DejaVu Sans", "", 36, 0, {0.9, 0.9, 0.9, 1.0});
  fitWidth(layer, copy.byline, byline, ribbonWidth - 2 * margin);
  drawText(layer, copy.byline, byline, centre, 222, AlignCentre);
}

void drawBlockCopy(Canvas& layer, const RibbonCopy& copy) {
  const double width = ribbonWidth * 0.6, left = (ribbonWidth - width) / 2, centre = ribbonWidth / 2.0;
  drawKickerLine(layer, copy, left, left + width, 24, 34);
  TextStyle title = textStyle("Liberation Sans", "Bold", 80, 0, white);
  fitWidth(layer, copy.titleSecondLine, title, width);
  fitWidth(layer, copy.title, title, width);
  drawText(layer, copy.title, title, centre, 124, AlignCentre);
  drawText(layer, copy.titleSecondLine, title, centre, 196, AlignCentre);
  TextStyle byline = textStyle("DejaVu Sans", "", 26, 0, {0.9, 0.9, 0.9, 1.0});
  fitWidth(layer, copy.byline, byline, width);
  drawText(layer, copy.byline, byline, centre, 238, AlignCentre);
}

bool drawRibbon(const RibbonCopy& copy, std::vector<unsigned char>* png) {
  Canvas ribbon(ribbonWidth, ribbonHeight);
  Canvas layer(ribbonWidth, ribbonHeight);
  if (copy.titleSecondLine)
    drawBlockCopy(layer, copy);
  else
    drawWideCopy(layer, copy);
  composeWithGlow(ribbon, layer, 6, {0.0, 0.0, 0.0, 1.1});
  return ribbon.ok() && layer.ok() && encodePng(ribbon, png);
}

int makeRibbonTexts(AssetContext& context) {
  int number = 1;
  for (const RibbonCopy& copy : ribbons) {
    std::string path = "textures/text_0" + std::to_string(number++) + ".png";
    std::vector<unsigned char> png;
    if (!drawRibbon(copy, &png)) {
      std::fprintf(stderr, "scene ribbons: cannot draw %s\n", path.c_str());
      return 1;
    }
    context.add(path, std::move(png), false);
  }
  return 0;
}
}  // namespace

static AssetRegistrar registrar("scene ribbons", makeRibbonTexts);
