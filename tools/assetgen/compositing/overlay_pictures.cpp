// The full-screen overlay pictures of the show: the opening titles, the four
// credits, the section captions and the closing picture.
//
// All are 1280 x 720 (the 16:9 viewport; the overlay pass stretches them over
// it), transparent around soft-glowing type, except the closing picture, a
// JPEG shown over black. The four credits are on screen together from 49 s to
// 55 s, so each sits on its own row of one column.
#include <cstdio>

#include "tools/assetgen/asset_registry.h"
#include "tools/assetgen/compositing/picture_canvas.h"

namespace {
// Every layer and finished picture uses this size. composeWithGlow builds its blur and mask from
// the layer's size and paints them at the origin, so layer and picture match pixel for pixel.
const int pictureWidth = 1280;
const int pictureHeight = 720;

void fillRect(Canvas& canvas, double x, double y, double w, double h, Colour c) {
  cairo_set_source_rgba(canvas.cr, c.r, c.g, c.b, c.a);
  cairo_rectangle(canvas.cr, x, y, w, h);
  cairo_fill(canvas.cr);
}

// Draws the layer onto a fresh transparent canvas with its glow and adds the PNG.
int finishOverlay(AssetContext& context, const char* path, Canvas& layer, double glowRadius, Colour glow) {
  // The finished picture starts fully transparent, so the PNG keeps alpha everywhere except under
  // the type and its glow.
  Canvas picture(pictureWidth, pictureHeight);
  composeWithGlow(picture, layer, glowRadius, glow);
  std::vector<unsigned char> png;
  // The layer is checked as well because a failed cairo call during drawing latches on the layer's
  // own context. On any failure nothing is added, and the 1 makes makeOverlayPictures stop.
  if (!layer.ok() || !picture.ok() || !encodePng(picture, &png)) {
    std::fprintf(stderr, "compositing overlays: cannot draw %s\n", path);
    return 1;
  }
  context.add(path, std::move(png), false);
  return 0;
}

// An alpha of 0.9 makes the glow mask 0.9 times the blurred coverage, so the halo never reaches
// full strength, even where the type is solid.
const Colour softWhiteGlow = {1.0, 1.0, 1.0, 0.9};

int titleVopAndQuib(AssetContext& context) {
  Canvas layer(pictureWidth, pictureHeight);
  TextStyle big = textStyle("DejaVu Sans", "ExtraLight", 118, 14, white);
  TextStyle amp = textStyle("DejaVu Sans", "ExtraLight", 118, 14, amber);
  // measureText leaves off each piece's trailing letter spacing. The three pieces are measured
  // apart, and the two gaps of spacing between them are added back into total, so the whole line
  // is centred as one.
  double vop = measureText(layer, "VOP ", big), and_ = measureText(layer, "& ", amp), quib = measureText(layer, "QUIB", big);
  double spacing = big.letterSpacing;
  double total = vop + spacing + and_ + spacing + quib;
  double x = (pictureWidth - total) / 2, baseline = 392;
  // drawText returns the same width that measureText gave, so each advance plus spacing puts the
  // next piece exactly where the centring sum expected it.
  x += drawText(layer, "VOP ", big, x, baseline, AlignLeft) + spacing;
  x += drawText(layer, "& ", amp, x, baseline, AlignLeft) + spacing;
  drawText(layer, "QUIB", big, x, baseline, AlignLeft);
  // A 140-pixel amber rule centred under the line, running from x 570 to 710 and 40 pixels below
  // the baseline.
  fillRect(layer, pictureWidth / 2.0 - 70, 432, 140, 3, amber);
  return finishOverlay(context, "textures/overlay-vop_and_quib.png", layer, 9, softWhiteGlow);
}

int titlePresent(AssetContext& context) {
  Canvas layer(pictureWidth, pictureHeight);
  drawText(layer, "present", textStyle("Liberation Serif", "Italic", 84, 3, white), pictureWidth / 2.0, 392, AlignCentre);
  return finishOverlay(context, "textures/overlay-present.png", layer, 8, softWhiteGlow);
}

int titleIssue(AssetContext& context) {
  Canvas layer(pictureWidth, pictureHeight);
  TextStyle quib = textStyle("DejaVu Sans", "Condensed Bold", 168, 6, white);
  TextStyle issue = textStyle("DejaVu Sans", "Condensed Bold", 168, 6, amber);
  double w1 = measureText(layer, "QUIB", quib), w2 = measureText(layer, "#35", issue);
  // The two words are measured apart because they take different colours. Their combined width
  // plus the 34 gap is centred: widths of 400 and 300, for example, give x = (1280 - 734) / 2 =
  // 273.
  double gap = 34, x = (pictureWidth - (w1 + gap + w2)) / 2, baseline = 372;
  drawText(layer, "QUIB", quib, x, baseline, AlignLeft);
  drawText(layer, "#35", issue, x + w1 + gap, baseline, AlignLeft);
  drawText(layer, "V E R I V U R I D", textStyle("DejaVu Sans", "ExtraLight", 54, 10, white), pictureWidth / 2.0, 466,
           AlignCentre);
  // The rule runs from x 390 to 890, between the subtitle's baseline at 466 and the tagline's at
  // 540. Its alpha of 0.8 keeps it below full amber.
  fillRect(layer, pictureWidth / 2.0 - 250, 500, 500, 2, {1.0, 0.78, 0.15, 0.8});
  drawText(layer, "THE DISKMAG  \u00b7  ISSUE THIRTY-FIVE", textStyle("DejaVu Sans", "Bold", 17, 6, amber),
           pictureWidth / 2.0, 540, AlignCentre);
  return finishOverlay(context, "textures/overlay-quib35_verivurid.png", layer, 12, softWhiteGlow);
}

struct Credit {
  const char* path;
  const char* role;
  const char* name;
  int row;
};

// Only row differs in placement between credits. All four share one left edge, so when they are on
// screen together they form one column.
const Credit credits[] = {
    {"textures/overlay-credits_orvinde.png", "CODE", "Orvinde", 0},
    {"textures/overlay-credits_kestrum.png", "MUSIC", "Kestrum", 1},
    {"textures/overlay-credits_drusko.png", "GRAPHICS", "Drusko", 2},
    {"textures/overlay-credits_tinwe.png", "WORDS & DESIGN", "Tinwe", 3},
};

int creditPicture(AssetContext& context, const Credit& credit) {
  Canvas layer(pictureWidth, pictureHeight);
  const double left = 120, top = 190, rowHeight = 112;
  // Rows 0 to 3 give role baselines of 190, 302, 414 and 526. The name sits 56 lower, so the last
  // name's baseline is at 582.
  double baseline = top + credit.row * rowHeight;
  // The bar runs from 16 above the role's baseline to 60 below it, beside both the role and the
  // name.
  fillRect(layer, left, baseline - 16, 4, 76, amber);
  drawText(layer, credit.role, textStyle("DejaVu Sans", "Bold", 17, 5, amber), left + 22, baseline, AlignLeft);
  drawText(layer, credit.name, textStyle("DejaVu Sans", "ExtraLight", 58, 3, white), left + 20, baseline + 56,
           AlignLeft);
  return finishOverlay(context, credit.path, layer, 7, softWhiteGlow);
}

struct Section {
  const char* path;
  const char* number;
  const char* title;
  const char* deck;
};

const Section sections[] = {
    {"textures/overlay-section-verivurid.png", "SECTION 01", "VERIVURID", "editorial, news and letters"},
    {"textures/overlay-section-interviews.png", "SECTION 02", "INTERVIEWS", "the people behind the productions"},
    {"textures/overlay-section-behind_the_scene_1.png", "SECTION 03", "BEHIND THE SCENE", "part one: how it is made"},
    {"textures/overlay-section-behind_the_scene_2.png", "SECTION 04", "BEHIND THE SCENE", "part two: tools of the trade"},
    {"textures/overlay-section-party_coverages.png", "SECTION 05", "PARTY COVERAGES", "reports from the big halls"},
    {"textures/overlay-section-reviews.png", "SECTION 06", "REVIEWS", "the season's releases, rated"},
};

// A caption in the lower left corner, out of the way of the scene.
int sectionPicture(AssetContext& context, const Section& section) {
  Canvas layer(pictureWidth, pictureHeight);
  const double left = 84, baseline = 618;
  // The bar spans y 540 to 644, beside all three lines: the number's baseline at 560, the title's
  // at 618 and the deck's at 652.
  fillRect(layer, left, baseline - 78, 5, 104, amber);
  drawText(layer, section.number, textStyle("DejaVu Sans", "Bold", 16, 5, amber), left + 22, baseline - 58, AlignLeft);
  drawText(layer, section.title, textStyle("DejaVu Sans", "Condensed Bold", 52, 3, white), left + 20, baseline,
           AlignLeft);
  drawText(layer, section.deck, textStyle("DejaVu Sans", "", 20, 1, {0.86, 0.86, 0.86, 1.0}), left + 22, baseline + 34,
           AlignLeft);
  // A black glow with alpha 1.4. composeWithGlow scales the blurred coverage by 1.4 and clamps it
  // at 255, so the dark halo saturates next to the letters instead of fading like the white glows.
  return finishOverlay(context, section.path, layer, 6, {0.0, 0.0, 0.0, 1.4});
}

// The closing picture, shown over black from 232 s: opaque, so a JPEG.
int closingPicture(AssetContext& context) {
  Canvas picture(pictureWidth, pictureHeight);
  // Painting black first makes every pixel opaque. encodeJpeg needs this, because it drops alpha
  // and reads the premultiplied channels as plain RGB.
  cairo_set_source_rgb(picture.cr, 0, 0, 0);
  cairo_paint(picture.cr);
  // A faint warm light behind the title.
  cairo_pattern_t* light = cairo_pattern_create_radial(640, 330, 10, 640, 330, 620);
  cairo_pattern_add_color_stop_rgba(light, 0.0, 0.30, 0.20, 0.05, 1.0);
  cairo_pattern_add_color_stop_rgba(light, 0.55, 0.07, 0.045, 0.01, 1.0);
  cairo_pattern_add_color_stop_rgba(light, 1.0, 0.0, 0.0, 0.0, 1.0);
  cairo_set_source(picture.cr, light);
  cairo_paint(picture.cr);
  cairo_pattern_destroy(light);

  // The type goes on its own transparent layer so composeWithGlow can blur its coverage into the
  // warm glow before laying it over the lit background.
  Canvas layer(pictureWidth, pictureHeight);
  TextStyle quib = textStyle("DejaVu Sans", "Condensed Bold", 136, 5, white);
  TextStyle issue = textStyle("DejaVu Sans", "Condensed Bold", 136, 5, amber);
  double w1 = measureText(layer, "QUIB", quib), w2 = measureText(layer, "#35", issue);
  double gap = 28, x = (pictureWidth - (w1 + gap + w2)) / 2;
  drawText(layer, "QUIB", quib, x, 318, AlignLeft);
  drawText(layer, "#35", issue, x + w1 + gap, 318, AlignLeft);
  drawText(layer, "V E R I V U R I D", textStyle("DejaVu Sans", "ExtraLight", 46, 9, white), 640, 398, AlignCentre);
  fillRect(layer, 440, 430, 400, 2, amber);
  TextStyle small = textStyle("DejaVu Sans", "", 19, 2, {0.85, 0.85, 0.85, 1.0});
  drawText(layer, "code Orvinde  \u00b7  music Kestrum  \u00b7  graphics Drusko  \u00b7  words Tinwe", small, 640, 478,
           AlignCentre);
  drawText(layer, "thank you for watching", textStyle("Liberation Serif", "Italic", 30, 1, white), 640, 560, AlignCentre);
  drawText(layer, "VOP & QUIB  \u00b7  MMVIII", textStyle("DejaVu Sans", "Bold", 15, 6, amber), 640, 640, AlignCentre);
  composeWithGlow(picture, layer, 10, {1.0, 0.85, 0.5, 0.7});

  std::vector<unsigned char> jpeg;
  // Quality 92 is on libjpeg's 0 to 100 scale. On failure nothing is added and 1 is returned.
  if (!picture.ok() || !encodeJpeg(picture, 92, &jpeg)) {
    std::fprintf(stderr, "compositing overlays: cannot draw textures/quib35verivurid.jpg\n");
    return 1;
  }
  context.add("textures/quib35verivurid.jpg", std::move(jpeg), false);
  return 0;
}

int makeOverlayPictures(AssetContext& context) {
  // The || chain stops at the first picture that fails, so later pictures are not drawn. The
  // result is 1 on any failure and 0 only when every picture was added.
  if (titleVopAndQuib(context) || titlePresent(context) || titleIssue(context)) return 1;
  for (const Credit& credit : credits)
    if (creditPicture(context, credit)) return 1;
  for (const Section& section : sections)
    if (sectionPicture(context, section)) return 1;
  // Fourteen pictures in all: three titles, four credits, six captions and the closing JPEG.
  return closingPicture(context);
}
}  // namespace

// main runs the generators under the names they register with, orders them by name, and matches
// --only against that name.
static AssetRegistrar registrar("compositing overlays", makeOverlayPictures);
