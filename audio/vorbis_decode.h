// Decoding a whole Ogg Vorbis file held in memory, for the tools and tests that
// analyse a track offline. (The show itself streams; see Sound.)
#pragma once
#include <cstddef>
#include <vector>

// The most samples (frames x channels) decodeVorbis will hold: about 12 minutes
// of 48 kHz stereo. A file that decodes to more is refused, not truncated.
static const size_t vorbisDecodeMaxSamples = (size_t)1 << 26;

// Decodes all of `data` into interleaved float PCM (channel order as in the
// file; values about -1..1, not clamped). Returns 0 (SoundOk) or a SoundResult
// code (audio/sound_errors.h); on failure `interleaved` is left empty. A hole
// in the data (a lost page) is skipped as libvorbisfile does; any other decode
// error fails the whole call.
int decodeVorbis(const unsigned char* data, size_t size, std::vector<float>* interleaved, int* channels, int* rate);
