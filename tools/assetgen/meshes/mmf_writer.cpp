// Mesh file writers. Deterministic: the same mesh gives the same bytes on every
// build and every locale (numbers are formatted with to_chars, not printf).
#include "tools/assetgen/meshes/mmf_writer.h"

#include <charconv>
#include <cstring>

// The new vertex's index is the vertex count before the append, since every call adds exactly
// three points, three normals and two uvs.
int32_t MmfMesh::addVertex(float x, float y, float z, float nx, float ny, float nz, float u, float v) {
  int32_t index = (int32_t)vertexCount();
  points.insert(points.end(), {x, y, z});
  normals.insert(normals.end(), {nx, ny, nz});
  uvs.insert(uvs.end(), {u, v});
  return index;
}

void MmfMesh::addTriangle(int32_t a, int32_t b, int32_t c) { polygons.insert(polygons.end(), {a, b, c}); }

template <typename Number>
static void appendValues(std::string& text, const std::vector<Number>& values, size_t perLine) {
  char number[64];
  for (size_t i = 0; i < values.size(); ++i) {
    std::to_chars_result result = std::to_chars(number, number + sizeof number, values[i]);
    text.append(number, result.ptr);
    // A newline ends every perLine-th value and the last one, otherwise a space: six points with
    // perLine 3 get newlines after values 2 and 5. An empty vector writes nothing.
    text += (i % perLine == perLine - 1 || i + 1 == values.size()) ? '\n' : ' ';
  }
}

std::string writeMmfText(const MmfMesh& mesh) {
  std::string text = "<MMF>\n<object>\n";
  text += "<points>\n";
  appendValues(text, mesh.points, 3);
  text += "</points>\n<normals>\n";
  appendValues(text, mesh.normals, 3);
  text += "</normals>\n<uvs>\n";
  appendValues(text, mesh.uvs, 2);
  text += "</uvs>\n<polygons>\n";
  appendValues(text, mesh.polygons, 3);
  text += "</polygons>\n";
  if (!mesh.textureSources.empty()) {
    text += "<textures>\n";
    for (const std::string& source : mesh.textureSources) text += "<item>\n<source>" + source + "</source>\n</item>\n";
    text += "</textures>\n";
  }
  text += "</object>\n</MMF>\n";
  return text;
}

static void putWord(std::vector<unsigned char>& bytes, size_t at, uint32_t word) {
  // Low byte first, so the output is little-endian whatever the host's byte order.
  for (int i = 0; i < 4; ++i) bytes[at + i] = (unsigned char)(word >> (8 * i));
}

template <typename Value>
static void putBlock(std::vector<unsigned char>& bytes, int block, const std::vector<Value>& values) {
  // The block starts at the current end of the bytes, so blocks follow one another in call order.
  uint32_t offset = (uint32_t)bytes.size();
  uint32_t length = (uint32_t)(values.size() * 4);
  // Header slot of block b: length at 4 + 8b, offset at 8 + 8b. Block 3 uses bytes 28 and 32,
  // ending at 36.
  putWord(bytes, 4 + 8 * block, length);
  putWord(bytes, 8 + 8 * block, offset);
  bytes.resize(offset + length);
  for (size_t i = 0; i < values.size(); ++i) {
    uint32_t word;
    // Copies the raw 4-byte pattern, so floats and int32 indices are written through the same
    // path.
    std::memcpy(&word, &values[i], 4);
    putWord(bytes, offset + 4 * i, word);
  }
}

std::vector<unsigned char> writeMmfBinary(const MmfMesh& mesh) {
  // 36 bytes: the 4-byte mark plus an 8-byte (length, offset) pair for each of the four blocks.
  std::vector<unsigned char> bytes(36, 0);
  // The first word is not read by the show; it marks the file for people.
  bytes[0] = 'M';
  bytes[1] = 'M';
  bytes[2] = 'F';
  bytes[3] = 1;
  putBlock(bytes, 0, mesh.points);
  putBlock(bytes, 1, mesh.normals);
  putBlock(bytes, 2, mesh.uvs);
  putBlock(bytes, 3, mesh.polygons);
  return bytes;
}
