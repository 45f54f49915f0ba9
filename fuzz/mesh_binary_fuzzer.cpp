// libFuzzer target: the binary mesh reader, then the check every loaded mesh
// must pass before it is drawn.
#include <cstdint>
#include <string>

#include "resources/mesh_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Mesh mesh;
  std::string why;
  if (parseBinMmf(data, size, mesh, &why) == 0) checkMesh(mesh, &why);
  return 0;
}
