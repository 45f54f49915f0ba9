// Streaming decode of the music into a ring of frames.
//
// The show keeps the compressed track in memory and decodes it a little ahead
// of what is heard: about four seconds of stereo floats, whatever the track's
// length. Frames are numbered from the start of the track, so the output
// callback and the spectrum ask for "frame f" and get silence for anything
// outside what the ring holds; no reader can index outside the ring. Holes in
// the data are skipped as libvorbisfile reports them; any other decode error
// ends the track there (silence afterwards) and is reported once.
#include "audio/music_stream.h"

#include <algorithm>

#include "audio/sound_errors.h"

namespace {

// A run of holes this long means the data is garbage, not a lost page.
const int maxHolesInARow = 64;
const int decodeChunkFrames = 4096;

}  // namespace

MusicStream::~MusicStream() {
  if (fileOpen) ov_clear(&file);
}

int MusicStream::open(VorbisMemoryStream* source) {
  int fileChannels = 0, fileRate = 0;
  int result = openVorbisMemory(source, &file, &fileChannels, &fileRate);
  if (result != SoundOk) return result;
  fileOpen = true;
  if (fileChannels > 2) return SoundErrFormat;  // the show mixes one or two channels only
  channels = fileChannels;
  rate = fileRate;
  ringFrames = 1;
  while (ringFrames < (int64_t)rate * 4) ringFrames <<= 1;
  ring.assign((size_t)ringFrames * 2, 0.0f);
  return SoundOk;
}

int MusicStream::decode(int64_t keepFrom, int64_t upTo) {
  if (!fileOpen || failed) return SoundOk;
  int64_t end = endFrame.load(std::memory_order_relaxed);
  int64_t length = trackFrames.load(std::memory_order_relaxed);
  if (length >= 0 && end >= length) return SoundOk;
  if (keepFrom < 0) keepFrom = 0;

  if (keepFrom > end + rate / 2) {
    // The reader is far ahead (a long stall): jump rather than decode seconds nobody will hear.
    ogg_int64_t total = ov_pcm_total(&file, -1);
    if (total >= 0 && keepFrom >= total) {  // past the end: nothing more to hear
      trackFrames.store(total, std::memory_order_release);
      return SoundOk;
    }
    if (ov_pcm_seek(&file, keepFrom) != 0) {
      failed = true;
      trackFrames.store(end, std::memory_order_release);
      return SoundErrDecode;
    }
    firstFrame.store(keepFrom, std::memory_order_release);  // empty until end moves past first
    endFrame.store(keepFrom, std::memory_order_release);
    end = keepFrom;
  }

  int holes = 0;
  while (end < upTo) {
    int64_t room = keepFrom + ringFrames - end;
    if (room <= 0) break;
    float** pcm = nullptr;
    int section = 0;
    long frames = ov_read_float(&file, &pcm, (int)std::min<int64_t>(room, decodeChunkFrames), &section);
    if (frames == 0) {
      trackFrames.store(end, std::memory_order_release);
      break;
    }
    if (frames == OV_HOLE && ++holes < maxHolesInARow) continue;
    vorbis_info* info = frames > 0 ? ov_info(&file, -1) : nullptr;
    if (frames < 0 || !info || info->channels != channels) {
      failed = true;
      trackFrames.store(end, std::memory_order_release);
      return SoundErrDecode;
    }
    holes = 0;
    // Readers must stop trusting the slots before they are overwritten.
    int64_t newEnd = end + frames;
    if (newEnd - ringFrames > firstFrame.load(std::memory_order_relaxed))
      firstFrame.store(newEnd - ringFrames, std::memory_order_release);
    const int64_t mask = ringFrames - 1;
    const float* left = pcm[0];
    const float* right = channels == 2 ? pcm[1] : pcm[0];
    for (long i = 0; i < frames; ++i) {
      float* slot = &ring[(size_t)(((end + i) & mask) * 2)];
      slot[0] = left[i];
      slot[1] = right[i];
    }
    end = newEnd;
    endFrame.store(end, std::memory_order_release);
  }
  return SoundOk;
}

int MusicStream::restartAt(int64_t f) {
  if (!fileOpen || failed) return SoundOk;
  if (f < 0) f = 0;
  if (f >= firstFrame.load(std::memory_order_relaxed) && f < endFrame.load(std::memory_order_relaxed)) return SoundOk;
  ogg_int64_t total = ov_pcm_total(&file, -1);
  if (total >= 0 && f >= total) f = total;  // at the end: nothing more to hear
  if (ov_pcm_seek(&file, f) != 0) {
    failed = true;
    return SoundErrDecode;
  }
  firstFrame.store(f, std::memory_order_release);
  endFrame.store(f, std::memory_order_release);
  return SoundOk;
}

void MusicStream::frameAt(int64_t f, float* left, float* right) const {
  if (ringFrames == 0 || f < firstFrame.load(std::memory_order_acquire) ||
      f >= endFrame.load(std::memory_order_acquire)) {
    *left = *right = 0.0f;
    return;
  }
  const float* slot = &ring[(size_t)((f & (ringFrames - 1)) * 2)];
  *left = slot[0];
  *right = slot[1];
}
