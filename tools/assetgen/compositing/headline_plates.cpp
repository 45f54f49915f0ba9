// The nine headline plates the scenes place in their 3D space. The plate mesh
// is 4:1, so the pictures are 1024 x 256: an amber kicker tag, the headline in
// heavy type and a one-line deck, on a dark translucent band that keeps them
// readable over bright scenes.
#include <cstdio>

#include "tools/assetgen/asset_registry.h"
#include "tools/assetgen/compositing/picture_canvas.h"

namespace {
const int plateWidth = 1024;
const int plateHeight = 256;
const int textRight = plateWidth * 84 / 100;  // every line ends before this column

struct Headline {
  const char* kicker;
  const char* title;
  const char* deck;
};

const Headline headlines[9] = {
    {"EDITORIAL", "Thirty-five issues, zero sleep", "Why we still fold a whole magazine into one executable"},
    {"NEWS", "The party season starts early", "Four new events announced for the winter, one of them on a boat"},
    {"INTERVIEW", "Orvinde on code that ships", "Deadlines, demos and the art of the last-minute fix"},
    {"INTERVIEW", "The sound of a tracker at 3 AM", "Kestrum talks samples, synthesis and sleepless nights"},
    {"BEHIND THE SCENE", "Pixels by candlelight", "Drusko's sketchbook, from paper to polygons"},
    {"PARTY REPORT", "Three days, one hall, no daylight", "Our crew survived the biggest competition of the year"},
    {"REVIEWS", "Twelve demos, one verdict", "The productions everyone talked about, rated and ranked"},
    {"BEHIND THE SCENE", "How a magazine gets made", "From the first article to the final build, by Tinwe"},
    {"LAST PAGE", "See you in issue thirty-six", "Send us your articles, your art and your angry letters"},
};

int platePicture(AssetContext& context, int index) {
  const Headline& headline = headlines[index];
  Canvas plate(plateWidth, plateHeight);
  // The band: dark, fading out towards the right edge, with an amber rule on top.
  cairo_pattern_t* band = cairo_pattern_create_linear(0, 0, plateWidth, 0);
  cairo_pattern_add_color_stop_rgba(band, 0.0, 0.0, 0.0, 0.0, 0.62);
  cairo_pattern_add_color_stop_rgba(band, 0.75, 0.0, 0.0, 0.0, 0.45);
  cairo_pattern_add_color_stop_rgba(band, 1.0, 0.0, 0.0, 0.0, 0.0);
  cairo_set_source(plate.cr, band);
  cairo_rectangle(plate.cr, 0, 28, plateWidth, 200);
  cairo_fill(plate.cr);
  cairo_pattern_destroy(band);
  cairo_set_source_rgba(plate.cr, amber.r, amber.g, amber.b, 1.0);
  cairo_rectangle(plate.cr, 0, 28, 620, 4);
  cairo_fill(plate.cr);

  Canvas layer(plateWidth, plateHeight);
  // The kicker: black capitals on an amber tag.
  TextStyle kicker = textStyle("DejaVu Sans", "Bold", 22, 4, {0.0, 0.0, 0.0, 1.0});
  double tagWidth = measureText(layer, headline.kicker, kicker) + 28;
  cairo_set_source_rgba(layer.cr, amber.r, amber.g, amber.b, 1.0);
  cairo_rectangle(layer.cr, 40, 52, tagWidth, 36);
  cairo_fill(layer.cr);
  drawText(layer, headline.kicker, kicker, 54, 78, AlignLeft);
  // Long lines are set a little smaller rather than run into the right part
  // of the plate: the end logo hangs its plates at the right, where a wide
  // window's edge can cut off up to a tenth of the plate.
  TextStyle title = textStyle("Liberation Sans", "Bold", 64, 0, white);
  while (title.pixelSize > 40 && 38 + measureText(layer, headline.title, title) > textRight) title.pixelSize -= 2;
  drawText(layer, headline.title, title, 38, 160, AlignLeft);
  TextStyle deck = textStyle("DejaVu Sans", "", 27, 0, {0.88, 0.88, 0.88, 1.0});
  while (deck.pixelSize > 20 && 40 + measureText(layer, headline.deck, deck) > textRight) deck.pixelSize -= 1;
  drawText(layer, headline.deck, deck, 40, 204, AlignLeft);
  composeWithGlow(plate, layer, 5, {0.0, 0.0, 0.0, 1.2});

  char path[64];
  std::snprintf(path, sizeof path, "textures/head_text_%02d.png", index + 1);
  std::vector<unsigned char> png;
  if (!plate.ok() || !layer.ok() || !encodePng(plate, &png)) {
    std::fprintf(stderr, "compositing headlines: cannot draw %s\n", path);
    return 1;
  }
  context.add(path, std::move(png), false);
  return 0;
}

int makeHeadlinePlates(AssetContext& context) {
  for (int i = 0; i < 9; ++i)
    if (platePicture(context, i)) return 1;
  return 0;
}
}  // namespace

static AssetRegistrar registrar("compositing headlines", makeHeadlinePlates);
