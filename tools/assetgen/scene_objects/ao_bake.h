// Ambient occlusion baked into a mesh's uv layout: for every texel a triangle
// covers, the share of the hemisphere above the surface that is open (1) or
// blocked by the mesh itself within `reach` (towards 0), cosine weighted.
#pragma once
#include <vector>

#include "tools/assetgen/meshes/mmf_writer.h"

struct AoSettings {
  int size = 512;      // the map is size x size
  int rays = 48;       // per texel
  float reach = 1.2f;  // occluders further away than this do not count
  int threads = 2;
};

// Texel values 0..1, rows bottom first (v = 0 is row 0), as a GL texture of
// the picture would have them. Texels no triangle covers take the value of a
// covered neighbour (a few texels wide), else 1, so filtering and mipmaps
// bring no dark seams. Needs a mesh with uvs.
std::vector<float> bakeAmbientOcclusion(const MmfMesh& mesh, const AoSettings& settings);
