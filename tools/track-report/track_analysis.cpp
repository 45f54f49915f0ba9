// Beat-band analysis of a decoded track, shared by the track report and the
// soundtrack tests, so both judge the music exactly as the scenes will.
//
// The spectrum itself comes from audio/spectrum.h, the code the show runs;
// this file only samples it and applies the scenes' beat rules. A scene sees
// the spectrum of the previous frame; at 60 frames per second that shifts a
// cut by one frame, well inside what the tests allow.
#include "tools/track-report/track_analysis.h"

#include "audio/spectrum.h"
#include "demo/show_schedule.h"
#include "effects/beat_cuts.h"
#include "effects/logo.h"
#include "effects/the_red_thing.h"

// The scenes' constructors load nothing, so their beat settings are read from
// fresh ones; their spans from the show's schedule (rows 2 and 3).
CameraRule greetingsCamera() {
  TheRedThing scene;
  const ScheduleRow& row = showScenes[2];
  return CameraRule{"greetings", row.start, row.end, scene.beatBin, scene.beatThreshold, scene.minCutInterval, false,
                    1e9};
}

CameraRule endLogoCamera() {
  Logo scene;
  const ScheduleRow& row = showScenes[3];
  return CameraRule{"end logo",          row.start, row.end, scene.beatBin, scene.beatThreshold, scene.minCutInterval,
                    true, row.start + logoRandomCutsUntil};
}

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
  // The trace holds spectrum elements 1 and 2 only.
  if (rule.beatBin < 1 || rule.beatBin > 2) return cuts;
  float spectrum[3] = {0.0f, 0.0f, 0.0f};
  float lastCut = 0.0f;  // local time, as the scene keeps it; the scenes start with 0
  bool finalTaken = false;
  for (size_t i = 1; i < trace.band1.size(); ++i) {
    double show = trace.timeOf(i);
    if (show < rule.sceneStart || show >= rule.sceneEnd) continue;
    const float local = (float)(show - rule.sceneStart);
    spectrum[1] = trace.band1[i - 1];
    spectrum[2] = trace.band2[i - 1];
    if (!rule.endsOnFinalEye) {
      if (beatCutDue(local, lastCut, rule.minInterval, spectrum, rule.beatBin, rule.threshold)) {
        lastCut = local;
        cuts.push_back(show);
      }
      continue;
    }
    switch (logoCameraMove(local, lastCut, rule.minInterval, spectrum, rule.beatBin, rule.threshold)) {
      case LogoCameraRandomCut:
        lastCut = local;
        cuts.push_back(show);
        break;
      case LogoCameraFinalEye:
        if (!finalTaken) cuts.push_back(show);
        finalTaken = true;
        break;
      case LogoCameraStays:
        break;
    }
  }
  return cuts;
}

std::vector<double> expectedCuts(const CameraRule& rule, const std::vector<double>& hits) {
  std::vector<double> cuts;
  double lastCut = rule.sceneStart;
  for (double hit : hits) {
    if (hit < rule.sceneStart || hit >= rule.sceneEnd || hit - lastCut <= rule.minInterval) continue;
    cuts.push_back(hit);
    if (rule.endsOnFinalEye && hit >= rule.cutsUntil) break;
    lastCut = hit;
  }
  return cuts;
}
