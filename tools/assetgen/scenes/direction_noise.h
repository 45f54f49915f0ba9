// Smooth noise over 3D space, for pictures painted from directions (the
// scenes' cube maps): a texel's value depends only on the point it is computed
// at, so two faces that meet along an edge agree there. Same inputs, same
// bytes, on every build: the lattice comes from a fixed integer hash, not from
// a library generator.
#pragma once

struct Vec3 {
  float x, y, z;
};

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
inline Vec3 operator*(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 normalised(Vec3 v);
Vec3 mix(Vec3 a, Vec3 b, float t);

// Gradient noise in about -1..1, continuous with continuous derivatives.
float gradientNoise(Vec3 p);
// Fractal sum of `octaves` noise layers, each twice the frequency and `gain`
// times the amplitude of the one before, turned between layers so the lattice
// never lines up; normalised to about -1..1.
float fractalNoise(Vec3 p, int octaves, float gain);
// A hash of a lattice cell and a channel to 0..1, for placing stars.
float cellRandom(int x, int y, int z, int channel);
