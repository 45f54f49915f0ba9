// DDS files as the texture loader expects them: the 128-byte header (magic
// and DDS_HEADER) with the pitch of a 32-bit BGRA picture, then the pixels of
// each image. Cube maps name their faces in caps2 and store them in order.
#include "tools/assetgen/meshes/dds_writer.h"

#include <cstddef>

static void putWord(std::vector<unsigned char>& bytes, size_t at, uint32_t word) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = (unsigned char)(word >> (8 * i));
}

static std::vector<unsigned char> ddsHeader(unsigned width, unsigned height, uint32_t caps, uint32_t caps2) {
  std::vector<unsigned char> bytes(128, 0);
  bytes[0] = 'D';
  bytes[1] = 'D';
  bytes[2] = 'S';
  bytes[3] = ' ';
  putWord(bytes, 4, 124);                          // header size
  putWord(bytes, 8, 0x1 | 0x2 | 0x4 | 0x8 | 0x1000);  // caps, height, width, pitch, pixel format
  putWord(bytes, 12, height);
  putWord(bytes, 16, width);
  putWord(bytes, 20, width * 4);                   // pitch
  putWord(bytes, 76, 32);                          // pixel format size
  putWord(bytes, 80, 0x40 | 0x1);                  // RGB with alpha
  putWord(bytes, 88, 32);                          // bits per pixel
  putWord(bytes, 92, 0x00FF0000);                  // red mask
  putWord(bytes, 96, 0x0000FF00);                  // green mask
  putWord(bytes, 100, 0x000000FF);                 // blue mask
  putWord(bytes, 104, 0xFF000000);                 // alpha mask
  putWord(bytes, 108, caps);
  putWord(bytes, 112, caps2);
  return bytes;
}

static void appendPixels(std::vector<unsigned char>& bytes, const std::vector<unsigned char>& pixels, size_t count) {
  // A short picture is padded with transparent black so the file stays well-formed.
  size_t start = bytes.size();
  bytes.resize(start + count, 0);
  for (size_t i = 0; i < count && i < pixels.size(); ++i) bytes[start + i] = pixels[i];
}

std::vector<unsigned char> writeDdsCubeFaces(unsigned size, unsigned faceBits,
                                             const std::vector<std::vector<unsigned char>>& faces) {
  std::vector<unsigned char> bytes = ddsHeader(size, size, 0x1000 | 0x8, 0x200 | ((faceBits & 0x3F) << 10));
  size_t next = 0;
  for (int face = 0; face < 6; ++face) {
    if (!(faceBits & (1u << face))) continue;
    appendPixels(bytes, next < faces.size() ? faces[next] : std::vector<unsigned char>(), (size_t)size * size * 4);
    ++next;
  }
  return bytes;
}

std::vector<unsigned char> writeDdsCubeMap(unsigned size, const std::vector<unsigned char> faces[6]) {
  return writeDdsCubeFaces(size, 0x3F, std::vector<std::vector<unsigned char>>(faces, faces + 6));
}

std::vector<unsigned char> writeDds2D(unsigned width, unsigned height, const std::vector<unsigned char>& pixels) {
  std::vector<unsigned char> bytes = ddsHeader(width, height, 0x1000, 0);
  appendPixels(bytes, pixels, (size_t)width * height * 4);
  return bytes;
}

void cubeFaceDirection(int face, float s, float t, float direction[3]) {
  float sc = 2.0f * s - 1.0f, tc = 2.0f * t - 1.0f;
  float table[6][3] = {
      {1.0f, -tc, -sc},   // +X
      {-1.0f, -tc, sc},   // -X
      {sc, 1.0f, tc},     // +Y
      {sc, -1.0f, -tc},   // -Y
      {sc, -tc, 1.0f},    // +Z
      {-sc, -tc, -1.0f},  // -Z
  };
  int index = face < 0 ? 0 : (face > 5 ? 5 : face);
  for (int i = 0; i < 3; ++i) direction[i] = table[index][i];
}
