// libFuzzer target: the image checks and the picture decoders. Each check
// runs on every input, whatever its magic bytes, so all four walkers see every
// shape of damage; a file the checks pass goes on to its decoder, as in the
// show; our own DDS and TGA readers also get every input unchecked, since
// they promise to be safe on any bytes.
#include <cstdint>

#include "resources/image_check.h"
#include "resources/image_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ImageType type;
  const char* reason = nullptr;
  int check = checkImage(data, size, &type, &reason);
  checkPng(data, size, &reason);
  checkJpeg(data, size, &reason);
  checkDds(data, size, &reason);
  checkTga(data, size, &reason);
  DecodedImage image;
  if (check == ImageCheckOk) decodeImage(data, size, type, &image);
  decodeDds(data, size, &image);
  decodeTga(data, size, &image);
  return 0;
}
