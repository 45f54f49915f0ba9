// The tunnel's torus as numbers: where its arc ends at a show time, and how
// many rings and copies its single-precision loops draw. Pure, so the counts
// are tested without GL.
#pragma once

// The arc's end after the cuts by show time (not the scene's local time):
// past 100 s the last quarter opens, past 109 s nothing is left. The cuts are
// permanent, so the current end is passed in and never grows back.
float tunnelArcEnd(float showTime, float currentEnd, float fullTurn);
// Rings the loop m = start, m += step (in float) while end > m draws.
int tunnelRingCount(float arcStart, float arcEnd, float arcStep);
// Copies the loop s = 0, s += fullTurn * 0.0625 (in float) while s <= fullTurn
// draws: 16, the seventeenth value landing just above fullTurn.
int tunnelCopyCount(float fullTurn);
