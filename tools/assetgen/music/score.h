// The soundtrack as data: notes for the instruments, a few automation curves
// and the list of camera-cut hits, all laid out on the show's clock.
//
//   Score score = composeSoundtrack();   // the piece (composition.cpp)
//   std::vector<float> pcm;              // interleaved stereo, 44.1 kHz
//   renderScore(score, &pcm);            // mixdown.cpp
//
// The tempo is fixed so that bar 40 starts with the white flash into the
// tunnel at 77.52 s: one sixteenth is 5342 frames (123.8 BPM), a bar 85472.
#pragma once
#include <cstdint>
#include <vector>

namespace music {

static const int64_t stepFrames = 5342;
static const int64_t barFrames = 16 * stepFrames;
static const int64_t trackFrames = 245 * 44100;  // the show quits at 246 s; the file ends before that

inline int64_t frameAt(double bar, double step = 0.0) {
  return (int64_t)((bar * 16.0 + step) * (double)stepFrames + 0.5);
}
inline double secondsAt(double bar, double step = 0.0) { return (double)frameAt(bar, step) / 44100.0; }

enum Instrument {
  Kick,       // four-on-the-floor kick with a deep body: the flash of the early sections
  TightKick,  // punchy kick that keeps its 43-86 Hz body small, for the sections the cameras cut on
  Boom,       // deep accent drum: the hits that cut the camera
  Snare,
  Clap,
  ClosedHat,
  OpenHat,
  Crash,
  Rim,
  Riser,       // noise swelling upwards over its length
  Downlifter,  // noise falling away after a drop
  Wind,        // slow filtered noise under the opening
  Bass,
  Pad,
  Pluck,  // arpeggio voice
  Lead,
  Bell,
  InstrumentCount
};

// Where an instrument is mixed; each bus has its own effects and level.
enum Bus { DrumBus, BassBus, PadBus, SynthBus, EffectBus, BusCount };

struct Note {
  int instrument = Kick;
  int64_t start = 0;   // frame
  int64_t length = 0;  // gate in frames; the release rings on after it
  float pitch = 60.0f;  // MIDI note number (drums ignore it or use it as a tuning offset)
  float velocity = 1.0f;
  float pan = 0.0f;        // -1 left .. 1 right
  float glideFrom = 0.0f;  // lead: MIDI note to slide from, 0 = none
};

// Piecewise-linear curve over frames, held flat before its first and after
// its last point.
struct Curve {
  struct Point {
    int64_t frame;
    float value;
  };
  std::vector<Point> points;
  void add(int64_t frame, float value) { points.push_back({frame, value}); }
  float at(int64_t frame) const;
};

struct Score {
  std::vector<Note> notes;
  Curve padCutoff;    // Hz, the pads' low-pass
  Curve pluckCutoff;  // Hz, base cutoff of the arpeggio voice
  Curve masterFade;   // gain 0..1 over the whole mix (the fade-in and the closing fade)
  // Start frames of the camera-cut hits in the greetings and end logo
  // sections, in order. These, and nothing else there, push 43-86 Hz over 0.3.
  std::vector<int64_t> cutHits;
  // Frames where the kick drums duck the bass and the pads, with the depth.
  struct Duck {
    int64_t frame;
    float depth;
  };
  std::vector<Duck> ducks;
};

Score composeSoundtrack();

int busOf(int instrument);

// An interleaved stereo buffer that notes are added into.
struct Target {
  float* data;
  int64_t frames;
};

// Renders one note into a buffer; frames past its end are dropped.
void renderNote(const Note& note, const Score& score, uint32_t seed, const Target& bus);

// The whole mix, interleaved stereo, trackFrames frames. Deterministic.
void renderScore(const Score& score, std::vector<float>* pcm);

}  // namespace music
