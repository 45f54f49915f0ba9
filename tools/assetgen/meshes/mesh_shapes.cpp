// Builders of the shared meshes. Triangles are counter-clockwise seen from the
// side a viewer is meant to see (OpenGL's default front face), so effects may
// cull back faces.
#include "tools/assetgen/meshes/mesh_shapes.h"

// The full-screen quad. Its corners are (-1, -1, 0), (1, -1, 0), (1, 1, 0),
// (-1, 1, 0): already clip coordinates, so a full-screen pass's vertex program
// passes the position through (gl_Position = vec4(gl_Vertex.xy, 0.0, 1.0)) and
// covers the viewport whatever matrices are current. Counter-clockwise seen
// from +z, normals (0, 0, 1). uv runs 0..1 across the viewport with (0, 0) at
// its lower left and (1, 1) at its upper right, the orientation of a texture
// copied from the framebuffer, so texture2D(sampler, gl_MultiTexCoord0.xy)
// reads a render target pixel for pixel. The mesh names one texture,
// "textures/viewport.png", which is never loaded: a text mesh's texture list
// is what makes the client-memory draw feed its uvs.
MmfMesh makeViewportQuad() {
  MmfMesh quad;
  quad.addVertex(-1, -1, 0, 0, 0, 1, 0, 0);
  quad.addVertex(1, -1, 0, 0, 0, 1, 1, 0);
  quad.addVertex(1, 1, 0, 0, 0, 1, 1, 1);
  quad.addVertex(-1, 1, 0, 0, 0, 1, 0, 1);
  quad.addTriangle(0, 1, 2);
  quad.addTriangle(0, 2, 3);
  quad.textureSources.push_back("textures/viewport.png");
  return quad;
}

// The environment cube the scenes draw around the camera: edge 100 (from -50
// to 50 on each axis), centred on the origin, so every camera position of the
// show (within about 12 of the origin) is inside it and its farthest corner
// (87 away) is within the far plane of 150. Six faces of 4 vertices each (24
// vertices, 12 triangles, faces in the order +X -X +Y -Y +Z -Z), wound
// counter-clockwise seen from inside, the side the camera is on. Normals point
// outward, away from the centre, along the face's axis. The cube-map lookup
// direction is the object-space position (normalise it in the fragment
// program; positions interpolate exactly across a flat face). uv runs 0..1
// over each face as seen from inside: u to the right, v upward, where up is
// +y on the four side faces and -z (the direction the show's first camera
// looks) on the top and bottom faces.
MmfMesh makeEnvironmentCube() {
  struct Face {
    float centre[3], right[3], up[3];
  };
  // right = centre x up: the viewer at the centre looks along `centre`.
  static const Face faces[6] = {
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},    {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
      {{0, 1, 0}, {-1, 0, 0}, {0, 0, -1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
      {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},   {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
  };
  static const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};  // (right, up) counter-clockwise
  const float h = kEnvironmentCubeHalfSize;
  MmfMesh cube;
  for (const Face& face : faces) {
    int32_t first = (int32_t)cube.vertexCount();
    for (const auto& corner : corners) {
      float p[3];
      for (int i = 0; i < 3; ++i) p[i] = h * (face.centre[i] + corner[0] * face.right[i] + corner[1] * face.up[i]);
      cube.addVertex(p[0], p[1], p[2], face.centre[0], face.centre[1], face.centre[2], (corner[0] + 1) * 0.5f,
                     (corner[1] + 1) * 0.5f);
    }
    cube.addTriangle(first, first + 1, first + 2);
    cube.addTriangle(first, first + 2, first + 3);
  }
  return cube;
}

// The text plate: a flat 4:1 rectangle in the xy plane, x from -0.6 to 0.6, y
// from -0.15 to 0.15, z = 0, centred on the origin and facing +z (normals
// (0, 0, 1), counter-clockwise seen from +z). uv (0, 0) at the lower left
// (-0.6, -0.15) to (1, 1) at the upper right, so a picture loaded bottom row
// first reads upright from the front; pictures for it are 4:1 (512 x 128 and
// the like). It is split into 4 columns (10 vertices, 8 triangles) so vertex
// programs can bend it a little, and kept that small because the tunnel draws
// 1,600 copies a frame and the intro up to 2,000.
// Its users: the headline layer scales it by 8 (9.6 x 2.4 units, about 40 %
// of the screen's width at the usual distance of 9), the tunnel sets 16 copies
// on a circle across its tube (plates facing along the tube), the intro lays
// copies along its spirals (x along the spiral's binormal, y along its normal,
// the plate facing along the tangent).
MmfMesh makeTextPlate() {
  MmfMesh plate;
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column <= kPlateColumns; ++column) {
      float u = (float)column / kPlateColumns, v = (float)row;
      plate.addVertex(-kPlateHalfWidth + 2 * kPlateHalfWidth * u, -kPlateHalfHeight + 2 * kPlateHalfHeight * v, 0, 0,
                      0, 1, u, v);
    }
  }
  for (int column = 0; column < kPlateColumns; ++column) {
    int32_t lowerLeft = column, lowerRight = column + 1;
    int32_t upperLeft = column + kPlateColumns + 1, upperRight = upperLeft + 1;
    plate.addTriangle(lowerLeft, lowerRight, upperRight);
    plate.addTriangle(lowerLeft, upperRight, upperLeft);
  }
  return plate;
}
