// The meshes of the archive that the compositing and the scenes share, as
// builders (for the generators and the tests). Each builder's comment says the
// mesh's size, orientation, winding and uv layout; docs/mesh-formats.md
// repeats them.
#pragma once
#include "tools/assetgen/meshes/mmf_writer.h"

// "objects/quad.mmf", text format.
MmfMesh makeViewportQuad();
// "objects/cube_env100out.mmf", binary.
MmfMesh makeEnvironmentCube();
// "objects/quib01.mmf", binary.
MmfMesh makeTextPlate();

// Sizes other generators may want to match (a headline picture of the plate's
// aspect, for instance).
const float kEnvironmentCubeHalfSize = 50.0f;
const float kPlateHalfWidth = 0.6f;
const float kPlateHalfHeight = 0.15f;
const int kPlateColumns = 4;
