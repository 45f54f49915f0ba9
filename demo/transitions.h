// The arithmetic of the show's transitions: veils, cross-fade and wipe values,
// the bloom threshold, overlay and headline factors. Pure functions of the
// show time, so they are tested without GL and every frame is repeatable.
#pragma once
#include <cstdint>

#include "demo/overlay_item.h"
#include "demo/timeline.h"

// drawFade's veil: black for kinds 1 and 2, white otherwise; opacity from the
// amount clamped to [0, 1], rising for kinds 2 and 4, falling otherwise.
bool fadeIsBlack(int32_t kind);
float fadeOpacity(int32_t kind, float amount);

// The in-fade amount of an entry at show time t, or a negative value when the
// entry shows no in-fade then; the same for the out-fade.
float entryInFadeAmount(const TimelineEntry& entry, float t);
float entryOutFadeAmount(const TimelineEntry& entry, float t);

// The "factor" the cross-fade pass receives (capped at 1) and the "wipe"
// value of the wipe pass (running from -0.5 to 1.5, held at 1.5 after the end).
float mixerFactor(float mixFactor);
float wipeValue(float wipeFactor);

// 0.5 + 0.02 sin(24 t): the bright-pass threshold, shimmering with a period of
// about 0.26 s.
float bloomThreshold(float time);

// Overlay items. The fader path (in 1 or out 2) gives its factor; the
// cross-fade path (out 5 or in 6) is stateful and lives in OverlayLayer.
enum OverlayPath { OverlayHidden, OverlayFader, OverlayCrossfade };
OverlayPath overlayPath(const OverlayItem& item);
float overlayFaderFactor(const OverlayItem& item, float t);

// Headline items: the plate's opacity factor and its turn in half-turns
// (-1 .. 0 turning in, 0 .. 1 turning out; 0 means no rotation).
void headlineFactorAndTurn(const OverlayItem& item, float t, float* factor, float* turn);
