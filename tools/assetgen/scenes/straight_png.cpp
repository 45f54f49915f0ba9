// One IHDR, one IDAT compressed at the best level, one IEND. Rows use the
// "up" filter, which suits pictures made of large flat areas.
#include "tools/assetgen/scenes/straight_png.h"

#include <zlib.h>

#include <cstdint>

static void appendChunk(std::vector<unsigned char>& png, const char* type, const std::vector<unsigned char>& data) {
  uint32_t length = (uint32_t)data.size();
  for (int shift = 24; shift >= 0; shift -= 8) png.push_back((unsigned char)(length >> shift));
  size_t typeAt = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  uint32_t crc = (uint32_t)crc32(crc32(0L, Z_NULL, 0), png.data() + typeAt, (uInt)(data.size() + 4));
  for (int shift = 24; shift >= 0; shift -= 8) png.push_back((unsigned char)(crc >> shift));
}

bool encodeStraightPng(unsigned width, unsigned height, const std::vector<unsigned char>& rgba,
                       std::vector<unsigned char>* png) {
  const size_t rowBytes = (size_t)width * 4;
  if (rgba.size() < rowBytes * height) return false;
  std::vector<unsigned char> filtered;
  filtered.reserve((rowBytes + 1) * height);
  for (unsigned row = 0; row < height; ++row) {
    const unsigned char* line = rgba.data() + row * rowBytes;
    const unsigned char* above = row > 0 ? line - rowBytes : nullptr;
    filtered.push_back(2);  // up: each byte minus the one above it
    for (size_t i = 0; i < rowBytes; ++i) filtered.push_back((unsigned char)(line[i] - (above ? above[i] : 0)));
  }
  uLongf packedSize = compressBound((uLong)filtered.size());
  std::vector<unsigned char> packed(packedSize);
  if (compress2(packed.data(), &packedSize, filtered.data(), (uLong)filtered.size(), 9) != Z_OK) return false;
  packed.resize(packedSize);

  std::vector<unsigned char> header;
  for (uint32_t value : {(uint32_t)width, (uint32_t)height})
    for (int shift = 24; shift >= 0; shift -= 8) header.push_back((unsigned char)(value >> shift));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter choice, no interlace
  png->assign({0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'});
  appendChunk(*png, "IHDR", header);
  appendChunk(*png, "IDAT", packed);
  appendChunk(*png, "IEND", {});
  return true;
}
