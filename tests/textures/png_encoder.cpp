#include "tests/textures/png_encoder.h"

#include <zlib.h>

#include <cstdint>

static void putBigEndian(Bytes& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back((unsigned char)(value >> shift));
}

// GCC 12 at -O3 inlines the vector's growth into this function and then warns
// (-Wstringop-overflow, -Wstringop-overread) that the four type bytes are
// copied into, and out of, a buffer of size 0: it loses track of the new
// capacity after the push_back calls reallocate. Every insert here goes
// through vector::insert, which grows the vector first, and the sanitizer
// builds and Clang find nothing; the warnings are silenced for this function only.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#pragma GCC diagnostic ignored "-Wstringop-overread"
#endif
Bytes pngChunk(const char type[4], const Bytes& data) {
  Bytes chunk;
  putBigEndian(chunk, (uint32_t)data.size());
  chunk.insert(chunk.end(), type, type + 4);
  chunk.insert(chunk.end(), data.begin(), data.end());
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, chunk.data() + 4, (uInt)(data.size() + 4));
  putBigEndian(chunk, (uint32_t)crc);
  return chunk;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

Bytes encodePng(unsigned width, unsigned height, int channels, const Bytes& pixels) {
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  Bytes header;
  putBigEndian(header, width);
  putBigEndian(header, height);
  header.insert(header.end(), {8, (unsigned char)(channels == 4 ? 6 : 2), 0, 0, 0});
  Bytes raw;
  for (unsigned row = 0; row < height; ++row) {
    raw.push_back(0);  // no filter
    const unsigned char* line = pixels.data() + (size_t)row * width * channels;
    raw.insert(raw.end(), line, line + (size_t)width * channels);
  }
  uLongf packedSize = compressBound((uLong)raw.size());
  Bytes packed(packedSize);
  compress(packed.data(), &packedSize, raw.data(), (uLong)raw.size());
  packed.resize(packedSize);
  for (const Bytes& chunk : {pngChunk("IHDR", header), pngChunk("IDAT", packed), pngChunk("IEND", Bytes())})
    png.insert(png.end(), chunk.begin(), chunk.end());
  return png;
}
