// The binary mesh format: a 36-byte header of little-endian words (one
// ignored, then length and offset of the points, normals, uvs and polygons
// blocks) and the four blocks of packed 32-bit values, anywhere in the file.
//
// The header is not trusted: a file shorter than the header, a block that
// does not lie wholly inside the file, or a length that is not a multiple of
// 4 is refused before anything is copied (an empty block may point anywhere). Values are copied byte-wise, so
// blocks need not be aligned.
#include <cstring>

#include "app/log.h"
#include "resources/load_failure.h"
#include "resources/loader.h"
#include "resources/mesh_file.h"

static const size_t kHeaderBytes = 36;

static uint32_t littleEndian32(const unsigned char* p) {
  return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

template <typename Value>
static void copyBlock(const unsigned char* bytes, uint32_t offset, uint32_t length, std::vector<Value>& values) {
  static_assert(sizeof(Value) == 4, "blocks hold 32-bit values");
  values.resize(length / 4);
  for (size_t i = 0; i < values.size(); ++i) {
    uint32_t word = littleEndian32(bytes + offset + 4 * i);
    std::memcpy(&values[i], &word, 4);
  }
}

int parseBinMmf(const unsigned char* bytes, size_t size, Mesh& out, std::string* why) {
  static const char* const blockNames[4] = {"points", "normals", "uvs", "polygons"};
  if (size < kHeaderBytes) {
    if (why) *why = "header is shorter than 36 bytes";
    return 1;
  }
  uint32_t lengths[4], offsets[4];
  for (int block = 0; block < 4; ++block) {
    lengths[block] = littleEndian32(bytes + 4 + 8 * block);
    offsets[block] = littleEndian32(bytes + 8 + 8 * block);
    if (lengths[block] % 4 != 0) {
      if (why) *why = std::string(blockNames[block]) + " block length is not a multiple of 4";
      return 1;
    }
    // An empty block reads nothing, wherever its offset points.
    if (lengths[block] != 0 && (offsets[block] > size || lengths[block] > size - offsets[block])) {
      if (why) *why = std::string(blockNames[block]) + " block lies past the end of the file";
      return 1;
    }
  }
  copyBlock(bytes, offsets[0], lengths[0], out.points);
  copyBlock(bytes, offsets[1], lengths[1], out.normals);
  copyBlock(bytes, offsets[2], lengths[2], out.uvs);
  copyBlock(bytes, offsets[3], lengths[3], out.polygons);
  return 0;
}

int loadBinMmf(Mesh& mesh, const std::string& path, Loader& loader) {
  if (coreLog.enabled) coreLog.stream << "\nload bin mmf: " << path << "\n";
  std::vector<char> bytes;
  if (readMeshFile(path, loader, bytes) != 0) return 1;
  Mesh parsed;
  std::string why;
  if (parseBinMmf((const unsigned char*)bytes.data(), bytes.size(), parsed, &why) != 0) {
    if (coreLog.enabled) coreLog.stream << " file error, " << why << std::endl;
    noteLoadFailure(path.c_str(), "parse");
    return 1;
  }
  if (acceptMesh(mesh, parsed, path) == 0) return 0;
  noteLoadFailure(path.c_str(), "parse");
  return 1;
}
