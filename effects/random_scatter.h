// Camera cuts: a random point in a box, pushed away from the centre on each
// axis where it fell too close, so the camera never lands inside the scene.
//
//   ScatterPoint p = randomScatter(18, 4, 18, 4, 9, 2, 9);  // the intro's cut
#pragma once

struct ScatterPoint {
  float x, y, z;
};

// value * (2 + push * r) with a fresh draw r when |value| < threshold, else
// value unchanged and nothing drawn. The greetings layout pushes its own
// points with it between other draws.
float pushFromCentre(float value, float threshold, float push);
// Draws three numbers for (r - 0.5) * spread on x, y, z, then pushes x, y, z
// in that order: 3 to 6 draws in all.
ScatterPoint randomScatter(float spreadX, float spreadY, float spreadZ, float threshold, float pushX, float pushY,
                           float pushZ);
