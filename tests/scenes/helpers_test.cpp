// The scenes' pure helpers: projection, float split, glyph layout, scatter
// and beat test, each at the edges where a slip would show on screen.
#include <gtest/gtest.h>

#include <cmath>

#include "effects/camera_math.h"
#include "effects/glyph_cloud.h"
#include "effects/is_beat.h"
#include "effects/random.h"
#include "effects/random_scatter.h"
#include "effects/split_float.h"

TEST(Projection, NinetyDegreesGivesUnitCotangentAndTransposesForGl) {
  float m[16];
  perspectiveMatrix(90.0, 1.0, 0.05, 150.0, pi, m);
  EXPECT_NEAR(m[0], 1.0f, 1e-6f);
  EXPECT_NEAR(m[5], 1.0f, 1e-6f);
  EXPECT_NEAR(m[10], -150.05f / 149.95f, 1e-6f);
  EXPECT_NEAR(m[11], -15.0f / 149.95f, 1e-6f);
  EXPECT_EQ(m[14], -1.0f);
  EXPECT_EQ(m[15], 0.0f);
  float wide[16];
  perspectiveMatrix(70.0, 16.0 / 9.0, 0.05, 150.0, pi, wide);
  EXPECT_NEAR(wide[0] * 16.0f / 9.0f, wide[5], 1e-5f);  // aspect divides x only
  float* same = transposeMatrix(m);
  EXPECT_EQ(same, m);
  EXPECT_EQ(m[11], -1.0f);  // column-major: w = -z lands in the last column
  EXPECT_NEAR(m[14], -15.0f / 149.95f, 1e-6f);
  EXPECT_NEAR(m[0], 1.0f, 1e-6f);
}

TEST(LookAt, RotationIsIdentityLookingDownMinusZ) {
  double m[16];
  lookAtRotation(0, 0, 1, 0, 0, 0, 0, 1, 0, m);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[i], (i % 5 == 0) ? 1.0 : 0.0, 1e-12) << i;
}

TEST(LookAt, ZeroLengthVectorsStayUnnormalised) {
  double m[16];
  lookAtRotation(1, 2, 3, 1, 2, 3, 0, 1, 0, m);  // eye on the centre
  for (double v : m) EXPECT_FALSE(std::isnan(v));
  EXPECT_EQ(m[15], 1.0);
}

TEST(SplitFloat, KeepsModfConventions) {
  float whole = 0.0f;
  EXPECT_NEAR(splitFloat(3.1f, whole), 0.1f, 1e-6f);
  EXPECT_EQ(whole, 3.0f);
  EXPECT_NEAR(splitFloat(-2.25f, whole), -0.25f, 1e-6f);
  EXPECT_EQ(whole, -2.0f);
  EXPECT_EQ(splitFloat(10.0f, whole), 0.0f);
  EXPECT_EQ(whole, 10.0f);
}

TEST(GlyphLayout, DrawsExactly2560NumbersAndPlacesTheFirstGlyphs) {
  GlyphParticle glyphs[glyphCloudSize];
  seedRandom(12345);
  layOutGlyphs(glyphs, 10, 0.1f);
  uint32_t afterLayout = randomWord();
  seedRandom(12345);
  for (int i = 0; i < 2560; ++i) randomWord();
  EXPECT_EQ(afterLayout, randomWord());

  EXPECT_NEAR(glyphs[0].x, -1.5639f, 1e-4f);
  EXPECT_NEAR(glyphs[0].y, 7.8976f, 1e-4f);
  EXPECT_NEAR(glyphs[0].z, -9.4557f, 1e-4f);
  EXPECT_NEAR(glyphs[0].spin, 0.2144f, 1e-4f);
  EXPECT_NEAR(glyphs[0].cellU, 0.1f, 1e-5f);  // cell 31
  EXPECT_NEAR(glyphs[0].cellV, 0.7f, 1e-6f);
  EXPECT_NEAR(glyphs[1].x, -8.6335f, 1e-4f);
  EXPECT_NEAR(glyphs[1].y, 5.2869f, 1e-4f);
  EXPECT_NEAR(glyphs[1].z, -7.3265f, 1e-4f);
  EXPECT_NEAR(glyphs[1].spin, -4.2078f, 1e-4f);
  EXPECT_NEAR(glyphs[1].cellU, 0.1f, 1e-5f);  // cell 81
  EXPECT_NEAR(glyphs[1].cellV, 0.2f, 1e-6f);
  for (const GlyphParticle& g : glyphs) {
    ASSERT_TRUE(g.x >= -10 && g.x <= 10 && g.y >= -8 && g.y <= 8 && g.z >= -10 && g.z <= 10);
    ASSERT_TRUE(g.spin >= -15 && g.spin <= 15);
  }
}

TEST(GlyphLayout, ADrawOfExactlyOneFallsOneRowBelowTheAtlas) {
  uint32_t cell = (uint32_t)(unitFromWord(4294967295u) * 100.0);
  EXPECT_EQ(cell, 100u);
  float u = -1, v = -1;
  glyphCellCorner(cell, 10, 0.1f, &u, &v);
  EXPECT_EQ(u, 0.0f);
  EXPECT_NEAR(v, 0.0f, 1e-6f);  // the quad samples v from 0 down to -0.1
  glyphCellCorner(99, 10, 0.1f, &u, &v);
  EXPECT_NEAR(u, 0.9f, 1e-5f);
  EXPECT_NEAR(v, 0.1f, 1e-6f);
}

TEST(Scatter, PushesAnAxisOnlyInsideTheThreshold) {
  // After seeding with 12345 the first draw is 0.4218031797608834 (the first
  // published output, 1811630862, scaled), so a pushed value becomes
  // value * (2 + push * 0.4218031797608834): worked out by hand, not by the
  // code under test.
  struct Case {
    float value, threshold, push, expected;
    bool pushed;
  } cases[] = {
      {1.9f, 4, 9, 11.01283f, true},   {-3.99f, 4, 10, -24.80995f, true}, {0.0f, 4, 9, 0.0f, true},
      {4.0f, 4, 9, 4.0f, false},       {-4.0f, 4, 9, -4.0f, false},       {13.9f, 4, 10, 13.9f, false},
      {1.99f, 2, 10, 12.37388f, true}, {2.0f, 2, 10, 2.0f, false},
  };
  for (const Case& c : cases) {
    seedRandom(12345);
    float result = pushFromCentre(c.value, c.threshold, c.push);
    EXPECT_EQ(randomReadIndex(), c.pushed ? 1 : 624) << c.value;  // one draw only when pushed
    EXPECT_NEAR(result, c.expected, 1e-5f * std::fabs(c.expected)) << c.value;
  }
}

TEST(Scatter, NarrowSpreadAlwaysPushesWideSpreadOnlyNearTheCentre) {
  // Spread 4, threshold 4: every first value is within 2, so all three axes
  // push and six numbers are drawn.
  seedRandom(99);
  for (int cut = 0; cut < 50; ++cut) {
    int before = randomReadIndex() % 624;
    randomScatter(4, 4, 4, 4, 9, 2, 9);
    EXPECT_EQ((randomReadIndex() - before + 624) % 624, 6);
  }
  // Spread 28: an axis is pushed only when its first value lies in (-4, 4).
  for (uint32_t seed = 1; seed < 60; ++seed) {
    seedRandom(seed);
    int inside = 0;
    for (int axis = 0; axis < 3; ++axis) inside += std::fabs((float)((randomUnit() - 0.5) * 28.0)) < 4.0f;
    seedRandom(seed);
    randomScatter(28, 28, 28, 4, 10, 2, 10);
    EXPECT_EQ(randomReadIndex(), 3 + inside) << seed;
  }
}

TEST(Beat, AbsentSpectrumAndTheThresholdItselfAreNoBeat) {
  float spectrum[4] = {0.5f, 0.28f, 0.29f, 0.0f};
  EXPECT_FALSE(isBeat(nullptr, 1, -1.0f));
  EXPECT_FALSE(isBeat(spectrum, 1, 0.28f));
  EXPECT_TRUE(isBeat(spectrum, 2, 0.28f));
  EXPECT_TRUE(isBeat(spectrum, 0, 0.3f));  // bins count from 0
  EXPECT_FALSE(isBeat(spectrum, 3, 0.0f));
}
