// Gradient noise on an integer lattice (the improved form: quintic fade, twelve
// edge gradients), the lattice corners picked by an integer hash.
#include "tools/assetgen/scenes/direction_noise.h"

#include <cmath>
#include <cstdint>

// A zero vector comes back unchanged instead of being divided by zero.
Vec3 normalised(Vec3 v) {
  float length = std::sqrt(dot(v, v));
  return length > 0 ? v * (1.0f / length) : v;
}

Vec3 mix(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

// Each coordinate and the channel are multiplied by their own constant and xored, then
// shift-xor-multiply rounds spread the bits; negative coordinates wrap through the unsigned cast.
static uint32_t hashCell(int x, int y, int z, int channel) {
  uint32_t h = (uint32_t)x * 0x8da6b343u ^ (uint32_t)y * 0xd8163841u ^ (uint32_t)z * 0xcb1ab31fu ^
               (uint32_t)channel * 0x9e3779b9u;
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  return h;
}

// Keeps the top 24 bits and scales by 2^-24, so the result lies in [0, 1) and never reaches 1.
float cellRandom(int x, int y, int z, int channel) {
  return (float)(hashCell(x, y, z, channel) >> 8) * (1.0f / 16777216.0f);
}

// 6t^5 - 15t^4 + 10t^3 is 0 at 0 and 1 at 1, with first and second derivatives zero at both ends;
// fade(0.5) is 0.5.
static float fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

// The corner's hash picks one of twelve gradients, two components of ±1 and one of 0, returned
// dotted with the offset from that corner.
static float cornerGradient(int x, int y, int z, float dx, float dy, float dz) {
  switch (hashCell(x, y, z, 0) % 12) {
    case 0:
      return dx + dy;
    case 1:
      return -dx + dy;
    case 2:
      return dx - dy;
    case 3:
      return -dx - dy;
    case 4:
      return dx + dz;
    case 5:
      return -dx + dz;
    case 6:
      return dx - dz;
    case 7:
      return -dx - dz;
    case 8:
      return dy + dz;
    case 9:
      return -dy + dz;
    case 10:
      return dy - dz;
    default:
      return -dy - dz;
  }
}

// Floor, not truncation, puts negative points in the right cell: x = -0.3 gives cell -1 and dx =
// 0.7.
float gradientNoise(Vec3 p) {
  float fx = std::floor(p.x), fy = std::floor(p.y), fz = std::floor(p.z);
  int x = (int)fx, y = (int)fy, z = (int)fz;
  float dx = p.x - fx, dy = p.y - fy, dz = p.z - fz;
  float u = fade(dx), v = fade(dy), w = fade(dz);
  float c000 = cornerGradient(x, y, z, dx, dy, dz);
  float c100 = cornerGradient(x + 1, y, z, dx - 1, dy, dz);
  float c010 = cornerGradient(x, y + 1, z, dx, dy - 1, dz);
  float c110 = cornerGradient(x + 1, y + 1, z, dx - 1, dy - 1, dz);
  float c001 = cornerGradient(x, y, z + 1, dx, dy, dz - 1);
  float c101 = cornerGradient(x + 1, y, z + 1, dx - 1, dy, dz - 1);
  float c011 = cornerGradient(x, y + 1, z + 1, dx, dy - 1, dz - 1);
  float c111 = cornerGradient(x + 1, y + 1, z + 1, dx - 1, dy - 1, dz - 1);
  // The eight corner values are blended along x, then y, then z, with faded weights.
  float x00 = c000 + (c100 - c000) * u, x10 = c010 + (c110 - c010) * u;
  float x01 = c001 + (c101 - c001) * u, x11 = c011 + (c111 - c011) * u;
  float y0 = x00 + (x10 - x00) * v, y1 = x01 + (x11 - x01) * v;
  return y0 + (y1 - y0) * w;
}

float fractalNoise(Vec3 p, int octaves, float gain) {
  float sum = 0, amplitude = 1, total = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += amplitude * gradientNoise(p);
    total += amplitude;
    amplitude *= gain;
    // A fixed rotation and an offset, then double the frequency.
    p = {(0.80f * p.y + 0.60f * p.z) * 2.0f + 17.3f, (-0.80f * p.x + 0.36f * p.y - 0.48f * p.z) * 2.0f - 5.1f,
         (-0.60f * p.x - 0.48f * p.y + 0.64f * p.z) * 2.0f + 9.7f};
  }
  // Dividing by the amplitudes' total, 1.5 for two octaves at gain 0.5, then stretching by 1.6;
  // with no octaves the total stays 0 and 0 is returned.
  return total > 0 ? sum / total * 1.6f : 0;
}
