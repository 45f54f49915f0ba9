// Whole-file Ogg Vorbis decoding for offline analysis.
//
// The soundtrack's analysis tool and our tests read a track as one block of
// interleaved floats; the show streams instead (Sound). The caller owns the
// bytes and the result. Every failure leaves the output empty and returns our
// own result code; the decoded size is capped, so a file whose headers lie
// about its length cannot make us allocate without bound.
#include "audio/vorbis_decode.h"

#include <new>

#include "audio/sound_errors.h"
#include "audio/vorbis_memory_stream.h"

int decodeVorbis(const unsigned char* data, size_t size, std::vector<float>* interleaved, int* channels, int* rate) {
  if (!interleaved) return SoundErrInvalidParam;
  interleaved->clear();
  VorbisMemoryStream stream;
  stream.data = data;
  stream.size = size;
  OggVorbis_File file;
  int fileChannels = 0, fileRate = 0;
  int result = openVorbisMemory(&stream, &file, &fileChannels, &fileRate);
  if (result != SoundOk) return result;

  // The header's total is only a hint for the first allocation.
  ogg_int64_t promised = ov_pcm_total(&file, -1);
  if (promised > 0 && (size_t)promised <= vorbisDecodeMaxSamples / (size_t)fileChannels) {
    try {
      interleaved->reserve((size_t)promised * (size_t)fileChannels);
    } catch (const std::bad_alloc&) {
      // reserve is an optimisation; growing below fails cleanly if memory is short
    }
  }

  int section = 0;
  for (;;) {
    float** pcm = nullptr;
    long frames = ov_read_float(&file, &pcm, 4096, &section);
    if (frames == 0) break;
    if (frames == OV_HOLE) continue;
    if (frames < 0) {
      result = SoundErrDecode;
      break;
    }
    // A chained file may change its channel count; we hold one layout.
    vorbis_info* info = ov_info(&file, -1);
    if (!info || info->channels != fileChannels) {
      result = SoundErrFormat;
      break;
    }
    size_t add = (size_t)frames * (size_t)fileChannels;
    if (interleaved->size() + add > vorbisDecodeMaxSamples) {
      result = SoundErrMemory;
      break;
    }
    try {
      size_t at = interleaved->size();
      interleaved->resize(at + add);
      float* out = interleaved->data() + at;
      for (long f = 0; f < frames; ++f)
        for (int c = 0; c < fileChannels; ++c) *out++ = pcm[c][f];
    } catch (const std::bad_alloc&) {
      result = SoundErrMemory;
      break;
    }
  }
  ov_clear(&file);
  if (result != SoundOk) {
    interleaved->clear();
    interleaved->shrink_to_fit();
    return result;
  }
  if (channels) *channels = fileChannels;
  if (rate) *rate = fileRate;
  return SoundOk;
}
