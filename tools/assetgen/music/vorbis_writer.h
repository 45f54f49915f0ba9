// Ogg Vorbis encoding of the rendered track with libvorbisenc.
#pragma once
#include <cstdint>
#include <vector>

namespace music {

// Encodes interleaved stereo at `rate` with VBR `quality` (0.6 is "quality
// 6"). The stream serial number is fixed, so the same samples give the same
// bytes. Returns 0 on success, 1 when the encoder refuses the settings.
int encodeVorbis(const std::vector<float>& interleaved, int rate, float quality, std::vector<unsigned char>* out);

}  // namespace music
