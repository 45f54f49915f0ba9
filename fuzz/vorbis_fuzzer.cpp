// libFuzzer target: the Vorbis stream layer, the memory callbacks libvorbisfile
// reads through and the whole decode, over any bytes.
#include <cstdint>
#include <vector>

#include "audio/vorbis_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<float> pcm;
  int channels = 0, rate = 0;
  decodeVorbis(data, size, &pcm, &channels, &rate);
  return 0;
}
