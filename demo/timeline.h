// The timeline record and the transition codes.
#pragma once
#include <cstdint>

class Effect;

enum TransitionKind {
  TransitionNone = 0,
  FadeFromBlack = 1,  // in: a black veil fades from opaque to clear
  FadeToBlack = 2,    // out: a black veil fades from clear to opaque
  FadeFromWhite = 3,  // in: as 1, white
  FadeToWhite = 4,    // out: as 2, white
  MixOut = 5,         // out: each finished frame is captured as the cross-fade's outgoing image
  MixIn = 6,          // in: captured as the incoming image, then the pair is cross-faded
  WipeOut = 7,        // out: as 5, for a wipe
  WipeIn = 8,         // in: as 6, combined by a wipe through a gradient mask
};

struct TimelineEntry {
  Effect* scene = nullptr;  // owned by the Demo
  float start = 0;          // show time at which the scene becomes active (start <= t < end)
  float end = 0;
  float inDuration = 0;     // seconds of the in-transition, from start
  float outDuration = 0;    // seconds of the out-transition, back from end
  int32_t inKind = 0;
  int32_t outKind = 0;
};

// True when the entry's half-open span holds the show time.
inline bool entryActive(const TimelineEntry& entry, float time) {
  return entry.start <= time && time < entry.end;
}

// True in the entry's closing cross-fade or wipe: its frames are the
// outgoing image.
inline bool entryIsOutgoing(const TimelineEntry& entry, float time) {
  return (entry.outKind == MixOut || entry.outKind == WipeOut) && entry.end - entry.outDuration <= time;
}

// True in the entry's opening cross-fade or wipe: its frames are the incoming
// image.
inline bool entryIsIncoming(const TimelineEntry& entry, float time) {
  return (entry.inKind == MixIn || entry.inKind == WipeIn) && time < entry.start + entry.inDuration;
}
