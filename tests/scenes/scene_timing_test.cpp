// The intro's spiral schedule and the tunnel's torus, as the numbers the
// scenes draw from: how many spirals and segments, how many rings and copies.
#include <gtest/gtest.h>

#include <cmath>

#include "effects/intro_spirals.h"
#include "effects/tunnel_rings.h"

TEST(IntroSpirals, NoneBefore31TwoUntil61Point8ThenFive) {
  EXPECT_EQ(introSpiralCount(0.0f), 0);
  EXPECT_EQ(introSpiralCount(30.99f), 0);
  EXPECT_EQ(introSpiralCount(31.0f), 2);
  EXPECT_EQ(introSpiralCount(61.79f), 2);
  EXPECT_EQ(introSpiralCount(61.8f), 5);
  EXPECT_EQ(introSpiralCount(77.5f), 5);
}

TEST(IntroSpirals, SegmentsGrowTwentyASecondUpTo400) {
  struct Case {
    float t;
    int spiral, segments;
  } cases[] = {
      {31.0f, 0, 0},    {31.0f, 1, 0},   {36.0f, 0, 100},  {41.0f, 1, 200},
      {50.99f, 0, 399}, {51.0f, 0, 400}, {70.0f, 1, 400},  {61.8f, 2, 0},
      {66.8f, 3, 100},  {77.52f, 4, 314}, {77.52f, 0, 400},
  };
  for (const Case& c : cases)
    EXPECT_EQ(introSpiralShape(c.t, c.spiral, 400).segments, c.segments) << c.t << " spiral " << c.spiral;
  EXPECT_FLOAT_EQ(introSpiralShape(41.0f, 0, 400).growth, 0.9f);
  EXPECT_NEAR(introSpiralShape(71.8f, 2, 400).growth, 0.9f, 1e-5f);
}

TEST(IntroSpirals, SegmentFrameIsOrthonormalWithTheTangentAlongZ) {
  float m[16];
  spiralSegmentFrame(3.0f, 15.707964f / 400.0f, 40.0f, m);
  for (int a = 0; a < 3; ++a) {
    for (int b = 0; b < 3; ++b) {
      float dot = m[a * 4] * m[b * 4] + m[a * 4 + 1] * m[b * 4 + 1] + m[a * 4 + 2] * m[b * 4 + 2];
      EXPECT_NEAR(dot, a == b ? 1.0f : 0.0f, 1e-5f) << a << "," << b;
    }
  }
  EXPECT_NEAR(m[12], 0.8f * 3.0f * std::cos(3.0f), 1e-5f);  // origin on the spiral
  EXPECT_NEAR(m[14], 0.8f * 3.0f * std::sin(3.0f), 1e-5f);
  EXPECT_EQ(m[15], 1.0f);
}

TEST(TunnelTorus, ClosedUntil100OpenUntil109ThenGone) {
  const float fullTurn = 6.2831855f, step = 0.06283186f;
  struct Case {
    float showTime;
    int rings;
  } cases[] = {{77.52f, 100}, {99.99f, 100}, {100.0f, 100}, {100.01f, 75}, {108.99f, 75}, {109.01f, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(tunnelRingCount(0.0f, tunnelArcEnd(c.showTime, fullTurn, fullTurn), step), c.rings) << c.showTime;
}

TEST(TunnelTorus, CutsArePermanent) {
  const float fullTurn = 6.2831855f;
  float end = tunnelArcEnd(109.5f, fullTurn, fullTurn);
  EXPECT_EQ(tunnelArcEnd(95.0f, end, fullTurn), 0.0f);
  end = tunnelArcEnd(100.5f, fullTurn, fullTurn);
  EXPECT_EQ(tunnelArcEnd(90.0f, end, fullTurn), fullTurn - 1.6f);
}

// Sixteen steps of a sixteenth of a turn, summed in float, stay short of the
// full turn; summed in double they reach it and a 17th copy lies over the
// first.
TEST(TunnelTorus, SixteenCopiesARingNeverSeventeen) { EXPECT_EQ(tunnelCopyCount(6.2831855f), 16); }
