// The music stream: Ogg Vorbis decoded from the archive bytes into a ring of
// stereo frames addressed by their frame number in the track.
//
// One thread decodes (the show's thread, in Sound::update and readSpectrum);
// the output callback and the spectrum read frames the decoder has published.
// The decoder never overwrites a frame at or after the `keepFrom` it is given,
// so readers that stay at or after it never see a frame change under them.
#pragma once
#include <vorbis/vorbisfile.h>

#include <atomic>
#include <cstdint>
#include <vector>

#include "audio/vorbis_memory_stream.h"

class MusicStream {
 public:
  OggVorbis_File file;
  bool fileOpen = false;
  int channels = 0;            // in the file: 1 (played on both sides) or 2
  int rate = 0;                // frames per second of the file
  int64_t ringFrames = 0;      // a power of two, about four seconds
  std::vector<float> ring;     // ringFrames stereo frames; frame f lives at slot f & (ringFrames - 1)
  std::atomic<int64_t> firstFrame{0};  // the held frames are [firstFrame, endFrame)
  std::atomic<int64_t> endFrame{0};
  std::atomic<int64_t> trackFrames{-1};  // the track's length once the decoder has met its end; -1 before
  bool failed = false;         // a decode error ended the stream early

  ~MusicStream();
  // Opens the stream over bytes the caller keeps alive; SoundOk or a SoundResult code.
  int open(VorbisMemoryStream* source);
  // Decodes until frame `upTo` is held or the track ends, without overwriting
  // frames at or after `keepFrom`. When `keepFrom` is far past what is held
  // (the reader ran ahead), it seeks there instead of decoding everything in
  // between. SoundOk, or SoundErrDecode the first time the decoder fails.
  int decode(int64_t keepFrom, int64_t upTo);
  // Makes frame `f` the next one decoded, unless the ring already holds it:
  // the held frames are dropped and decoding goes on from there (a seek of
  // the preview, backwards as well as forwards). Readers must not be reading
  // meanwhile. SoundOk, or SoundErrDecode when the file cannot seek.
  int restartAt(int64_t f);
  // Frame f into left and right; silence when f is not held (outside the
  // track, not decoded yet, or already dropped).
  void frameAt(int64_t f, float* left, float* right) const;
};
