// The show's generator against the reference outputs of SFMT-19937, its
// refills and the two ends of randomUnit.
#include <gtest/gtest.h>

#include <vector>

#include "effects/random.h"

TEST(Random, FirstOutputsMatchTheReferenceForBothSeeds) {
  struct Case {
    uint32_t seed;
    std::vector<uint32_t> outputs;
  } cases[] = {
      {12345, {1811630862u, 4267490791u, 116883287u, 2178177053u, 1355292313u, 293457464u}},
      {1234, {3440181298u, 1564997079u, 1510669302u, 2930277156u, 1452439940u}},
  };
  for (const Case& c : cases) {
    seedRandom(c.seed);
    for (size_t i = 0; i < c.outputs.size(); ++i) EXPECT_EQ(randomWord(), c.outputs[i]) << c.seed << " #" << i;
  }
  seedRandom(12345);
  EXPECT_DOUBLE_EQ(randomUnit(), 0.4218031797608834);
}

TEST(Random, SeedingRestartsTheSequence) {
  seedRandom(12345);
  for (int i = 0; i < 1000; ++i) randomWord();
  seedRandom(12345);
  EXPECT_EQ(randomWord(), 1811630862u);
}

TEST(Random, The625thDrawRefillsAndTheIndexStaysWithinTheState) {
  seedRandom(1234);
  EXPECT_EQ(randomReadIndex(), 624);  // the first draw refills
  uint32_t first = randomWord();
  EXPECT_EQ(randomReadIndex(), 1);
  uint32_t last = 0;
  for (int i = 2; i <= 624; ++i) {
    last = randomWord();
    ASSERT_LE(randomReadIndex(), 624);
  }
  EXPECT_EQ(randomReadIndex(), 624);
  uint32_t next = randomWord();  // the 625th
  EXPECT_EQ(randomReadIndex(), 1);
  EXPECT_NE(next, first);
  EXPECT_NE(next, last);
  // A second run reaches the same word through the same refill.
  seedRandom(1234);
  for (int i = 0; i < 624; ++i) randomWord();
  EXPECT_EQ(randomWord(), next);
}

TEST(Random, UnitScaleReachesBothEndsExactly) {
  EXPECT_EQ(unitFromWord(0u), 0.0);
  EXPECT_EQ(unitFromWord(4294967295u), 1.0);
  EXPECT_LT(unitFromWord(4294967294u), 1.0);
  EXPECT_EQ(unitFromWord(1811630862u), 0.4218031797608834);
}
