// libFuzzer target: a scene archive loader over any bytes. Built twice, once
// per archive kind (SCENE_LOADER is loadBinaryScene or loadXmlScene), so each
// corpus keeps to one grammar.
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "resources/scenemodel/scene_loading.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(std::string((const char*)data, size));
  std::unique_ptr<Tovrane> scene;
  std::string error;
  SCENE_LOADER(in, scene, error, nullptr);
  return 0;
}
