// When the greetings and end logo cameras cut: on a beat of the music, once
// their minimum interval since the last cut has passed. Pure, so tests run it
// on any spectrum.
#pragma once

// A beat (the spectrum's bin above the threshold, no spectrum no beat) more
// than minInterval after the last cut.
bool beatCutDue(float t, float lastCutTime, float minInterval, const float* spectrum, int bin, float threshold);

enum LogoCameraMove { LogoCameraStays, LogoCameraRandomCut, LogoCameraFinalEye };

// The end logo: random cuts before local 72 s, the final eye on any beat
// after it, nothing at 72 s exactly.
LogoCameraMove logoCameraMove(float t, float lastCutTime, float minInterval, const float* spectrum, int bin,
                              float threshold);

// The end logo's last camera position.
static const float logoFinalEye[3] = {0.0f, 2.0f, -15.0f};
static const float logoRandomCutsUntil = 72.0f;
