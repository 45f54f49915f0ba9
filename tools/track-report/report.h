// Parts of the track report: the picture and the text.
#pragma once
#include <string>
#include <vector>

#include "tools/track-report/track_analysis.h"

struct TrackFacts {
  int rate = 0, channels = 0;
  double seconds = 0;
  double loudness = 0;         // integrated, LUFS
  float samplePeak = 0, truePeak = 0;  // linear
  double dcLeft = 0, dcRight = 0;
  float largestStep = 0;       // largest sample-to-sample jump (clicks show up here)
  double largestStepTime = 0;
};

// The show's moments that the music follows (show seconds, caption).
struct Landmark {
  double time;
  const char* caption;
};
extern const std::vector<Landmark> showLandmarks;

// Spectrogram (log frequency), beat band and flash curves, with the
// landmarks; 0 on success.
int writeSpectrogram(const std::string& path, const std::vector<float>& pcm, int rate, const BandTrace& trace);

// The markdown report: facts, band crossings, simulated camera cuts against
// the composed hits, flash opacity over time.
std::string reportText(const TrackFacts& facts, const BandTrace& trace, const std::vector<double>& composedHits);
