// The greetings scene's pure parts: the layout of the 19 greetings in the
// show's seed order, their fade-in, the pulse rings, and the camera cut rules
// of the greetings and the end logo.
#include <gtest/gtest.h>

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

TEST(GreetingLayout, SixDrawsThenPushesAwayFromTheCentreInAxisOrder) {
  GLFont font = fontWithWidths();
  seedAsTheShowDoes();
  std::vector<Greeting> all = layOutAll(font);

  // The same draws, read one by one: six for the record, then one more for
  // each axis (x, y, z in turn) that fell closer than 2 to the centre.
  seedAsTheShowDoes();
  int pushes[3] = {0, 0, 0};
  for (const Greeting& g : all) {
    double r[6];
    for (double& value : r) value = randomUnit();
    float x = (float)((r[0] - 0.5) * 20.0), y = (float)((r[1] - 0.5) * 8.0), z = (float)((r[2] - 0.5) * 10.0);
    float pushed[3] = {x, y, z};
    const float factors[3] = {8.0f, 2.0f, 8.0f};
    for (int axis = 0; axis < 3; ++axis) {
      if (std::fabs(pushed[axis]) < 2.0f) {
        pushed[axis] *= (float)(2.0 + factors[axis] * randomUnit());
        ++pushes[axis];
      }
      EXPECT_FLOAT_EQ(g.offset[axis], pushed[axis]) << g.text << " axis " << axis;
    }
    EXPECT_FLOAT_EQ(g.spin[0], (float)((r[3] - 0.5) * 300.0)) << g.text;
    EXPECT_FLOAT_EQ(g.spin[1], (float)((r[4] - 0.5) * 45.0)) << g.text;
    EXPECT_FLOAT_EQ(g.spin[2], (float)((r[5] - 0.5) * 640.0)) << g.text;
    EXPECT_EQ(g.length, (int32_t)g.text.size());
  }
  // With |y| at most 4 before the push, the y rule must have fired for some.
  EXPECT_GT(pushes[1], 0);
  EXPECT_EQ(randomReadIndex(), (2560 + 19 * 6 + pushes[0] + pushes[1] + pushes[2]) % 624);
}

TEST(GreetingLayout, IsTheSameOnEveryRunAndPinned) {
  GLFont font = fontWithWidths();
  seedAsTheShowDoes();
  std::vector<Greeting> first = layOutAll(font);
  seedAsTheShowDoes();
  std::vector<Greeting> second = layOutAll(font);
  for (size_t i = 0; i < first.size(); ++i)
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_EQ(first[i].offset[axis], second[i].offset[axis]);
      EXPECT_EQ(first[i].spin[axis], second[i].spin[axis]);
    }
  // The first greeting, as the show lays it out on every run.
  EXPECT_NEAR(first[0].offset[0], -9.700791f, 1e-5f);
  EXPECT_NEAR(first[0].offset[1], -2.989153f, 1e-5f);
  EXPECT_NEAR(first[0].offset[2], 1.722608f, 1e-5f);
  EXPECT_NEAR(first[18].spin[2], -178.875534f, 1e-4f);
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
  std::vector<PulseRing> rings(pulseRingSlots);
  float lastRingSpawn = 0;
  std::vector<std::pair<float, int>> births;  // time, slot
  int mostAlive = 0;
  for (int frame = 0; frame <= 60 * 20; ++frame) {
    float t = frame / 60.0f;
    std::vector<PulseRing> before = rings;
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
