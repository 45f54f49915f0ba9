// libFuzzer target: the text mesh reader, then the check every loaded mesh
// must pass before it is drawn.
#include <cstdint>
#include <string>

#include "resources/mesh_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text((const char*)data, size);  // the loader adds a terminating zero
  char line[kMmfLineLength + 1];
  Mesh mesh;
  parseMmfText(text.c_str(), size, line, mesh);
  std::string why;
  checkMesh(mesh, &why);
  return 0;
}
