// Frames of the show through the offline renderer at 1024 x 768 (a 1024 x 576
// viewport at y = 96), with solid-colour stand-ins for the scenes and the
// real data.zip for everything else. Colours stay below the bloom's threshold
// unless a test is about the bloom, and the spectrum is flat unless a test is
// about the flash, so every expected value is plain arithmetic.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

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
