// SFMT-19937 in its portable form: 156 words of 128 bits, each four 32-bit
// words lowest first, refilled all at once and read out one 32-bit word per
// draw. The parameters are the published ones for the exponent 19937, so the
// outputs match the reference generator's gen_rand32 sequence.
#include "effects/random.h"

namespace {
const int wideWords = 156;
const int words = wideWords * 4;
const int pos1 = 122;
const int sl1 = 18;
const int sl2Bytes = 1;
const int sr1 = 11;
const int sr2Bytes = 1;
const uint32_t mask[4] = {0xdfffffefu, 0xddfecb7fu, 0xbffaffffu, 0xbffffff6u};
const uint32_t parity[4] = {0x00000001u, 0x00000000u, 0x00000000u, 0x13c9e684u};

struct Wide {
  uint32_t u[4];
};

struct RandomState {
  Wide state[wideWords];
  int32_t index = words;
  bool initialised = false;
  uint32_t& word(int i) { return state[i / 4].u[i % 4]; }
};

RandomState generator;

// The 128-bit value shifted right (or left) by whole bytes.
Wide shiftRight(const Wide& in, int bytes) {
  uint64_t high = ((uint64_t)in.u[3] << 32) | in.u[2];
  uint64_t low = ((uint64_t)in.u[1] << 32) | in.u[0];
  uint64_t outHigh = high >> (bytes * 8);
  uint64_t outLow = (low >> (bytes * 8)) | (high << (64 - bytes * 8));
  return Wide{{(uint32_t)outLow, (uint32_t)(outLow >> 32), (uint32_t)outHigh, (uint32_t)(outHigh >> 32)}};
}

Wide shiftLeft(const Wide& in, int bytes) {
  uint64_t high = ((uint64_t)in.u[3] << 32) | in.u[2];
  uint64_t low = ((uint64_t)in.u[1] << 32) | in.u[0];
  uint64_t outHigh = (high << (bytes * 8)) | (low >> (64 - bytes * 8));
  uint64_t outLow = low << (bytes * 8);
  return Wide{{(uint32_t)outLow, (uint32_t)(outLow >> 32), (uint32_t)outHigh, (uint32_t)(outHigh >> 32)}};
}

Wide recursion(const Wide& a, const Wide& b, const Wide& c, const Wide& d) {
  Wide x = shiftLeft(a, sl2Bytes);
  Wide y = shiftRight(c, sr2Bytes);
  Wide r;
  for (int k = 0; k < 4; ++k) r.u[k] = a.u[k] ^ x.u[k] ^ ((b.u[k] >> sr1) & mask[k]) ^ y.u[k] ^ (d.u[k] << sl1);
  return r;
}

// Two runs: first the words whose partner pos1 ahead lies inside the array,
// then those whose partner wraps around to the start (already renewed).
void refill(RandomState& g) {
  const Wide* r1 = &g.state[wideWords - 2];
  const Wide* r2 = &g.state[wideWords - 1];
  int i = 0;
  for (; i < wideWords - pos1; ++i) {
    g.state[i] = recursion(g.state[i], g.state[i + pos1], *r1, *r2);
    r1 = r2;
    r2 = &g.state[i];
  }
  for (; i < wideWords; ++i) {
    g.state[i] = recursion(g.state[i], g.state[i + pos1 - wideWords], *r1, *r2);
    r1 = r2;
    r2 = &g.state[i];
  }
}

void certifyPeriod(RandomState& g) {
  uint32_t inner = 0;
  for (int k = 0; k < 4; ++k) inner ^= g.word(k) & parity[k];
  for (int shift = 16; shift > 0; shift >>= 1) inner ^= inner >> shift;
  if (inner & 1) return;
  for (int k = 0; k < 4; ++k) {
    for (uint32_t bit = 1; bit != 0; bit <<= 1) {
      if (bit & parity[k]) {
        g.word(k) ^= bit;
        return;
      }
    }
  }
}
}  // namespace

void seedRandom(uint32_t seed) {
  RandomState& g = generator;
  g.word(0) = seed;
  for (int i = 1; i < words; ++i) {
    uint32_t previous = g.word(i - 1);
    g.word(i) = 1812433253u * (previous ^ (previous >> 30)) + (uint32_t)i;
  }
  g.index = words;
  certifyPeriod(g);
  g.initialised = true;
}

uint32_t randomWord() {
  RandomState& g = generator;
  if (g.index >= words) {
    refill(g);
    g.index = 0;
  }
  return g.word(g.index++);
}

double randomUnit() { return unitFromWord(randomWord()); }

int32_t randomReadIndex() { return generator.index; }

static_assert(sizeof(RandomPosition::words) / sizeof(uint32_t) == words, "a position holds the whole state");

void saveRandomPosition(RandomPosition* position) {
  for (int i = 0; i < words; ++i) position->words[i] = generator.word(i);
  position->index = generator.index;
  position->initialised = generator.initialised;
}

void restoreRandomPosition(const RandomPosition& position) {
  for (int i = 0; i < words; ++i) generator.word(i) = position.words[i];
  generator.index = position.index;
  generator.initialised = position.initialised;
}
