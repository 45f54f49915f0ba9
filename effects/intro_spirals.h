// The intro's text spirals as numbers: how many spirals unroll at a local
// time, how far each has grown, and the frame of one segment along an
// Archimedean spiral. Pure, so the timings are tested without GL.
#pragma once

struct SpiralShape {
  int segments;  // copies of the ribbon mesh laid along the spiral, capped
  float growth;  // how far the spiral's start has moved out, per spiral index
};

// 0 before 31 s, 2 from 31 s, 5 from 61.8 s.
int introSpiralCount(float localTime);
// Spirals 0 and 1 grow from 31 s, the others from 61.8 s, 20 segments a second
// up to maxSegments.
SpiralShape introSpiralShape(float localTime, int spiral, int maxSegments);
// The column-major matrix that carries the ribbon mesh to spiral parameter u:
// x along the binormal, y along the normal, z along the tangent, origin on the
// spiral. `step` is the parameter distance to the next segment.
void spiralSegmentFrame(float u, float step, float localTime, float* matrix);
