// The show's one random generator (SFMT-19937, 32-bit outputs). The Demo
// seeds it once, before the scenes load, so every layout a scene draws at load
// time is the same on every run; numbers drawn while frames render depend on
// how many frames came before.
//
//   seedRandom(12345);
//   float x = (float)randomUnit() * 20.0f - 10.0f;
//
// One state for the whole process, single thread only.
#pragma once
#include <cstdint>

// Restarts the sequence: fills the state from the seed, certifies its period
// and leaves the read index at the end, so the next draw refills.
void seedRandom(uint32_t seed);
// The next 32-bit output (refilling the state every 624 draws).
uint32_t randomWord();
// The next output scaled to [0, 1], both ends included.
double randomUnit();
// The scaling randomUnit applies: 0 gives 0.0, 4294967295 gives exactly 1.0.
inline double unitFromWord(uint32_t word) { return word * (1.0 / 4294967295.0); }
// Where the next draw reads (0 to 624; 624 means a refill comes next).
int32_t randomReadIndex();

// The generator's whole state: a point of its sequence to come back to, so a
// frame rendered alone can replay the draws of the frames before it.
struct RandomPosition {
  uint32_t words[624];
  int32_t index;
  bool initialised;
};
void saveRandomPosition(RandomPosition* position);
void restoreRandomPosition(const RandomPosition& position);
