// Reading Ogg Vorbis from memory.
//
// libvorbisfile pulls its bytes through four callbacks; ours read from the
// archive bytes that the caller holds, so the whole track is decoded from the
// one compressed copy in memory. The callbacks never read past `size` and
// reject seeks outside the buffer. The open checks what the headers promise
// (channels, rate) before anyone sizes a buffer from them, and maps
// libvorbisfile's negative codes onto our own result codes.
#include "audio/vorbis_memory_stream.h"

#include <climits>
#include <cstdint>
#include <cstring>

#include "audio/sound_errors.h"

namespace {

size_t readMemory(void* ptr, size_t size, size_t count, void* source) {
  VorbisMemoryStream* stream = (VorbisMemoryStream*)source;
  if (size == 0 || count == 0 || stream->position >= stream->size) return 0;
  size_t available = stream->size - stream->position;
  size_t wanted = count;
  if (wanted > available / size) wanted = available / size;
  // libvorbisfile always asks with size 1; a bigger element size that does not
  // fit whole is left unread, as fread would.
  std::memcpy(ptr, stream->data + stream->position, wanted * size);
  stream->position += wanted * size;
  return wanted;
}

int seekMemory(void* source, ogg_int64_t offset, int whence) {
  VorbisMemoryStream* stream = (VorbisMemoryStream*)source;
  ogg_int64_t base = 0;
  if (whence == SEEK_SET) {
    base = 0;
  } else if (whence == SEEK_CUR) {
    base = (ogg_int64_t)stream->position;
  } else if (whence == SEEK_END) {
    base = (ogg_int64_t)stream->size;
  } else {
    return -1;
  }
  if ((offset > 0 && base > INT64_MAX - offset)) return -1;
  ogg_int64_t target = base + offset;
  if (target < 0 || target > (ogg_int64_t)stream->size) return -1;
  stream->position = (size_t)target;
  return 0;
}

long tellMemory(void* source) { return (long)((VorbisMemoryStream*)source)->position; }

int closeMemory(void*) { return 0; }  // the bytes belong to the caller

int resultFromVorbis(int code) {
  switch (code) {
    case OV_ENOTVORBIS:
    case OV_EVERSION:
      return SoundErrFormat;
    case OV_EREAD:
      return SoundErrFileEof;
    case OV_EFAULT:
      return SoundErrMemory;
    default:
      return SoundErrFileBad;
  }
}

}  // namespace

int openVorbisMemory(VorbisMemoryStream* stream, OggVorbis_File* file, int* channels, int* rate) {
  if (!stream || !file || !stream->data || stream->size == 0) return SoundErrInvalidParam;
  if (stream->size > (size_t)LONG_MAX) return SoundErrMemory;  // tell() must be able to answer
  stream->position = 0;
  ov_callbacks callbacks = {readMemory, seekMemory, closeMemory, tellMemory};
  int code = ov_open_callbacks(stream, file, nullptr, 0, callbacks);
  if (code < 0) return resultFromVorbis(code);  // libvorbisfile has cleaned up after itself
  vorbis_info* info = ov_info(file, -1);
  if (!info || info->channels < 1 || info->channels > vorbisMaxChannels || info->rate < vorbisMinRate ||
      info->rate > vorbisMaxRate) {
    ov_clear(file);
    return SoundErrFormat;
  }
  if (channels) *channels = info->channels;
  if (rate) *rate = (int)info->rate;
  return SoundOk;
}
