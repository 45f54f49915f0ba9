/*
 * Builds a TGA file in memory: an 18-byte header with a three-byte id, a colour map for mapped
 * types, then the pixels. Pixels are computed first into a list in file order, so the plain path
 * and the per-row run-length path write the same data.
 */
#include "tests/textures/tga_writer.h"

Bytes writeTga(const TgaVariant& v, unsigned width, unsigned height) {
  // Types 1 and 9 (low three bits equal to 1) are colour-mapped.
  bool mapped = (v.imageType & 7) == 1;
  unsigned mapLength = mapped ? 200 : 0, mapEntryBytes = (v.mapEntryBits + 7) / 8;
  // Descriptor bit 0x20 marks top row first; 32-bit pixels declare 8 alpha bits.
  const unsigned header[] = {3,  mapped ? 1u : 0u, v.imageType, 0, 0, mapLength & 0xFF, mapLength >> 8,
                             mapped ? v.mapEntryBits : 0u, 0, 0, 0, 0, width & 0xFF, width >> 8, height & 0xFF,
                             height >> 8, v.pixelBits, (v.topFirst ? 0x20u : 0u) | (v.pixelBits == 32 ? 8u : 0u),
                             'i', 'd', '!'};  // then a three-byte image id
  Bytes out;
  for (unsigned value : header) out.push_back((unsigned char)value);
  for (unsigned i = 0; i < mapLength * mapEntryBytes; ++i) out.push_back((unsigned char)(i * 13 + 5));
  unsigned pixelBytes = (v.pixelBits + 7) / 8;
  std::vector<Bytes> pixels;
  // In file order; the pattern belongs to the picture, y counted from its top.
  for (unsigned row = 0; row < height; ++row)
    for (unsigned x = 0; x < width; ++x) {
      // A bottom-first file stores the picture's last row first, so the pattern stays the same
      // picture.
      unsigned y = v.topFirst ? row : height - 1 - row;
      Bytes pixel;
      for (unsigned c = 0; c < pixelBytes; ++c)
        pixel.push_back((unsigned char)((x / 3 * 3 * 37 + y * 91 + c * 53 + x / 3 * 3 * y * 7) % (mapped ? mapLength : 256)));
      pixels.push_back(pixel);
    }
  // Types below 8 are stored uncompressed.
  if (v.imageType < 8) {
    for (const Bytes& pixel : pixels) out.insert(out.end(), pixel.begin(), pixel.end());
    return out;
  }
  // Run-length packets never cross a row.
  for (unsigned y = 0; y < height; ++y) {
    unsigned x = 0;
    while (x < width) {
      const Bytes& first = pixels[y * width + x];
      unsigned run = 1;
      while (x + run < width && run < 128 && pixels[y * width + x + run] == first) ++run;
      if (run > 1) {
        // A repeat packet is the high bit plus the count minus one, so a run of 3 gives 0x82,
        // followed by the pixel once.
        out.push_back((unsigned char)(0x80 | (run - 1)));
        out.insert(out.end(), first.begin(), first.end());
      } else {
        out.push_back(0);  // one literal pixel
        out.insert(out.end(), first.begin(), first.end());
      }
      x += run;
    }
  }
  return out;
}

