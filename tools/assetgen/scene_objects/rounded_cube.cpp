// The greetings scene's red object: a rounded cube.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/scene_objects/scene_meshes.h"

MmfMesh makeRoundedCube() {
  const float halfSize = 1.2f, radius = 0.45f;
  const int cells = 20;
  // Each face as (normal axis, right axis, up axis) with signs, so that
  // right x up = normal: counter-clockwise seen from outside.
  struct Face {
    float normal[3], right[3], up[3];
  };
  static const Face faces[6] = {
      {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
      {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
  };
  const float core = halfSize - radius;
  MmfMesh cube;
  for (const Face& face : faces) {
    int32_t first = (int32_t)cube.vertexCount();
    for (int row = 0; row <= cells; ++row) {
      for (int column = 0; column <= cells; ++column) {
        // Grid lines crowd towards the edges, where the surface bends.
        float s = std::sin(((float)column / cells - 0.5f) * 3.14159265f) , t = std::sin(((float)row / cells - 0.5f) * 3.14159265f);
        float onCube[3], inner[3], n[3];
        for (int i = 0; i < 3; ++i) onCube[i] = halfSize * (face.normal[i] + s * face.right[i] + t * face.up[i]);
        float length = 0;
        for (int i = 0; i < 3; ++i) {
          inner[i] = std::max(-core, std::min(core, onCube[i]));
          n[i] = onCube[i] - inner[i];
          length += n[i] * n[i];
        }
        length = std::sqrt(length);
        for (int i = 0; i < 3; ++i) n[i] = length > 0 ? n[i] / length : face.normal[i];
        cube.addVertex(inner[0] + radius * n[0], inner[1] + radius * n[1], inner[2] + radius * n[2], n[0], n[1], n[2],
                       (float)column / cells, (float)row / cells);
      }
    }
    for (int row = 0; row < cells; ++row) {
      for (int column = 0; column < cells; ++column) {
        int32_t a = first + row * (cells + 1) + column, b = a + 1, c = a + cells + 1, d = c + 1;
        cube.addTriangle(a, b, d);
        cube.addTriangle(a, d, c);
      }
    }
  }
  return cube;
}
