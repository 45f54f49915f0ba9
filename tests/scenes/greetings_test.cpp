// The greetings scene's pure parts: the layout of the 19 greetings in the
// show's seed order, their fade-in, the pulse rings, and the camera cut rules
// of the greetings and the end logo.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "effects/beat_cuts.h"
#include "effects/greetings.h"
#include "effects/random.h"

namespace {

// Widths that differ per character, so a sum over the wrong characters shows.
GLFont fontWithWidths() {
  GLFont font;
  for (int i = 0; i < GLFont::glyphCount; ++i) font.glyphMetrics[i].cellIncX = 0.25f + 0.01f * i;
  return font;
}

// The generator as the greetings find it: seeded by the Demo, then the
// intro's glyph cloud drew its 2560 numbers (the tunnel draws none).
void seedAsTheShowDoes() {
  seedRandom(12345);
  for (int i = 0; i < 2560; ++i) randomUnit();
}

std::vector<Greeting> layOutAll(const GLFont& font) {
  std::vector<Greeting> all;
  for (const char* text : greetingTexts) all.push_back(layOutGreeting(text, font));
  return all;
}

// A greeting's box: the range of each offset and spin before any push, and
// the push's threshold and largest factor on that axis.
struct AxisBox {
  float spread, pushFactor;
};
const AxisBox kOffsetBox[3] = {{20.0f, 8.0f}, {8.0f, 2.0f}, {10.0f, 8.0f}};
const float kSpinSpread[3] = {300.0f, 45.0f, 640.0f};
const float kPushBelow = 2.0f;

}  // namespace

TEST(GreetingTexts, NineteenInventedNamesOfPrintableAscii) {
  std::set<std::string> distinct;
  for (const char* text : greetingTexts) {
    size_t length = std::strlen(text);
    EXPECT_GE(length, 3u) << text;
    EXPECT_LE(length, 14u) << text;
    for (size_t i = 0; i < length; ++i) EXPECT_TRUE(text[i] >= 32 && text[i] <= 126) << text;
    distinct.insert(text);
  }
  EXPECT_EQ(distinct.size(), (size_t)greetingCount);
}

TEST(GreetingLayout, EveryNameInsideItsBoxSixDrawsAndOneMorePerPushedAxis) {
  GLFont font = fontWithWidths();
  seedAsTheShowDoes();
  std::vector<Greeting> all;
  for (const char* text : greetingTexts) {
    int before = randomReadIndex();
    all.push_back(layOutGreeting(text, font));
    int draws = (randomReadIndex() - before + 624) % 624;
    const Greeting& g = all.back();
    // Unpushed, an offset lies within half its spread; pushed, it started
    // below 2 and grew by at most 2 + factor. An offset outside the unpushed
    // range must have taken a draw of its own.
    int mustHavePushed = 0;
    for (int axis = 0; axis < 3; ++axis) {
      float half = 0.5f * kOffsetBox[axis].spread;
      float reach = std::max(half, kPushBelow * (2.0f + kOffsetBox[axis].pushFactor));
      EXPECT_LE(std::fabs(g.offset[axis]), reach) << g.text << " axis " << axis;
      if (std::fabs(g.offset[axis]) > half) ++mustHavePushed;
      EXPECT_LE(std::fabs(g.spin[axis]), 0.5f * kSpinSpread[axis]) << g.text << " axis " << axis;
    }
    EXPECT_GE(draws, 6 + mustHavePushed) << g.text;
    EXPECT_LE(draws, 9) << g.text;
  }
  // Laid out again from the same seed, every name lands in the same place.
  seedAsTheShowDoes();
  std::vector<Greeting> again = layOutAll(font);
  for (size_t i = 0; i < all.size(); ++i)
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_EQ(all[i].offset[axis], again[i].offset[axis]);
      EXPECT_EQ(all[i].spin[axis], again[i].spin[axis]);
    }
}

// Straight after seeding, the generator's first outputs are the published
// ones, so the greetings laid out first are known by hand. After 12345 the
// six numbers are 0.42180318, 0.99360263, 0.02721401, 0.50714637,
// 0.31555358, 0.06832589; only x is below 2, and the draw that pushes it is
// not published: it grows by 2 to 10 times itself, with the same sign.
TEST(GreetingLayout, TheFirstNumbersOfTheSequencePushOnlyTheAxesBelowTwo) {
  GLFont font = fontWithWidths();
  seedRandom(12345);
  Greeting first = layOutGreeting("Quiet Bus", font);
  const float x = -1.5639364f;  // (r1 - 0.5) * 20: below 2, pushed by 2 + 8r
  EXPECT_LE(first.offset[0], 2.0f * x);
  EXPECT_GE(first.offset[0], 10.0f * x);
  EXPECT_NEAR(first.offset[1], 3.9488211f, 1e-5f);  // (r2 - 0.5) * 8: stays
  EXPECT_NEAR(first.offset[2], -4.7278600f, 1e-5f);  // (r3 - 0.5) * 10: stays
  EXPECT_NEAR(first.spin[0], 2.1439097f, 1e-4f);
  EXPECT_NEAR(first.spin[1], -8.3000889f, 1e-4f);
  EXPECT_NEAR(first.spin[2], -276.27142f, 1e-3f);
  EXPECT_EQ(randomReadIndex(), 7);  // six, and one for the push on x
}

// For the seed 1234 the generator's reference output publishes the first
// twenty words (3440181298, 1564997079, 1510669302, 2930277156, 1452439940,
// 3796268453, 423124208, 2143818589, 3827219408, 2987036003, 2674978610,
// 1536842514, 2027035537, 2534897563, 1686527725, 545368292, ...), enough to
// work the first two greetings out in full, pushes included; each pushes y
// (by 2 + 2r) and z (by 2 + 8r), so a wrong push factor moves a name.
//   first:  x = (0.80097963 - 0.5) * 20 = 6.0195923, stays;
//           y = (0.36437928 - 0.5) * 8 = -1.0849658, x (2 + 2 * 0.09851628) = -2.3837051;
//           z = (0.35173011 - 0.5) * 10 = -1.4826989, x (2 + 8 * 0.49914666) = -8.8860712;
//   second: x = (0.89109396 - 0.5) * 20 = 7.8218794, stays;
//           y = (0.69547352 - 0.5) * 8 = 1.5637881, x (2 + 2 * 0.39267534) = 4.3556981;
//           z = (0.62281699 - 0.5) * 10 = 1.2281699, x (2 + 8 * 0.12697845) = 3.7039487.
TEST(GreetingLayout, TheFirstTwoNamesForTheReferenceSeedLandWhereItsOutputsPutThem) {
  GLFont font = fontWithWidths();
  seedRandom(1234);
  struct Expected {
    float offset[3], spin[3];
    int readIndex;
  } expected[] = {
      {{6.0195923f, -2.3837051f, -8.8860712f}, {54.677494f, -7.2822361f, 245.68808f}, 8},
      {{7.8218794f, 4.3556981f, 3.7039487f}, {-42.652790f, -1.2619805f, 57.729172f}, 16},
  };
  for (const Expected& e : expected) {
    Greeting g = layOutGreeting("Quiet Bus", font);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(g.offset[axis], e.offset[axis], 1e-5f) << "greeting " << e.readIndex / 8 << " axis " << axis;
      EXPECT_NEAR(g.spin[axis], e.spin[axis], 1e-4f * std::fabs(e.spin[axis])) << "greeting " << e.readIndex / 8
                                                                                << " axis " << axis;
    }
    EXPECT_EQ(randomReadIndex(), e.readIndex);  // six, and one each for y and z
  }
}

TEST(GreetingLayout, HalfWidthIsHalfTheSumOfTheCharacterWidths) {
  GLFont font = fontWithWidths();
  seedAsTheShowDoes();
  for (const char* text : greetingTexts) {
    Greeting g = layOutGreeting(text, font);
    double sum = 0;
    for (const char* c = text; *c; ++c) sum += font.glyphMetrics[*c - 32].cellIncX;
    EXPECT_NEAR(g.halfWidth, 0.5 * sum, 1e-5) << text;
  }
  GLFont empty;  // a font that failed: every width 0
  EXPECT_EQ(layOutGreeting("Pixelgrams", empty).halfWidth, 0.0f);
}

TEST(GreetingFade, HiddenAtTheStartHalfAfterOneAndAHalfSecondsOpaqueAfterThree) {
  struct Case {
    float t;
    bool visible;
    float alpha;
  };
  for (const Case& c : {Case{0.0f, false, 0.0f}, Case{32.7f, false, 0.0f}, Case{34.2f, true, 0.5f},
                        Case{35.7f, true, 1.0f}, Case{45.0f, true, 1.0f}}) {
    EXPECT_EQ(greetingsVisible(c.t), c.visible) << c.t;
    EXPECT_NEAR(greetingsAlpha(c.t), c.alpha, 1e-5f) << c.t;
  }
  EXPECT_GT(greetingsAlpha(32.71f), 0.0f);
  EXPECT_LT(greetingsAlpha(35.69f), 1.0f);
}

TEST(PulseRings, OneBirthASecondIntoTheFirstDeadSlotsAtMostEightAlive) {
  PulseRings rings = {};
  float lastRingSpawn = 0;
  std::vector<std::pair<float, int>> births;  // time, slot
  int mostAlive = 0;
  for (int frame = 0; frame <= 60 * 20; ++frame) {
    float t = frame / 60.0f;
    PulseRings before = rings;
    updateRings(rings, lastRingSpawn, t);
    int alive = 0;
    for (int i = 0; i < pulseRingSlots; ++i) {
      if (rings[i].life > 0) ++alive;
      if (rings[i].start == t && rings[i].life == 1.0f && before[i].start != t) births.push_back({t, i});
    }
    mostAlive = std::max(mostAlive, alive);
  }
  ASSERT_GE(births.size(), 19u);
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_NEAR(births[i].first, 1.0f * (i + 1), 1.0f / 60 + 1e-4f) << "birth " << i;
    EXPECT_EQ(births[i].second, (int)i) << "birth " << i;  // slots in list order while all are free
  }
  for (size_t i = 1; i < births.size(); ++i) EXPECT_GE(births[i].first - births[i - 1].first, 1.0f - 1e-4f);
  // The ring born at about 1 s dies at about 9 s; its slot is the first dead
  // one and takes the next birth.
  EXPECT_EQ(births[8].second, 0);
  EXPECT_EQ(mostAlive, 8);
  // A ring widens 0.7 a second from nothing, 0.1 wide, fading linearly.
  for (const PulseRing& ring : rings) {
    if (ring.life <= 0) continue;
    float age = 20.0f - ring.start;
    EXPECT_NEAR(ring.inner, 0.7f * age, 1e-4f);
    EXPECT_NEAR(ring.outer, ring.inner + 0.1f, 1e-5f);
    EXPECT_NEAR(ring.life, 1.0f - age / 8.0f, 1e-5f);
  }
}

TEST(BeatCuts, TheThresholdItselfIsNoBeatAndTheIntervalMustHavePassed) {
  float spectrum[512] = {};
  struct Case {
    float level, t, lastCut, minInterval, threshold;
    bool due;
  };
  const Case cases[] = {
      {0.28f, 10.0f, 0.0f, 3.6f, 0.28f, false},   // equal to the threshold
      {0.2801f, 10.0f, 0.0f, 3.6f, 0.28f, true},
      {0.5f, 3.6f, 0.0f, 3.6f, 0.28f, false},     // exactly the interval after the last cut
      {0.5f, 13.0f, 10.0f, 3.6f, 0.28f, false},   // inside it
      {0.5f, 13.7f, 10.0f, 3.6f, 0.28f, true},
      {0.3f, 5.0f, 0.0f, 0.2f, 0.3f, false},      // the end logo's threshold
      {0.31f, 5.3f, 5.0f, 0.2f, 0.3f, true},      // and its short interval
      {0.31f, 0.2f, 0.0f, 0.2f, 0.3f, false},
  };
  for (const Case& c : cases) {
    spectrum[1] = c.level;
    spectrum[0] = spectrum[2] = 1.0f;  // only bin 1 counts
    EXPECT_EQ(beatCutDue(c.t, c.lastCut, c.minInterval, spectrum, 1, c.threshold), c.due)
        << "level " << c.level << " at " << c.t << " after " << c.lastCut;
  }
  EXPECT_FALSE(beatCutDue(100.0f, 0.0f, 0.2f, nullptr, 1, 0.0f));  // no spectrum before the first frame ends
}

TEST(BeatCuts, EndLogoCutsRandomlyBeforeSeventyTwoAndThenTakesTheFinalEye) {
  float beat[512] = {}, quiet[512] = {};
  beat[1] = 0.5f;
  EXPECT_EQ(logoCameraMove(71.9f, 60.0f, 0.2f, beat, 1, 0.3f), LogoCameraRandomCut);
  EXPECT_EQ(logoCameraMove(72.0f, 60.0f, 0.2f, beat, 1, 0.3f), LogoCameraStays);  // exactly 72: nothing
  EXPECT_EQ(logoCameraMove(72.01f, 60.0f, 0.2f, beat, 1, 0.3f), LogoCameraFinalEye);
  EXPECT_EQ(logoCameraMove(72.01f, 60.0f, 0.2f, quiet, 1, 0.3f), LogoCameraStays);
  // The last random cut's time stays, so every later beat is due and names
  // the same final eye.
  for (float t = 73.0f; t < 78.0f; t += 0.5f) EXPECT_EQ(logoCameraMove(t, 71.9f, 0.2f, beat, 1, 0.3f), LogoCameraFinalEye);
  EXPECT_EQ(logoFinalEye[0], 0.0f);
  EXPECT_EQ(logoFinalEye[1], 2.0f);
  EXPECT_EQ(logoFinalEye[2], -15.0f);
}
