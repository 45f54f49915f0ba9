// The spiral runs at radius 0.8u in the xz plane and bobs in y with a wave
// that speeds up with time, so a segment's frame comes from two nearby points
// rather than from a closed-form derivative.
#include "effects/intro_spirals.h"

#include <cmath>

namespace {
struct Vec3 {
  float x, y, z;
};

Vec3 spiralPoint(float u, float localTime) {
  double ud = u;
  return Vec3{(float)(0.8 * ud * std::cos(ud)), (float)std::sin(2.0 * ud * localTime * 0.02),
              (float)(0.8 * ud * std::sin(ud))};
}

Vec3 cross(const Vec3& a, const Vec3& b) {
  return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

void normaliseIfLong(Vec3& v) {
  float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  if (length > 0.0f) {
    v.x /= length;
    v.y /= length;
    v.z /= length;
  }
}

int grownSegments(float sinceStart, int maxSegments) {
  int segments = (int)(sinceStart * 20.0f);
  return segments > maxSegments ? maxSegments : segments;
}
}  // namespace

int introSpiralCount(float localTime) {
  if (localTime < 31.0f) return 0;
  return localTime < 61.8f ? 2 : 5;
}

SpiralShape introSpiralShape(float localTime, int spiral, int maxSegments) {
  float since = localTime - (spiral < 2 ? 31.0f : 61.8f);
  return SpiralShape{grownSegments(since, maxSegments), since * 0.09f};
}

void spiralSegmentFrame(float u, float step, float localTime, float* matrix) {
  Vec3 p1 = spiralPoint(u, localTime);
  Vec3 p2 = spiralPoint(u + step * 0.1f, localTime);
  Vec3 d{p2.x - p1.x, p2.y - p1.y, p2.z - p1.z};
  Vec3 s{p1.x + p2.x, p1.y + p2.y, p1.z + p2.z};
  Vec3 n = cross(d, s);
  Vec3 b = cross(n, d);
  normaliseIfLong(d);
  normaliseIfLong(b);
  normaliseIfLong(n);
  const Vec3 columns[3] = {b, n, d};
  for (int c = 0; c < 3; ++c) {
    matrix[c * 4 + 0] = columns[c].x;
    matrix[c * 4 + 1] = columns[c].y;
    matrix[c * 4 + 2] = columns[c].z;
    matrix[c * 4 + 3] = 0.0f;
  }
  matrix[12] = p1.x;
  matrix[13] = p1.y;
  matrix[14] = p1.z;
  matrix[15] = 1.0f;
}
