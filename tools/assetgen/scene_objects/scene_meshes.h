// The meshes of the greetings and end logo scenes, as builders for the
// generators and the tests.
#pragma once
#include "tools/assetgen/meshes/mmf_writer.h"

// "objects/cube_smoothLW.mmf": a cube of edge 2.4 centred on the origin whose
// edges and corners are rounded with radius 0.45, so the environment slides
// smoothly over it. Each face is a 20 x 20 grid pushed out onto the rounded
// box; normals are the rounded surface's own. uv runs 0..1 over each face.
// Counter-clockwise seen from outside.
MmfMesh makeRoundedCube();

// "objects/end-quib_logo-final.mmf": the magazine's logo, the word QUIB with
// a raised #35 over a bar, as solid bevelled letters about 10.6 wide, centred
// on the origin. It reads from the -z side (the end logo's final camera looks
// from (0, 2, -15)); its depth runs along z. uv is an atlas for the baked
// ambient occlusion: the front (face and bevel, projected) in the upper part,
// the back in the middle, the side walls as strips at the bottom; no two
// triangles share texels. 0 on success, 1 with the reason on stderr (the bold
// outline font could not be read).
int makeQuibLogo(MmfMesh* logo);
