// The .ico writer (see ico_file.h).
//
// An .ico is a directory of entries followed by the images; each image here
// is a bitmap information header, the colour rows and a 1-bit mask, both
// stored bottom row first, the header's height counting the two of them.
// The mask marks fully transparent pixels, for the places that still draw
// icons without their alpha channel. Everything is little-endian.
#include "tools/desktop/ico_file.h"

#include <cstddef>

namespace {

void put16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back((uint8_t)(value & 0xFF));
  out.push_back((uint8_t)((value >> 8) & 0xFF));
}

void put32(std::vector<uint8_t>& out, uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

const uint32_t bitmapHeaderBytes = 40;

// Mask rows are padded to whole 32-bit words.
uint32_t maskRowBytes(int size) { return (uint32_t)((size + 31) / 32) * 4; }

uint32_t imageBytes(int size) {
  return bitmapHeaderBytes + (uint32_t)size * (uint32_t)size * 4 + maskRowBytes(size) * (uint32_t)size;
}

void putImage(std::vector<uint8_t>& out, const IcoImage& image) {
  const int size = image.size;
  put32(out, bitmapHeaderBytes);
  put32(out, (uint32_t)size);
  put32(out, (uint32_t)size * 2);  // colour rows and mask rows together
  put16(out, 1);                   // planes
  put16(out, 32);                  // bits per pixel
  put32(out, 0);                   // uncompressed
  put32(out, imageBytes(size) - bitmapHeaderBytes);
  put32(out, 0);
  put32(out, 0);
  put32(out, 0);
  put32(out, 0);
  for (int y = size - 1; y >= 0; --y) {
    for (int x = 0; x < size; ++x) put32(out, image.pixels[(size_t)y * size + x]);  // B, G, R, A in the file
  }
  for (int y = size - 1; y >= 0; --y) {
    std::vector<uint8_t> row(maskRowBytes(size), 0);
    for (int x = 0; x < size; ++x) {
      if ((image.pixels[(size_t)y * size + x] >> 24) == 0) row[x / 8] |= (uint8_t)(0x80 >> (x % 8));
    }
    out.insert(out.end(), row.begin(), row.end());
  }
}

}  // namespace

std::vector<uint8_t> icoFileBytes(const std::vector<IcoImage>& images) {
  std::vector<uint8_t> out;
  if (images.empty() || images.size() > 0xFFFF) return out;
  for (const IcoImage& image : images) {
    if (image.size < 1 || image.size > 256 || image.pixels.size() != (size_t)image.size * (size_t)image.size)
      return out;
  }
  const uint32_t directoryBytes = 6 + 16 * (uint32_t)images.size();
  put16(out, 0);  // reserved
  put16(out, 1);  // an icon, not a cursor
  put16(out, (uint32_t)images.size());
  uint32_t offset = directoryBytes;
  for (const IcoImage& image : images) {
    out.push_back((uint8_t)(image.size & 0xFF));  // 256 is written as 0
    out.push_back((uint8_t)(image.size & 0xFF));
    out.push_back(0);  // no palette
    out.push_back(0);
    put16(out, 1);
    put16(out, 32);
    put32(out, imageBytes(image.size));
    put32(out, offset);
    offset += imageBytes(image.size);
  }
  for (const IcoImage& image : images) putImage(out, image);
  return out;
}
