// Writers for the show's two mesh formats, for the asset tool's generators.
//
//   MmfMesh plate = makeHeadlinePlate();           // or any mesh of your own
//   context.add("objects/x.mmf", writeMmfBinary(plate));
//
// Both formats are described in docs/mesh-formats.md. The text format is only
// read from "objects/quad.mmf"; every other mesh is binary. A binary mesh has
// no texture list, so the show's client-memory draw feeds it no uvs; drawing
// from buffers always does.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct MmfMesh {
  std::vector<float> points;         // x y z per vertex
  std::vector<float> normals;        // x y z per vertex
  std::vector<float> uvs;            // u v per vertex, or empty
  std::vector<int32_t> polygons;     // 3 indices per triangle, counter-clockwise from the front
  std::vector<std::string> textureSources;  // text format only: "<source>" paths

  size_t vertexCount() const { return points.size() / 3; }
  // Appends one vertex and returns its index.
  int32_t addVertex(float x, float y, float z, float nx, float ny, float nz, float u, float v);
  void addTriangle(int32_t a, int32_t b, int32_t c);
};

// The tagged text format: one value line per vertex or triangle, numbers in
// the shortest form that reads back to the same float, "\n" line ends.
std::string writeMmfText(const MmfMesh& mesh);
// The binary format: the 36-byte header, then points, normals, uvs and
// polygons blocks in that order, little-endian.
std::vector<unsigned char> writeMmfBinary(const MmfMesh& mesh);
