// Beat-band analysis of a decoded track, shared by the track report and the
// soundtrack tests, so both judge the music exactly as the scenes will.
//
// The spectrum itself comes from audio/spectrum.h, the code the show runs;
// this file only samples it and applies the scenes' beat rules. A scene sees
// the spectrum of the previous frame; at 60 frames per second that shifts a
// cut by one frame, well inside what the tests allow.
#include "tools/track-report/track_analysis.h"

#include "audio/spectrum.h"

const CameraRule greetingsCamera = {"greetings", 106.7, 156.0, 0.28f, 3.6, 1e9};
const CameraRule endLogoCamera = {"end logo", 154.0, 232.0, 0.3f, 0.2, 154.0 + 72.0};

BandTrace traceBands(const std::vector<float>& interleavedStereo, int rate, double frameRate) {
  BandTrace trace;
  trace.frameRate = frameRate;
  const int64_t frames = (int64_t)(interleavedStereo.size() / 2);
  const size_t count = (size_t)((double)frames / rate * frameRate);
  trace.band1.resize(count);
  trace.band2.resize(count);
  float spectrum[512];
  for (size_t i = 0; i < count; ++i) {
    int64_t heard = (int64_t)((double)i / frameRate * rate + 0.5);
    stereoSpectrumAt(interleavedStereo.data(), frames, heard, spectrum);
    trace.band1[i] = spectrum[1];
    trace.band2[i] = spectrum[2];
  }
  return trace;
}

std::vector<Crossing> crossingsAbove(const BandTrace& trace, float threshold, double from, double to) {
  std::vector<Crossing> result;
  bool above = false;
  for (size_t i = 0; i < trace.band1.size(); ++i) {
    double t = trace.timeOf(i);
    if (t < from || t >= to) {
      above = false;
      continue;
    }
    float value = trace.band1[i];
    if (value > threshold) {
      if (!above) result.push_back({t, 0.0, value});
      Crossing& current = result.back();
      current.duration = t - current.time + 1.0 / trace.frameRate;
      if (value > current.peak) current.peak = value;
    }
    above = value > threshold;
  }
  return result;
}

std::vector<double> simulateCuts(const BandTrace& trace, const CameraRule& rule) {
  std::vector<double> cuts;
  double lastCut = 0.0;  // local time; the scenes start with 0
  bool finalTaken = false;
  // The scene reads the spectrum left by the previous frame.
  for (size_t i = 1; i < trace.band1.size(); ++i) {
    double show = trace.timeOf(i);
    if (show < rule.sceneStart || show >= rule.sceneEnd) continue;
    double local = show - rule.sceneStart;
    bool beat = trace.band1[i - 1] > rule.threshold;
    if (!beat || local - lastCut <= rule.minInterval) continue;
    if (show >= rule.cutsUntil) {
      if (!finalTaken) cuts.push_back(show);
      finalTaken = true;
      continue;
    }
    lastCut = local;
    cuts.push_back(show);
  }
  return cuts;
}
