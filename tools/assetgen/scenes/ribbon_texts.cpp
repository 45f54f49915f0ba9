// "textures/text_01.png" to "text_05.png": the text ribbons of the intro's
// spirals and the wall of the tunnel.
//
// Every copy of the text plate ("objects/quib01.mmf", 4:1) shows a whole
// picture, and the copies are small on screen and seen at an angle, stacked
// along a spiral or around a tube. So each picture is one magazine line set
// big enough to read on a single plate: an amber kicker with the page number,
// the title in heavy type across the whole width, and a byline, white on
// transparent with a soft dark shadow that keeps the letters apart from
// whatever is behind them.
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
  const char* byline;
};

const RibbonCopy ribbons[5] = {
    {"COVER STORY", "p. 04", "Verivurid, from scratch", "words by Orvinde Kaal \u00b7 pictures by Drusko"},
    {"INTERVIEW", "p. 12", "A tunnel made of text", "Tinwe Maro on tori, ribbons and patience"},
    {"PARTY REPORT", "p. 27", "Three nights at Kalvermoot", "by Kestrum, with notes from the compo hall"},
    {"REVIEWS", "p. 38", "Sixty-four kilobytes of sky", "reviewed by Ilse Varnhout and Pem Outrelo"},
    {"LAST PAGE", "p. 52", "Letters, rumours and rants", "compiled by the Quib editors \u00b7 issue 35"},
};

bool drawRibbon(const RibbonCopy& copy, std::vector<unsigned char>* png) {
  Canvas ribbon(ribbonWidth, ribbonHeight);
  Canvas layer(ribbonWidth, ribbonHeight);
  const double margin = 28;
  TextStyle kicker = textStyle("DejaVu Sans", "Bold", 30, 5, amber);
  drawText(layer, copy.kicker, kicker, margin, 50, AlignLeft);
  drawText(layer, copy.page, kicker, ribbonWidth - margin, 50, AlignRight);
  cairo_set_source_rgba(layer.cr, amber.r, amber.g, amber.b, 0.9);
  cairo_rectangle(layer.cr, margin, 62, ribbonWidth - 2 * margin, 4);
  cairo_fill(layer.cr);
  // The title fills the width; a long one is set smaller rather than cut.
  TextStyle title = textStyle("Liberation Sans", "Bold", 100, 0, white);
  while (title.pixelSize > 50 && measureText(layer, copy.title, title) > ribbonWidth - 2 * margin) title.pixelSize -= 2;
  drawText(layer, copy.title, title, ribbonWidth / 2.0, 162, AlignCentre);
  drawText(layer, copy.byline, textStyle("DejaVu Sans", "", 36, 0, {0.9, 0.9, 0.9, 1.0}), ribbonWidth / 2.0, 222,
           AlignCentre);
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
