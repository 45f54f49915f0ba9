// A TGA writer for test pictures: true colour, grey or colour-mapped, plain or
// run-length coded, either row order. Pixel (x, y), y counted from the
// picture's top row, has byte c = (X * 37 + y * 91 + c * 53 + X * y * 7) mod
// 256 (mod 200 for a mapped file's index), X being x rounded down to a
// multiple of three: the picture is the same in either row order, and repeats
// in runs of three along a row, so run-length packets of both
// kinds (repeats and single pixels) appear; a mapped file has a 200-entry map
// and a three-byte image id.
#pragma once
#include <vector>

typedef std::vector<unsigned char> Bytes;

struct TgaVariant {
  unsigned imageType;     // 1 mapped, 2 true colour, 3 grey; +8 run-length coded
  unsigned pixelBits;     // 8, 16, 24 or 32
  unsigned mapEntryBits;  // of a mapped file: 16, 24 or 32
  bool topFirst;
};

Bytes writeTga(const TgaVariant& variant, unsigned width, unsigned height);
