// The track report's text: a markdown page that docs/ keeps beside the
// spectrogram. Written from the measurements only; it judges nothing itself
// except where it compares the simulated camera cuts with the composed hits.
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "tools/track-report/report.h"

// Show times in seconds, in ascending order. The spectrogram draws one marker for each entry and
// alternates the caption rows by position in this list, and sectionOf uses several of the same
// times as its boundaries.
const std::vector<Landmark> showLandmarks = {
    {0.0, "fade in from black"},      {15.6, "first title"},         {26.3, "second title"},
    {31.0, "text spirals"},           {61.8, "five spirals"},        {77.52, "white flash, tunnel"},
    {106.7, "cross-fade starts"},     {110.7, "greetings"},          {154.0, "wipe to the end logo"},
    {156.0, "end logo"},              {226.0, "logo: final camera"}, {231.0, "fade to black"},
    {232.0, "closing picture"},       {244.0, "black"},              {246.0, "the show ends"},
};

namespace {

// The printf attribute lets the compiler check each call's arguments against its pattern.
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* pattern, ...) {
  // vsnprintf truncates anything longer than 511 characters, and the result always ends with a
  // terminator.
  char buffer[512];
  va_list args;
  va_start(args, pattern);
  std::vsnprintf(buffer, sizeof buffer, pattern, args);
  va_end(args);
  return buffer;
}

// Converts a linear amplitude to decibels, for example 0.5 to about -6.02. Zero or a negative
// value gives -200 so that log10 never sees zero.
double db(double linear) { return linear > 0 ? 20.0 * std::log10(linear) : -200.0; }

// Half-open, ascending boundaries: a time equal to a boundary belongs to the later section, and
// negative times count as the opening.
const char* sectionOf(double t) {
  if (t < 31.0) return "opening";
  if (t < 77.52) return "intro groove";
  if (t < 106.7) return "tunnel";
  if (t < 110.7) return "cross-fade";
  if (t < 154.0) return "greetings";
  if (t < 156.0) return "wipe";
  if (t < 232.0) return "end logo";
  return "closing";
}

// Returns the signed offset (x - t) of the closest time, not the time itself. For times {10, 12}
// and t = 11.8 it returns 0.2; if two times are equally close, the earlier one is kept. An empty
// list gives 1e9, which the callers' 0.5 s limit treats as no match.
double nearest(const std::vector<double>& times, double t) {
  double best = 1e9;
  for (double x : times) best = std::fabs(x - t) < std::fabs(best) ? x - t : best;
  return best;
}

}  // namespace

std::string reportText(const TrackFacts& facts, const BandTrace& trace, const std::vector<double>& composedHits) {
  std::string out;
  out += "# Soundtrack report\n\n";
  out += "Measured on the decoded \"music/kestrum_-_soundtrack.ogg\" by `track-report`, through the show's own\n";
  out += "spectrum code (audio/spectrum.h) sampled at 60 frames per second. Element 1 is 43-86 Hz (the beat\n";
  out += "band the cameras cut on), element 2 is 86-129 Hz.\n\n";
  out += "| measure | value |\n|---|---|\n";
  out += format("| length | %.3f s, %d Hz, %d channels |\n", facts.seconds, facts.rate, facts.channels);
  out += format("| integrated loudness | %.2f LUFS |\n", facts.loudness);
  out += format("| sample peak | %.2f dBFS |\n", db(facts.samplePeak));
  out += format("| true peak (4x) | %.2f dBTP |\n", db(facts.truePeak));
  out += format("| DC offset | %.6f left, %.6f right |\n", facts.dcLeft, facts.dcRight);
  out += format("| largest sample step | %.3f at %.3f s |\n\n", facts.largestStep, facts.largestStepTime);

  // The thresholds of the two scenes that cut on the music.
  const CameraRule rules[2] = {greetingsCamera(), endLogoCamera()};
  for (const CameraRule& rule : rules) {
    const float threshold = rule.threshold;
    // Crossings are taken over the whole track, so the count in the heading includes the rises the
    // table below leaves out.
    std::vector<Crossing> crossings = crossingsAbove(trace, threshold, 0.0, 1e9);
    out += format("## Element 1 above %.2f\n\n%zu rises over the whole track.\n\n", threshold, crossings.size());
    out += "| time (s) | section | above for (s) | peak | nearest composed hit (s) |\n|---|---|---|---|---|\n";
    for (const Crossing& c : crossings) {
      // The tunnel and the grooves before it pulse on every kick; list only
      // the sections where the cameras listen, and count the rest.
      if (c.time < 106.7 || c.time >= 232.0) continue;
      // The offset is negated for printing, so the column shows how far the crossing lies after
      // the hit: a hit at 120.0 and a crossing at 120.05 print +0.050. Only offsets within 0.5 s
      // are shown.
      double offset = nearest(composedHits, c.time);
      out += format("| %.3f | %s | %.3f | %.3f | %s |\n", c.time, sectionOf(c.time), c.duration, c.peak,
                    std::fabs(offset) < 0.5 ? format("%+.3f", -offset).c_str() : "none");
    }
    out += "\n";
  }

  for (const CameraRule* rule = rules; rule != rules + 2; ++rule) {
    std::vector<double> cuts = simulateCuts(trace, *rule);
    size_t composed = 0;
    for (double hit : composedHits) {
      // Hits in the scene's span are counted, but when the minimum interval is over 1 s, hits
      // within that many seconds of the scene's start are left out.
      if (hit >= rule->sceneStart + (rule->minInterval > 1.0 ? rule->minInterval : 0.0) && hit < rule->sceneEnd) ++composed;
    }
    out += format("## Camera cuts of the %s scene\n\n", rule->scene);
    out += format("Rule: element 1 > %.2f and more than %.1f s since the last cut, %.1f-%.1f s. %zu cuts; %zu composed "
                  "hits in that span.\n\n",
                  rule->threshold, rule->minInterval, rule->sceneStart, rule->sceneEnd, cuts.size(), composed);
    out += "| cut (s) | bar.step | after the composed hit (s) |\n|---|---|---|\n";
    for (double cut : cuts) {
      double offset = nearest(composedHits, cut);
      // The cut time in 44100 Hz samples, divided by 5342, gives a step count; steps over 16 give
      // the bar and the remainder the step. A cut at 10.0 s gives about 82.55 steps, printed
      // "5.02".
      double steps = cut * 44100.0 / 5342.0;
      out += format("| %.3f | %d.%02d | %s |\n", cut, (int)(steps / 16), (int)std::fmod(steps, 16.0),
                    std::fabs(offset) < 0.5 ? format("%+.3f", -offset).c_str() : "no hit");
    }
    out += "\n";
  }

  out += "## Flash opacity over time\n\n";
  out += "Element k x 0.1, per 4-second span: the mean and the largest value. The show's flash reads element\n";
  out += "`beatBand` - 1 = 1 (43-86 Hz); element 2 is listed as well.\n\n";
  out += "| from (s) | section | element 1: mean | max | element 2: mean | max |\n|---|---|---|---|---|---|\n";
  // Each row covers four seconds of trace entries, which is 240 at 60 per second; the last row may
  // cover fewer.
  const size_t span = (size_t)(4.0 * trace.frameRate);
  for (size_t start = 0; start < trace.band1.size(); start += span) {
    double sum1 = 0, sum2 = 0;
    float max1 = 0, max2 = 0;
    size_t count = 0;
    // count advances with i, so it equals the number of entries actually summed, and the mean
    // stays right for a short final span.
    for (size_t i = start; i < start + span && i < trace.band1.size(); ++i, ++count) {
      sum1 += trace.band1[i] * 0.1;
      sum2 += trace.band2[i] * 0.1;
      max1 = std::fmax(max1, trace.band1[i] * 0.1f);
      max2 = std::fmax(max2, trace.band2[i] * 0.1f);
    }
    double t = trace.timeOf(start);
    // The start time is rounded to whole seconds for the "from" column.
    out += format("| %.0f | %s | %.4f | %.4f | %.4f | %.4f |\n", t, sectionOf(t), sum1 / (double)count, max1,
                  sum2 / (double)count, max2);
  }
  return out;
}
