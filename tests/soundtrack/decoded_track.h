// The soundtrack as the show gets it: read from the test archive through the
// Loader and decoded with the show's decoder, once per test process.
#pragma once
#include <vector>

struct DecodedTrack {
  std::vector<unsigned char> ogg;
  std::vector<float> pcm;  // interleaved
  int channels = 0, rate = 0;
  int result = -1;  // 0 when read and decoded
};

const DecodedTrack& decodedTrack();

// The composed camera-cut hits, in show seconds.
std::vector<double> composedHitTimes();
