// DDS writer for the show's textures: uncompressed 32-bit BGRA, no mip levels
// (the driver makes them), 2D or cube map. This is the only DDS layout the
// show's texture loader accepts.
//
//   std::vector<unsigned char> faces[6];           // +X -X +Y -Y +Z -Z
//   for each face, row (0 = top), column:
//     float direction[3];
//     cubeFaceDirection(face, (column + 0.5f) / size, (row + 0.5f) / size, direction);
//     ... paint the sky seen in that direction ...
//   context.add("textures/green_dim.dds", writeDdsCubeMap(size, faces));
//
// Pixels are B, G, R, A bytes, rows top row first, each face size x size.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// A cube map of six square faces in the order +X, -X, +Y, -Y, +Z, -Z.
std::vector<unsigned char> writeDdsCubeMap(unsigned size, const std::vector<unsigned char> faces[6]);
// A plain 2D picture.
std::vector<unsigned char> writeDds2D(unsigned width, unsigned height, const std::vector<unsigned char>& pixels);
// A cube map holding only the faces named in faceBits (bit 0 = +X ... bit 5 =
// -Z), in that order; the show turns such a file into a 2D texture of its
// first face. For tests of that rule.
std::vector<unsigned char> writeDdsCubeFaces(unsigned size, unsigned faceBits,
                                             const std::vector<std::vector<unsigned char>>& faces);

// The direction (not normalised) that a cube-map lookup maps to texture
// coordinate (s, t) of `face`, where s runs left to right over a row and t
// from the first (top) row to the last, both 0..1: OpenGL's cube-map rule.
void cubeFaceDirection(int face, float s, float t, float direction[3]);
