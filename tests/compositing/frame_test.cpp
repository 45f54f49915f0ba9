// Frames of the show through the offline renderer at 1024 x 768 (a 1024 x 576
// viewport at y = 96), with solid-colour stand-ins for the scenes and the
// real data.zip for everything else. Colours stay below the bloom's threshold
// unless a test is about the bloom, and the spectrum is flat unless a test is
// about the flash, so every expected value is plain arithmetic.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "resources/loader.h"
#include "tests/compositing/solid_scene.h"
#include "tools/render/offline_renderer.h"

namespace {
// Row colours: intro grey, tunnel red, greetings blue, end logo green, black screen.
Effect* standIn(int row) {
  switch (row) {
    case 0: return new SolidScene(0.4f, 0.4f, 0.4f);
    case 1: return new SolidScene(0.4f, 0.0f, 0.0f);
    case 2: return new SolidScene(0.0f, 0.0f, 0.4f);
    case 3: return new SolidScene(0.0f, 0.4f, 0.0f);
    default: return new BlackScreen;
  }
}

// The show loads once per process (the Demo is the global one).
OfflineRenderer renderer;
bool loaded = false;

struct Frames : ::testing::Test {
  std::vector<unsigned char> rgba;

  static void SetUpTestSuite() {
    loaded = loader.open(VV_BIN_DIR "/data.zip") == 0 && renderer.open(1024, 768) == 0 &&
             renderer.load(standIn, false) == 0;  // a flat spectrum: no flash
  }
  static void TearDownTestSuite() { renderer.close(); }
  void SetUp() override { ASSERT_TRUE(loaded); }
  // Pixel (x, y) in window coordinates, y up.
  const unsigned char* at(int x, int y) const { return &rgba[((size_t)y * 1024 + x) * 4]; }
  void render(float t) { renderer.render(t, &rgba); }
  ::testing::AssertionResult pixelNear(int x, int y, int r, int g, int b, int tolerance) const {
    const unsigned char* p = at(x, y);
    if (std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is " << (int)p[0] << "," << (int)p[1]
                                         << "," << (int)p[2] << ", expected " << r << "," << g << "," << b;
  }
};

#define EXPECT_PIXEL(x, y, r, g, b, tolerance) EXPECT_TRUE(pixelNear(x, y, r, g, b, tolerance))
}  // namespace

TEST_F(Frames, LetterboxBarsStayBlackAroundTheViewport) {
  render(40.0f);  // the grey intro, no veil, no overlay
  for (int x : {0, 511, 1023}) {
    EXPECT_PIXEL(x, 95, 0, 0, 0, 0);
    EXPECT_PIXEL(x, 96, 102, 102, 102, 2);
    EXPECT_PIXEL(x, 671, 102, 102, 102, 2);
    EXPECT_PIXEL(x, 672, 0, 0, 0, 0);
    EXPECT_PIXEL(x, 0, 0, 0, 0, 0);
    EXPECT_PIXEL(x, 767, 0, 0, 0, 0);
  }
  EXPECT_EQ(demo.bloomTargetA.width, 256);
  EXPECT_EQ(demo.bloomTargetA.height, 144);
}

TEST_F(Frames, VeilsOpenCloseAndFlash) {
  struct Case {
    float t;
    int r, g, b, tolerance;
  } cases[] = {
      {1.5f, 51, 51, 51, 2},     // the intro's black veil half open over grey 102
      {231.5f, 0, 51, 0, 2},     // the end logo half black
      {77.75f, 138, 60, 60, 3},  // the tunnel under a white veil at 0.23
  };
  for (const Case& c : cases) {
    render(c.t);
    EXPECT_PIXEL(512, 384, c.r, c.g, c.b, c.tolerance) << " at " << c.t;
  }
  // 0.18 s into the 0.3 s flash out: the white veil is at 0.6 over grey, 0.76,
  // and the bloom of so even a frame adds its full glow, 0.84 (0.76 -
  // threshold), with the threshold at most 0.52.
  render(77.4f);
  EXPECT_GE(at(512, 384)[0], (0.76 + 0.84 * (0.76 - 0.52)) * 255 - 2);
  for (float t : {244.0f, 245.0f, 245.99f}) {
    render(t);
    for (int y : {96, 384, 671}) {
      EXPECT_PIXEL(512, y, 0, 0, 0, 0) << " at " << t;
    }
  }
}

TEST_F(Frames, TheBeatFlashFollowsTheSecondBand) {
  std::vector<float> spectrum(512, 0.0f);
  rgba.resize((size_t)1024 * 768 * 4);
  demo.time = 245.0f;
  demo.spectrum = spectrum.data();
  struct Case {
    float band2;
    int level;
  } cases[] = {{0.0f, 0}, {5.0f, 128}, {10.0f, 255}, {25.0f, 255}};
  for (const Case& c : cases) {
    spectrum[0] = 100.0f;  // band 1 must not matter
    spectrum[1] = c.band2;
    demo.composeFrame();
    demo.drawBeatFlash();
    glReadPixels(0, 0, 1024, 768, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    EXPECT_PIXEL(512, 384, c.level, c.level, c.level, 2) << " band 2 = " << c.band2;
    EXPECT_PIXEL(512, 50, 0, 0, 0, 0) << " the flash stays inside the viewport";
  }
}

TEST_F(Frames, CrossfadeIsHalfAndHalfInTheMiddleAndAllOutgoingOnItsFirstFrame) {
  render(108.7f);  // factor 0.5 between tunnel red and greetings blue
  EXPECT_PIXEL(512, 384, 51, 0, 51, 2);
  EXPECT_NEAR(demo.mixFactor, 0.5f, 1e-4);
  render(106.7f);  // time == mixStart: composed at factor 0, the tunnel alone
  EXPECT_EQ(demo.mixFactor, 0.0f);
  EXPECT_TRUE(demo.mixing);
  EXPECT_PIXEL(512, 384, 102, 0, 0, 2);
  render(106.8f);
  EXPECT_PIXEL(512, 384, 99, 0, 3, 2);
}

TEST_F(Frames, WipeSweepsFromOutgoingToIncoming) {
  render(154.0f);  // time == wipeStart: composed at wipe value -0.5, the greetings alone
  EXPECT_EQ(demo.wipeFactor, 0.0f);
  EXPECT_TRUE(demo.wiping);
  EXPECT_PIXEL(100, 300, 0, 0, 102, 2);
  EXPECT_PIXEL(1000, 600, 0, 0, 102, 2);
  render(154.02f);  // wipe value -0.48: still all outgoing
  EXPECT_PIXEL(100, 300, 0, 0, 102, 2);
  EXPECT_PIXEL(1000, 600, 0, 0, 102, 2);
  render(155.98f);  // 1.48: all incoming
  EXPECT_PIXEL(100, 300, 0, 102, 0, 2);
  EXPECT_PIXEL(1000, 600, 0, 102, 0, 2);
  render(155.0f);  // halfway: the mask is dark on the left, so the left is already the end logo
  EXPECT_GT(at(40, 200)[1], 90);
  EXPECT_LT(at(40, 200)[2], 12);
  EXPECT_GT(at(1000, 650)[2], 90);
  EXPECT_LT(at(1000, 650)[1], 12);
}

// Wherever the wipe's cells give a scene no weight, the frame shows the other
// one alone, whether the wipe is laid over its larger scene or, with
// "shaders/post-wipe-over.cgfx" broken (it loads without a technique, and the
// show goes on), mixed from the two scene images. The section captions are
// taken away, so every such cell is one scene's plain colour.
TEST_F(Frames, WipeShowsEachSceneWhereItsCellsSayWithOrWithoutTheOverEffect) {
  ASSERT_TRUE(demo.wipeMask.ready());
  const std::vector<OverlayItem> captions = demo.overlays.items;
  demo.overlays.items.clear();
  FxTechnique* overTechnique = demo.wipeOverEffect.technique;
  ASSERT_NE(overTechnique, nullptr);
  const WipeCells& cells = demo.wipeMask.cells;
  for (FxTechnique* technique : {overTechnique, (FxTechnique*)nullptr}) {
    const char* path = technique ? "laid over" : "the over effect broken";
    demo.wipeOverEffect.technique = technique;
    for (float t : {154.8f, 155.0f, 155.2f}) {
      render(t);
      const float wipe = t - 154.5f;  // wipe value, from -0.5 at 154 s to 1.5 at 156 s
      int greetingsCells = 0, endLogoCells = 0, wrong = 0;
      for (int row = 0; row < WipeCells::rows; ++row) {
        for (int column = 0; column < WipeCells::columns; ++column) {
          const size_t cell = (size_t)row * WipeCells::columns + column;
          // 8 x 8 pixels a cell in the 1024 x 576 viewport at y = 96.
          const int x = column * 8 + 4, y = 96 + row * 8 + 4;
          if (cells.hidden(cell, wipe, false)) {
            ++greetingsCells;
            if (!pixelNear(x, y, 0, 0, 102, 2)) ++wrong;
          } else if (cells.hidden(cell, wipe, true)) {
            ++endLogoCells;
            if (!pixelNear(x, y, 0, 102, 0, 2)) ++wrong;
          }
        }
      }
      EXPECT_GT(greetingsCells, 100) << path << " at " << t;
      EXPECT_GT(endLogoCells, 100) << path << " at " << t;
      EXPECT_EQ(wrong, 0) << path << " at " << t << ": cells showing the wrong scene, of " << greetingsCells
                          << " greetings and " << endLogoCells << " end logo cells";
    }
  }
  demo.wipeOverEffect.technique = overTechnique;
  demo.overlays.items = captions;
}

TEST_F(Frames, CreditsShowTogetherEachWithItsOwnFactor) {
  // The four credit rows sit one above the other; at 49.5 s Tinwe's is half
  // faded in and the other three are full. Without the glow (the bloom's own
  // test is below) each row's peak is plain arithmetic.
  demo.drawIntoTargets = false;
  demo.bloomFinalPass = false;
  render(49.5f);
  demo.bloomFinalPass = true;
  demo.drawIntoTargets = true;
  auto rowPeak = [&](int row) {
    int peak = 0;
    // Picture rows (1280 x 720 picture, scaled 0.8, top-down) to window rows (bottom-up).
    int top = 174 + row * 112, bottom = 250 + row * 112;
    for (int py = top; py < bottom; ++py)
      for (int x = 100; x < 500; ++x) peak = std::max(peak, (int)at(x, 767 - (96 + py * 4 / 5))[0]);
    return peak;
  };
  int orvinde = rowPeak(0), tinwe = rowPeak(3);
  EXPECT_GE(orvinde, 240);
  for (int row = 1; row < 3; ++row) EXPECT_GE(rowPeak(row), 240) << row;
  // Half of white over grey 102.
  EXPECT_NEAR(tinwe, 178, 3);
}

TEST_F(Frames, OverlaysWithOtherCodesAndAfterTheLastSceneAreNotDrawn) {
  ASSERT_FALSE(demo.overlays.items.empty());
  OverlayItem shown = demo.overlays.items[0];  // the "VOP & QUIB" title
  shown.start = 240.0f;
  shown.end = 246.0f;
  shown.inDuration = 0.01f;
  shown.outDuration = 0.01f;
  OverlayItem other = shown;
  other.start = 60.0f;
  other.end = 70.0f;
  other.inKind = 3;
  other.outKind = 4;
  demo.overlays.items.push_back(shown);
  demo.overlays.items.push_back(other);
  auto brightest = [&]() {
    int peak = 0;
    for (int y = 96; y < 672; y += 2)
      for (int x = 0; x < 1024; x += 2) peak = std::max(peak, (int)at(x, y)[0]);
    return peak;
  };
  render(243.0f);  // the black screen is active: the title shows
  EXPECT_GE(brightest(), 200);
  render(245.0f);  // no scene active: no overlay either
  EXPECT_EQ(brightest(), 0);
  render(65.0f);   // codes 3 and 4: never drawn, the grey intro only
  EXPECT_LE(brightest(), 104);
  demo.overlays.items.resize(demo.overlays.items.size() - 2);
}

// A white band 128 pixels wide down the middle of a black viewport, in place
// of the grey intro at 65 s (no veil, no overlay). The bright pass keeps
// (luminance - threshold) x 1.2 of white, the final pass adds the blurred
// glow x 0.7, so a bright area wider than the blur glows by 0.84 (1 -
// threshold); beside the band's edge a little less than half the blur lies
// on the band (the blur is sampled in steps of four pixels), and past its
// reach (seven of the bloom's quarter-size pixels, then the final pass's
// filtering: about 30 window pixels) the black stays black.
TEST_F(Frames, BloomSpreadsABrightBandIntoTheDarkBesideIt) {
  struct Band : SolidScene {
    Band() : SolidScene(0.0f, 0.0f, 0.0f) {}
    void draw(float t) override {
      SolidScene::draw(t);
      fill(1.0f, 1.0f, 1.0f, -0.125f, -1.0f, 0.125f, 1.0f);  // x 448 to 575
    }
  } band;
  Effect* intro = demo.entries[0].scene;
  demo.entries[0].scene = &band;
  // The threshold wobbles between 0.48 and 0.52.
  const double fullGlowLow = 255 * 0.84 * (1 - 0.52), fullGlowHigh = 255 * 0.84 * (1 - 0.48);
  const int y = 384;
  auto expectGlow = [&](const char* path) {
    for (int x : {576, 577, 578, 579}) {  // the four dark pixels nearest the right edge
      const unsigned char* p = at(x, y);
      EXPECT_GE(p[0], 0.3 * fullGlowLow) << path << " x " << x;
      EXPECT_LE(p[0], 0.5 * fullGlowHigh) << path << " x " << x;
      // The glow leans towards warm white: green 0.96 and blue 0.88 of red.
      EXPECT_NEAR(p[1], 0.96 * p[0], 2) << path << " x " << x;
      EXPECT_NEAR(p[2], 0.88 * p[0], 2) << path << " x " << x;
    }
    EXPECT_PIXEL(447, y, at(576, y)[0], at(576, y)[1], at(576, y)[2], 1) << path << " left as right";
    EXPECT_LT(at(592, y)[0], at(576, y)[0] / 2) << path << " fading 16 pixels out";
    for (int x = 616; x < 1024; ++x) EXPECT_PIXEL(x, y, 0, 0, 0, 0) << path;
    EXPECT_PIXEL(512, y, 255, 255, 255, 0) << path;
  };
  render(65.0f);
  expectGlow("into the targets");
  demo.drawIntoTargets = false;
  render(65.0f);
  expectGlow("through the window");
  demo.bloomFinalPass = false;  // the frame the bloom started from
  render(65.0f);
  for (int x : {447, 576, 580, 592}) EXPECT_PIXEL(x, y, 0, 0, 0, 0) << "without the final pass";
  EXPECT_PIXEL(512, y, 255, 255, 255, 0) << "without the final pass";
  demo.bloomFinalPass = true;
  demo.drawIntoTargets = true;
  demo.entries[0].scene = intro;
}

namespace {
// The bloom as its effects document it, worked on the CPU for a frame that
// changes along x only (every row the same, so the vertical blur changes
// nothing), in one grey channel: `frame` is the 1024 pixels of a viewport
// row, 0 to 1. Each step rounds to the targets' 8 bits.
//  - bright pass, 256 pixels: the mean of the 4 frame pixels each covers,
//    c, keeps 1.2 x max(c - threshold, 0) (luminance of a grey is the grey);
//  - blur: the 9-tap Gaussian (70, 56, 28, 8, 1 over 256, from the middle
//    out) folded into 5 bilinear reads at 0, +-1.3846154 and +-3.2307692
//    texels with weights 0.2270270, 0.3162162 and 0.0702703, the reads
//    spread 1.6 texels apart (so at 0, +-2.2153846, +-5.1692308), edges
//    clamped;
//  - final: the blurred row read bilinearly at each viewport pixel, times 0.7
//    and the tint (1, 0.96, 0.88), added to the frame.
// Returns each pixel's red, green and blue, 0 to 255.
std::vector<std::array<int, 3>> bloomedRow(const std::vector<double>& frame, double threshold) {
  auto round8 = [](double v) { return std::round(std::clamp(v, 0.0, 1.0) * 255.0) / 255.0; };
  auto bilinear = [](const std::vector<double>& row, double at) {  // `at` in texel centres
    const double first = std::floor(at), f = at - first;
    auto texel = [&](double i) { return row[(size_t)std::clamp(i, 0.0, (double)row.size() - 1)]; };
    return texel(first) * (1.0 - f) + texel(first + 1.0) * f;
  };
  std::vector<double> bright(256), blurred(256);
  for (int i = 0; i < 256; ++i) {
    const double c = (frame[4 * i] + frame[4 * i + 1] + frame[4 * i + 2] + frame[4 * i + 3]) / 4.0;
    bright[i] = round8(1.2 * std::max(c - threshold, 0.0));
  }
  const double spread = 1.6, weights[] = {0.2270270, 0.3162162, 0.0702703}, offsets[] = {0.0, 1.3846154, 3.2307692};
  for (int j = 0; j < 256; ++j) {
    double sum = weights[0] * bright[j];
    for (int k = 1; k < 3; ++k)
      sum += weights[k] * (bilinear(bright, j + offsets[k] * spread) + bilinear(bright, j - offsets[k] * spread));
    blurred[j] = round8(sum);
  }
  std::vector<std::array<int, 3>> out(frame.size());
  const double tint[] = {1.0, 0.96, 0.88};
  for (size_t x = 0; x < frame.size(); ++x) {
    const double glow = bilinear(blurred, (x + 0.5) / 4.0 - 0.5);
    for (int c = 0; c < 3; ++c) out[x][c] = (int)std::lround(std::min(frame[x] + glow * 0.7 * tint[c], 1.0) * 255.0);
  }
  return out;
}
}  // namespace

// A band 128 pixels wide (x 448 to 575) down the middle of a black viewport,
// in place of the grey intro at 65 s, against the chain worked on the CPU: a
// white band for the spread of the glow into the dark beside it (a kernel a
// little wider or narrower moves the pixels 8 to 30 out), a grey band of 0.76
// for the strength of the glow, which a white band would clip (its middle
// gets the full 0.84 x (0.76 - threshold)).
TEST_F(Frames, BloomAddsTheGlowTheDocumentedChainWorksOut) {
  struct Band : SolidScene {
    float level;
    explicit Band(float grey) : SolidScene(0.0f, 0.0f, 0.0f), level(grey) {}
    void draw(float t) override {
      SolidScene::draw(t);
      fill(level, level, level, -0.125f, -1.0f, 0.125f, 1.0f);
    }
  };
  Effect* intro = demo.entries[0].scene;
  for (float level : {1.0f, 0.76f}) {
    Band band(level);
    demo.entries[0].scene = &band;
    render(65.0f);
    // The threshold as the bright pass gets it: 0.5 + 0.02 sin(24 t), in floats.
    const double threshold = 0.5f + 0.02f * (float)std::sin((float)(24.0 * demo.time));
    std::vector<double> frame(1024, 0.0);
    for (int x = 448; x < 576; ++x) frame[x] = std::round(level * 255.0) / 255.0;
    const std::vector<std::array<int, 3>> expected = bloomedRow(frame, threshold);
    // Inside the band, then out from its right edge, and the same out from its left edge.
    for (int x : {512, 540, 560, 570, 575, 576, 577, 578, 580, 582, 584, 586, 588, 590, 592, 596, 600, 604, 608, 612,
                  620, 640}) {
      for (int side : {x, 1023 - x}) {
        const std::array<int, 3>& e = expected[side];
        EXPECT_PIXEL(side, 384, e[0], e[1], e[2], 3) << " band " << level << ", threshold " << threshold;
      }
    }
  }
  demo.entries[0].scene = intro;
}
