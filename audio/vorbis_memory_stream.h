// An Ogg Vorbis stream read straight from bytes held in memory (no copy, no
// file access): the callbacks libvorbisfile reads through, and the checked open.
#pragma once
#include <vorbis/vorbisfile.h>

#include <cstddef>

// The caller owns `data` and keeps it alive as long as the OggVorbis_File
// opened over this stream exists.
struct VorbisMemoryStream {
  const unsigned char* data = nullptr;
  size_t size = 0;
  size_t position = 0;
};

// The highest channel count and the rate range we accept from a file.
static const int vorbisMaxChannels = 8;
static const int vorbisMinRate = 8000;
static const int vorbisMaxRate = 192000;

// Opens `file` over `stream` (set data and size first; position is reset).
// Returns SoundOk, or a SoundResult code with `file` left closed: damaged or
// truncated headers, data that is not Vorbis, or a channel count or rate
// outside the limits above. On success the caller must ov_clear(file).
int openVorbisMemory(VorbisMemoryStream* stream, OggVorbis_File* file, int* channels, int* rate);
