// libFuzzer target: the image checks that stand in front of DevIL. Each check
// runs on every input, whatever its magic bytes, so all three walkers see
// every shape of damage.
#include <cstdint>

#include "resources/image_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ImageType type;
  const char* reason = nullptr;
  checkImage(data, size, &type, &reason);
  checkPng(data, size, &reason);
  checkJpeg(data, size, &reason);
  checkDds(data, size, &reason);
  return 0;
}
