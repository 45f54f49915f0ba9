// "Kestrum - soundtrack": the piece, written as code against the show's clock.
//
// A minor, 123.8 BPM, 16th-note grid. The form follows the pictures:
//   bars   0-16   (0-31 s)     opening: wind, a slow pad, a bell motif, then a
//                              quiet arpeggio under the first titles
//   bars  16-32   (31-62 s)    the rhythm enters with the text spirals
//   bars  32-40   (62-77.5 s)  growing with the five spirals, a build-up
//   bar   40      (77.52 s)    the lift into the tunnel, on the white flash
//   bars  40-55   (77.5-107 s) tunnel: the full groove and the lead theme
//   bars  55-57   (107-110 s)  breakdown under the cross-fade
//   bars  57-80   (110-155 s)  greetings: half-time groove, a hit every two bars
//   bars  80-117  (155-227 s)  end logo: the theme again, hits on the bar accents
//   bar  117      (226.8 s)    the last hit (the logo's final camera), then the
//                              last chord rings out and fades with the picture
//
// The cameras of the greetings and end logo scenes cut when 43-86 Hz reads
// above 0.3. There only the Boom drum reaches that band with any strength:
// the grooves use TightKick, the bass stays at or above G2 (98 Hz) and the
// effect sends are high-passed. Every Boom placed there is listed in cutHits.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "tools/assetgen/music/score.h"

namespace music {

namespace {

// MIDI note numbers.
enum : int { G2 = 43, A2 = 45, C3 = 48, D3 = 50, E3 = 52, F3 = 53, G3 = 55, A3 = 57 };

struct Chord {
  int bass;                // bass root, kept at or above G2
  std::vector<int> tones;  // pad voicing, low to high
};

const Chord Am9 = {A2, {57, 60, 64, 71}};
const Chord Am = {A2, {57, 60, 64, 69}};
const Chord Fmaj7 = {F3, {53, 57, 60, 64}};
const Chord F = {F3, {53, 57, 60, 65}};
const Chord C = {C3, {55, 60, 64, 67}};
const Chord G = {G2, {55, 59, 62, 67}};
const Chord G6 = {G2, {55, 59, 62, 64}};
const Chord Em = {E3, {55, 59, 64, 67}};
const Chord Dm9 = {D3, {53, 57, 62, 64}};
const Chord Esus = {E3, {57, 59, 64, 69}};
const Chord E = {E3, {56, 59, 64, 68}};

struct Writer {
  Score score;

  void note(int instrument, double bar, double step, double lengthSteps, float pitch, float velocity,
            float pan = 0.0f, float glideFrom = 0.0f) {
    Note n;
    n.instrument = instrument;
    n.start = frameAt(bar, step);
    n.length = frameAt(bar, step + lengthSteps) - n.start;
    n.pitch = pitch;
    n.velocity = velocity;
    n.pan = pan;
    n.glideFrom = glideFrom;
    score.notes.push_back(n);
  }
  void drum(int instrument, double bar, double step, float velocity, float pan = 0.0f) {
    note(instrument, bar, step, 1.0, 60.0f, velocity, pan);
    if (instrument == Kick) score.ducks.push_back({frameAt(bar, step), 1.0f});
    if (instrument == TightKick) score.ducks.push_back({frameAt(bar, step), 0.8f});
    if (instrument == Boom) score.ducks.push_back({frameAt(bar, step), 1.0f});
  }
  // A hit that should cut the camera.
  // Full strength always: a softer Boom crosses the threshold later and for
  // a shorter time, which a slow frame rate could miss.
  void hit(double bar, double step) {
    drum(Boom, bar, step, 1.0f);
    score.cutHits.push_back(frameAt(bar, step));
  }
  void pad(const Chord& chord, double bar, double bars, float velocity) {
    for (size_t i = 0; i < chord.tones.size(); ++i) {
      note(Pad, bar, 0.0, bars * 16.0, (float)chord.tones[i], velocity, 0.0f);
    }
  }
};

// --- patterns -------------------------------------------------------------

// 16th arpeggio over the chord: up through four tones and the octave, and back.
void arpeggio(Writer& w, const Chord& chord, int bar, float velocity, int octaveShift = 12) {
  static const int order[16] = {0, 1, 2, 3, 4, 3, 2, 1, 0, 2, 4, 5, 4, 2, 3, 1};
  std::vector<int> tones = chord.tones;
  tones.push_back(chord.tones[0] + 12);
  tones.push_back(chord.tones[1] + 12);
  for (int step = 0; step < 16; ++step) {
    float accent = (step % 4 == 0) ? 1.0f : (step % 2 == 0 ? 0.8f : 0.65f);
    float pan = (step % 2 == 0) ? -0.25f : 0.25f;
    w.note(Pluck, bar, step, 0.8, (float)(tones[(size_t)order[step]] + octaveShift), velocity * accent, pan);
  }
}

void closedHats16(Writer& w, int bar, float velocity) {
  static const float shape[16] = {0.5f, 0.3f, 1.0f, 0.35f, 0.5f, 0.3f, 1.0f, 0.4f,
                                  0.5f, 0.3f, 1.0f, 0.35f, 0.5f, 0.35f, 1.0f, 0.5f};
  for (int step = 0; step < 16; ++step) w.drum(ClosedHat, bar, step, velocity * shape[step], 0.3f);
}

void offbeatBass(Writer& w, const Chord& chord, int bar, float velocity) {
  for (int beat = 0; beat < 4; ++beat) w.note(Bass, bar, beat * 4 + 2, 1.6, (float)chord.bass, velocity);
}

// Rolling bass: the three 16ths after each kick, the middle one an octave up.
void rollingBass(Writer& w, const Chord& chord, int bar, float velocity) {
  for (int beat = 0; beat < 4; ++beat) {
    w.note(Bass, bar, beat * 4 + 1, 0.8, (float)chord.bass, velocity * 0.8f);
    w.note(Bass, bar, beat * 4 + 2, 0.8, (float)(chord.bass + 12), velocity * 0.9f);
    w.note(Bass, bar, beat * 4 + 3, 0.8, (float)chord.bass, velocity);
  }
}

void snareFill(Writer& w, int bar, int fromStep, float velocity) {
  for (int step = fromStep; step < 16; ++step) {
    float rise = 0.55f + 0.45f * (float)(step - fromStep) / (float)(16 - fromStep);
    w.drum(Snare, bar, step, velocity * rise, step % 2 ? 0.15f : -0.15f);
  }
}

struct MelodyNote {
  int step, length, pitch;
};
void melody(Writer& w, int instrument, int bar, std::initializer_list<MelodyNote> notes, float velocity,
            int transpose = 0) {
  int previous = 0;
  for (const MelodyNote& n : notes) {
    float glide = (instrument == Lead && previous && n.length >= 3) ? (float)(previous + transpose) : 0.0f;
    w.note(instrument, bar, n.step, n.length, (float)(n.pitch + transpose), velocity, 0.0f, glide);
    previous = n.pitch;
  }
}

// --- sections -------------------------------------------------------------

void opening(Writer& w) {
  w.note(Wind, 0, 0, 16 * 17, 60.0f, 0.7f);
  const Chord* chords[4] = {&Am9, &Fmaj7, &C, &G6};
  for (int i = 0; i < 8; ++i) w.pad(*chords[i % 4], i * 2, 2, i < 4 ? 0.7f : 0.85f);
  // The bell motif, answered every four bars.
  for (int phrase = 0; phrase < 3; ++phrase) {
    int bar = 4 + phrase * 4;
    float v = 0.55f + 0.1f * (float)phrase;
    melody(w, Bell, bar, {{0, 3, 76}, {3, 3, 74}, {6, 4, 72}, {10, 6, 71}}, v);
    melody(w, Bell, bar + 1, {{0, 8, 69}, {12, 4, 64}}, v * 0.8f);
    melody(w, Bell, bar + 2, {{0, 3, 72}, {3, 3, 71}, {6, 4, 67}, {10, 6, 69}}, v);
    melody(w, Bell, bar + 3, {{0, 12, 74}}, v * 0.8f);
  }
  // The arpeggio wakes up under the first titles, still muffled.
  for (int bar = 8; bar < 16; ++bar) arpeggio(w, *chords[(bar / 2) % 4], bar, 0.35f + 0.04f * (float)(bar - 8));
  // Quiet ticking hats and a riser lead into the rhythm.
  for (int bar = 12; bar < 16; ++bar) {
    for (int beat = 0; beat < 4; ++beat) w.drum(ClosedHat, bar, beat * 4 + 2, 0.25f + 0.05f * (float)(bar - 12), 0.3f);
  }
  w.note(Riser, 14, 0, 32, 60.0f, 0.8f);
}

void grooveA(Writer& w) {
  const Chord* chords[4] = {&Am, &F, &C, &G};
  for (int bar = 16; bar < 32; ++bar) {
    const Chord& chord = *chords[((bar - 16) / 2) % 4];
    if ((bar - 16) % 2 == 0) w.pad(chord, bar, 2, 0.8f);
    for (int beat = 0; beat < 4; ++beat) w.drum(Kick, bar, beat * 4, 0.95f);
    if (bar < 20) {
      for (int beat = 0; beat < 4; ++beat) w.drum(ClosedHat, bar, beat * 4 + 2, 0.55f, 0.3f);
    } else {
      closedHats16(w, bar, 0.5f);
      w.drum(Clap, bar, 4, 0.8f);
      w.drum(Clap, bar, 12, 0.8f);
    }
    offbeatBass(w, chord, bar, bar < 24 ? 0.8f : 0.9f);
    if (bar >= 24) w.note(Bass, bar, 15, 0.8, (float)(chord.bass + 12), 0.6f);
    arpeggio(w, chord, bar, 0.6f);
  }
  w.drum(Crash, 16, 0, 0.8f);
  w.drum(Crash, 24, 0, 0.6f);
  snareFill(w, 23, 12, 0.6f);
  snareFill(w, 31, 8, 0.7f);
}

void grooveB(Writer& w) {
  const Chord* chords[4] = {&Am, &F, &Dm9, &E};
  for (int bar = 32; bar < 40; ++bar) {
    const Chord& chord = *chords[((bar - 32) / 2) % 4];
    if ((bar - 32) % 2 == 0) w.pad(chord, bar, 2, 0.9f);
    int lastKickBeat = bar == 39 ? 3 : 4;  // the last beat before the lift drops out
    for (int beat = 0; beat < lastKickBeat; ++beat) w.drum(Kick, bar, beat * 4, 0.95f);
    closedHats16(w, bar, 0.55f);
    for (int beat = 0; beat < 4; ++beat) w.drum(OpenHat, bar, beat * 4 + 2, 0.35f, -0.2f);
    if (bar < 38) {
      w.drum(Clap, bar, 4, 0.85f);
      w.drum(Clap, bar, 12, 0.85f);
      rollingBass(w, chord, bar, 0.8f);
    } else {
      offbeatBass(w, chord, bar, 0.85f);
    }
    arpeggio(w, chord, bar, 0.65f);
  }
  // The lead's first statement: a question over Am-F, an answer over Dm-E.
  melody(w, Lead, 32, {{0, 6, 76}, {6, 4, 72}, {10, 6, 74}}, 0.6f);
  melody(w, Lead, 33, {{0, 12, 76}, {12, 4, 72}}, 0.55f);
  melody(w, Lead, 34, {{0, 6, 77}, {6, 4, 76}, {10, 6, 72}}, 0.6f);
  melody(w, Lead, 35, {{0, 16, 74}}, 0.55f);
  melody(w, Lead, 36, {{0, 6, 76}, {6, 4, 72}, {10, 6, 74}}, 0.6f);
  melody(w, Lead, 37, {{0, 12, 81}, {12, 4, 79}}, 0.6f);
  melody(w, Lead, 38, {{0, 6, 77}, {6, 4, 76}, {10, 6, 74}}, 0.65f);
  melody(w, Lead, 39, {{0, 8, 80}, {8, 4, 83}}, 0.65f);
  // Build: the snare doubles up over the last two bars, a riser on top.
  for (int beat = 0; beat < 4; ++beat) w.drum(Snare, 38, beat * 4, 0.45f + 0.05f * (float)beat);
  for (int step = 0; step < 16; step += 2) w.drum(Snare, 38, step + 1, 0.35f);
  snareFill(w, 39, 0, 0.8f);
  w.note(Riser, 36, 0, 64, 60.0f, 1.0f);
  w.drum(Crash, 32, 0, 0.7f);
}

void tunnel(Writer& w) {
  const Chord* phrase[16] = {&Am, &F, &C, &G, &Am, &F, &C, &G, &F, &G, &Em, &Am, &F, &G, &Esus, &E};
  for (int bar = 40; bar < 55; ++bar) {
    const Chord& chord = *phrase[bar - 40];
    w.pad(chord, bar, 1, 1.0f);
    for (int beat = 0; beat < 4; ++beat) w.drum(Kick, bar, beat * 4, 1.0f);
    closedHats16(w, bar, 0.6f);
    for (int beat = 0; beat < 4; ++beat) w.drum(OpenHat, bar, beat * 4 + 2, 0.45f, -0.2f);
    w.drum(Clap, bar, 4, 0.9f);
    w.drum(Clap, bar, 12, 0.9f);
    if (bar % 2 == 1) w.drum(Rim, bar, 7, 0.4f, 0.4f);
    rollingBass(w, chord, bar, 0.9f);
    arpeggio(w, chord, bar, 0.7f, bar < 48 ? 12 : 24);
  }
  w.drum(Boom, 40, 0, 1.0f);  // the lift (not a camera cut: the tunnel has no beat camera)
  w.drum(Crash, 40, 0, 1.0f);
  w.drum(Crash, 48, 0, 0.8f);
  w.note(Downlifter, 40, 0, 32, 60.0f, 0.7f);
  snareFill(w, 47, 12, 0.7f);
  snareFill(w, 54, 8, 0.6f);
  // The theme.
  melody(w, Lead, 40, {{0, 3, 76}, {3, 3, 74}, {6, 4, 72}, {10, 2, 74}, {12, 4, 76}}, 0.75f);
  melody(w, Lead, 41, {{0, 3, 77}, {3, 3, 76}, {6, 4, 72}, {10, 6, 69}}, 0.7f);
  melody(w, Lead, 42, {{0, 3, 79}, {3, 3, 76}, {6, 4, 72}, {10, 2, 74}, {12, 4, 76}}, 0.75f);
  melody(w, Lead, 43, {{0, 3, 74}, {3, 3, 71}, {6, 4, 67}, {10, 6, 71}}, 0.7f);
  melody(w, Lead, 44, {{0, 3, 76}, {3, 3, 74}, {6, 4, 72}, {10, 2, 74}, {12, 4, 76}}, 0.75f);
  melody(w, Lead, 45, {{0, 3, 77}, {3, 3, 76}, {6, 4, 72}, {10, 6, 72}}, 0.7f);
  melody(w, Lead, 46, {{0, 3, 79}, {3, 3, 81}, {6, 4, 79}, {10, 2, 76}, {12, 4, 79}}, 0.75f);
  melody(w, Lead, 47, {{0, 6, 74}, {6, 4, 71}, {10, 6, 74}}, 0.7f);
  melody(w, Lead, 48, {{0, 6, 81}, {6, 4, 79}, {10, 6, 77}}, 0.8f);
  melody(w, Lead, 49, {{0, 6, 79}, {6, 4, 77}, {10, 6, 74}}, 0.75f);
  melody(w, Lead, 50, {{0, 6, 76}, {6, 4, 79}, {10, 6, 83}}, 0.8f);
  melody(w, Lead, 51, {{0, 12, 81}, {12, 4, 76}}, 0.75f);
  melody(w, Lead, 52, {{0, 3, 77}, {3, 3, 76}, {6, 4, 72}, {10, 6, 69}}, 0.75f);
  melody(w, Lead, 53, {{0, 3, 79}, {3, 3, 77}, {6, 4, 74}, {10, 6, 71}}, 0.75f);
  melody(w, Lead, 54, {{0, 8, 76}, {8, 8, 80}}, 0.75f);
}

void breakdown(Writer& w) {
  // Under the cross-fade: drums out, the pad opens wide and the bell recalls
  // the opening; a riser pulls into the greetings.
  w.pad(Fmaj7, 55, 1, 0.9f);
  w.pad(G6, 56, 1, 0.9f);
  melody(w, Bell, 55, {{0, 3, 76}, {3, 3, 74}, {6, 4, 72}, {10, 6, 71}}, 0.6f);
  melody(w, Bell, 56, {{0, 8, 74}, {8, 8, 79}}, 0.55f);
  arpeggio(w, Fmaj7, 55, 0.5f);
  arpeggio(w, G6, 56, 0.5f);
  w.note(Riser, 55, 8, 24, 60.0f, 0.8f);
  w.note(Lead, 55, 0, 12, 76.0f, 0.5f);
}

void greetings(Writer& w) {
  const Chord* chords[4] = {&Am, &Fmaj7, &Dm9, &Esus};
  for (int bar = 57; bar < 80; ++bar) {
    int index = ((bar - 57) / 2) % 4;
    const Chord& chord = bar == 79 ? E : *chords[index];
    if ((bar - 57) % 2 == 0) w.pad(chord, bar, bar == 79 ? 1 : 2, 0.9f);
    bool hitBar = (bar - 57) % 2 == 0;
    // Half-time: the kick on one and the "and" of two, the clap on three.
    if (hitBar) {
      w.hit(bar, 0);
      w.drum(Crash, bar, 0, 0.45f);
    } else {
      w.drum(TightKick, bar, 0, 0.9f);
    }
    w.drum(TightKick, bar, 6, 0.7f);
    w.drum(TightKick, bar, 10, 0.85f);
    w.drum(Clap, bar, 8, 0.9f);
    w.drum(Snare, bar, 8, 0.5f);
    if (bar % 4 == 2) w.drum(Snare, bar, 15, 0.35f);
    closedHats16(w, bar, 0.5f);
    w.drum(OpenHat, bar, 14, 0.4f, -0.2f);
    w.drum(Rim, bar, 3, 0.35f, 0.4f);
    w.drum(Rim, bar, 11, 0.3f, -0.4f);
    // Bass: syncopated, answering the kick.
    const float root = (float)chord.bass;
    w.note(Bass, bar, 3, 2, root, 0.8f);
    w.note(Bass, bar, 6, 1.5, root + 12.0f, 0.7f);
    w.note(Bass, bar, 10, 1, root, 0.8f);
    w.note(Bass, bar, 11, 2, root + 7.0f, 0.7f);
    w.note(Bass, bar, 14, 1.5, root + 12.0f, 0.65f);
    arpeggio(w, chord, bar, 0.55f);
  }
  // A bell counter-line over the second half.
  for (int bar = 65; bar < 79; bar += 2) {
    melody(w, Bell, bar, {{0, 3, 76}, {3, 3, 72}, {6, 4, 69}, {10, 6, 71}}, 0.5f);
  }
  snareFill(w, 72, 12, 0.55f);
  w.note(Riser, 78, 0, 32, 60.0f, 0.8f);
}

void endLogo(Writer& w) {
  const Chord* chords[4] = {&F, &G, &Em, &Am};
  for (int bar = 80; bar < 112; ++bar) {
    const Chord& chord = *chords[(bar - 80) % 4];
    w.pad(chord, bar, 1, 1.0f);
    int phraseBar = (bar - 80) % 8;
    // A hit on every downbeat; the last bar of each phrase hits on the dotted
    // accents as well, so the cameras cut with the stabs.
    w.hit(bar, 0);
    for (int beat = 1; beat < 4; ++beat) {
      // A kick under a hit would beat against its low end and dent the rise.
      if (phraseBar != 7 || beat != 3) w.drum(TightKick, bar, beat * 4, 0.85f);
    }
    if (phraseBar == 7) {
      w.hit(bar, 6);
      w.hit(bar, 12);
    }
    closedHats16(w, bar, 0.55f);
    for (int beat = 0; beat < 4; ++beat) w.drum(OpenHat, bar, beat * 4 + 2, 0.45f, -0.2f);
    w.drum(Clap, bar, 4, 0.85f);
    w.drum(Clap, bar, 12, 0.85f);
    offbeatBass(w, chord, bar, 0.85f);
    w.note(Bass, bar, 7, 0.8, (float)(chord.bass + 12), 0.55f);
    w.note(Bass, bar, 15, 0.8, (float)(chord.bass + 12), 0.55f);
    arpeggio(w, chord, bar, 0.6f, bar < 96 ? 12 : 24);
    if (phraseBar == 0) w.drum(Crash, bar, 0, 0.6f);
  }
  // The theme returns over F-G-Em-Am, higher and wider.
  for (int bar = 88; bar < 112; bar += 8) {
    melody(w, Lead, bar + 0, {{0, 6, 84}, {6, 4, 81}, {10, 6, 79}}, 0.7f);
    melody(w, Lead, bar + 1, {{0, 6, 83}, {6, 4, 79}, {10, 6, 74}}, 0.65f);
    melody(w, Lead, bar + 2, {{0, 6, 76}, {6, 4, 79}, {10, 6, 83}}, 0.7f);
    melody(w, Lead, bar + 3, {{0, 12, 81}, {12, 4, 76}}, 0.65f);
    melody(w, Lead, bar + 4, {{0, 6, 84}, {6, 4, 81}, {10, 6, 77}}, 0.7f);
    melody(w, Lead, bar + 5, {{0, 6, 86}, {6, 4, 83}, {10, 6, 79}}, 0.7f);
    melody(w, Lead, bar + 6, {{0, 6, 79}, {6, 4, 83}, {10, 6, 88}}, 0.7f);
    melody(w, Lead, bar + 7, {{0, 16, 81}}, 0.65f);
  }
  // Settling: the drums thin out over five bars, hits every two bars, and the
  // opening's bell motif comes back over the last chords.
  const Chord* settle[5] = {&F, &G, &Fmaj7, &G6, &Esus};
  for (int i = 0; i < 5; ++i) {
    int bar = 112 + i;
    w.pad(*settle[i], bar, 1, 0.9f);
    if (i % 2 == 0) w.hit(bar, 0);
    else w.drum(TightKick, bar, 0, 0.7f);
    if (i < 3) {
      for (int beat = 1; beat < 4; ++beat) w.drum(TightKick, bar, beat * 4, 0.75f - 0.1f * (float)i);
      closedHats16(w, bar, 0.45f - 0.1f * (float)i);
      w.drum(Clap, bar, 4, 0.7f);
      w.drum(Clap, bar, 12, 0.7f);
    }
    offbeatBass(w, *settle[i], bar, 0.75f - 0.08f * (float)i);
    arpeggio(w, *settle[i], bar, 0.5f - 0.06f * (float)i);
  }
  melody(w, Bell, 113, {{0, 3, 76}, {3, 3, 74}, {6, 4, 72}, {10, 6, 71}}, 0.55f);
  melody(w, Bell, 114, {{0, 8, 72}, {12, 4, 71}}, 0.5f);
  melody(w, Bell, 115, {{0, 3, 74}, {3, 3, 72}, {6, 4, 71}, {10, 6, 67}}, 0.55f);
  melody(w, Bell, 116, {{0, 12, 71}}, 0.5f);
  // The last hit, after local 72 s of the logo scene: the final chord and the
  // logo's final camera.
  w.hit(117, 0);
  w.drum(Crash, 117, 0, 0.7f);
  w.pad(Am9, 117, 6, 0.9f);
  melody(w, Bell, 117, {{0, 16, 69}, {4, 12, 76}, {8, 8, 81}}, 0.5f);
  w.note(Wind, 114, 0, 16 * 11, 60.0f, 0.45f);
}

}  // namespace

Score composeSoundtrack() {
  Writer w;
  opening(w);
  grooveA(w);
  grooveB(w);
  tunnel(w);
  breakdown(w);
  greetings(w);
  endLogo(w);

  Score& s = w.score;
  s.padCutoff.add(frameAt(0), 350.0f);
  s.padCutoff.add(frameAt(8), 1100.0f);
  s.padCutoff.add(frameAt(16), 2200.0f);
  s.padCutoff.add(frameAt(32), 2600.0f);
  s.padCutoff.add(frameAt(38), 2400.0f);
  s.padCutoff.add(frameAt(40), 4200.0f);
  s.padCutoff.add(frameAt(55), 3200.0f);
  s.padCutoff.add(frameAt(57), 5200.0f);
  s.padCutoff.add(frameAt(57, 1), 2000.0f);
  s.padCutoff.add(frameAt(80), 3000.0f);
  s.padCutoff.add(frameAt(112), 3600.0f);
  s.padCutoff.add(frameAt(117), 1800.0f);
  s.padCutoff.add(frameAt(124), 700.0f);

  s.pluckCutoff.add(frameAt(8), 280.0f);
  s.pluckCutoff.add(frameAt(16), 700.0f);
  s.pluckCutoff.add(frameAt(32), 1200.0f);
  s.pluckCutoff.add(frameAt(40), 1700.0f);
  s.pluckCutoff.add(frameAt(55), 900.0f);
  s.pluckCutoff.add(frameAt(57), 900.0f);
  s.pluckCutoff.add(frameAt(80), 1400.0f);
  s.pluckCutoff.add(frameAt(112), 1200.0f);
  s.pluckCutoff.add(frameAt(117), 600.0f);

  // Fade in under the black opening; fade out under the closing picture
  // (232-244 s), silence until the file ends.
  s.masterFade.add(0, 0.0f);
  s.masterFade.add((int64_t)(2.5 * 44100), 1.0f);
  s.masterFade.add((int64_t)(232.0 * 44100), 1.0f);
  s.masterFade.add((int64_t)(236.0 * 44100), 0.45f);
  s.masterFade.add((int64_t)(244.0 * 44100), 0.0f);
  return w.score;
}

}  // namespace music
