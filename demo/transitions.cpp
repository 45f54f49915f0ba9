// The transition arithmetic behind Demo::frame, the bloom and the layers. Every
// value is formed from the show time, never from frame counts, so a slow frame
// rate skips parts of a transition but never stretches it.
#include "demo/transitions.h"

#include <cmath>

// Turns show time into transition values: veil colour and opacity, the fraction of an entry's in-
// or out-fade elapsed (negative when none applies), the cross-fade and wipe pass values, the bloom
// threshold, and the overlay and headline factors. Each result depends only on its arguments.
bool fadeIsBlack(int32_t kind) { return kind == FadeFromBlack || kind == FadeToBlack; }

float fadeOpacity(int32_t kind, float amount) {
  // A negative amount from the entry helpers becomes 0; with FadeFromBlack, 0 gives opacity 1, an
  // opaque veil.
  if (!(amount > 0.0f)) amount = 0.0f;  // also catches NaN from a zero-length transition
  if (amount > 1.0f) amount = 1.0f;
  if (kind == FadeToBlack || kind == FadeToWhite) return amount;
  return 1.0f - amount;
}

float entryInFadeAmount(const TimelineEntry& entry, float t) {
  if (entry.inKind != FadeFromBlack && entry.inKind != FadeFromWhite) return -1.0f;
  // The negated test also rejects NaN. Start 0, in 3 s, t 1.5: (1.5 - 0) / 3 = 0.5.
  if (!(t - entry.start <= entry.inDuration)) return -1.0f;
  return (t - entry.start) / entry.inDuration;
}

float entryOutFadeAmount(const TimelineEntry& entry, float t) {
  if (entry.outKind != FadeToBlack && entry.outKind != FadeToWhite) return -1.0f;
  if (!(entry.end - entry.outDuration <= t)) return -1.0f;
  // Intro end 77.52, out 0.3, t 77.37: (77.37 - 77.52 + 0.3) / 0.3 = 0.5.
  return (t - entry.end + entry.outDuration) / entry.outDuration;
}

float mixerFactor(float mixFactor) { return mixFactor > 1.0f ? 1.0f : mixFactor; }

// wipeFactor 0, 0.5 and 1 give -0.5, 0.5 and 1.5.
float wipeValue(float wipeFactor) { return wipeFactor > 1.0f ? 1.5f : 2.0f * wipeFactor - 0.5f; }

float bloomThreshold(float time) {
  float angle = (float)(24.0 * (double)time);
  float sine = (float)std::sin((double)angle);
  return (float)(0.5f + 0.02f * sine);
}

OverlayPath overlayPath(const OverlayItem& item) {
  // The fader test comes first, so an item with in 1 and out 5 takes the fader path.
  if (item.inKind == 1 || item.outKind == 2) return OverlayFader;
  if (item.outKind == 5 || item.inKind == 6) return OverlayCrossfade;
  return OverlayHidden;
}

float overlayFaderFactor(const OverlayItem& item, float t) {
  // The in-window is tested first: where in and out windows overlap, the in-fade wins. Start 15.6,
  // in 1, t 16.1: 0.5.
  if (t - item.start <= item.inDuration) return (t - item.start) / item.inDuration;
  if (item.end - item.outDuration <= t) return 1.0f - (t - item.end + item.outDuration) / item.outDuration;
  return 1.0f;
}

void headlineFactorAndTurn(const OverlayItem& item, float t, float* factor, float* turn) {
  *factor = 1.0f;
  *turn = 0.0f;
  // The out-factor is written after the in-factor, so in an overlap the out-fade wins. Kind 3,
  // start 92.6, in 0.8, t 93.0: turn 0.4 / 0.8 - 1 = -0.5.
  if (item.inKind == 1 && t <= item.start + item.inDuration) *factor = (t - item.start) / item.inDuration;
  if (item.outKind == 2 && item.end - item.outDuration <= t)
    *factor = 1.0f - (t - item.end + item.outDuration) / item.outDuration;
  if (item.inKind == 3 && t <= item.start + item.inDuration) *turn = (t - item.start) / item.inDuration - 1.0f;
  if (item.outKind == 4 && item.end - item.outDuration <= t)
    *turn = (t - item.end + item.outDuration) / item.outDuration;
}
